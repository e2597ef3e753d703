/*
 * Turns the stored tasks, completion marks and freezes into day statuses, and reduces those to
 * history figures and streaks. A single day goes through EvaluateWith; a walk over many days goes
 * through a DayBook, which reads tasks and settings once and classifies days from a DayTable
 * counted in bulk. WalkWith and CurrentStreakWith see just the resulting DayClass, so one book can
 * serve both. The two counting paths must give the same numbers, so a rule changed in EvaluateWith
 * has to change in DayTable::Count too. The per-task figures at the end bypass the book and query
 * ScheduledTask day by day.
 */
#include "rules/Progress.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "core/Ids.h"
#include "core/Kinds.h"
#include "rules/Schedule.h"
#include "rules/ScheduledTask.h"

namespace Tavrel::Core {

namespace {
DayStatus EvaluateWith(const Db& db, const std::vector<ScheduledTask>& tasks, std::int32_t day,
                       std::int32_t weekStart) {
    DayStatus st;
    st.Day = day;
    for (const ScheduledTask& s : tasks) {
        if (!s.IsDue(db, day, weekStart)) continue;
        const ScheduledTask::Mark mark = s.MarkOn(db, day);
        const bool done = mark == ScheduledTask::Mark::Done, skipped = mark == ScheduledTask::Mark::Skipped;
        if (s.Pattern == ScheduledTask::Kind::Todo && !done && !skipped) {
            st.Todos.push_back(s.Task);
            continue;
        }
        st.DueTasks.push_back(s.Task);
        ++st.Due;
        if (s.Mission) ++st.MissionsDue;
        if (done) {
            ++st.Done;
            if (s.Mission) ++st.MissionsDone;
        } else if (skipped) {
            ++st.Skipped;
        } else {
            st.Open.push_back(s.Task);
        }
    }
    DocPtr freeze = db.Get(Kinds::Freeze, Ids::Freeze(day));
    // A freeze record can be present yet marked deleted, and such a day isn't frozen.
    st.Frozen = freeze && !freeze->Deleted;
    return st;
}

enum class DayClass { Frozen, Neutral, Good, Bad };

// What Progress::Evaluate counts on each day of a range, taken from the completion index one task
// at a time: each task's statuses over the range are read in one sweep instead of a record lookup
// per task and day.
class DayTable {
public:
    // Needs first <= last, since the size is cast to an unsigned type. DayBook meets this by
    // building the table after it has found a day inside the range.
    DayTable(const Db& db, const std::vector<ScheduledTask>& tasks, std::int32_t first, std::int32_t last,
             std::int32_t weekStart)
        : first_(first), size_(static_cast<std::size_t>(std::int64_t{last} - first + 1)) {
        counts_.assign(size_, {});
        const CompletionIndex& index = db.Completions();
        // One buffer passed along to each task's count, so its memory is reused instead of
        // allocated per task.
        std::vector<CompletionIndex::Status> marks;
        for (const ScheduledTask& s : tasks) Count(db, index, s, weekStart, marks);
        for (const DocPtr& doc : db.All(Kinds::Freeze)) {
            std::int32_t day = Ids::FreezeDay(doc->Id);
            // A freeze outside the range, or whose id yields no valid day, is dropped here because
            // the index below has no other check.
            if (Days::IsValid(day) && day >= first_ && std::int64_t{day} - first_ < static_cast<std::int64_t>(size_))
                counts_[static_cast<std::size_t>(day - first_)].Frozen = true;
        }
    }

    // The status of a day of the range, without its task lists.
    DayStatus On(std::int32_t day) const {
        // Unchecked index: the caller must pass a day between the first and last day of the table.
        const Counts& c = counts_[static_cast<std::size_t>(std::int64_t{day} - first_)];
        DayStatus st;
        st.Day = day;
        st.Due = c.Due;
        st.Done = c.Done;
        st.Skipped = c.Skipped;
        st.Frozen = c.Frozen;
        return st;
    }
    // The status from On carries an empty Open list, so whether something is still open has to be
    // asked here rather than read from that list.
    bool AnyOpen(std::int32_t day) const { return counts_[static_cast<std::size_t>(std::int64_t{day} - first_)].Open > 0; }

private:
    // For each day Due equals Done + Skipped + Open.
    struct Counts {
        std::int32_t Due = 0, Done = 0, Skipped = 0, Open = 0;
        bool Frozen = false;
    };

    // The task's share of each day, by the rules of Progress::Evaluate.
    void Count(const Db& db, const CompletionIndex& index, const ScheduledTask& s, std::int32_t weekStart,
               std::vector<CompletionIndex::Status>& marks) {
        if (s.Off) return;
        // Narrows the range to the task's own start and end, in 64 bits so the margins added below
        // can't overflow. A task that lies wholly outside the range ends up with lo > hi and adds
        // nothing.
        std::int64_t lo = first_, hi = std::int64_t{first_} + static_cast<std::int64_t>(size_) - 1;
        if (Days::IsValid(s.Start)) lo = std::max<std::int64_t>(lo, s.Start);
        if (Days::IsValid(s.End)) hi = std::min<std::int64_t>(hi, s.End);
        if (lo > hi) return;
        // A per-week task's due days look at the rest of their week, up to six days either side.
        const std::int64_t from = lo - 6;
        // The length is hi - lo + 1 days plus six on both sides. With lo 100 and hi 109, from is
        // 94 and the 22 entries cover days 94 to 115.
        marks.resize(static_cast<std::size_t>(hi - lo + 13));
        index.StatusRange(s.Number, from, marks.size(), marks.data());
        auto markOf = [&](std::int64_t d) { return ScheduledTask::MarkOf(marks[static_cast<std::size_t>(d - from)]); };
        using K = ScheduledTask::Kind;
        using M = ScheduledTask::Mark;
        const std::int32_t todoDone = s.Pattern == K::Todo ? s.TodoDone(db) : Days::Invalid;
        const bool everyDay = s.Pattern == K::Daily || s.Pattern == K::PerWeek || s.Pattern == K::Todo;
        // A monthly task's calendar date steps with the days and is converted once a month.
        CalendarDate date;
        bool dated = false;
        // Relies on being called for consecutive days, because it steps the previous date instead
        // of converting the new one. In a 30-day month, day 29 steps to 30; at 30 the step is
        // refused and the next day is converted afresh. A failed conversion leaves dated false, so
        // the next call tries again.
        auto monthly = [&](std::int32_t day) {
            if (s.MonthDays.empty()) return false;
            if (dated && date.Day < date.MonthLength)
                ++date.Day;
            else
                dated = CalendarDate::Of(day, !s.Gregorian, date);
            return dated && s.MonthlyMatch(date);
        };
        for (std::int64_t d = lo; d <= hi; ++d) {
            const auto day = static_cast<std::int32_t>(d);
            // Has to stay the first test in the loop: a skip placed before it would make the
            // monthly date fall behind the day.
            if (!everyDay && !(s.Pattern == K::Monthly ? monthly(day) : s.MatchesPattern(day))) continue;
            const M mark = markOf(d);
            if (s.Pattern == K::Todo && !ScheduledTask::TodoDueOn(todoDone, day)) continue;
            if (s.Pattern == K::PerWeek &&
                !s.PerWeekDueOn(day, weekStart, [&](std::int64_t w) { return markOf(w) == M::Done; }))
                continue;
            const bool done = mark == M::Done, skipped = mark == M::Skipped;
            if (s.Pattern == K::Todo && !done && !skipped) continue;  // listed, not counted
            Counts& c = counts_[static_cast<std::size_t>(d - first_)];
            ++c.Due;
            if (done)
                ++c.Done;
            else if (skipped)
                ++c.Skipped;
            else
                ++c.Open;
        }
    }

    std::int32_t first_;
    std::size_t size_;
    std::vector<Counts> counts_;
};

// One read of the tasks and settings for a walk over many days.
class DayBook {
public:
    // Keeps a reference to the store, which must outlive the book. First can lie after Today when
    // the settings hold a future start; the walks then have no days to visit.
    DayBook(Db& db, const Clock& clock) : db_(db), tasks_(ScheduledTask::InTaskOrder(db)) {
        SettingsV s = db.Settings();
        weekStart_ = s.WeekStart();
        percent_ = s.GoodDayPercent();
        Today = clock.Today();
        First = Progress::FirstDay(db, clock);
    }

    std::int32_t Today;
    std::int32_t First;

    // The days from First to Today are counted together on first use, so that walks sharing the
    // book read the store once.
    DayClass Classify(std::int32_t day, bool* allDone = nullptr) const {
        bool done = false;
        DayClass c;
        if (day >= First && day <= Today) {
            if (!table_) table_.emplace(db_, tasks_, First, Today, weekStart_);
            c = ClassOf(table_->On(day), !table_->AnyOpen(day), done);
        } else {
            // Covers days outside the table, such as today when First is still ahead.
            DayStatus st = EvaluateWith(db_, tasks_, day, weekStart_);
            c = ClassOf(st, st.Open.empty(), done);
        }
        if (allDone && c == DayClass::Good) *allDone = done;
        return c;
    }

private:
    // The order matters: a freeze wins over a poor result, and a day with nothing to count is
    // neutral before the percentage can make it bad.
    DayClass ClassOf(const DayStatus& st, bool noneOpen, bool& allDone) const {
        if (st.Frozen) return DayClass::Frozen;
        if (st.Counted() <= 0) return DayClass::Neutral;
        if (!st.IsGood(percent_)) return DayClass::Bad;
        allDone = st.Due > 0 && noneOpen;  // DayStatus::AllDone
        return DayClass::Good;
    }

    const Db& db_;
    std::vector<ScheduledTask> tasks_;
    // Filled from the const Classify. It is a snapshot, so a mark or freeze stored later needs a
    // new book.
    mutable std::optional<DayTable> table_;
    std::int32_t weekStart_ = 6;
    std::int32_t percent_ = 70;
};

// Frozen and neutral days neither extend nor break a run: five good days, a freeze and two good
// days make a run of 7, with one freeze earned and one used.
Progress::History WalkWith(const DayBook& book) {
    Progress::History h;
    std::int32_t run = 0;
    bool badSeen = false;
    // A 64-bit counter can step past the largest 32-bit day and end the loop.
    for (std::int64_t d = book.First; d <= book.Today; ++d) {
        bool allDone = false;
        switch (book.Classify(static_cast<std::int32_t>(d), &allDone)) {
            case DayClass::Frozen: ++h.FreezesUsed; break;
            case DayClass::Neutral: break;
            case DayClass::Good:
                ++h.GoodDays;
                if (allDone) ++h.PerfectDays;
                ++run;
                // Pays at run lengths 7, 14 and so on. A run broken at 6 earns nothing, and the
                // next one counts from zero.
                if (run % Progress::GoodDaysPerFreeze == 0) ++h.FreezesEarned;
                if (badSeen) h.Comeback = true;
                h.Best = std::max(h.Best, run);
                break;
            case DayClass::Bad:
                // Today is still open: it can turn good, so it breaks nothing yet.
                if (d < book.Today) {
                    ++h.BadDays;
                    run = 0;
                    badSeen = true;
                }
                break;
        }
    }
    return h;
}

std::int32_t CurrentStreakWith(const DayBook& book) {
    // Today adds one if good and is otherwise ignored; the first bad day before it ends the count.
    std::int32_t streak = book.Classify(book.Today) == DayClass::Good ? 1 : 0;
    for (std::int64_t d = std::int64_t{book.Today} - 1; d >= book.First; --d) {
        DayClass c = book.Classify(static_cast<std::int32_t>(d));
        if (c == DayClass::Bad) break;
        if (c == DayClass::Good) ++streak;
    }
    return streak;
}
}  // namespace

std::int32_t Progress::History::FreezesAvailable() const {
    // More freezes used than earned gives 0, not a debt.
    return std::clamp(FreezesEarned - FreezesUsed, 0, MaxFreezes);
}

DayStatus Progress::Evaluate(const Db& db, std::int32_t day, const SettingsV& s) {
    return EvaluateWith(db, ScheduledTask::InTaskOrder(db), day, s.WeekStart());
}

// A valid settings start replaces today even when it is later, so the result can exceed today.
// Task starts can then lower it, and those that don't parse to a valid day are ignored.
std::int32_t Progress::FirstDay(Db& db, const Clock& clock) {
    SettingsV s = db.Settings();
    std::int32_t first = clock.Today();
    if (s.StartedAt() > 0) {
        // An instant too far out for a day number would start the walk at the dawn of time.
        std::int32_t started = clock.DayOf(s.StartedAt());
        if (Days::IsValid(started)) first = started;
    }
    for (const DocPtr& doc : db.All(Kinds::Task)) {
        std::int32_t start = Days::Parse(TaskV(doc).Start());
        if (Days::IsValid(start) && start < first) first = start;
    }
    return first;
}

Progress::History Progress::Walk(Db& db, const Clock& clock) { return WalkWith(DayBook(db, clock)); }

std::int32_t Progress::CurrentStreak(Db& db, const Clock& clock) { return CurrentStreakWith(DayBook(db, clock)); }

Progress::Standing Progress::WalkAndStreak(Db& db, const Clock& clock) {
    DayBook book(db, clock);
    Standing s;
    // This walk fills the book's table, which the streak below then reads.
    s.Walk = WalkWith(book);
    s.CurrentStreak = CurrentStreakWith(book);
    return s;
}

std::vector<std::int32_t> Progress::FreezesToApply(Db& db, const Clock& clock) {
    if (!db.Settings().Freezes()) return {};
    DayBook book(db, clock);
    std::int32_t available = WalkWith(book).FreezesAvailable();
    if (available == 0) return {};
    std::vector<std::int32_t> days;
    // Looks at the two days before today, leaving out any before First. A day already frozen isn't
    // classed as bad, so it can't be returned again.
    for (std::int64_t d = std::int64_t{book.Today} - 2; d < book.Today; ++d)
        if (d >= book.First && book.Classify(static_cast<std::int32_t>(d)) == DayClass::Bad)
            days.push_back(static_cast<std::int32_t>(d));
    // All or none: a freeze that covered only one of two missed days would still lose the streak.
    if (static_cast<std::int32_t>(days.size()) > available) days.clear();
    return days;
}

// Counts done days among the seven from weekFirst, without testing here whether the task was due
// on them.
std::int32_t Progress::WeekCount(const Db& db, const TaskV& t, std::int32_t weekFirst) {
    ScheduledTask s(t);
    std::int32_t count = 0;
    for (std::int64_t d = weekFirst; d < std::int64_t{weekFirst} + 7; ++d)
        if (Days::IsValid(Days::Narrow(d)) && s.DoneOn(db, static_cast<std::int32_t>(d))) ++count;
    return count;
}

// The unit depends on the pattern: weeks for a per-week task, due days for the others.
std::int32_t Progress::TaskStreak(const Db& db, const TaskV& t, std::int32_t today, std::int32_t weekStart) {
    ScheduledTask s(db, t);
    std::int64_t from = Days::IsValid(s.Start) ? std::int64_t{s.Start} : std::int64_t{today} - TaskLookBackDays;
    std::int32_t streak = 0;
    if (s.Pattern == ScheduledTask::Kind::PerWeek) {
        std::int32_t weekFirst = Schedule::WeekStartOf(today, weekStart);
        // The running week can still fill up, so it never breaks the streak.
        if (WeekCount(db, t, weekFirst) >= s.PerWeek) streak = 1;
        // Here last is the final day of an earlier week, and a week is examined while that day
        // reaches from. With weekFirst 700 and from 690, the weeks 693 to 699 and 686 to 692 are
        // checked; the second must meet the full PerWeek although the start falls inside it.
        for (std::int64_t last = std::int64_t{weekFirst} - 1; last >= from; last -= 7) {
            if (WeekCount(db, t, Days::Narrow(last - 6)) < s.PerWeek) break;
            ++streak;
        }
        return streak;
    }
    // An open today never breaks the streak either.
    if (s.DoneOn(db, today) && s.MatchesPattern(today)) streak = 1;
    for (std::int64_t d = std::int64_t{today} - 1; d >= from; --d) {
        std::int32_t day = static_cast<std::int32_t>(d);
        // Days the task doesn't ask for are passed over, so gaps between scheduled days don't end
        // the streak. Done, skipped, done on three scheduled days gives 2.
        if (!s.IsActiveOn(day) || !s.MatchesPattern(day)) continue;
        ScheduledTask::Mark mark = s.MarkOn(db, day);
        if (mark == ScheduledTask::Mark::Skipped) continue;
        if (mark != ScheduledTask::Mark::Done) break;  // missing, or still in progress
        ++streak;
    }
    return streak;
}

double Progress::CompletionRate(const Db& db, const TaskV& t, std::int32_t today, std::int32_t weekStart,
                                std::int32_t days) {
    if (days <= 0) return 0.0;
    ScheduledTask s(db, t);
    std::int32_t due = 0, done = 0;
    // The window ends today and includes it: days 7 with today 100 covers 94 to 100. If five
    // earlier days are due, one is skipped and three are done, the rate is 3/4 while today is open
    // and 4/5 once today is done.
    for (std::int64_t d = std::int64_t{today} - days + 1; d <= today; ++d) {
        std::int32_t day = static_cast<std::int32_t>(d);
        if (!Days::IsValid(day) || !s.IsDue(db, day, weekStart)) continue;
        ScheduledTask::Mark mark = s.MarkOn(db, day);
        if (day == today) {
            // Today is still open: it counts only once done.
            if (mark == ScheduledTask::Mark::Done) ++due, ++done;
            continue;
        }
        if (mark == ScheduledTask::Mark::Skipped) continue;
        ++due;
        if (mark == ScheduledTask::Mark::Done) ++done;
    }
    // With nothing due the rate is 0, which avoids dividing zero by zero.
    return due == 0 ? 0.0 : static_cast<double>(done) / due;
}

}  // namespace Tavrel::Core
