#include "rules/Progress.h"

#include <algorithm>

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
    st.Frozen = freeze && !freeze->Deleted;
    return st;
}

enum class DayClass { Frozen, Neutral, Good, Bad };

// One read of the tasks and settings for a walk over many days.
class DayBook {
public:
    DayBook(Db& db, const Clock& clock) : db_(db), tasks_(ScheduledTask::InTaskOrder(db)) {
        SettingsV s = db.Settings();
        weekStart_ = s.WeekStart();
        percent_ = s.GoodDayPercent();
        Today = clock.Today();
        First = Progress::FirstDay(db, clock);
    }

    std::int32_t Today;
    std::int32_t First;

    // Days from First to Today are kept once classified, so that walks sharing the book read
    // each day from the store only once.
    DayClass Classify(std::int32_t day, bool* allDone = nullptr) const {
        const bool inRange = day >= First && day <= Today;
        if (inRange) {
            if (known_.empty()) known_.assign(static_cast<std::size_t>(std::int64_t{Today} - First + 1), 0);
            std::uint8_t& k = known_[static_cast<std::size_t>(std::int64_t{day} - First)];
            if (k == 0) {
                bool done = false;
                DayClass fresh = ClassifyAfresh(day, done);
                k = Encode(fresh, done);
            }
            DayClass c = static_cast<DayClass>((k - 1) & 3);
            if (allDone && c == DayClass::Good) *allDone = k == kGoodAllDone;
            return c;
        }
        bool done = false;
        DayClass c = ClassifyAfresh(day, done);
        if (allDone && c == DayClass::Good) *allDone = done;
        return c;
    }

private:
    // 0 is not yet classified; 1 + the class, with a good day all done apart.
    static constexpr std::uint8_t kGoodAllDone = 1 + static_cast<std::uint8_t>(DayClass::Good) + 4;
    static std::uint8_t Encode(DayClass c, bool allDone) {
        std::uint8_t k = static_cast<std::uint8_t>(1 + static_cast<std::uint8_t>(c));
        return c == DayClass::Good && allDone ? kGoodAllDone : k;
    }

    DayClass ClassifyAfresh(std::int32_t day, bool& allDone) const {
        DayStatus st = EvaluateWith(db_, tasks_, day, weekStart_);
        if (st.Frozen) return DayClass::Frozen;
        if (st.Counted() <= 0) return DayClass::Neutral;
        if (!st.IsGood(percent_)) return DayClass::Bad;
        allDone = st.AllDone();
        return DayClass::Good;
    }

    const Db& db_;
    std::vector<ScheduledTask> tasks_;
    mutable std::vector<std::uint8_t> known_;
    std::int32_t weekStart_ = 6;
    std::int32_t percent_ = 70;
};

Progress::History WalkWith(const DayBook& book) {
    Progress::History h;
    std::int32_t run = 0;
    bool badSeen = false;
    for (std::int64_t d = book.First; d <= book.Today; ++d) {
        bool allDone = false;
        switch (book.Classify(static_cast<std::int32_t>(d), &allDone)) {
            case DayClass::Frozen: ++h.FreezesUsed; break;
            case DayClass::Neutral: break;
            case DayClass::Good:
                ++h.GoodDays;
                if (allDone) ++h.PerfectDays;
                ++run;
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
    return std::clamp(FreezesEarned - FreezesUsed, 0, MaxFreezes);
}

DayStatus Progress::Evaluate(const Db& db, std::int32_t day, const SettingsV& s) {
    return EvaluateWith(db, ScheduledTask::InTaskOrder(db), day, s.WeekStart());
}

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
    for (std::int64_t d = std::int64_t{book.Today} - 2; d < book.Today; ++d)
        if (d >= book.First && book.Classify(static_cast<std::int32_t>(d)) == DayClass::Bad)
            days.push_back(static_cast<std::int32_t>(d));
    // All or none: a freeze that covered only one of two missed days would still lose the streak.
    if (static_cast<std::int32_t>(days.size()) > available) days.clear();
    return days;
}

std::int32_t Progress::WeekCount(const Db& db, const TaskV& t, std::int32_t weekFirst) {
    ScheduledTask s(t);
    std::int32_t count = 0;
    for (std::int64_t d = weekFirst; d < std::int64_t{weekFirst} + 7; ++d)
        if (Days::IsValid(Days::Narrow(d)) && s.DoneOn(db, static_cast<std::int32_t>(d))) ++count;
    return count;
}

std::int32_t Progress::TaskStreak(const Db& db, const TaskV& t, std::int32_t today, std::int32_t weekStart) {
    ScheduledTask s(db, t);
    std::int64_t from = Days::IsValid(s.Start) ? std::int64_t{s.Start} : std::int64_t{today} - TaskLookBackDays;
    std::int32_t streak = 0;
    if (s.Pattern == ScheduledTask::Kind::PerWeek) {
        std::int32_t weekFirst = Schedule::WeekStartOf(today, weekStart);
        // The running week can still fill up, so it never breaks the streak.
        if (WeekCount(db, t, weekFirst) >= s.PerWeek) streak = 1;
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
    return due == 0 ? 0.0 : static_cast<double>(done) / due;
}

}  // namespace Tavrel::Core
