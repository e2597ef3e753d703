/*
 * Checks the figures computed for a quit tracker: streaks, tracked and clean days, monthly counts,
 * milestones and savings. A fixture with a fixed clock writes trackers, slips and urges as JSON
 * records into a store, and the tests read them back through Quits and Vessa. Instants in
 * milliseconds drive the streak figures, while clean days, months and weekdays go by logical day.
 * Vessa handles the legacy tracker, whose start comes from the settings and whose slips may carry
 * no tracker id.
 */
#include "rules/Quits.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "SmallStore.h"
#include "rules/Vessa.h"

namespace Tavrel::Core {
namespace {

using Testing::SmallStore;
using Months = std::vector<std::pair<std::string, std::int32_t>>;

// The 64-bit type matters: 2001 * kDay is about 1.7e11 ms, far beyond a 32-bit int.
constexpr std::int64_t kDay = Days::MsPerDay;

// Now is Monday 2024-03-18 12:00 UTC; the logical day starts at 04:00.
class Trackers : public SmallStore {
public:
    Trackers() { SetToday("2024-03-18"); }

    QuitV Quit(const std::string& id, const std::string& data = "{}") { return QuitV(Put(Kinds::Quit, id, data)); }
    void Slip(const std::string& quitId, std::int64_t at) {
        // Slips and urges share the counter n_, so no two records made by these helpers in one
        // fixture get the same id.
        Put(Kinds::Slip, "s_" + std::to_string(++n_), R"({"quitId":")" + quitId + R"(","at":)" + std::to_string(at) + "}");
    }
    std::string Urge(const std::string& quitId, std::int64_t at, int xp = 15) {
        std::string id = "u_" + std::to_string(++n_);
        // The day key is stored next to the instant and comes from the fixture's clock, so an urge
        // before the day start hour is filed under the previous date.
        std::string day = Days::Key(clock.DayOf(at));
        Put(Kinds::Urge, id,
            R"({"quitId":")" + quitId + R"(","at":)" + std::to_string(at) + R"(,"day":")" + day + R"(","xp":)" +
                std::to_string(xp) + "}");
        return id;
    }
    // Reads tracker q_1 only, and no quit record has to exist for it: the start, cost and minutes
    // are passed in directly. A trackFrom of 0 means that no start is set.
    VessaStats Stats(std::int64_t trackFrom, bool jalali = false, double cost = 0, int minutes = 0) {
        return Quits::Compute(db, "q_1", trackFrom, cost, minutes, clock, jalali);
    }

private:
    int n_ = 0;
};

// With neither a start nor a slip there is nothing to measure from. The weekday and hour block
// then read -1, because 0 is a real answer for both: Sunday and the first block of the day.
TEST(QuitsTest, NoStartAndNoSlipsTracksNothing) {
    Trackers t;
    for (bool jalali : {false, true}) {
        VessaStats v = t.Stats(0, jalali);
        EXPECT_EQ(v.QuitId, "q_1");
        EXPECT_FALSE(v.Tracking);
        EXPECT_EQ(v.StreakMs, 0);
        EXPECT_EQ(v.TrackedDays, 0);
        EXPECT_EQ(v.CleanDays, 0);
        EXPECT_TRUE(v.Months.empty());
        EXPECT_EQ(v.TopWeekday, -1);
        EXPECT_EQ(v.TopHourBlock, -1);
        EXPECT_EQ(v.NextMilestone, 0);
        EXPECT_EQ(v.MilestoneFraction, 0);
    }
}

TEST(QuitsTest, TenAndAHalfCleanDays) {
    Trackers t;
    VessaStats v = t.Stats(t.now - 10 * kDay - kDay / 2);  // 2024-03-08 00:00: logical day 03-07
    EXPECT_TRUE(v.Tracking);
    EXPECT_EQ(v.StreakStartMs, t.now - 10 * kDay - kDay / 2);
    EXPECT_EQ(v.StreakDays, 10);
    EXPECT_EQ(v.BestDays, 10);
    // Elapsed time rounds up here, so 10.5 days give 11 tracked days, while StreakDays rounds down
    // to 10.
    EXPECT_EQ(v.TrackedDays, 11);
    EXPECT_DOUBLE_EQ(v.AvgStreakDays, 10.5);
    EXPECT_EQ(v.PerMonth, 0);
    EXPECT_EQ(v.PrevMilestone, 10);
    EXPECT_EQ(v.NextMilestone, 14);
    // The streak lies between the milestones 10 and 14, and half a day into that gap is 0.5 / 4 =
    // 0.125.
    EXPECT_DOUBLE_EQ(v.MilestoneFraction, 0.125);
    // Clean days count logical days with both ends included: 03-07 to 03-18 is 12, one more than
    // the tracked days.
    EXPECT_EQ(v.CleanDays, 12);
    EXPECT_DOUBLE_EQ(v.CleanRate, 1.0);
    EXPECT_EQ(v.CleanDaysThisMonth, 12);
}

// Tracking begins at the earlier of the start and the first slip, but the current streak begins at
// the later of the start and the last slip. The average divides the sum of the stretches by slips
// + 1. For slips_before_and_after_start the stretches are 0, 10 (03-05 to 03-15) and 3 days, so 13
// / 3; the 14 logical days from 03-05 to 03-18 less two slip days leave 12 clean ones.
TEST(QuitsTest, EffectiveStartAndCurrentStreak) {
    struct Case {
        const char* name;
        const char* start;  // day at noon, or "" for none
        std::vector<const char*> slips;  // days at noon
        bool tracking;
        int streakDays, bestDays, trackedDays, cleanDays;
        double avg;
    };
    const Case cases[] = {
        {"no_start_tracks_from_first_slip", "", {"2024-03-08", "2024-03-12"}, true, 6, 6, 10, 9, 10.0 / 3},
        {"slip_before_start_moves_start_back", "2024-03-10", {"2024-03-05"}, true, 8, 8, 13, 13, 4.0},
        {"slip_after_start_ends_the_streak", "2024-03-10", {"2024-03-15"}, true, 3, 5, 8, 8, 4.0},
        {"slips_before_and_after_start", "2024-03-10", {"2024-03-05", "2024-03-15"}, true, 3, 10, 13, 12, 13.0 / 3},
        {"slip_on_the_start", "2024-03-10", {"2024-03-10"}, true, 8, 8, 8, 8, 4.0},
    };
    for (const Case& c : cases) {
        Trackers t;
        for (const char* s : c.slips) t.Slip("q_1", SmallStore::Noon(SmallStore::D(s)));
        // An empty start string becomes 0, the value for no start, so the first slip opens the
        // tracking.
        std::int64_t start = *c.start ? SmallStore::Noon(SmallStore::D(c.start)) : 0;
        for (bool jalali : {false, true}) {
            VessaStats v = t.Stats(start, jalali);
            EXPECT_EQ(v.Tracking, c.tracking) << c.name;
            EXPECT_EQ(v.Slips, static_cast<int>(c.slips.size())) << c.name;
            EXPECT_EQ(v.StreakDays, c.streakDays) << c.name;
            EXPECT_EQ(v.BestDays, c.bestDays) << c.name;
            EXPECT_EQ(v.TrackedDays, c.trackedDays) << c.name;
            EXPECT_EQ(v.CleanDays, c.cleanDays) << c.name;
            EXPECT_NEAR(v.AvgStreakDays, c.avg, 1e-12) << c.name;
        }
        // Slips, starts and now all sit at noon, so the streak is a whole number of days and its
        // start can be checked to the millisecond.
        EXPECT_EQ(Quits::StreakStart(t.db, "q_1", start), t.now - c.streakDays * kDay) << c.name;
    }
}

// Past the last milestone the previous and next ones are both 2000 and the fraction is fixed at 1,
// which avoids dividing by a gap of zero. A start ahead of now is lowered to now for the streak,
// and tracked days never fall below 1 here, yet no logical day has been tracked, so clean days and
// their rate stay 0.
TEST(QuitsTest, MilestonesAtTheEndsOfTheTable) {
    Trackers t;
    VessaStats v = t.Stats(t.now - 2001 * kDay);
    EXPECT_EQ(v.PrevMilestone, 2000);
    EXPECT_EQ(v.NextMilestone, 2000);
    EXPECT_EQ(v.MilestoneFraction, 1.0);

    v = t.Stats(t.now + 5 * kDay);  // a start ahead of now
    EXPECT_TRUE(v.Tracking);
    EXPECT_EQ(v.StreakStartMs, t.now);
    EXPECT_EQ(v.StreakMs, 0);
    EXPECT_EQ(v.StreakDays, 0);
    EXPECT_EQ(v.TrackedDays, 1);
    EXPECT_EQ(v.CleanDays, 0);
    EXPECT_EQ(v.CleanRate, 0);
    EXPECT_EQ(v.PrevMilestone, 0);
    EXPECT_EQ(v.NextMilestone, 1);
    EXPECT_EQ(v.MilestoneFraction, 0);
}

// The same records are counted once by Gregorian and once by Jalali months. Only the month figures
// may differ; the loop at the end checks that the totals, rates and hour counts agree in both.
TEST(QuitsTest, MonthsInBothCalendars) {
    Trackers t;
    for (const char* s : {"2023-03-25", "2024-01-25", "2024-02-25", "2024-03-05"})
        t.Slip("q_1", SmallStore::Noon(SmallStore::D(s)));
    t.Urge("q_1", SmallStore::Noon(SmallStore::D("2024-02-25")));
    t.Urge("q_1", SmallStore::Noon(SmallStore::D("2024-03-01")));
    std::int64_t start = SmallStore::Noon(SmallStore::D("2023-03-01"));

    VessaStats g = t.Stats(start, false);
    EXPECT_EQ(g.SlipsThisMonth, 1);
    EXPECT_EQ(g.SlipsLastMonth, 1);
    Months months;
    // The window is the 12 months ending with the current one, so it opens at 2023-04 and the slip
    // of 2023-03-25 appears in no Gregorian month. Zero-padded keys sort as text in date order,
    // which lets the string comparison pick the three months with a slip.
    for (const char* k : {"2023-04", "2023-05", "2023-06", "2023-07", "2023-08", "2023-09", "2023-10", "2023-11",
                          "2023-12", "2024-01", "2024-02", "2024-03"})
        months.emplace_back(k, std::string(k) >= "2024-01" ? 1 : 0);
    EXPECT_EQ(g.Months, months);
    EXPECT_EQ(g.CleanDaysThisMonth, 17);  // March 1..18 less the 5th
    EXPECT_EQ(g.UrgesThisMonth, 1);

    // 1 Farvardin 1402 is 2023-03-21, 1 Bahman 2024-01-21, 1 Esfand 2024-02-20.
    VessaStats j = t.Stats(start, true);
    EXPECT_EQ(j.SlipsThisMonth, 2);
    EXPECT_EQ(j.SlipsLastMonth, 1);
    months.clear();
    for (int m = 1; m <= 12; ++m) {
        // Seven characters such as 1402-12 plus the terminating zero fill the buffer exactly.
        char key[8];
        std::snprintf(key, sizeof key, "1402-%02d", m);
        // Today is 28 Esfand 1402, so the window is the whole year so far. The slip of 2023-03-25
        // now falls in month 1, that of 01-25 in month 11, and those of 02-25 and 03-05 both in
        // month 12.
        months.emplace_back(key, m == 1 || m == 11 ? 1 : m == 12 ? 2 : 0);
    }
    EXPECT_EQ(j.Months, months);
    EXPECT_EQ(j.CleanDaysThisMonth, 26);  // Esfand 1 .. 28 less two slip days
    EXPECT_EQ(j.UrgesThisMonth, 2);

    for (const VessaStats& v : {g, j}) {
        EXPECT_EQ(v.Slips, 4);
        EXPECT_EQ(v.Urges, 2);
        EXPECT_EQ(v.CleanDays, 384 - 4);  // 2023-03-01 .. 2024-03-18
        EXPECT_DOUBLE_EQ(v.CleanRate, 380.0 / 384);
        EXPECT_EQ(v.TrackedDays, 383);
        // The monthly rate divides the slips by the tracked time in months of 30.436875 days: 383
        // days are about 12.58 months, so roughly 0.32 slips a month.
        EXPECT_DOUBLE_EQ(v.PerMonth, 4 / (383 / 30.436875));
        EXPECT_EQ(v.TopWeekday, 0) << "Sunday, Tuesday, Thursday and Saturday once each: the lowest wins";
        // Hour blocks are four hours wide, so noon gives 12 / 4 = 3.
        EXPECT_EQ(v.TopHourBlock, 3);
        EXPECT_EQ(v.ByHour[12], 4);
    }
}

// Slips at 20:00, 01:00 and 03:00 all fall on the logical Saturday 2024-03-16.
TEST(QuitsTest, HoursAreLocalAndDaysAreLogical) {
    Trackers t;
    t.Slip("q_1", SmallStore::At("2024-03-16", 20));
    t.Slip("q_1", SmallStore::At("2024-03-17", 1));
    t.Slip("q_1", SmallStore::At("2024-03-17", 3));
    VessaStats v = t.Stats(0);
    EXPECT_EQ(v.Slips, 3);
    EXPECT_EQ(v.ByWeekday[6], 3);
    EXPECT_EQ(v.ByWeekday[0], 0);
    EXPECT_EQ(v.ByHour[20], 1);
    EXPECT_EQ(v.ByHour[1], 1);
    EXPECT_EQ(v.ByHour[3], 1);
    EXPECT_EQ(v.TopWeekday, 6);
    // The slips at 01:00 and 03:00 share block 0 and outnumber the single one at 20:00, although
    // all three belong to the same logical day.
    EXPECT_EQ(v.TopHourBlock, 0);
    EXPECT_EQ(v.CleanDays, 2) << "one slip day among 03-16 .. 03-18";
    EXPECT_EQ(v.Months.back(), (std::pair<std::string, std::int32_t>("2024-03", 3)));

    // Under a 02:00 day start the 03:00 slip moves to Sunday; its hour stays 3.
    t.clock.DayStartHour = 2;
    v = t.Stats(0);
    EXPECT_EQ(v.ByWeekday[6], 2);
    EXPECT_EQ(v.ByWeekday[0], 1);
    EXPECT_EQ(v.ByHour[3], 1);
}

// Savings are the daily cost or minutes times the clean days, with money rounded to whole cents.
// The costs 0.125 and 0.375 are exact in binary, so the products are true ties: 12.5 cents goes
// down to 12 and 37.5 up to 38. Negative cost or minutes save nothing.
TEST(QuitsTest, MoneyAndTimeSaved) {
    struct Case {
        double cost;
        int minutes;
        int cleanDays;
        double money;
        std::int64_t minutesSaved;
    };
    const Case cases[] = {
        {2.5, 45, 3, 7.5, 135},
        {0.125, 0, 1, 0.12, 0},   // 12.5 cents: half to even
        {0.125, 0, 3, 0.38, 0},   // 37.5
        {0.125, 0, 5, 0.62, 0},   // 62.5
        {0.375, 10, 1, 0.38, 10}, // 37.5
        {-4, -30, 3, 0, 0},
    };
    for (const Case& c : cases) {
        Trackers t;
        // The start day itself counts as clean, so the start lies one day less than cleanDays
        // before now.
        VessaStats v = t.Stats(t.now - (c.cleanDays - 1) * kDay, false, c.cost, c.minutes);
        ASSERT_EQ(v.CleanDays, c.cleanDays);
        EXPECT_DOUBLE_EQ(v.MoneySaved, c.money) << c.cost << " x " << c.cleanDays;
        EXPECT_EQ(v.MinutesSaved, c.minutesSaved) << c.minutes << " x " << c.cleanDays;
    }

    Trackers t;
    QuitV q = t.Quit("q_1", R"({"start":)" + std::to_string(t.now - 2 * kDay) + R"(,"costPerDay":2.5,"minutesPerDay":45})");
    // This overload takes the start, cost and minutes from the tracker record. Two days back gives
    // three clean days: 3 * 2.5 = 7.5 and 3 * 45 = 135.
    VessaStats v = Quits::Compute(t.db, q, t.clock, true);
    EXPECT_DOUBLE_EQ(v.MoneySaved, 7.5);
    EXPECT_EQ(v.MinutesSaved, 135);
}

// Days beyond the Jalali range are stored data like any other: they count, in no month.
TEST(QuitsTest, DaysBeyondTheJalaliRangeFailNothing) {
    Trackers t;
    t.Slip("q_1", std::int64_t{SmallStore::D("4000-01-01")} * kDay);
    t.Urge("q_1", std::int64_t{SmallStore::D("0300-01-01")} * kDay);
    for (bool jalali : {false, true}) {
        VessaStats v;
        ASSERT_NO_THROW(v = t.Stats(t.now - 10 * kDay, jalali));
        EXPECT_EQ(v.Slips, 1);
        EXPECT_EQ(v.StreakMs, 0) << "the streak starts at the slip ahead, lowered to now";
        EXPECT_EQ(v.SlipsThisMonth + v.SlipsLastMonth, 0);
        ASSERT_EQ(v.Months.size(), 12u);
        for (const auto& m : v.Months) EXPECT_EQ(m.second, 0) << m.first;
        // The slip in the year 4000 hits none of the tracked days 03-08 to 03-18, so all 11 stay
        // clean.
        EXPECT_EQ(v.CleanDays, 11);
        EXPECT_EQ(v.Urges, 1);
        EXPECT_EQ(v.UrgesThisMonth, 0);
    }
}

TEST(QuitsTest, TrackersSlipsAndUrges) {
    Trackers t;
    t.Quit("q_c", R"({"order":1})");
    t.Quit("q_b", R"({"order":1,"archived":true})");
    t.Quit("q_a", R"({"order":0.5})");
    t.Quit("q_gone");
    t.db.Delete(Kinds::Quit, "q_gone", 9000);
    auto ids = [](const std::vector<QuitV>& qs) {
        std::vector<std::string> out;
        for (const QuitV& q : qs) out.push_back(q.Id());
        return out;
    };
    EXPECT_EQ(ids(Quits::All(t.db, false)), (std::vector<std::string>{"q_a", "q_c"}));
    // Archived trackers are listed only on request, and q_b then comes last. Deleted trackers are
    // left out either way.
    EXPECT_EQ(ids(Quits::All(t.db, true)), (std::vector<std::string>{"q_a", "q_c", "q_b"}));
    EXPECT_TRUE(Quits::Get(t.db, "q_a").has_value());
    EXPECT_FALSE(Quits::Get(t.db, "q_gone").has_value());
    EXPECT_FALSE(Quits::Get(t.db, "q_none").has_value());

    t.Slip("q_a", 3000);
    t.Slip("q_a", 1000);
    t.Slip("q_c", 2000);
    t.Put(Kinds::Slip, "s_legacy", R"({"at":1500})");  // no tracker: the legacy one
    t.Put(Kinds::Slip, "s_gone", R"({"quitId":"q_a","at":500})");
    t.db.Delete(Kinds::Slip, "s_gone", 9000);
    std::vector<std::int64_t> at;
    for (const SlipV& s : Quits::SlipsOf(t.db, "q_a")) at.push_back(s.At());
    // Slips come back in time order, not in the order they were put, without deleted ones and
    // without those of other trackers.
    EXPECT_EQ(at, (std::vector<std::int64_t>{1000, 3000}));
    ASSERT_EQ(Vessa::Slips(t.db).size(), 1u);
    EXPECT_EQ(Vessa::Slips(t.db)[0].At(), 1500);
    // The last slip of q_a is at 3000, so it beats a start of 2000 but not one of 4000.
    EXPECT_EQ(Quits::StreakStart(t.db, "q_a", 2000), 3000);
    EXPECT_EQ(Quits::StreakStart(t.db, "q_a", 4000), 4000);

    std::int64_t noon = t.now;
    t.Urge("q_a", noon + 1, 15);
    t.Urge("q_c", noon + 2, 0);
    t.Urge("q_c", noon + 3, 21);
    t.Urge("q_a", noon - kDay, 15);
    t.db.Delete(Kinds::Urge, t.Urge("q_a", noon + 4, 15), 9000);
    EXPECT_EQ(Quits::UrgesOf(t.db, "q_a").size(), 2u);
    // Rewarded urges are counted across trackers, and only with xp above 0: noon + 1 and noon + 3
    // count, while the urge worth 0 and the deleted one do not.
    EXPECT_EQ(Quits::UrgesRewardedOn(t.db, t.Today()), 2);
    EXPECT_EQ(Vessa::UrgesRewardedOn(t.db, t.Today() - 1), 1);
}

// A tracker's own start wins, and one without it falls back to the start in the settings. The
// legacy tracker likewise prefers the Vessa start and uses SetStartedAt's value until that is set.
TEST(QuitsTest, TrackFromAndTheLegacyTracker) {
    Trackers t;
    t.Settings().SetStartedAt(t.now - 30 * kDay);
    QuitV own = t.Quit("q_own", R"({"start":)" + std::to_string(t.now - 5 * kDay) + "}");
    QuitV none = t.Quit("q_none");
    EXPECT_EQ(Quits::TrackFrom(t.db, own), t.now - 5 * kDay);
    EXPECT_EQ(Quits::TrackFrom(t.db, none), t.now - 30 * kDay);
    EXPECT_EQ(Vessa::LegacyTrackFrom(t.db), t.now - 30 * kDay);
    t.Settings().SetVessaStart(t.now - 40 * kDay);
    EXPECT_EQ(Vessa::LegacyTrackFrom(t.db), t.now - 40 * kDay);
    t.Slip(std::string(Ids::LegacyQuit), t.now - 4 * kDay);
    EXPECT_EQ(Vessa::StreakStart(t.db), t.now - 4 * kDay);
    VessaStats v = Vessa::Compute(t.db, t.clock, true);
    EXPECT_EQ(v.QuitId, "q_vessa");
    // Tracking starts 40 days back and the slip came 4 days ago, so the earlier stretch of 36 days
    // is the best.
    EXPECT_EQ(v.BestDays, 36);
    EXPECT_EQ(v.StreakDays, 4);
    EXPECT_EQ(v.MoneySaved, 0);
}

TEST(QuitsTest, BestDaysAll) {
    Trackers t;
    EXPECT_EQ(Quits::BestDaysAll(t.db, t.clock), 0) << "no trackers, no legacy start";
    // The closing brace is left off so that callers can append more fields before ending the
    // object.
    auto start = [&](int daysAgo) { return R"({"start":)" + std::to_string(t.now - daysAgo * kDay); };
    t.Quit("q_a", start(10) + "}");
    t.Quit("q_b", start(20) + R"(,"archived":true})");
    t.Quit("q_c", start(100) + "}");
    t.db.Delete(Kinds::Quit, "q_c", 9000);
    t.Settings().SetVessaStart(t.now - 30 * kDay);
    EXPECT_EQ(Quits::BestDaysAll(t.db, t.clock), 30) << "the legacy streak counts";
    t.Settings().SetVessaEnabled(false);
    EXPECT_EQ(Quits::BestDaysAll(t.db, t.clock), 20) << "archived trackers count";
    t.Settings().SetVessaEnabled(true);
    t.Quit("q_vessa", start(5) + "}");
    // The live record q_vessa replaces the settings start of 30 days with its own 5, so the
    // archived tracker's 20 is the best again.
    EXPECT_EQ(Quits::BestDaysAll(t.db, t.clock), 20) << "a tracker took over the legacy id";
}

}  // namespace
}  // namespace Tavrel::Core
