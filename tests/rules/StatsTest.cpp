/*
 * Checks the figures that Stats derives from stored records: experience per day, a comparison of
 * this month with the last, and the snapshot of totals that is returned as a Rewards type. Each
 * test writes completions, bonuses, focus sessions and other records into a SmallStore, then
 * compares the results with sums worked out by hand. The month and snapshot tests also pass a
 * clock fixed at local noon, which decides what today is. Many records exist only to be left out,
 * such as skipped, deleted or future ones.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "SmallStore.h"
#include "rules/Stats.h"

using namespace Tavrel::Core;
using Testing::SmallStore;

// A completion without a status counts as done. Records that must not count mostly carry 99, a
// value that would stand out in a wrong sum.
TEST(Stats, XpByDay) {
    SmallStore s;
    s.Complete("t1", "2024-05-01", R"({"xp":20})");
    s.Complete("t2", "2024-05-01", R"({"xp":15})");
    s.Complete("t3", "2024-05-01", R"({"xp":99,"status":"skipped"})");
    s.Complete("t4", "2024-05-01", R"({"xp":99,"status":"progress"})");
    s.Complete("t5", "2024-05-02", R"({"xp":99})");
    // Deletes by the same derived id that Complete used, made from the task id and the day. The
    // 2nd then keeps only the bonus of 50.
    s.Delete(Kinds::Completion, Ids::Completion("t5", SmallStore::D("2024-05-02")));
    s.Complete("t6", "2024-05-03", R"({"xp":0})");  // no entry
    s.Put(Kinds::Bonus, "b_1", R"({"day":"2024-05-02","xp":50})");
    s.Put(Kinds::Bonus, "b_2", R"({"day":"someday","xp":50})");  // no entry
    s.Put(Kinds::Urge, "u_1", R"({"day":"2024-05-04","xp":17})");
    s.Put(Kinds::Checkin, "k_1", R"({"day":"2024-05-04","xp":10})");
    // Of the focus sessions only the done one adds experience. The failed one shares its day, so
    // counting it would give 60 instead of 30.
    s.Put(Kinds::Focus, "f_1", R"({"day":"2024-05-05","xp":30,"status":"done"})");
    s.Put(Kinds::Focus, "f_2", R"({"day":"2024-05-05","xp":30,"status":"failed"})");
    s.Put(Kinds::Focus, "f_3", R"({"day":"2024-05-06","xp":30,"status":"running"})");
    std::map<std::int32_t, std::int64_t> want = {
        {SmallStore::D("2024-05-01"), 35}, {SmallStore::D("2024-05-02"), 50}, {SmallStore::D("2024-05-04"), 27}, {SmallStore::D("2024-05-05"), 30}};
    // Comparing whole maps also proves that no extra day appears, neither one with a sum of 0 nor
    // one for an unreadable day key.
    EXPECT_EQ(Stats::XpByDay(s.db), want);
    // One day at a time: the same sums, and 0 for a day without experience.
    const std::pair<const char*, std::int64_t> days[] = {{"2024-05-01", 35}, {"2024-05-02", 50}, {"2024-05-03", 0},
                                                         {"2024-05-04", 27}, {"2024-05-05", 30}, {"2024-05-06", 0}};
    for (auto [day, xp] : days) EXPECT_EQ(Stats::XpOn(s.db, SmallStore::D(day)), xp) << day;
    // The bonus dated "someday" must not surface as the experience of the invalid day.
    EXPECT_EQ(Stats::XpOn(s.db, Days::Invalid), 0);
}

namespace {

// Experience on both sides of the Esfand/Farvardin and March/April month ends.
void MonthData(SmallStore& s) {
    // The largest single amount lies before both months of the Jalali comparison, so the best
    // month there has to come from the whole history. In Gregorian terms it joins the next record:
    // 100 + 5 = 105 for February.
    s.Complete("t1", "2024-02-19", R"({"xp":100})");  // 30 Bahman 1402
    s.Complete("t1", "2024-02-20", R"({"xp":5})");    // 1 Esfand 1402
    s.Complete("t1", "2024-03-19", R"({"xp":10})");   // 29 Esfand 1402, its last day
    // A skipped completion on a day that also has a done one: it must not raise the number of done
    // completions.
    s.Complete("t2", "2024-03-19", R"({"xp":0,"status":"skipped"})");
    s.Put(Kinds::Bonus, "b_perfect_2024-03-20", R"({"type":"perfect","day":"2024-03-20","xp":50})");  // 1 Farvardin 1403
    // A bonus of another type, so that perfect days are counted by type and not by the number of
    // bonuses.
    s.Put(Kinds::Bonus, "b_chest_1", R"({"type":"chest","day":"2024-03-21","xp":0})");
    s.Put(Kinds::Checkin, "k_2024-04-19", R"({"day":"2024-04-19","xp":10})");  // today, 31 Farvardin
    s.Put(Kinds::Urge, "u_1", R"({"day":"2024-04-20","xp":7})");               // tomorrow
}

// Builds the expected list of one value per day: n zeros with the given ones set. Indexes count
// from 0, so the 31st is index 30, and each must be below n because the access is unchecked.
std::vector<std::int64_t> Daily(std::size_t n, std::map<std::size_t, std::int64_t> at) {
    std::vector<std::int64_t> v(n, 0);
    for (auto [i, x] : at) v[i] = x;
    return v;
}

}  // namespace

// Today, 2024-04-19, is the last day of Farvardin 1403, so the month compared with is Esfand 1402,
// 2024-02-20 to 2024-03-19.
TEST(Stats, CompareMonthsJalali) {
    SmallStore s;
    MonthData(s);
    MonthCompare m = Stats::CompareMonths(s.db, SmallStore::ClockOn("2024-04-19"), true);
    EXPECT_EQ(m.ThisKey, "1403-01");
    EXPECT_EQ(m.LastKey, "1402-12");
    EXPECT_EQ(m.DayOfMonth, 31);
    EXPECT_EQ(m.MonthLength, 31);
    // The perfect-day bonus of 50 on the 1st plus the check-in of 10 today.
    EXPECT_EQ(m.ThisXp, 60);
    EXPECT_EQ(m.LastXp, 15);
    // The 31st against a 29-day month: the same days are the whole month.
    EXPECT_EQ(m.LastXpSameDay, 15);
    // This month has experience but no completion, so the two are counted separately.
    EXPECT_EQ(m.ThisDone, 0);
    EXPECT_EQ(m.LastDone, 2);
    EXPECT_EQ(m.ThisPerfect, 1);
    EXPECT_EQ(m.LastPerfect, 0);
    EXPECT_EQ(m.BestMonthXp, 100);
    EXPECT_EQ(m.BestMonthKey, "1402-11");
    EXPECT_EQ(m.DailyThis, Daily(31, {{0, 50}, {30, 10}}));
    EXPECT_EQ(m.DailyLast, Daily(29, {{0, 5}, {28, 10}}));
}

// The same records and the same today, cut at Gregorian month ends: the perfect-day bonus of
// 2024-03-20 now belongs to last month.
TEST(Stats, CompareMonthsGregorian) {
    SmallStore s;
    MonthData(s);
    MonthCompare m = Stats::CompareMonths(s.db, SmallStore::ClockOn("2024-04-19"), false);
    EXPECT_EQ(m.ThisKey, "2024-04");
    EXPECT_EQ(m.LastKey, "2024-03");
    EXPECT_EQ(m.DayOfMonth, 19);
    EXPECT_EQ(m.MonthLength, 30);
    EXPECT_EQ(m.ThisXp, 10);  // tomorrow's urge is not counted yet
    EXPECT_EQ(m.LastXp, 60);
    // Up to March 19 only the completion of 10 counts. The bonus of 50 came on the 20th, so it is
    // in the month's total of 60 but not in the part compared with today.
    EXPECT_EQ(m.LastXpSameDay, 10);
    EXPECT_EQ(m.ThisDone, 0);
    EXPECT_EQ(m.LastDone, 1);
    EXPECT_EQ(m.ThisPerfect, 0);
    EXPECT_EQ(m.LastPerfect, 1);
    EXPECT_EQ(m.BestMonthXp, 105);
    EXPECT_EQ(m.BestMonthKey, "2024-02");
    // The list covers the whole month, days to come included. Index 19, tomorrow, stays 0 although
    // an urge worth 7 is stored for it.
    EXPECT_EQ(m.DailyThis, Daily(30, {{18, 10}}));
    EXPECT_EQ(m.DailyLast, Daily(31, {{18, 10}, {19, 50}}));
}

// One store serves all the cases and only today and the calendar change. For the early dates, the
// later records lie in the future and must not show.
TEST(Stats, CompareMonthsAcrossMonthAndYearEnds) {
    SmallStore s;
    s.Complete("t1", "2023-12-31", R"({"xp":40})");
    s.Complete("t1", "2024-01-01", R"({"xp":20})");
    s.Complete("t1", "2024-02-29", R"({"xp":30})");
    s.Complete("t1", "2024-03-31", R"({"xp":9})");
    // The two lengths differ on purpose: today's day number may not exist in last month. March 31
    // against a February of 29 days takes all of February, 30, while January 1 compares only with
    // December 1 and finds 0 of 40.
    struct Case {
        const char* today;
        bool jalali;
        const char* thisKey;
        const char* lastKey;
        std::int32_t dayOfMonth, length, lastLength;
        std::int64_t thisXp, lastXp, lastSameDay;
    } cases[] = {
        {"2024-01-01", false, "2024-01", "2023-12", 1, 31, 31, 20, 40, 0},
        {"2024-03-31", false, "2024-03", "2024-02", 31, 31, 29, 9, 30, 30},
        {"2024-02-29", false, "2024-02", "2024-01", 29, 29, 31, 30, 20, 20},
        // 10 Dey 1402 is 2023-12-31 and its 1st 2023-12-22; Azar has 30 days.
        {"2024-01-01", true, "1402-10", "1402-09", 11, 30, 30, 60, 0, 0},
        // 12 Farvardin 1403; Esfand 1402 ran from 2024-02-20 to 2024-03-19, so its first 12 days
        // hold the 29th of February.
        {"2024-03-31", true, "1403-01", "1402-12", 12, 31, 29, 9, 30, 30},
    };
    for (const auto& c : cases) {
        // Names the case in every failure below, since the checks themselves carry no message.
        SCOPED_TRACE(std::string(c.today) + (c.jalali ? " jalali" : " gregorian"));
        MonthCompare m = Stats::CompareMonths(s.db, SmallStore::ClockOn(c.today), c.jalali);
        EXPECT_EQ(m.ThisKey, c.thisKey);
        EXPECT_EQ(m.LastKey, c.lastKey);
        EXPECT_EQ(m.DayOfMonth, c.dayOfMonth);
        EXPECT_EQ(m.MonthLength, c.length);
        EXPECT_EQ(m.DailyThis.size(), static_cast<std::size_t>(c.length));
        EXPECT_EQ(m.DailyLast.size(), static_cast<std::size_t>(c.lastLength));
        EXPECT_EQ(m.ThisXp, c.thisXp);
        EXPECT_EQ(m.LastXp, c.lastXp);
        EXPECT_EQ(m.LastXpSameDay, c.lastSameDay);
    }
}

// The best month needs a sum above 0. Without one the key stays unset, so callers must test it
// before use.
TEST(Stats, CompareMonthsBestMonth) {
    SmallStore s;
    MonthCompare empty = Stats::CompareMonths(s.db, SmallStore::ClockOn("2024-04-19"), false);
    EXPECT_EQ(empty.BestMonthXp, 0);
    EXPECT_FALSE(empty.BestMonthKey);
    // Even an empty store yields one zero for each of April's 30 days, not an empty list.
    EXPECT_EQ(empty.DailyThis, std::vector<std::int64_t>(30, 0));

    // Only negative experience: no month is best.
    s.Put(Kinds::Bonus, "b_1", R"({"day":"2024-01-05","xp":-5})");
    EXPECT_FALSE(Stats::CompareMonths(s.db, SmallStore::ClockOn("2024-04-19"), false).BestMonthKey);

    // A stored day beyond the Persian calendar's reach has no Jalali month, but is no error.
    s.Complete("t1", "9999-01-01", R"({"xp":500})");
    // The far day is left out, which leaves only January's -5, so there is still no best month.
    MonthCompare fa = Stats::CompareMonths(s.db, SmallStore::ClockOn("2024-04-19"), true);
    EXPECT_FALSE(fa.BestMonthKey);
    // Gregorian months do reach that year, and the best month is not limited to days up to today.
    MonthCompare en = Stats::CompareMonths(s.db, SmallStore::ClockOn("2024-04-19"), false);
    EXPECT_EQ(en.BestMonthKey, "9999-01");
    EXPECT_EQ(en.BestMonthXp, 500);
}

// One store with a history of six days, in which each total has records that count towards it and,
// for many, records that must not.
TEST(Stats, Snapshot) {
    SmallStore s;
    // Gives the instant as text, ready to be joined into JSON. The offset is 0, as in the clock
    // passed to Snapshot.
    auto at = [](const char* day, const char* time) { return std::to_string(SmallStore::LocalAt(day, time)); };
    // The history begins on the 10th; today is the 15th.
    s.Put(Kinds::Settings, Ids::SettingsId, "{\"startedAt\":" + at("2024-05-10", "12:00") + "}");
    s.Task("daily", "{}");
    // Its start lies after today, so the timer task is not due on any day of the history and
    // cannot spoil a perfect day. Its completions in early May still count towards the totals.
    s.Task("timer", R"({"type":"timer","target":30,"start":"2024-06-01"})");
    s.Task("old", R"({"archived":true})");
    s.Task("gone", "{}");
    s.Delete(Kinds::Task, "gone");

    // Good days on the 10th to the 12th, a bad 13th, good again on the 14th and today.
    s.Complete("daily", "2024-05-10", "{\"xp\":20,\"photoId\":\"p_1\",\"at\":" + at("2024-05-10", "05:00") + "}");
    s.Complete("daily", "2024-05-11", "{\"xp\":20,\"at\":" + at("2024-05-11", "07:59") + "}");  // early
    s.Complete("daily", "2024-05-12", "{\"xp\":20,\"at\":" + at("2024-05-12", "08:00") + "}");  // neither
    // Written and then deleted, so the 13th is a missed day that still has a trace in the store.
    // It separates the streak of 3 from the current one of 2.
    s.Complete("daily", "2024-05-13", R"({"xp":20})");
    s.Delete(Kinds::Completion, Ids::Completion("daily", SmallStore::D("2024-05-13")));
    s.Complete("daily", "2024-05-14", "{\"xp\":20,\"mission\":true,\"at\":" + at("2024-05-14", "21:59") + "}");
    // The stored day key places this on the 15th. By its time alone, 01:59 with a day start of
    // 04:00, it would belong to the 14th and today would not be a perfect day.
    s.Complete("daily", "2024-05-15", "{\"xp\":20,\"at\":" + at("2024-05-15", "01:59") + "}");  // night
    // Timed work: done and in progress count, a negative value counts nothing.
    s.Complete("timer", "2024-05-01", R"({"value":30})");
    s.Complete("timer", "2024-05-02", R"({"value":15,"status":"progress"})");
    s.Complete("timer", "2024-05-03", R"({"value":-5})");
    s.Complete("timer", "2024-05-04", R"({"value":50,"status":"skipped"})");
    s.Complete("gone", "2024-05-04", R"({"value":50})");  // a check-off of a deleted task
    s.Put(Kinds::Focus, "f_1", R"({"status":"done","minutes":25})");
    s.Put(Kinds::Focus, "f_2", R"({"status":"failed","minutes":60})");
    s.Put(Kinds::Goal, "g_1", R"({"status":"done"})");
    s.Put(Kinds::Goal, "g_2", "{}");
    s.Put(Kinds::Urge, "u_1", "{}");
    s.Put(Kinds::Urge, "u_2", "{}");
    s.Put(Kinds::Urge, "u_3", "{}");
    s.Delete(Kinds::Urge, "u_3");
    s.Put(Kinds::Checkin, "k_1", "{}");
    s.Put(Kinds::Redeem, "r_1", R"({"cost":10})");
    s.Put(Kinds::Bonus, "b_1", R"({"xp":250})");

    // Read once after all the writes, so the checks below describe a single state of the store.
    Rewards::Snapshot snap = Stats::Snapshot(s.db, SmallStore::ClockOn("2024-05-15"));
    EXPECT_EQ(snap.Completions, 8);  // five daily, two timer, one of the deleted task
    EXPECT_EQ(snap.Photos, 1);
    EXPECT_EQ(snap.Early, 2);
    EXPECT_EQ(snap.Night, 1);
    EXPECT_EQ(snap.Missions, 1);
    EXPECT_EQ(snap.GoalsDone, 1);
    // Five daily completions of 20 and the bonus of 250, which counts although it has no day.
    EXPECT_EQ(snap.Level, 3);  // 350 experience
    EXPECT_EQ(snap.BestStreak, 3);
    EXPECT_EQ(snap.CurrentStreak, 2);
    EXPECT_EQ(snap.PerfectDays, 5);
    EXPECT_TRUE(snap.Comeback);
    EXPECT_EQ(snap.VessaBestDays, 5);  // the legacy tracker runs from the start of the history
    EXPECT_EQ(snap.Urges, 2);
    EXPECT_EQ(snap.Checkins, 1);
    EXPECT_EQ(snap.Redeems, 1);
    // The timer's done 30 and unfinished 15, plus the done focus session of 25. The 50 minutes of
    // the deleted task are left out, although its completion is counted above.
    EXPECT_EQ(snap.TimerMinutes, 30 + 15 + 25);
    // The archived task is included; the deleted one is not.
    EXPECT_EQ(snap.Tasks, 3);
    EXPECT_EQ(snap.Buildings, 1);
}

// Early runs from 04:00 up to but not including 08:00. Night runs from 22:00 across midnight up to
// but not including 02:00, so it cannot be tested as one plain range of minutes.
TEST(Stats, EarlyAndNightBoundariesInLocalTime) {
    struct Case {
        const char* time;
        std::int32_t early, night;
    } cases[] = {{"03:59", 0, 0}, {"04:00", 1, 0}, {"07:59", 1, 0}, {"08:00", 0, 0}, {"21:59", 0, 0},
                 {"22:00", 0, 1}, {"00:00", 0, 1}, {"01:59", 0, 1}, {"02:00", 0, 0}};
    for (const auto& c : cases) {
        SmallStore s;
        // At +210 the local time, not UTC, decides.
        s.Complete("t1", "2024-05-10", "{\"at\":" + std::to_string(SmallStore::LocalAt("2024-05-10", c.time, 210)) + "}");
        // The clock must have the same offset as the stored instant. 04:00 at +210 is 00:30 in
        // UTC, which would count as night instead of early if the offset were ignored.
        Rewards::Snapshot snap = Stats::Snapshot(s.db, SmallStore::ClockOn("2024-05-15", 210));
        EXPECT_EQ(snap.Early, c.early) << c.time;
        EXPECT_EQ(snap.Night, c.night) << c.time;
    }
    SmallStore s;
    // An instant of 0 means that no time was recorded. Read as a real time it would be midnight in
    // UTC and count as night.
    s.Complete("t1", "2024-05-10", R"({"at":0})");
    Rewards::Snapshot snap = Stats::Snapshot(s.db, SmallStore::ClockOn("2024-05-15"));
    EXPECT_EQ(snap.Early + snap.Night, 0);
}
