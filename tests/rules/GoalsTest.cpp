/*
 * Pins down how Goals::Compute turns a stored goal into progress and pace, and how
 * Goals::ExpectedCompletions derives a target from task schedules. Each test fills its own
 * SmallStore; those for Compute also store a goal as JSON through Goal and pass it on with a fixed
 * today. The first two tests settle which completions a measure counts, the next two the day
 * arithmetic and the pace, and the last the expected completions alone. Where a test has a table
 * of cases, one loop runs them all against the same store.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SmallStore.h"
#include "rules/Goals.h"

using namespace Tavrel::Core;
using Testing::SmallStore;

namespace {

// "milestones" with `done` of `total` ticked.
std::string Milestones(int done, int total) {
    // The ticked ones come first, so Milestones(2, 4) gives two done and two open. A `done` above
    // `total` just ticks them all, and a total of 0 gives an empty array.
    std::string list = "[";
    // The first operand is wrapped in std::string because + between two string literals does not
    // compile.
    for (int i = 0; i < total; ++i) list += std::string(i ? "," : "") + (i < done ? R"({"done":true})" : R"({"done":false})");
    return list + "]";
}

// The default id matters: tasks of the first test link themselves to the goal by naming g_1 in
// their goalId.
GoalV Goal(SmallStore& s, const std::string& json, const char* id = "g_1") { return GoalV(s.Put(Kinds::Goal, id, json)); }

}  // namespace

// A goal reaches tasks from two sides, its own taskIds and the goalId of a task, and the union is
// taken without duplicates. Of the completions only t1 on the 1st and 2nd, ghost on the 4th and t2
// on the 5th count, which makes 4. The rest drop out for their status, their day or because their
// task is not linked.
TEST(Goals, TasksMeasureCountsEachDoneCompletionInTheSpan) {
    SmallStore s;
    s.Task("t1", R"({"goalId":"g_1"})");
    s.Task("t2", R"({"goalId":"g_1","type":"count","target":5})");
    // An archived task keeps its link and adds its ten days to the target.
    s.Task("t3", R"({"goalId":"g_1","archived":true})");
    s.Task("t4", R"({"goalId":"g_1"})");
    // Deleting ends the link by goalId, so the completion of t4 on the 5th counts for nothing.
    // Compare ghost, which counts because the goal lists it.
    s.Delete(Kinds::Task, "t4");
    s.Task("t5", R"({"goalId":"g_2"})");
    s.Complete("t1", "2024-05-01");
    s.Complete("t1", "2024-05-02");
    s.Complete("t1", "2024-05-03", R"({"status":"progress"})");
    s.Complete("t1", "2024-04-30");  // before the start
    s.Complete("t1", "2024-05-11");  // after the deadline
    s.Complete("ghost", "2024-05-04");  // no task, still a done completion of a listed id
    s.Complete("t2", "2024-05-05", R"({"value":7})");  // counts 1: the measure is tasks
    s.Complete("t2", "2024-05-06", R"({"status":"skipped"})");
    s.Complete("t4", "2024-05-05");
    s.Complete("t5", "2024-05-05");
    // Both ends belong to the span, so 1 to 10 May is ten days. The second t1 must neither raise
    // LinkedTasks nor count its completions twice.
    GoalV g = Goal(s, R"({"start":"2024-05-01","deadline":"2024-05-10","taskIds":["t1","ghost","t1"]})");

    GoalProgress p = Goals::Compute(s.db, g, SmallStore::D("2024-05-05"));
    EXPECT_EQ(p.Measure, "tasks");
    EXPECT_EQ(p.LinkedTasks, 4);  // t1, ghost, t2, t3
    EXPECT_EQ(p.Target, 30);      // three live daily tasks over ten days
    EXPECT_EQ(p.Value, 4);
    EXPECT_DOUBLE_EQ(p.Fraction, 4.0 / 30);
    EXPECT_EQ(p.DaysTotal, 10);
    EXPECT_EQ(p.DaysElapsed, 5);
    EXPECT_EQ(p.DaysLeft, 5);
    EXPECT_DOUBLE_EQ(p.ExpectedFraction, 0.5);
    // The fraction per elapsed day, carried over the whole span: 4/30 in 5 days makes 8/30 in 10.
    EXPECT_DOUBLE_EQ(p.ProjectedFraction, 4.0 / 30 / 5 * 10);
    // 26 completions are still wanted, and today can still be used, so they are shared by 5 + 1
    // days. The extra day also keeps the divisor above zero on the deadline itself.
    EXPECT_DOUBLE_EQ(p.NeedPerDay, 26.0 / 6);
    EXPECT_EQ(p.Pace, "behind");
}

// None of these tasks has a goalId, so the taskIds of the goal alone decide what is counted.
TEST(Goals, EveryMetricAndMeasure) {
    SmallStore s;
    s.Task("timer", R"({"type":"timer","target":30})");
    s.Task("count", R"({"type":"count","target":10})");
    s.Task("check", "{}");
    s.Task("gone", R"({"type":"timer"})");
    // Its completion of 100 stays in the store and the metrics treat it differently: minutes
    // leaves it out, count takes it as 1, and days sees its date.
    s.Delete(Kinds::Task, "gone");
    s.Complete("timer", "2024-05-02", R"({"value":30})");
    s.Complete("timer", "2024-05-03", R"({"value":15,"status":"progress"})");
    s.Complete("timer", "2024-05-04", R"({"value":50,"status":"skipped"})");
    s.Complete("count", "2024-05-02", R"({"value":7})");
    s.Complete("count", "2024-05-03", R"({"value":3,"status":"progress"})");
    s.Complete("check", "2024-05-02");
    s.Complete("check", "2024-05-05");
    s.Complete("check", "2024-05-06", R"({"status":"progress"})");
    s.Complete("gone", "2024-05-02", R"({"value":100})");
    // A fragment without braces, to be spliced into a goal after its other members.
    const char* ids = R"("start":"2024-05-01","taskIds":["timer","count","check","gone"])";

    struct Case {
        const char* name;
        std::string goal;
        const char* measure;
        // The target in effect, not the stored one: a stored 0 and a goal without milestones both
        // give 1, so the fraction never divides by zero.
        double value, target;
    } cases[] = {
        // Only timed tasks that still exist add their minutes; done and in progress alike.
        {"minutes", std::string("{\"metric\":\"minutes\",\"target\":60,") + ids + "}", "minutes", 45, 60},
        // Counted tasks add their values (in progress too), every other id 1 per done completion,
        // even without a live task: timer 1, count 7 + 3, check 2, gone 1.
        {"count", std::string("{\"metric\":\"count\",\"target\":40,") + ids + "}", "count", 14, 40},
        // Distinct days with a done completion: the 2nd, the 5th.
        {"days", std::string("{\"metric\":\"days\",\"target\":0,") + ids + "}", "days", 2, 1},
        {"milestones with tasks", "{\"milestones\":" + Milestones(2, 4) + "," + ids + "}", "milestones", 2, 4},
        {"milestones alone", "{}", "milestones", 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GoalProgress p = Goals::Compute(s.db, Goal(s, c.goal), SmallStore::D("2024-05-10"));
        EXPECT_EQ(p.Measure, c.measure);
        EXPECT_DOUBLE_EQ(p.Value, c.value);
        EXPECT_DOUBLE_EQ(p.Target, c.target);
        // The days case has 2 of 1 and must read 1, not 2. That makes it the one case here whose
        // pace is done.
        EXPECT_DOUBLE_EQ(p.Fraction, std::min(1.0, c.value / c.target));
        // Without a deadline the day figures stay 0.
        EXPECT_EQ(p.Pace, p.Fraction >= 1 ? "done" : "open");
        EXPECT_EQ(p.DaysTotal, 0);
        EXPECT_EQ(p.NeedPerDay, 0);
        EXPECT_EQ(p.ProjectedFraction, 0);
    }
}

// Today is 15 May for each case. A done status or a full fraction wins over the dates, then a
// passed deadline gives overdue. Otherwise the fraction is held against the expected one, and less
// than 0.1 above or up to 0.1 below is on track.
TEST(Goals, PaceAtItsThresholds) {
    struct Case {
        const char* name;
        const char* start;
        const char* deadline;
        int done, total;  // milestones
        const char* status;
        const char* pace;
        // daysTotal is at least 1, even with the deadline before the start. elapsed includes today
        // and stays between 0 and daysTotal. left counts the days after today, so before the start
        // it can exceed daysTotal.
        std::int32_t daysTotal, elapsed, left;
        // expected is elapsed / daysTotal. projected is capped at 1.5: half done after 2 of 20
        // days would give 5. need is what remains over left + 1, so 3 open milestones with 9 days
        // left make 0.3.
        double expected, projected, need;
    } cases[] = {
        // Start 10 days ago, deadline in 9: 11 of 20 days gone.
        {"ahead", "2024-05-05", "2024-05-24", 7, 10, "active", "ahead", 20, 11, 9, 0.55, 0.7 / 11 * 20, 0.3},
        {"on track", "2024-05-05", "2024-05-24", 5, 10, "active", "ontrack", 20, 11, 9, 0.55, 0.5 / 11 * 20, 0.5},
        {"behind", "2024-05-05", "2024-05-24", 4, 10, "active", "behind", 20, 11, 9, 0.55, 0.4 / 11 * 20, 0.6},
        // Half the span gone: 0.6 is exactly 0.1 ahead, 0.4 exactly 0.1 behind.
        {"exactly ahead", "2024-05-11", "2024-05-20", 6, 10, "active", "ahead", 10, 5, 5, 0.5, 1.2, 4.0 / 6},
        {"exactly on track", "2024-05-11", "2024-05-20", 4, 10, "active", "ontrack", 10, 5, 5, 0.5, 0.8, 1},
        {"just behind", "2024-05-11", "2024-05-20", 3, 10, "active", "behind", 10, 5, 5, 0.5, 0.6, 7.0 / 6},
        {"overdue", "2024-05-01", "2024-05-14", 1, 2, "active", "overdue", 14, 14, 0, 1, 0.5, 1},
        {"done by status", "2024-05-01", "2024-05-14", 1, 10, "done", "done", 14, 14, 0, 1, 0.1, 9},
        {"done by fraction", "2024-05-01", "2024-05-30", 3, 3, "active", "done", 30, 15, 15, 0.5, 1.5, 0},
        {"projection capped", "2024-05-14", "2024-06-02", 1, 2, "active", "ahead", 20, 2, 18, 0.1, 1.5, 1.0 / 19},
        {"not begun", "2024-05-16", "2024-05-25", 0, 2, "active", "ontrack", 10, 0, 10, 0, 0, 2.0 / 11},
        {"deadline before start", "2024-05-20", "2024-05-18", 0, 1, "active", "ontrack", 1, 0, 3, 0, 0, 0.25},
        {"deadline today", "2024-05-06", "2024-05-15", 0, 1, "active", "behind", 10, 10, 0, 1, 0, 1},
    };
    SmallStore s;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string json = std::string("{\"start\":\"") + c.start + "\",\"deadline\":\"" + c.deadline +
                           "\",\"status\":\"" + c.status + "\",\"milestones\":" + Milestones(c.done, c.total) + "}";
        GoalProgress p = Goals::Compute(s.db, Goal(s, json), SmallStore::D("2024-05-15"));
        // The exact cases depend on how the threshold is compared: in doubles 0.6 - 0.5 falls just
        // short of 0.1, so testing the plain difference with >= 0.1 would call "exactly ahead" on
        // track.
        EXPECT_EQ(p.Pace, c.pace);
        EXPECT_EQ(p.DaysTotal, c.daysTotal);
        EXPECT_EQ(p.DaysElapsed, c.elapsed);
        EXPECT_EQ(p.DaysLeft, c.left);
        EXPECT_DOUBLE_EQ(p.ExpectedFraction, c.expected);
        EXPECT_DOUBLE_EQ(p.ProjectedFraction, c.projected);
        EXPECT_DOUBLE_EQ(p.NeedPerDay, c.need);
        EXPECT_EQ(p.MilestonesDone, c.done);
        EXPECT_EQ(p.MilestonesTotal, c.total);
    }
}

// An unreadable start falls back to today, which is then day one of ten. The completion of the
// 14th lies before that span and is not counted.
TEST(Goals, StartDefaultsToToday) {
    SmallStore s;
    s.Task("t1", "{}");
    s.Complete("t1", "2024-05-14");
    s.Complete("t1", "2024-05-15");
    GoalV g = Goal(s, R"({"start":"soon","deadline":"2024-05-24","taskIds":["t1"]})");
    GoalProgress p = Goals::Compute(s.db, g, SmallStore::D("2024-05-15"));
    EXPECT_EQ(p.Target, 10);
    EXPECT_EQ(p.Value, 1);
    EXPECT_EQ(p.DaysElapsed, 1);
}

TEST(Goals, ExpectedCompletions) {
    SmallStore s;
    // The date lies years outside the span tested below, yet the task still counts as one.
    s.Task("once", R"({"schedule":{"kind":"once","date":"2030-01-01"}})");
    s.Task("todo", R"({"schedule":{"kind":"todo"}})");
    s.Task("daily", "{}");
    s.Task("week3", R"({"schedule":{"kind":"perWeek","perWeek":3}})");
    s.Task("monwed", R"({"schedule":{"kind":"weekdays","days":[1,3]}})");
    s.Task("bounded", R"({"start":"2024-05-05","end":"2024-05-07"})");
    // Steps run from the task's own start: the 1st, 4th, 7th and 10th of May.
    s.Task("every3", R"({"start":"2024-05-01","schedule":{"kind":"interval","every":3}})");
    s.Task("paused", R"({"paused":true,"archived":true})");
    s.Task("deleted", "{}");
    s.Delete(Kinds::Task, "deleted");
    using Ids = std::vector<std::string>;
    // Weekdays 1 and 3 are Monday and Wednesday, so the two weeks to the 19th hold the 6th, 8th,
    // 13th and 15th.
    std::int32_t may6 = SmallStore::D("2024-05-06");  // a Monday
    struct Case {
        const char* name;
        Ids ids;
        // Days::Invalid as the deadline means there is none.
        std::int32_t start, deadline;
        // The sum over the ids, where a deleted or unknown one adds nothing, raised to at least 1.
        // The span is cut as well: 6 May 2024 to 6 May 2026 would be 731 days.
        double expected;
    } cases[] = {
        {"once and to-do expect one each", {"once", "todo"}, may6, SmallStore::D("2024-05-19"), 2},
        {"daily over 14 days", {"daily"}, may6, SmallStore::D("2024-05-19"), 14},
        {"thirty days without a deadline", {"daily"}, may6, Days::Invalid, 30},
        {"per week: ceil(30 / 7 * 3)", {"week3"}, may6, Days::Invalid, 13},
        {"Mondays and Wednesdays of two weeks", {"monwed"}, may6, SmallStore::D("2024-05-19"), 4},
        {"within the task's own bounds", {"bounded"}, SmallStore::D("2024-05-01"), SmallStore::D("2024-05-10"), 3},
        {"every third day", {"every3"}, SmallStore::D("2024-05-01"), SmallStore::D("2024-05-10"), 4},
        {"pausing and archiving do not matter", {"paused"}, may6, SmallStore::D("2024-05-15"), 10},
        {"at most 401 days", {"daily"}, may6, SmallStore::D("2026-05-06"), 401},
        {"nothing expected is still 1", {"deleted", "ghost"}, may6, SmallStore::D("2024-05-19"), 1},
        {"a deadline before the start", {"daily"}, may6, SmallStore::D("2024-05-01"), 1},
        {"the sum", {"daily", "monwed", "todo"}, may6, SmallStore::D("2024-05-19"), 19},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Goals::ExpectedCompletions(s.db, c.ids, c.start, c.deadline), c.expected) << c.name;
}
