/*
 * Computes the statistics of clean-streak trackers from their stored slips and urges. SlipTimes
 * gathers a tracker's slip instants in ascending order, StretchesOf turns them into the effective
 * start, current streak and longest stretch, and Compute builds the calendar, clean-day, savings
 * and milestone figures on top. BestDays runs the same two helpers, so it agrees with Compute
 * without the rest of the work. Callers supply the start instant, normally from TrackFrom;
 * instants are milliseconds, while clean days and month figures use the clock's day numbers.
 */
#include "rules/Quits.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <unordered_map>

#include "core/Cal.h"
#include "core/Days.h"
#include "core/Ids.h"
#include "core/Kinds.h"
#include "core/SettingsV.h"
#include "rules/CalendarDate.h"
#include "rules/Vessa.h"

namespace Tavrel::Core {

namespace {
constexpr double kMsPerDay = static_cast<double>(Days::MsPerDay);
constexpr double kDaysPerMonth = 30.436875;  // a Gregorian year of 365.2425 days over 12

// b - a, at least 0; stored instants are any 64-bit values, so the difference must not wrap.
std::int64_t Span(std::int64_t a, std::int64_t b) {
    if (b <= a) return 0;
    std::int64_t d;
    // A difference too large for 64 bits becomes the maximum, so a stretch can't turn negative.
    return __builtin_sub_overflow(b, a, &d) ? std::numeric_limits<std::int64_t>::max() : d;
}

// Saturates, where a plain cast of a huge day count could come out negative.
std::int32_t ClampToInt(std::int64_t v) {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Two decimals with halves to even, on the scaled value as the money figures have always been.
double RoundMoney(double v) {
    double scaled = v * 100.0;
    double floor = std::floor(scaled);
    double rest = scaled - floor;
    // 0.125 scales to 12.5 and stays at the even 12, giving 0.12; 0.375 scales to 37.5 and moves
    // up from the odd 37, giving 0.38.
    if (rest > 0.5 || (rest == 0.5 && std::fmod(floor, 2.0) != 0.0)) floor += 1.0;
    return floor / 100.0;
}

// These keys are compared as strings with those from CalendarDate::MonthKey, so both must keep the
// same format.
std::string MonthKeyOf(std::int32_t y, std::int32_t m) {
    std::string key;
    Days::AppendYear(key, y);
    key += '-';
    Days::AppendTwoDigits(key, m);
    return key;
}

// What the slips alone decide: the effective start (a slip before the tracker's start, or without
// one, moves it back), the current streak and the longest clean stretch.
struct Stretches {
    bool Tracking = false;
    std::int64_t Start = 0;
    std::int64_t StreakStartMs = 0;
    std::int64_t StreakMs = 0;
    std::int64_t BestMs = 0;
    double StretchDays = 0;  // the stretches before the last slip, in days
};

// Expects the slips in ascending order. In days, with trackFrom 10, slips at 4 and 30 and now 100:
// Start is 4, the streak runs from 30 for 70, the closed stretches are 0 and 26, BestMs is 70 and
// StretchDays is 26.
Stretches StretchesOf(const std::vector<std::int64_t>& at, std::int64_t trackFrom, std::int64_t now) {
    Stretches r;
    r.Start = trackFrom;
    // A trackFrom of zero or less means no start, so the first slip supplies one. Without slips
    // either, nothing is tracked.
    if (!at.empty() && (trackFrom <= 0 || at.front() < trackFrom)) r.Start = at.front();
    r.Tracking = r.Start > 0;
    if (!r.Tracking) return r;
    std::int64_t streakStart = trackFrom;
    for (std::int64_t a : at) streakStart = std::max(streakStart, a);
    // A start or slip in the future is capped at now, giving a streak of zero instead of a
    // negative one.
    r.StreakStartMs = std::min(streakStart, now);
    r.StreakMs = Span(r.StreakStartMs, now);
    r.BestMs = r.StreakMs;
    std::int64_t from = r.Start;
    for (std::int64_t a : at) {
        std::int64_t stretch = Span(from, a);
        r.BestMs = std::max(r.BestMs, stretch);
        r.StretchDays += static_cast<double>(stretch) / kMsPerDay;
        from = a;
    }
    return r;
}

// The live slips or urges (view V) of one tracker, in store order.
template <class V>
std::vector<V> OfTracker(const Db& db, std::string_view kind, std::string_view quitId) {
    std::vector<V> out;
    for (const DocPtr& doc : db.All(kind)) {
        V v(doc);
        if (v.QuitId() == quitId) out.push_back(std::move(v));
    }
    return out;
}

// The times of one tracker's live slips, in order: each read once, for everything the slips decide.
std::vector<std::int64_t> SlipTimes(const Db& db, std::string_view quitId) {
    std::vector<std::int64_t> at;
    for (const DocPtr& doc : db.All(Kinds::Slip)) {
        SlipV s(doc);
        if (s.QuitIdIs(quitId)) at.push_back(s.At());
    }
    // StretchesOf takes the front as the earliest slip and measures between neighbours, so the
    // order is required.
    std::sort(at.begin(), at.end());
    return at;
}

// Slip days (sorted, unique) within from..to.
std::int64_t CountIn(const std::vector<std::int32_t>& days, std::int64_t from, std::int64_t to) {
    // The comparators work on 64-bit bounds, so the limits aren't narrowed. For slip days 3, 5 and
    // 9 and the range 4 to 9 the count is 2, which leaves CleanIn 4 clean days out of 6.
    auto lo = std::lower_bound(days.begin(), days.end(), from, [](std::int32_t d, std::int64_t v) { return d < v; });
    auto hi = std::upper_bound(days.begin(), days.end(), to, [](std::int64_t v, std::int32_t d) { return v < d; });
    return hi > lo ? hi - lo : 0;
}

// Days from..to that hold no slip; 0 for an empty range.
std::int64_t CleanIn(const std::vector<std::int32_t>& slipDays, std::int64_t from, std::int64_t to) {
    if (from > to) return 0;
    return to - from + 1 - CountIn(slipDays, from, to);
}
}  // namespace

std::optional<QuitV> Quits::Get(const Db& db, std::string_view id) {
    DocPtr doc = db.Get(Kinds::Quit, id);
    if (!doc || doc->Deleted) return std::nullopt;
    return QuitV(doc);
}

std::vector<QuitV> Quits::All(const Db& db, bool includeArchived) {
    std::vector<QuitV> quits;
    for (const DocPtr& doc : db.All(Kinds::Quit)) {
        QuitV q(doc);
        if (includeArchived || !q.Archived()) quits.push_back(std::move(q));
    }
    // The stable sort leaves trackers equal in both Order and CreatedAt in store order.
    std::stable_sort(quits.begin(), quits.end(), [](const QuitV& a, const QuitV& b) {
        double oa = a.Order(), ob = b.Order();
        if (oa != ob) return oa < ob;
        return a.D->CreatedAt < b.D->CreatedAt;
    });
    return quits;
}

std::vector<SlipV> Quits::SlipsOf(const Db& db, std::string_view quitId) {
    std::vector<SlipV> slips = OfTracker<SlipV>(db, Kinds::Slip, quitId);
    std::stable_sort(slips.begin(), slips.end(), [](const SlipV& a, const SlipV& b) { return a.At() < b.At(); });
    return slips;
}

std::vector<UrgeV> Quits::UrgesOf(const Db& db, std::string_view quitId) {
    return OfTracker<UrgeV>(db, Kinds::Urge, quitId);
}

std::int64_t Quits::TrackFrom(Db& db, const QuitV& quit) {
    // A start of zero or less counts as unset.
    return quit.Start() > 0 ? quit.Start() : db.Settings().StartedAt();
}

// Not capped at now, unlike the StreakStartMs that Compute reports: a future slip is returned as
// it is.
std::int64_t Quits::StreakStart(const Db& db, std::string_view quitId, std::int64_t trackFrom) {
    std::int64_t start = trackFrom;
    for (std::int64_t a : SlipTimes(db, quitId)) start = std::max(start, a);
    return start;
}

std::int64_t Quits::StreakStart(Db& db, const QuitV& quit) { return StreakStart(db, quit.Id(), TrackFrom(db, quit)); }

VessaStats Quits::Compute(const Db& db, std::string_view quitId, std::int64_t trackFrom, double costPerDay,
                          std::int32_t minutesPerDay, const Clock& clock, bool jalali) {
    VessaStats v;
    v.QuitId = std::string(quitId);
    const std::vector<std::int64_t> at = SlipTimes(db, quitId);

    const std::int64_t now = clock.NowMs();
    const Stretches run = StretchesOf(at, trackFrom, now);
    const std::int64_t s = run.Start;
    v.Tracking = run.Tracking;
    // An untracked result carries its QuitId and otherwise keeps the defaults; even urges aren't
    // counted.
    if (!v.Tracking) return v;

    v.StreakStartMs = run.StreakStartMs;
    v.StreakMs = run.StreakMs;
    v.StreakDays = ClampToInt(v.StreakMs / Days::MsPerDay);
    v.Slips = static_cast<std::int32_t>(at.size());
    v.BestMs = run.BestMs;
    const double stretchDays = run.StretchDays;
    v.BestDays = ClampToInt(v.BestMs / Days::MsPerDay);
    // The running streak counts as one more stretch, hence Slips + 1. Closed stretches of 26 days,
    // a streak of 70 and two slips average 96 / 3 = 32.
    v.AvgStreakDays = (stretchDays + static_cast<double>(v.StreakMs) / kMsPerDay) / (v.Slips + 1);

    // Subtracts as doubles because two extreme instants could overflow 64 bits. A started day
    // counts in full, so 2.1 days become 3, and the minimum of 1 also covers a start in the
    // future.
    double tracked = std::ceil((static_cast<double>(now) - static_cast<double>(s)) / kMsPerDay);
    v.TrackedDays = static_cast<std::int32_t>(std::clamp(tracked, 1.0, double{std::numeric_limits<std::int32_t>::max()}));
    // The divisor is at least one month, so three slips in the first ten days read as 3 a month,
    // not 9.
    v.PerMonth = v.Slips / std::max(1.0, v.TrackedDays / kDaysPerMonth);

    // Months in the chosen calendar; a day the calendar does not reach belongs to no month.
    const std::int32_t today = clock.Today();
    const bool monthly = CalendarDate::Reaches(today, jalali);
    std::string thisKey, lastKey;
    std::int32_t ty = 0, tm = 0;
    if (monthly) {
        Cal::MonthOf(today, jalali, ty, tm);
        thisKey = MonthKeyOf(ty, tm);
        std::int32_t ly = ty, lm = tm;
        // Done through Cal so that the month before the first one lands in the previous year.
        Cal::AddMonths(ly, lm, -1);
        lastKey = MonthKeyOf(ly, lm);
    }

    std::vector<std::int32_t> slipDays;
    slipDays.reserve(at.size());
    std::unordered_map<std::string, std::int32_t> perMonth;
    for (std::int64_t a : at) {
        std::int32_t d = clock.DayOf(a);
        slipDays.push_back(d);
        ++v.ByWeekday[Days::DayOfWeek(d)];
        ++v.ByHour[clock.MinuteOfDay(a) / 60];
        std::string key = CalendarDate::MonthKey(d, jalali);
        // Comes after the weekday and hour tallies on purpose: those don't depend on the calendar,
        // and a slip without a month key still belongs in them.
        if (!monthly || key.empty()) continue;
        ++perMonth[key];
        if (key == thisKey) ++v.SlipsThisMonth;
        if (key == lastKey) ++v.SlipsLastMonth;
    }
    std::sort(slipDays.begin(), slipDays.end());
    // Several slips on one day must leave one entry, or CleanIn would subtract that day more than
    // once. CountIn's binary search needs the sorting.
    slipDays.erase(std::unique(slipDays.begin(), slipDays.end()), slipDays.end());

    if (monthly) {
        // Gives twelve entries, oldest first and ending with the current month; a month without
        // slips is listed with 0.
        for (std::int32_t back = 11; back >= 0; --back) {
            std::int32_t y = ty, m = tm;
            Cal::AddMonths(y, m, -back);
            std::string key = MonthKeyOf(y, m);
            auto it = perMonth.find(key);
            v.Months.emplace_back(key, it == perMonth.end() ? 0 : it->second);
        }
    }

    // The strict comparison gives a tie to the earlier weekday and ignores days with no slips. The
    // hour blocks below follow the same rule.
    for (std::int32_t w = 0; w < 7; ++w)
        if (v.ByWeekday[w] > (v.TopWeekday < 0 ? 0 : v.ByWeekday[v.TopWeekday])) v.TopWeekday = w;
    std::int32_t topSum = 0;
    // Block b covers hours 4b to 4b + 3, so block 5 is 20 to 23.
    for (std::int32_t b = 0; b < 6; ++b) {
        std::int32_t sum = v.ByHour[4 * b] + v.ByHour[4 * b + 1] + v.ByHour[4 * b + 2] + v.ByHour[4 * b + 3];
        if (sum > topSum) topSum = sum, v.TopHourBlock = b;
    }

    // A start too far ahead for a day number lies after today: no tracked days yet.
    const std::int32_t startDay = clock.DayOf(s);
    if (Days::IsValid(startDay)) {
        // Both end days count. From day 100 to 109 with slips on three different days, 7 are clean
        // and the rate is 0.7. A start after today gives an empty range, and the rate keeps its
        // default.
        std::int64_t clean = CleanIn(slipDays, startDay, today);
        v.CleanDays = ClampToInt(clean);
        if (startDay <= today) v.CleanRate = static_cast<double>(clean) / (std::int64_t{today} - startDay + 1);
        if (monthly)
            v.CleanDaysThisMonth =
                ClampToInt(CleanIn(slipDays, std::max(Cal::MonthStart(today, jalali), startDay), today));
    }
    // Must follow the clean-day step above, since both savings multiply CleanDays. A negative cost
    // or minute count is treated as 0.
    v.MoneySaved = RoundMoney(std::max(0.0, costPerDay) * v.CleanDays);
    v.MinutesSaved = std::int64_t{v.CleanDays} * std::max(0, minutesPerDay);

    for (const UrgeV& u : UrgesOf(db, quitId)) {
        ++v.Urges;
        // The monthly test must come first: when the calendar doesn't reach today thisKey is
        // empty, and an urge with an empty month key would match it.
        if (monthly && CalendarDate::MonthKey(clock.DayOf(u.At()), jalali) == thisKey) ++v.UrgesThisMonth;
    }

    v.NextMilestone = Vessa::Milestones.back();
    // Needs a non-empty, ascending list. The loop stops at the first milestone above the streak,
    // leaving the last one reached in PrevMilestone. Past the final milestone both are equal, the
    // span is 0 and the fraction becomes 1.
    for (std::int32_t m : Vessa::Milestones) {
        if (m > v.StreakDays) {
            v.NextMilestone = m;
            break;
        }
        v.PrevMilestone = m;
    }
    double span = static_cast<double>(v.NextMilestone - v.PrevMilestone) * kMsPerDay;
    // Uses the streak in milliseconds, so progress moves within a day: halfway between milestones
    // at 10 and 20 days, a streak of 15 days gives 0.5.
    v.MilestoneFraction =
        span <= 0 ? 1.0
                  : std::clamp((static_cast<double>(v.StreakMs) - v.PrevMilestone * kMsPerDay) / span, 0.0, 1.0);
    return v;
}

VessaStats Quits::Compute(Db& db, const QuitV& quit, const Clock& clock, bool jalali) {
    return Compute(db, quit.Id(), TrackFrom(db, quit), quit.CostPerDay(), quit.MinutesPerDay(), clock, jalali);
}

std::int32_t Quits::BestDays(const Db& db, std::string_view quitId, std::int64_t trackFrom, const Clock& clock) {
    const Stretches run = StretchesOf(SlipTimes(db, quitId), trackFrom, clock.NowMs());
    return run.Tracking ? ClampToInt(run.BestMs / Days::MsPerDay) : 0;
}

std::int32_t Quits::BestDaysAll(Db& db, const Clock& clock) {
    std::int32_t best = 0;
    bool legacyTaken = false;
    for (const QuitV& q : All(db, true)) {
        best = std::max(best, BestDays(db, q.Id(), TrackFrom(db, q), clock));
        // Once a tracker holds the legacy id, its slips have been measured from that tracker's own
        // start, so the legacy pass below is left out.
        if (q.Id() == Ids::LegacyQuit) legacyTaken = true;
    }
    if (!legacyTaken && db.Settings().VessaEnabled())
        best = std::max(best, BestDays(db, Ids::LegacyQuit, Vessa::LegacyTrackFrom(db), clock));
    return best;
}

std::int32_t Quits::UrgesRewardedOn(const Db& db, std::int32_t day) {
    const std::string key = Days::Key(day);
    std::int32_t n = 0;
    for (const DocPtr& doc : db.All(Kinds::Urge)) {
        UrgeV u(doc);
        // Goes by the day key stored on the urge, not by a day derived from its time.
        if (u.Xp() > 0 && u.DayKey() == key) ++n;
    }
    return n;
}

}  // namespace Tavrel::Core
