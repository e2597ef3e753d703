/*
 * Tests the City rules with tables of literal inputs beside their expected results. Building
 * thresholds, rewards and places on the spiral are plain functions of minutes or an index;
 * sessions, layout and statistics are read from a SmallStore filled with Focus records as JSON. In
 * the store tests records are added step by step and later expectations include the earlier ones,
 * so moving a Put changes the numbers after it. Statistics also need a Clock, which fixes what
 * counts as today.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "SmallStore.h"
#include "rules/City.h"

using namespace Tavrel::Core;
using Testing::SmallStore;

TEST(City, BuildingsEarnedByMinutes) {
    struct Case {
        std::int32_t minutes;
        const char* best;
    } cases[] = {{-5, "house"},  {9, "house"},   {10, "house"},  {14, "house"},        {15, "park"},
                 {45, "tower"},  {59, "tower"},  {60, "pagoda"}, {89, "pagoda"},       {90, "observatory"},
                 {119, "observatory"}, {120, "castle"}, {180, "castle"}};
    // BestFor falls back to house below its threshold, even at -5, while Allowed below refuses
    // house at 9 minutes: the fallback is not a permission.
    for (const auto& c : cases) EXPECT_EQ(City::BestFor(c.minutes), c.best) << c.minutes;

    struct Allow {
        const char* id;
        std::int32_t minutes;
        bool allowed;
    } allows[] = {{"castle", 119, false}, {"castle", 120, true}, {"house", 9, false}, {"house", 10, true},
                  {"clocktower", 60, true}, {"ruin", 999, false}, {"Castle", 999, false}, {"", 999, false}};
    // An id outside the table is refused however long the session, and the match is
    // case-sensitive.
    for (const auto& a : allows) EXPECT_EQ(City::Allowed(a.id, a.minutes), a.allowed) << a.id << " " << a.minutes;

    ASSERT_EQ(City::Buildings.size(), 11u);
    EXPECT_EQ(City::Def("lighthouse")->MinMinutes, 40);
    // Equal addresses show that Def points into the table and makes no copy; pagoda's place at
    // index 7 is fixed by this too.
    EXPECT_EQ(City::Def("pagoda"), &City::Buildings[7]);
    EXPECT_EQ(City::Themes.size(), 6u);
    EXPECT_EQ(City::Themes[5], "aurora");
}

TEST(City, SessionRewards) {
    struct Case {
        std::int32_t minutes;
        bool linked;
        std::int32_t xp;
    } cases[] = {{49, false, 49}, {50, false, 60}, {50, true, 30},   {25, true, 13},   {10, true, 5},
                 {51, true, 31},  {1, false, 1},   {0, false, 1},    {180, false, 216}, {180, true, 108}};
    // The numbers fit the minutes, a fifth more from 50 on, halved when linked, rounded to nearest
    // with halves up and at least 1: 51 linked is 61.2, then 30.6, so 31; 25 linked is 12.5, so
    // 13.
    for (const auto& c : cases) EXPECT_EQ(City::XpFor(c.minutes, c.linked), c.xp) << c.minutes << " " << c.linked;

    struct Coins {
        std::int32_t minutes, coins;
    } coins[] = {{0, 1}, {1, 1}, {3, 1}, {25, 12}, {180, 90}};
    // Half the minutes rounded down, but at least 1: 25 gives 12, and 0 and 3 both give 1.
    for (const auto& c : coins) EXPECT_EQ(City::CoinsFor(c.minutes), c.coins) << c.minutes;
}

TEST(City, SpiralPositions) {
    // Ring r starts at index (2r - 1)^2 in the corner (-r, -r), runs x up, y up, x down, y down,
    // and ends at (-r, -r + 1). INT32_MAX lies in ring 23170, which starts at 2147302921; of the
    // 180726 steps from there, three sides take 46340 each and the last 41706 bring y from 23170
    // to -18536. That ring ends past 32 bits, so the case also tests the arithmetic for overflow.
    struct Case {
        std::int32_t n, x, y;
    } cases[] = {{-4, 0, 0},  {0, 0, 0},   {1, -1, -1}, {2, 0, -1},  {3, 1, -1},  {4, 1, 0},   {5, 1, 1},
                 {6, 0, 1},   {7, -1, 1},  {8, -1, 0},  {9, -2, -2}, {10, -1, -2}, {24, -2, -1}, {25, -3, -3},
                 {48, -3, -2}, {49, -4, -4}, {INT32_MAX, -23170, -18536}};
    for (const auto& c : cases) {
        // 99 is in no row, so a call that left x or y unset would show.
        std::int32_t x = 99, y = 99;
        City::LotPosition(c.n, x, y);
        EXPECT_EQ(std::make_pair(x, y), std::make_pair(c.x, c.y)) << c.n;
    }
    // The first (2R + 1)^2 places fill the square of radius R exactly.
    std::set<std::pair<std::int32_t, std::int32_t>> seen;
    for (std::int32_t n = 0; n < 121; ++n) {
        std::int32_t x, y;
        City::LotPosition(n, x, y);
        EXPECT_LE(std::abs(x), 5);
        EXPECT_LE(std::abs(y), 5);
        seen.insert({x, y});
    }
    // 121 distinct places within -5 to 5 on both axes, a square of just 11 x 11 = 121, leave
    // neither a gap nor a repeat.
    EXPECT_EQ(seen.size(), 121u);
}

TEST(City, SessionsRunningAndLayout) {
    SmallStore s;
    s.Put(Kinds::Focus, "f_b", R"({"startedAt":100,"status":"done","building":"castle"})");
    s.Put(Kinds::Focus, "f_a", R"({"startedAt":100,"status":"failed","building":"park"})");
    s.Put(Kinds::Focus, "f_c", R"({"startedAt":50,"status":"running","building":"cafe"})");
    s.Put(Kinds::Focus, "f_d", R"({"startedAt":300,"status":"done","building":"spaceport"})");
    s.Put(Kinds::Focus, "f_e", R"({"startedAt":200,"status":"done"})");
    s.Put(Kinds::Focus, "f_x", R"({"startedAt":10,"status":"done"})");
    s.Delete(Kinds::Focus, "f_x");

    std::vector<std::string> order;
    for (const FocusV& f : City::Sessions(s.db)) order.push_back(f.Id());
    // Sorted by startedAt, then by id: f_a and f_b share 100 and come out in id order though f_b
    // was put first. The deleted f_x is gone.
    EXPECT_EQ(order, (std::vector<std::string>{"f_c", "f_a", "f_b", "f_e", "f_d"}));
    ASSERT_TRUE(City::Running(s.db));
    EXPECT_EQ(City::Running(s.db)->Id(), "f_c");

    // The running session takes no place: the failed one after it gets (0, 0).
    struct Lot {
        const char* id;
        std::int32_t x, y;
        bool ruin;
        const char* building;
    } want[] = {{"f_a", 0, 0, true, "ruin"},
                {"f_b", -1, -1, false, "castle"},
                {"f_e", 0, -1, false, "house"},
                {"f_d", 1, -1, false, "house"}};
    // A failed session shows a ruin whatever it had chosen; f_e without a building and f_d with an
    // unknown one both become a house.
    std::vector<CityLot> lots = City::Layout(s.db);
    ASSERT_EQ(lots.size(), 4u);
    for (std::size_t i = 0; i < lots.size(); ++i) {
        SCOPED_TRACE(want[i].id);
        EXPECT_EQ(lots[i].Session.Id(), want[i].id);
        EXPECT_EQ(lots[i].X, want[i].x);
        EXPECT_EQ(lots[i].Y, want[i].y);
        EXPECT_EQ(lots[i].Ruin, want[i].ruin);
        EXPECT_EQ(lots[i].Building, want[i].building);
    }

    SmallStore none;
    none.Put(Kinds::Focus, "f_1", R"({"status":"done"})");
    EXPECT_FALSE(City::Running(none.db));
}

TEST(City, Stats) {
    // Wednesday 2024-05-15, offset +210, day start 04:00.
    Clock clock = SmallStore::ClockOn("2024-05-15", 210);
    auto stats = [&](SmallStore& s) { return City::Stats(s.db, clock); };

    SmallStore s;
    s.Put(Kinds::Focus, "f_1", R"({"day":"2024-05-15","minutes":25,"status":"done","building":"park"})");
    s.Put(Kinds::Focus, "f_2", R"({"day":"2024-05-15","minutes":50,"status":"done","building":"park"})");
    s.Put(Kinds::Focus, "f_3", R"({"day":"2024-05-14","minutes":30,"status":"done","building":"library"})");
    // No day key: 02:00 local on the 14th still belongs to the 13th.
    s.Put(Kinds::Focus, "f_4",
          "{\"startedAt\":" + std::to_string(SmallStore::LocalAt("2024-05-14", "02:00", 210)) +
              R"(,"minutes":90,"status":"done","building":"moonbase"})");
    s.Put(Kinds::Focus, "f_5", R"({"day":"2024-05-12","minutes":40,"status":"done","building":"house"})");
    s.Put(Kinds::Focus, "f_6", R"({"day":"2024-05-10","minutes":20,"status":"done","building":"house"})");
    s.Put(Kinds::Focus, "f_7", R"({"day":"2024-05-15","minutes":60,"status":"failed"})");
    s.Put(Kinds::Focus, "f_8", R"({"day":"2024-05-15","minutes":60,"status":"running"})");
    s.Put(Kinds::Focus, "f_9", R"({"day":"2024-05-01","minutes":45,"status":"done","building":"tower"})");
    s.Put(Kinds::Focus, "f_10", R"({"day":"2024-05-01","minutes":100,"status":"done","building":"tower"})");

    FocusStats f = stats(s);
    EXPECT_EQ(f.Buildings, 8);
    EXPECT_EQ(f.Ruins, 1);
    EXPECT_EQ(f.Minutes, 25 + 50 + 30 + 90 + 40 + 20 + 45 + 100);
    EXPECT_EQ(f.MinutesToday, 75);
    EXPECT_EQ(f.SessionsToday, 2);
    // The default week begins on Saturday the 11th.
    EXPECT_EQ(f.MinutesWeek, 75 + 30 + 90 + 40);
    // The sessions of a day are added up: 45 + 100 on the 1st beats the single 90 on the 13th.
    EXPECT_EQ(f.BestDayMinutes, 145);
    EXPECT_EQ(f.StreakDays, 4);  // 15, 14, 13, 12
    EXPECT_EQ(f.ByBuilding, (std::map<std::string, std::int32_t>{
                                {"house", 2}, {"library", 1}, {"moonbase", 1}, {"park", 2}, {"tower", 2}}));
    // The 2nd to the 15th: the best day, the 1st, lies outside.
    EXPECT_EQ(f.Last14, (std::vector<std::int64_t>{0, 0, 0, 0, 0, 0, 0, 0, 20, 0, 40, 90, 30, 75}));

    // A week from Monday leaves the weekend out.
    s.Put(Kinds::Settings, Ids::SettingsId, R"({"weekStart":1})");
    // The same store under the new setting: Monday is the 13th, so the 40 minutes of the 12th drop
    // out.
    EXPECT_EQ(stats(s).MinutesWeek, 75 + 30 + 90);
}

TEST(City, StreakEndsYesterdayWhenTodayHasNone) {
    Clock clock = SmallStore::ClockOn("2024-05-15");
    SmallStore s;
    EXPECT_EQ(City::Stats(s.db, clock).StreakDays, 0);
    EXPECT_EQ(City::Stats(s.db, clock).BestDayMinutes, 0);
    EXPECT_EQ(City::Stats(s.db, clock).Last14, std::vector<std::int64_t>(14, 0));
    s.Put(Kinds::Focus, "f_1", R"({"day":"2024-05-14","minutes":25,"status":"done"})");
    s.Put(Kinds::Focus, "f_2", R"({"day":"2024-05-13","minutes":25,"status":"done"})");
    s.Put(Kinds::Focus, "f_3", R"({"day":"2024-05-11","minutes":25,"status":"done"})");
    // A today without a session doesn't end the streak; the 14th and 13th count, and the empty
    // 12th stops it before the 11th.
    EXPECT_EQ(City::Stats(s.db, clock).StreakDays, 2);
    s.Put(Kinds::Focus, "f_4", R"({"day":"2024-05-15","minutes":25,"status":"done"})");
    EXPECT_EQ(City::Stats(s.db, clock).StreakDays, 3);
    // A failed session on the gap day does not bridge it.
    s.Put(Kinds::Focus, "f_5", R"({"day":"2024-05-12","minutes":25,"status":"failed"})");
    EXPECT_EQ(City::Stats(s.db, clock).StreakDays, 3);
}
