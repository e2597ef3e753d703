/*
 * Reads a task's schedule into plain fields and decides from them whether a day is due. IsDue
 * checks the active bounds, then the pattern, and for to-do and per-week tasks also the
 * completions. An object built with a store keeps the task's index number and, for a to-do, its
 * first done day. Later calls must therefore pass the same store, and completions added after
 * construction do not change that kept day.
 */
#include "rules/ScheduledTask.h"

#include <utility>

#include "core/Kinds.h"
#include "core/ScheduleKind.h"
#include "rules/CalendarDate.h"
#include "rules/Schedule.h"

namespace Tavrel::Core {

namespace {
ScheduledTask::Kind KindOf(const std::string& kind) {
    using K = ScheduledTask::Kind;
    if (kind == ScheduleKind::Weekdays) return K::Weekdays;
    if (kind == ScheduleKind::Interval) return K::Interval;
    if (kind == ScheduleKind::PerWeek) return K::PerWeek;
    if (kind == ScheduleKind::Monthly) return K::Monthly;
    if (kind == ScheduleKind::Once) return K::Once;
    if (kind == ScheduleKind::Todo) return K::Todo;
    return K::Daily;  // "daily" and any kind this version does not know: every day
}
}  // namespace

ScheduledTask::ScheduledTask(TaskV t) : Task(std::move(t)) {
    Off = Task.D->Deleted || Task.Archived() || Task.Paused();
    Start = Days::Parse(Task.Start());
    End = Days::Parse(Task.End());
    Mission = Task.Mission();
    Pattern = KindOf(Task.ScheduleKindValue());
    std::vector<std::int32_t> days = Task.ScheduleDays();
    AnyWeekday = days.empty();
    // Weekday numbers outside 0..6 are dropped, though the list still counts as non-empty: {1, 3}
    // gives mask 0b1010, while {9} matches no day.
    for (std::int32_t w : days)
        if (w >= 0 && w <= 6) WeekdayMask |= static_cast<std::uint8_t>(1u << w);
    Every = Task.ScheduleEvery();
    PerWeek = Task.SchedulePerWeek();
    MonthDays = Task.ScheduleMonthDays();
    // Only the exact text selects the Gregorian calendar.
    Gregorian = J::Str(Task.Schedule(), "calendar", "jalali") == "gregorian";
    std::int32_t date = Days::Parse(Task.ScheduleDate());
    // A one-time task without a valid date falls on its start day; with neither, it matches no
    // day.
    OnceDay = Days::IsValid(date) ? date : Start;
}

ScheduledTask::ScheduledTask(const Db& db, TaskV t) : ScheduledTask(std::move(t)) {
    // The id is read from Task because t has already been moved into it.
    Number = db.Completions().TaskNumber(Task.Id());
    numbered_ = true;
    if (Pattern == Kind::Todo) {
        todoDone_ = FirstDoneDay(db);
        todoRead_ = true;
    }
}

std::uint32_t ScheduledTask::NumberIn(const CompletionIndex& index) const {
    return numbered_ ? Number : index.TaskNumber(Task.Id());
}

std::int32_t ScheduledTask::FirstDoneDay(const Db& db) const {
    const CompletionIndex& index = db.Completions();
    // The task's completions come in day order.
    for (std::uint32_t at : index.OfTask(NumberIn(index)))
        if (index.Entries()[at].Done()) return index.Entries()[at].Day;
    return Days::Invalid;
}

bool ScheduledTask::IsActiveOn(std::int32_t day) const {
    if (Off) return false;
    if (Days::IsValid(Start) && day < Start) return false;
    if (Days::IsValid(End) && day > End) return false;
    return true;
}

bool ScheduledTask::MatchesPattern(std::int32_t day) const {
    switch (Pattern) {
        case Kind::Once: return Days::IsValid(OnceDay) && day == OnceDay;
        case Kind::Monthly: return MonthlyMatch(day);
        case Kind::Interval: {
            // Counts from the start day: with Start 100 and Every 3, days 100, 103 and 106 match,
            // and 99 is rejected for its negative offset. Without a valid start the offset is 0,
            // so any day matches.
            std::int64_t offset = Days::IsValid(Start) ? std::int64_t{day} - Start : 0;
            return offset >= 0 && offset % Every == 0;
        }
        case Kind::Weekdays: return AnyWeekday || (WeekdayMask >> Days::DayOfWeek(day) & 1u) != 0;
        // Daily, to-do and per-week tasks match any day here; IsDue adds the completion rules of
        // the last two.
        default: return true;
    }
}

bool ScheduledTask::MonthlyMatch(std::int32_t day) const {
    if (MonthDays.empty()) return false;
    CalendarDate date;
    return CalendarDate::Of(day, !Gregorian, date) && MonthlyMatch(date);
}

bool ScheduledTask::MonthlyMatch(const CalendarDate& date) const {
    // On the last day of a 30-day month the values 30, -1 and 31 match; on day 29 only 29 does.
    for (std::int32_t v : MonthDays)
        if (v == date.Day || (date.Day == date.MonthLength && (v == -1 || v > date.MonthLength))) return true;
    return false;
}

ScheduledTask::Mark ScheduledTask::MarkOf(CompletionIndex::Status status) {
    using S = CompletionIndex::Status;
    switch (status) {
        case S::None: return Mark::None;
        case S::Done: return Mark::Done;
        case S::Skipped: return Mark::Skipped;
        default: return Mark::InProgress;  // "progress" and any status this version does not know
    }
}

ScheduledTask::Mark ScheduledTask::MarkOn(const Db& db, std::int32_t day) const {
    const CompletionIndex& index = db.Completions();
    return MarkOf(index.StatusOn(NumberIn(index), day));
}

bool ScheduledTask::IsDue(const Db& db, std::int32_t day, std::int32_t weekStart) const {
    // These checks need no store, so a day outside the bounds or the pattern is rejected without
    // reading completions.
    if (!IsActiveOn(day) || !MatchesPattern(day)) return false;
    if (Pattern == Kind::Todo) return TodoDueOn(TodoDone(db), day);
    // With PerWeek 3, a day not done is due while the other six days of its week hold at most 2
    // done ones.
    if (Pattern == Kind::PerWeek)
        return PerWeekDueOn(day, weekStart, [&](std::int64_t d) { return DoneOn(db, static_cast<std::int32_t>(d)); });
    return true;
}

std::vector<ScheduledTask> ScheduledTask::InTaskOrder(const Db& db) {
    std::vector<ScheduledTask> out;
    // Building with the store reads each task's number once, which spares an id lookup for each
    // day tested later.
    for (TaskV& t : db.Tasks(false)) out.emplace_back(db, std::move(t));
    return out;
}

}  // namespace Tavrel::Core
