/*
 * Answers schedule questions about a TaskV by building a ScheduledTask from it and asking that, so
 * the due rules themselves live there. NextDue and DueOn use the form built with the store, which
 * reads completion data ahead of the day tests.
 */
#include "rules/Schedule.h"

#include <algorithm>
#include <limits>

#include "rules/ScheduledTask.h"

namespace Tavrel::Core {

bool Schedule::IsActiveOn(const TaskV& t, std::int32_t day) { return ScheduledTask(t).IsActiveOn(day); }

bool Schedule::MatchesPattern(const TaskV& t, std::int32_t day) { return ScheduledTask(t).MatchesPattern(day); }

bool Schedule::MonthlyMatch(const TaskV& t, std::int32_t day) { return ScheduledTask(t).MonthlyMatch(day); }

std::int32_t Schedule::WeekStartOf(std::int32_t day, std::int32_t weekStart) {
    // The extra + 7 and % 7 keep the step back in 0..6: with a Monday start (1), Wednesday (3)
    // goes back 2, and Sunday (0) gives -1, which becomes 6.
    std::int64_t back = ((std::int64_t{Days::DayOfWeek(day)} - weekStart) % 7 + 7) % 7;
    return Days::Narrow(std::int64_t{day} - back);
}

bool Schedule::IsDue(const Db& db, const TaskV& t, std::int32_t day, std::int32_t weekStart) {
    return ScheduledTask(t).IsDue(db, day, weekStart);
}

std::int32_t Schedule::NextDue(const Db& db, const TaskV& t, std::int32_t from, std::int32_t weekStart,
                               std::int32_t horizon) {
    if (horizon <= 0) return Days::Invalid;
    ScheduledTask s(db, t);
    std::int64_t last = std::min<std::int64_t>(std::int64_t{from} + horizon - 1, std::numeric_limits<std::int32_t>::max());
    // The 64-bit counter can pass the last int32 day, so the loop ends even there. From 10 with
    // horizon 7 it tests 10 to 16.
    for (std::int64_t d = from; d <= last; ++d)
        if (s.IsDue(db, static_cast<std::int32_t>(d), weekStart)) return static_cast<std::int32_t>(d);
    return Days::Invalid;
}

std::vector<TaskV> Schedule::DueOn(const Db& db, std::int32_t day, std::int32_t weekStart) {
    std::vector<TaskV> due;
    for (const ScheduledTask& s : ScheduledTask::InTaskOrder(db))
        if (s.IsDue(db, day, weekStart)) due.push_back(s.Task);
    return due;
}

}  // namespace Tavrel::Core
