/*
 * Derives statistics by scanning the store's completions and scored records anew at each call.
 * Snapshot gathers the running totals, then joins in results from the reward, progress and
 * clean-streak rules. The two experience functions share one walk over the earning records, so the
 * per-day map and the single-day sum select alike. CompareMonths takes its daily series and best
 * month from that map, then walks completions and bonuses for its counts, which the map does not
 * hold.
 */
#include "rules/Stats.h"

#include <utility>
#include <vector>

#include "core/Cal.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "core/Days.h"
#include "core/GoalV.h"
#include "core/Kinds.h"
#include "core/TaskType.h"
#include "rules/CalendarDate.h"
#include "rules/Progress.h"
#include "rules/Quits.h"

namespace Tavrel::Core {

Rewards::Snapshot Stats::Snapshot(Db& db, const Clock& clock) {
    Rewards::Snapshot s;
    const CompletionIndex& index = db.Completions();
    // Whether a task is timed, looked up once per task rather than once per completion; the last
    // place is for completions without a task id.
    std::vector<std::int8_t> timed(index.TaskCount() + 1, -1);
    // The reference stays good because timed is never resized after construction. -1 means not
    // looked up yet; a task that cannot be found is remembered as 0, so its completions add no
    // timer minutes.
    auto isTimed = [&](std::uint32_t task) {
        std::int8_t& known = timed[task == CompletionIndex::NoTask ? index.TaskCount() : task];
        if (known < 0) {
            std::optional<TaskV> t = db.Task(task == CompletionIndex::NoTask ? std::string() : index.TaskId(task));
            known = t && t->Type() == TaskType::Timer ? 1 : 0;
        }
        return known == 1;
    };
    for (const CompletionIndex::Entry& c : index.Entries()) {
        if (c.Done()) {
            ++s.Completions;
            if (c.Photo) ++s.Photos;
            if (c.Mission) ++s.Missions;
            // A completion without a positive time still counts above but falls in neither band.
            // Minute 90 (01:30) goes to Night, 300 (05:00) to Early and 180 (03:00) to neither.
            if (c.At > 0) {
                // The local clock time, not the logical day: 04:00 to 07:59 is early, 22:00 to
                // 01:59 is night.
                std::int32_t m = clock.MinuteOfDay(c.At);
                if (m >= 240 && m < 480)
                    ++s.Early;
                else if (m < 120 || m >= 1320)
                    ++s.Night;
            }
        }
        // Stands outside the Done test so that minutes of a timer still in progress count too; a
        // negative value adds 0 instead of taking minutes away.
        if (c.DoneOrInProgress() && isTimed(c.Task))
            s.TimerMinutes += std::max(0, c.Value);
    }
    for (const ScoreIndex::Entry& f : db.Scores().Of(ScoreIndex::Focus)) {
        // Focus records feed the same TimerMinutes as timer tasks, but one that does not earn
        // counts neither as a building nor as time.
        if (!ScoreIndex::Earns(ScoreIndex::Focus, f)) continue;
        ++s.Buildings;
        s.TimerMinutes += f.Minutes;
    }
    for (const DocPtr& d : db.All(Kinds::Goal))
        if (GoalV(d).Status() == "done") ++s.GoalsDone;
    s.Urges = static_cast<std::int32_t>(db.Count(Kinds::Urge));
    s.Checkins = static_cast<std::int32_t>(db.Count(Kinds::Checkin));
    s.Redeems = static_cast<std::int32_t>(db.Count(Kinds::Redeem));
    s.Tasks = static_cast<std::int32_t>(db.Count(Kinds::Task));

    s.Level = Rewards::Compute(db).Level;
    Progress::Standing standing = Progress::WalkAndStreak(db, clock);
    const Progress::History& h = standing.Walk;
    s.BestStreak = h.Best;
    s.PerfectDays = h.PerfectDays;
    s.Comeback = h.Comeback;
    s.CurrentStreak = standing.CurrentStreak;
    s.VessaBestDays = Quits::BestDaysAll(db, clock);
    return s;
}

namespace {

// The day and experience of every record that earns: done completions and the earning scored
// records.
template <class Add>
void EachXp(const Db& db, Add add) {
    // The day is passed on as stored, so each caller has to deal with invalid ones itself.
    for (const CompletionIndex::Entry& c : db.Completions().Entries())
        if (c.Done()) add(c.Day, c.Xp);
    const ScoreIndex& scores = db.Scores();
    for (ScoreIndex::Kind kind : ScoreIndex::Earning)
        for (const ScoreIndex::Entry& e : scores.Of(kind))
            if (ScoreIndex::Earns(kind, e)) add(e.Day, e.Xp);
}

}  // namespace

std::map<std::int32_t, std::int64_t> Stats::XpByDay(const Db& db) {
    std::map<std::int32_t, std::int64_t> xp;
    EachXp(db, [&xp](std::int32_t day, std::int64_t v) {
        // Invalid days are dropped, and a day with only zero-experience records gets no entry.
        if (v != 0 && Days::IsValid(day)) xp[day] += v;
    });
    return xp;
}

std::int64_t Stats::XpOn(const Db& db, std::int32_t day) {
    std::int64_t xp = 0;
    if (!Days::IsValid(day)) return 0;
    EachXp(db, [&xp, day](std::int32_t d, std::int64_t v) {
        if (d == day) xp += v;
    });
    return xp;
}

MonthCompare Stats::CompareMonths(const Db& db, const Clock& clock, bool jalali) {
    MonthCompare r;
    std::int32_t today = clock.Today();
    std::int32_t y, m;
    Cal::MonthOf(today, jalali, y, m);
    // AddMonths changes these copies in place, leaving y and m on the current month for the lines
    // below.
    std::int32_t ly = y, lm = m;
    Cal::AddMonths(ly, lm, -1);
    std::int32_t thisFirst = Cal::FirstDayOfMonth(y, m, jalali);
    std::int32_t lastFirst = Cal::FirstDayOfMonth(ly, lm, jalali);
    std::int32_t lastLength = Cal::MonthLength(ly, lm, jalali);
    r.ThisKey = Cal::MonthKey(today, jalali);
    r.LastKey = Cal::MonthKey(lastFirst, jalali);
    r.DayOfMonth = today - thisFirst + 1;
    r.MonthLength = Cal::MonthLength(y, m, jalali);

    std::map<std::int32_t, std::int64_t> xp = XpByDay(db);
    auto on = [&xp](std::int32_t day) {
        auto it = xp.find(day);
        return it == xp.end() ? std::int64_t{0} : it->second;
    };
    r.DailyThis.reserve(static_cast<std::size_t>(r.MonthLength));
    for (std::int32_t i = 0; i < r.MonthLength; ++i) {
        std::int32_t day = thisFirst + i;
        std::int64_t v = day <= today ? on(day) : 0;
        r.DailyThis.push_back(v);
        r.ThisXp += v;
    }
    r.DailyLast.reserve(static_cast<std::size_t>(lastLength));
    for (std::int32_t i = 0; i < lastLength; ++i) {
        std::int64_t v = on(lastFirst + i);
        r.DailyLast.push_back(v);
        r.LastXp += v;
        // On the 10th this adds indexes 0 to 9. When last month is shorter than today's day
        // number, say 28 days against 31, the sum equals LastXp.
        if (i < r.DayOfMonth) r.LastXpSameDay += v;
    }

    // Months in the order their first day with experience comes, so an earlier month keeps a tie.
    std::vector<std::pair<std::string, std::int64_t>> months;
    // The map runs in ascending day order, so a month's days are adjacent and comparing with the
    // last key is enough to group them.
    for (const auto& [day, v] : xp) {
        // A stored day beyond the Persian calendar's range belongs to no month it can name.
        std::string key = CalendarDate::MonthKey(day, jalali);
        if (key.empty()) continue;
        if (months.empty() || months.back().first != key)
            months.emplace_back(std::move(key), v);
        else
            months.back().second += v;
    }
    for (const auto& [key, total] : months) {
        // BestMonthXp starts at 0, so a month with a zero or negative total never becomes the
        // best.
        if (total > r.BestMonthXp) {
            r.BestMonthXp = total;
            r.BestMonthKey = key;
        }
    }

    for (const CompletionIndex::Entry& c : db.Completions().Entries()) {
        if (!c.Done()) continue;
        std::int32_t day = c.Day;
        if (!Days::IsValid(day)) continue;
        // This month ends with today and last month ends just before thisFirst, so no completion
        // is counted in both.
        if (day >= thisFirst && day <= today) ++r.ThisDone;
        if (day >= lastFirst && day < thisFirst) ++r.LastDone;
    }
    for (const ScoreIndex::Entry& b : db.Scores().Of(ScoreIndex::Bonus)) {
        if (!b.Live || !b.Perfect || !Days::IsValid(b.Day)) continue;
        if (b.Day >= thisFirst && b.Day <= today) ++r.ThisPerfect;
        if (b.Day >= lastFirst && b.Day < thisFirst) ++r.LastPerfect;
    }
    return r;
}

}  // namespace Tavrel::Core
