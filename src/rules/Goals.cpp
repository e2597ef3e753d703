/*
 * Measures how much of a goal is reached and compares that with the share of its days gone by.
 * Compute gathers the linked task ids, picks a measure, then counts either milestones or the
 * completions dated within the goal's span. A milestone goal that has linked tasks but no
 * milestones takes its target from ExpectedCompletions. Value, target and dates then give the
 * fraction, the projection and the pace word. Nothing is kept between calls.
 */
#include "rules/Goals.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "core/Db.h"
#include "core/Days.h"
#include "core/Kinds.h"
#include "core/TaskType.h"
#include "core/TaskV.h"
#include "rules/ScheduledTask.h"

namespace Tavrel::Core {

namespace {

// The goal's listed ids and the ids of the live tasks that name the goal, each once, in that order.
std::vector<std::string> LinkedIds(const Db& db, const GoalV& g) {
    std::vector<std::string> ids;
    std::unordered_set<std::string> seen;
    auto add = [&](std::string id) {
        // The set stores its own copy first, so the id is still whole when it is moved into the
        // list.
        if (seen.insert(id).second) ids.push_back(std::move(id));
    };
    for (std::string& id : g.TaskIds()) add(std::move(id));
    for (const DocPtr& d : db.All(Kinds::Task))
        if (TaskV(d).GoalId() == g.Id()) add(d->Id);
    return ids;
}

}  // namespace

// An id without a task adds nothing, while a repeated id is counted again; Compute passes each id
// once.
double Goals::ExpectedCompletions(const Db& db, const std::vector<std::string>& taskIds, std::int32_t start,
                                  std::int32_t deadline) {
    // Both ends are included, hence + 29 for 30 days and + 400 for 401. The sums are 64-bit so
    // that a late start cannot overflow them.
    std::int64_t end = Days::IsValid(deadline) ? deadline : std::int64_t{start} + 29;
    end = std::min(end, std::int64_t{start} + 400);
    double sum = 0;
    for (const std::string& id : taskIds) {
        std::optional<TaskV> t = db.Task(id);
        if (!t) continue;
        ScheduledTask st(*t);
        using K = ScheduledTask::Kind;
        if (st.Pattern == K::Once || st.Pattern == K::Todo) {
            sum += 1;
            continue;
        }
        // The task's own bounds and pattern only: a paused or archived task still counts.
        std::int32_t days = 0;
        for (std::int64_t d = start; d <= end; ++d) {
            auto day = static_cast<std::int32_t>(d);
            if (Days::IsValid(st.Start) && day < st.Start) continue;
            if (Days::IsValid(st.End) && day > st.End) continue;
            if (st.MatchesPattern(day)) ++days;
        }
        // 30 matching days at 3 per week give 30 / 7 * 3 = 12.86, rounded up to 13.
        sum += st.Pattern == K::PerWeek ? std::ceil(days / 7.0 * st.PerWeek) : days;
    }
    return std::max(1.0, sum);
}

GoalProgress Goals::Compute(const Db& db, const GoalV& g, std::int32_t today) {
    GoalProgress p;
    std::int32_t start = Days::Parse(g.Start());
    if (!Days::IsValid(start)) start = Days::IsValid(today) ? today : 0;
    std::int32_t deadline = Days::Parse(g.Deadline());
    bool hasDeadline = Days::IsValid(deadline);

    for (const Milestone& m : g.Milestones()) {
        ++p.MilestonesTotal;
        if (m.Done()) ++p.MilestonesDone;
    }
    std::vector<std::string> ids = LinkedIds(db, g);
    p.LinkedTasks = static_cast<std::int32_t>(ids.size());

    std::string metric = g.Metric();
    double target = g.Target();
    if (metric == "milestones" && p.MilestonesTotal == 0 && !ids.empty()) {
        // A goal made of tasks alone is measured by the completions they are scheduled for.
        p.Measure = "tasks";
        target = ExpectedCompletions(db, ids, start, deadline);
    } else {
        p.Measure = metric;
    }

    if (p.Measure == "milestones") {
        p.Value = p.MilestonesDone;
        p.Target = std::max(1, p.MilestonesTotal);
    } else {
        // At least 1, as in the milestone branch, so the division for Fraction never meets zero.
        p.Target = std::max(1.0, target);
        std::unordered_set<std::int32_t> doneDays;
        const CompletionIndex& index = db.Completions();
        for (const std::string& id : ids) {
            std::optional<TaskV> t = db.Task(id);
            // An id whose task is not found keeps an empty type: its done completions still count
            // one each, or by day, but add no minutes.
            std::string type = t ? t->Type() : std::string();
            // The task's completions come in day order, so the span is one run of them.
            const std::vector<std::uint32_t>& list = index.OfTask(index.TaskNumber(id));
            auto from = std::lower_bound(list.begin(), list.end(), start, [&](std::uint32_t at, std::int32_t day) {
                return index.Entries()[at].Day < day;
            });
            for (auto it = from; it != list.end(); ++it) {
                const CompletionIndex::Entry& c = index.Entries()[*it];
                if (hasDeadline && c.Day > deadline) break;
                // A count task adds its amount even while in progress, except under "tasks", where
                // it needs to be done and adds 1 like other types.
                bool counts = c.DoneOrInProgress();
                if (p.Measure == "minutes") {
                    if (counts && type == TaskType::Timer) p.Value += c.Value;
                } else if (p.Measure == "days") {
                    // Two tasks done on the same day make one day.
                    if (c.Done()) doneDays.insert(c.Day);
                } else if (counts && type == TaskType::Count && p.Measure != "tasks") {
                    p.Value += c.Value;
                } else if (c.Done()) {
                    p.Value += 1;
                }
            }
        }
        if (p.Measure == "days") p.Value = static_cast<double>(doneDays.size());
    }

    p.Fraction = std::clamp(p.Value / p.Target, 0.0, 1.0);
    // Set first, so that neither a missing nor a passed deadline can replace "done".
    if (g.Status() == "done" || p.Fraction >= 1) p.Pace = "done";

    if (!hasDeadline) {
        if (p.Pace.empty()) p.Pace = "open";
        return p;
    }
    // Start and deadline both count: from day 100 to 109 total is 10, and on day 104 elapsed is 5
    // and left is 5.
    std::int64_t total = std::max<std::int64_t>(1, std::int64_t{deadline} - start + 1);
    std::int64_t elapsed = std::clamp<std::int64_t>(std::int64_t{today} - start + 1, 0, total);
    std::int64_t left = std::max<std::int64_t>(0, std::int64_t{deadline} - today);
    p.DaysTotal = static_cast<std::int32_t>(total);
    p.DaysElapsed = static_cast<std::int32_t>(elapsed);
    p.DaysLeft = static_cast<std::int32_t>(left);
    p.ExpectedFraction = static_cast<double>(elapsed) / static_cast<double>(total);
    // A fraction of 0.3 after 5 of 10 days projects to 0.6. Before the start elapsed is 0, and the
    // projection stays 0.
    p.ProjectedFraction =
        std::min(1.5, elapsed == 0 ? 0.0 : p.Fraction / static_cast<double>(elapsed) * static_cast<double>(total));
    double need = p.Target - p.Value;
    // Today is still usable, hence left + 1: 7 to go with 5 days left is 7 / 6 a day. On the
    // deadline or later the whole rest is due at once.
    p.NeedPerDay = std::max(0.0, left > 0 ? need / static_cast<double>(left + 1) : need);
    // With 0.5 expected, 0.65 is ahead, 0.45 is on track and 0.3 is behind. The deadline day
    // itself is not yet overdue.
    if (p.Pace.empty()) {
        if (deadline < today)
            p.Pace = "overdue";
        else if (p.Fraction >= p.ExpectedFraction + 0.1)
            p.Pace = "ahead";
        else if (p.Fraction + 0.1 >= p.ExpectedFraction)
            p.Pace = "ontrack";
        else
            p.Pace = "behind";
    }
    return p;
}

}  // namespace Tavrel::Core
