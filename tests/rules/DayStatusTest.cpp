/*
 * Checks the numbers a day is judged by, first on a DayStatus filled by hand, then on one that
 * Progress::Evaluate builds from stored tasks, marks and freezes. The hand-filled tests pin the
 * arithmetic alone: the count without skips, the done ratio and the percentage bar. The evaluated
 * tests write their tasks and marks first and evaluate after, because the status shows the store
 * as it was at the call.
 */
#include "rules/DayStatus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SmallStore.h"
#include "rules/Progress.h"

namespace Tavrel::Core {
namespace {

using Testing::SmallStore;

struct Case {
    const char* name;
    // In each row due is the sum of done, skipped and open. Skips leave the count: 10 due with 2
    // skipped counts 8, so 6 done gives 6 / 8 = 0.75.
    int due, done, skipped, open;
    bool frozen;
    int counted;
    double ratio;
    // A day with nothing due is not all done, but one with only skips is. Both are neutral, and a
    // neutral day misses the bar even at ratio 1.0, as the frozen row shows.
    bool allDone, neutral, good70;
};

const Case kCases[] = {
    {"nothing_due", 0, 0, 0, 0, false, 0, 0.0, false, true, false},
    {"all_skipped", 2, 0, 2, 0, false, 0, 0.0, true, true, false},
    {"seven_of_ten", 10, 7, 0, 3, false, 10, 0.7, false, false, true},
    {"six_of_ten", 10, 6, 0, 4, false, 10, 0.6, false, false, false},
    {"skips_leave_the_count", 10, 6, 2, 2, false, 8, 0.75, false, false, true},
    {"perfect", 3, 3, 0, 0, false, 3, 1.0, true, false, true},
    {"frozen_all_done", 3, 3, 0, 0, true, 3, 1.0, true, true, false},
};

TEST(DayStatusTest, Properties) {
    for (const Case& c : kCases) {
        DayStatus st;
        st.Due = c.due;
        st.Done = c.done;
        st.Skipped = c.skipped;
        st.Frozen = c.frozen;
        SmallStore s;
        for (int i = 0; i < c.open; ++i) st.Open.push_back(s.Task("t_" + std::to_string(i)));
        EXPECT_EQ(st.Counted(), c.counted) << c.name;
        EXPECT_DOUBLE_EQ(st.Ratio(), c.ratio) << c.name;
        EXPECT_EQ(st.AllDone(), c.allDone) << c.name;
        EXPECT_EQ(st.IsNeutral(), c.neutral) << c.name;
        EXPECT_EQ(st.IsGood(70), c.good70) << c.name;
    }
}

std::vector<std::string> Ids(const std::vector<TaskV>& tasks) {
    std::vector<std::string> ids;
    for (const TaskV& t : tasks) ids.push_back(t.Id());
    return ids;
}

TEST(DayStatusTest, EvaluateCountsEachTaskOnce) {
    SmallStore s;
    std::int32_t day = SmallStore::D("2024-03-04");
    TaskV done = s.Task("t_done", R"({"order":1,"mission":true})");
    TaskV skipped = s.Task("t_skip", R"({"order":2,"mission":true})");
    TaskV halfway = s.Task("t_half", R"({"order":3})");
    TaskV open = s.Task("t_open", R"({"order":4})");
    TaskV undone = s.Task("t_undone", R"({"order":5})");
    TaskV todo = s.Task("t_todo", R"({"order":6,"schedule":{"kind":"todo"}})");
    TaskV todoHalf = s.Task("t_todo2", R"({"order":7,"schedule":{"kind":"todo"}})");
    TaskV todoDone = s.Task("t_todo3", R"({"order":8,"schedule":{"kind":"todo"}})");
    TaskV todoSkipped = s.Task("t_todo4", R"({"order":9,"schedule":{"kind":"todo"}})");
    s.Task("t_other_day", R"({"order":0,"schedule":{"kind":"once","date":"2024-03-05"}})");
    s.Mark(done, day);
    s.Mark(skipped, day, "skipped");
    s.Mark(halfway, day, "progress");
    s.Mark(undone, day);
    s.Unmark(undone, day);
    s.Mark(todoHalf, day, "progress");
    s.Mark(todoDone, day);
    s.Mark(todoSkipped, day, "skipped");
    s.Mark(open, day - 1);  // another day's record

    DayStatus st = Progress::Evaluate(s.db, day, s.Settings());
    EXPECT_EQ(st.Day, day);
    EXPECT_EQ(st.Due, 7);
    EXPECT_EQ(st.Done, 2);
    EXPECT_EQ(st.Skipped, 2);
    // A skipped mission stays in the missions due, so the day shows 1 of 2.
    EXPECT_EQ(st.MissionsDue, 2);
    EXPECT_EQ(st.MissionsDone, 1);
    EXPECT_FALSE(st.Frozen);
    EXPECT_EQ(Ids(st.DueTasks),
              (std::vector<std::string>{"t_done", "t_skip", "t_half", "t_open", "t_undone", "t_todo3", "t_todo4"}));
    EXPECT_EQ(Ids(st.Open), (std::vector<std::string>{"t_half", "t_open", "t_undone"}));
    EXPECT_EQ(Ids(st.Todos), (std::vector<std::string>{"t_todo", "t_todo2"}));
    // 2 done of the 5 left after skips is 40 percent.
    EXPECT_FALSE(st.IsGood(70));
}

TEST(DayStatusTest, FrozenWhileTheFreezeLives) {
    SmallStore s;
    std::int32_t day = SmallStore::D("2024-03-04");
    TaskV t = s.Task("t_1");
    s.Mark(t, day);
    s.Freeze(day);
    DayStatus st = Progress::Evaluate(s.db, day, s.Settings());
    EXPECT_TRUE(st.Frozen);
    EXPECT_TRUE(st.IsNeutral());
    EXPECT_FALSE(st.IsGood(70)) << "a frozen day is never good";
    EXPECT_TRUE(st.AllDone());
    s.Unfreeze(day);
    // The freeze is read during evaluation, so lifting it shows only in a new status.
    st = Progress::Evaluate(s.db, day, s.Settings());
    EXPECT_FALSE(st.Frozen);
    EXPECT_TRUE(st.IsGood(100));
}

TEST(DayStatusTest, GoodDayBar) {
    DayStatus st;
    st.Due = 100;
    st.Done = 57;  // 57 / 100 x 100 is a hair below 57 in doubles
    EXPECT_TRUE(st.IsGood(57));
    EXPECT_FALSE(st.IsGood(58));
    st.Due = 3;
    st.Done = 2;
    // 2 of 3 is 66.67 percent, which passes 66 but is not rounded up to 67.
    EXPECT_FALSE(st.IsGood(70));
    EXPECT_TRUE(st.IsGood(66));
    EXPECT_FALSE(st.IsGood(67));
}

}  // namespace
}  // namespace Tavrel::Core
