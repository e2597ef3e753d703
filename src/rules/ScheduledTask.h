#pragma once

#include <cstdint>
#include <vector>

#include "core/CompletionIndex.h"
#include "core/Days.h"
#include "core/Db.h"
#include "core/TaskV.h"
#include "rules/CalendarDate.h"
#include "rules/Schedule.h"

namespace Tavrel::Core {

// A task's bounds and schedule read from its record once, so that a walk over years of days
// tests each day with a few comparisons instead of re-reading the record. Schedule's operations
// on a TaskV are these on a fresh read.
class ScheduledTask {
public:
    enum class Kind { Daily, Weekdays, Interval, PerWeek, Monthly, Once, Todo };
    // The task's completion of a day: none (absent or deleted), done, skipped, or in progress.
    enum class Mark { None, Done, Skipped, InProgress };

    TaskV Task;
    // Deleted, archived or paused: never active.
    bool Off = false;
    std::int32_t Start = Days::Invalid;  // Invalid imposes no bound
    std::int32_t End = Days::Invalid;
    Kind Pattern = Kind::Daily;
    bool AnyWeekday = true;        // "weekdays" with an empty list
    std::uint8_t WeekdayMask = 0;  // bit w for weekday w
    std::int32_t Every = 2;
    std::int32_t PerWeek = 3;
    std::vector<std::int32_t> MonthDays;
    bool Gregorian = false;
    std::int32_t OnceDay = Days::Invalid;
    bool Mission = false;
    // The task's number in the store's completion index; read by the constructor with the store.
    std::uint32_t Number = CompletionIndex::NoTask;

    // Reads the bounds and the patterns only; IsDue then scans the to-do's completions itself.
    explicit ScheduledTask(TaskV t);
    // Also reads, for a to-do, the first day it was done, which the to-do rule needs.
    ScheduledTask(const Db& db, TaskV t);

    bool IsActiveOn(std::int32_t day) const;
    bool MatchesPattern(std::int32_t day) const;
    bool MonthlyMatch(std::int32_t day) const;
    // The monthly pattern on a day of that date in the task's calendar.
    bool MonthlyMatch(const CalendarDate& date) const;
    bool IsDue(const Db& db, std::int32_t day, std::int32_t weekStart) const;
    Mark MarkOn(const Db& db, std::int32_t day) const;
    // The earliest valid day of a live done completion, which ends a to-do; Invalid when none.
    std::int32_t TodoDone(const Db& db) const { return todoRead_ ? todoDone_ : FirstDoneDay(db); }
    static Mark MarkOf(CompletionIndex::Status status);
    bool DoneOn(const Db& db, std::int32_t day) const { return MarkOn(db, day) == Mark::Done; }

    // The two rules that look past the day itself, for IsDue and for walks that read the marks
    // their own way. A to-do is due up to the day it was first done (`todoDone`, Invalid when never).
    static bool TodoDueOn(std::int32_t todoDone, std::int32_t day) { return !Days::IsValid(todoDone) || todoDone >= day; }
    // A per-week task is due on a day it is done, and on others while the rest of its week holds
    // fewer than PerWeek done days; doneOn(d) tells a day's mark, d an int64 day number.
    template <class DoneOn>
    bool PerWeekDueOn(std::int32_t day, std::int32_t weekStart, DoneOn doneOn) const {
        if (doneOn(std::int64_t{day})) return true;
        const std::int64_t first = Schedule::WeekStartOf(day, weekStart);
        std::int32_t others = 0;
        for (std::int64_t d = first; d < first + 7; ++d)
            if (d != day && doneOn(d)) ++others;
        return others < PerWeek;
    }

    // The live, not archived tasks in the store's task order.
    static std::vector<ScheduledTask> InTaskOrder(const Db& db);

private:
    // The earliest valid day of a live done completion; Invalid when none.
    std::int32_t FirstDoneDay(const Db& db) const;

    std::uint32_t NumberIn(const CompletionIndex& index) const;

    bool numbered_ = false;
    bool todoRead_ = false;
    std::int32_t todoDone_ = Days::Invalid;
};

}  // namespace Tavrel::Core
