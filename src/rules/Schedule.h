#pragma once

#include <cstdint>
#include <vector>

#include "core/Days.h"
#include "core/Db.h"
#include "core/TaskV.h"

namespace Tavrel::Core {

// On which logical days a task is due. Stateless; reads the store and never writes.
class Schedule {
public:
    // Not deleted, archived or paused, and within the start and end days (both inclusive).
    static bool IsActiveOn(const TaskV& t, std::int32_t day);
    static bool MatchesPattern(const TaskV& t, std::int32_t day);
    // -1 is the month's last day and a day past the month's end falls on that last day. A day the
    // task's calendar does not reach matches nothing.
    static bool MonthlyMatch(const TaskV& t, std::int32_t day);
    // The first day of the week (weekStart 0 = Sunday .. 6) that holds the day.
    static std::int32_t WeekStartOf(std::int32_t day, std::int32_t weekStart);
    // Active and on the pattern; a to-do stops being due after the day it was done, and a per-week
    // task once the rest of its week holds enough done days.
    static bool IsDue(const Db& db, const TaskV& t, std::int32_t day, std::int32_t weekStart);
    // The first due day among the horizon days from `from`; Days::Invalid when none.
    static std::int32_t NextDue(const Db& db, const TaskV& t, std::int32_t from, std::int32_t weekStart,
                                std::int32_t horizon);
    // In task order.
    static std::vector<TaskV> DueOn(const Db& db, std::int32_t day, std::int32_t weekStart);
};

}  // namespace Tavrel::Core
