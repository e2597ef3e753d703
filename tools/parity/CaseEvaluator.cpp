/*
 * Works out the results of the rules for one case, a store seen at a given moment and UTC offset,
 * and returns them as one JSON map. Evaluate builds a fixed clock, rejects a moment outside the
 * calendar, then calls the rule modules one by one and hands their results to the small helpers
 * above it, which turn them into maps and lists. The sections share the same store, and those that
 * depend on the date get the same clock or the day taken from it, so they describe one moment.
 */
#include "parity/CaseEvaluator.h"

#include <limits>
#include <memory>
#include <string>

#include "core/Clock.h"
#include "core/Days.h"
#include "core/FixedTimeZone.h"
#include "core/GoalV.h"
#include "core/Jalali.h"
#include "core/Kinds.h"
#include "core/SettingsV.h"
#include "parity/Program.h"
#include "rules/City.h"
#include "rules/Goals.h"
#include "rules/Progress.h"
#include "rules/Quits.h"
#include "rules/Rewards.h"
#include "rules/Stats.h"
#include "rules/Vessa.h"

namespace Tavrel::Parity {

using namespace Tavrel::Core;

namespace {

using P = Program;

// Far enough from the ends of the 64-bit range that now's local time cannot overflow.
constexpr std::int64_t NowLimit = std::numeric_limits<std::int64_t>::max() / 2;

// Names and values alternate in the list, here and in the helpers below, so a new field needs
// both, side by side.
MapPtr HistoryJson(const Progress::History& h) {
    return P::M({"best", h.Best, "goodDays", h.GoodDays, "perfectDays", h.PerfectDays, "badDays", h.BadDays,
                 "freezesEarned", h.FreezesEarned, "freezesUsed", h.FreezesUsed, "comeback", h.Comeback,
                 "freezesAvailable", h.FreezesAvailable()});
}

MapPtr TotalsJson(const Rewards::Totals& t) {
    return P::M({"xp", t.Xp, "coins", t.Coins(), "level", t.Level, "completions", t.Completions, "gems", t.Gems});
}

// Writes each month as a [key, count] pair in a list, which keeps the order of v.Months. Without
// months the list is empty.
ListPtr MonthsJson(const VessaStats& v) {
    auto months = Json::NewList(v.Months.size());
    for (const auto& [key, count] : v.Months) {
        auto pair = Json::NewList(2);
        pair->emplace_back(key);
        pair->emplace_back(count);
        months->emplace_back(pair);
    }
    return months;
}

// Serves both calendar variants in Evaluate, so the two maps have the same keys and can differ
// only in their values.
MapPtr VessaJson(const VessaStats& v) {
    return P::M({"streakDays", v.StreakDays, "streakMs", v.StreakMs, "bestDays", v.BestDays, "slips", v.Slips,
                 "slipsThisMonth", v.SlipsThisMonth, "slipsLastMonth", v.SlipsLastMonth, "perMonth", P::R6(v.PerMonth),
                 "avgStreakDays", P::R6(v.AvgStreakDays), "byWeekday", P::L(v.ByWeekday), "byHour", P::L(v.ByHour),
                 "months", MonthsJson(v), "cleanDaysThisMonth", v.CleanDaysThisMonth, "topWeekday", v.TopWeekday,
                 "topHourBlock", v.TopHourBlock, "nextMilestone", v.NextMilestone, "urges", v.Urges,
                 "urgesThisMonth", v.UrgesThisMonth, "milestoneFraction", P::R6(v.MilestoneFraction)});
}

// The best month's key is optional and gets a default, so the entry is written whether or not
// there is such a month.
MapPtr MonthJson(const MonthCompare& m) {
    return P::M({"thisKey", m.ThisKey, "lastKey", m.LastKey, "thisXp", m.ThisXp, "lastXp", m.LastXp,
                 "lastXpSameDay", m.LastXpSameDay, "thisDone", m.ThisDone, "lastDone", m.LastDone,
                 "thisPerfect", m.ThisPerfect, "lastPerfect", m.LastPerfect, "dayOfMonth", m.DayOfMonth,
                 "monthLength", m.MonthLength, "bestMonthXp", m.BestMonthXp,
                 "bestMonthKey", m.BestMonthKey.value_or("")});
}

// Keyed by goal id, with each goal computed for the day passed in; a store without goals gives an
// empty map.
MapPtr GoalsJson(const Db& db, std::int32_t today) {
    auto goals = Json::NewMap();
    for (const DocPtr& doc : db.All(Kinds::Goal)) {
        GoalProgress g = Goals::Compute(db, GoalV(doc), today);
        goals->Set(doc->Id, P::M({"value", P::R6(g.Value), "fraction", P::R6(g.Fraction), "pace", g.Pace,
                                  "daysLeft", g.DaysLeft, "needPerDay", P::R6(g.NeedPerDay)}));
    }
    return goals;
}

ListPtr DaysJson(const Db& db, std::int32_t today, const SettingsV& settings) {
    auto days = Json::NewList(CaseEvaluator::DaysListed);
    // Both ends count, so the list has exactly DaysListed entries, oldest first: with 3 listed and
    // today at 100 the days are 98, 99 and 100.
    for (std::int32_t day = today - (CaseEvaluator::DaysListed - 1); day <= today; ++day) {
        DayStatus s = Progress::Evaluate(db, day, settings);
        // The values carry no names, so a reader depends on their position; a change of order here
        // changes the format.
        auto entry = Json::NewList(6);
        entry->emplace_back(Days::Key(day));
        entry->emplace_back(s.Due);
        entry->emplace_back(s.Done);
        entry->emplace_back(s.Skipped);
        entry->emplace_back(s.Frozen);
        // The threshold is the evaluator's own constant, not a value from the settings passed in.
        entry->emplace_back(s.IsGood(CaseEvaluator::GoodPercent));
        days->emplace_back(entry);
    }
    return days;
}

// The start of the week comes from the settings snapshot, so the streaks of all the tasks are
// counted on the same week.
MapPtr TaskStreaksJson(const Db& db, std::int32_t today, const SettingsV& settings) {
    auto streaks = Json::NewMap();
    for (const TaskV& task : db.Tasks(false))
        streaks->Set(task.Id(), Progress::TaskStreak(db, task, today, settings.WeekStart()));
    return streaks;
}

// Takes the store as non-const, unlike the other helpers, and the whole clock instead of the day.
MapPtr QuitsJson(Db& db, const Clock& clock) {
    auto quits = Json::NewMap();
    for (const QuitV& quit : Quits::All(db, true)) {
        VessaStats v = Quits::Compute(db, quit, clock, false);
        quits->Set(quit.Id(),
                   P::M({"streakDays", v.StreakDays, "bestDays", v.BestDays, "slips", v.Slips, "urges", v.Urges,
                         "cleanDays", v.CleanDays, "cleanRate", P::R6(v.CleanRate), "moneySaved", P::R6(v.MoneySaved),
                         "minutesSaved", v.MinutesSaved, "cleanDaysThisMonth", v.CleanDaysThisMonth,
                         "nextMilestone", v.NextMilestone, "milestoneFraction", P::R6(v.MilestoneFraction),
                         "topWeekday", v.TopWeekday, "topHourBlock", v.TopHourBlock}));
    }
    return quits;
}

MapPtr FocusJson(const FocusStats& f) {
    return P::M({"buildings", f.Buildings, "ruins", f.Ruins, "minutes", f.Minutes, "minutesToday", f.MinutesToday,
                 "minutesWeek", f.MinutesWeek, "sessionsToday", f.SessionsToday, "bestDayMinutes", f.BestDayMinutes,
                 "streakDays", f.StreakDays, "last14", P::L(f.Last14)});
}

// Each lot becomes [X, Y, building], in the order in which the layout returns them, so a different
// order shows up as a different result.
ListPtr CityJson(const Db& db) {
    auto city = Json::NewList();
    for (const CityLot& lot : City::Layout(db)) {
        auto entry = Json::NewList(3);
        entry->emplace_back(lot.X);
        entry->emplace_back(lot.Y);
        entry->emplace_back(lot.Building);
        city->emplace_back(entry);
    }
    return city;
}

ListPtr TodosJson(const Db& db, std::int32_t today, const SettingsV& settings) {
    auto todos = Json::NewList();
    // Evaluates today afresh and keeps only the ids. The loop binds to a data member of the
    // returned value, which keeps that whole value alive until the loop ends; behind an accessor
    // returning a reference this would not hold before C++23.
    for (const TaskV& task : Progress::Evaluate(db, today, settings).Todos) todos->emplace_back(task.Id());
    return todos;
}

}  // namespace

// Throws ParityError when now falls outside the valid days. The store is not const because this
// call can add a record to it.
MapPtr CaseEvaluator::Evaluate(Db& db, std::int32_t offsetMinutes, std::int64_t now) {
    // Reading the day-start hour inserts the unstamped settings record when the store has none.
    std::int32_t dayStart = db.Settings().DayStart();
    // The clock returns the captured now on each call, so the real time never enters a result and
    // the same input gives the same day in each section.
    Clock clock(std::make_shared<FixedTimeZone>(offsetMinutes), dayStart, [now] { return now; });
    // A now beyond the limit skips the clock and becomes an invalid day, so both kinds of bad
    // moment end in the one error below.
    std::int32_t today = now >= -NowLimit && now <= NowLimit ? clock.Today() : Days::Invalid;
    if (!Days::IsValid(today))
        throw ParityError("now " + std::to_string(now) + " lies beyond the days the calendar holds");
    // Every case reports Jalali months, which end with the year 3177; a today beyond them fails
    // there anyway, so fail now rather than after walking the whole history up to it.
    std::int32_t jy, jm, jd;
    // The three results are not used; the call is made only for its range check.
    Jalali::FromDay(today, jy, jm, jd);
    // Read after the first access above, so a record inserted there is already in place, and then
    // shared by the sections that need settings.
    SettingsV settings = db.Settings();

    // 16 is the number of entries set below, so it should follow when a section is added or
    // removed.
    auto result = Json::NewMap(16);
    result->Set("now", now);
    result->Set("today", Days::Key(today));
    result->Set("streak", Progress::CurrentStreak(db, clock));
    result->Set("history", HistoryJson(Progress::Walk(db, clock)));
    result->Set("totals", TotalsJson(Rewards::Compute(db)));
    // Two computations run twice: with true for the keys ending in J and with false for those
    // ending in G. The rest of their input is the same.
    result->Set("vessaJ", VessaJson(Vessa::Compute(db, clock, true)));
    result->Set("monthJ", MonthJson(Stats::CompareMonths(db, clock, true)));
    result->Set("vessaG", VessaJson(Vessa::Compute(db, clock, false)));
    result->Set("monthG", MonthJson(Stats::CompareMonths(db, clock, false)));
    result->Set("goals", GoalsJson(db, today));
    result->Set("days", DaysJson(db, today, settings));
    result->Set("taskStreaks", TaskStreaksJson(db, today, settings));
    result->Set("quits", QuitsJson(db, clock));
    result->Set("focus", FocusJson(City::Stats(db, clock)));
    result->Set("city", CityJson(db));
    // Today's status is worked out again here, although the days list already covers today,
    // because that list doesn't keep the open tasks.
    result->Set("todos", TodosJson(db, today, settings));
    return result;
}

}  // namespace Tavrel::Parity
