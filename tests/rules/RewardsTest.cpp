/*
 * Checks the reward rules: experience and coins for a completion, level thresholds, chest rolls,
 * totals over stored records, and badges. Most tests run a table of cases through pure functions,
 * with a scripted random source wherever a draw decides the result. Totals are computed from the
 * records of a store, whereas badges are judged from a snapshot the caller fills, and the store
 * only tells which badges are already held.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SmallStore.h"
#include "core/TaskV.h"
#include "rules/Rewards.h"
#include "rules/ScriptedRandom.h"

using namespace Tavrel::Core;
using Testing::SmallStore;

namespace {

// Wraps JSON in a task view without any store, since ForCompletion needs only the task's fields.
TaskV MakeTask(const char* json) { return TaskV(std::make_shared<Doc>(Kinds::Task, "t_1", Json::ParseObject(json))); }

}  // namespace

// Values outside 1 to 4 get the experience of difficulty 2 rather than the nearest end.
TEST(Rewards, BaseXpByDifficulty) {
    struct Case {
        std::int32_t difficulty, xp;
    } cases[] = {{1, 10}, {2, 20}, {3, 35}, {4, 60}, {0, 20}, {5, 20}, {-1, 20}, {INT32_MAX, 20}};
    for (const auto& c : cases) EXPECT_EQ(Rewards::BaseXp(c.difficulty), c.xp) << c.difficulty;
}

// The bonuses add up before they are applied: 5 percent per streak day up to 50, 30 for a photo,
// 10 for early and 50 for over target. With everything on, 35 * (1 + 0.5 + 0.3 + 0.1 + 0.5) = 84.
// Halves round up, so 12.5 becomes 13. A crit doubles the rounded value: the mission with base 1
// gives 2.4, then 2, then 4. Coins are half of the final experience, also rounded up, so 27 gives
// 14. Results too large for 32 bits stop at INT32_MAX.
TEST(Rewards, ForCompletionAppliesEveryMultiplierInOrder) {
    enum Crit { NoRng, Miss, Hit };
    struct Case {
        const char* name;
        const char* task;
        std::int32_t streak;
        bool photo, early, over;
        Crit crit;
        std::int32_t base, percent, xp, coins;
    } cases[] = {
        {"streak 4 with photo", R"({"difficulty":2})", 4, true, false, false, NoRng, 20, 20, 30, 15},
        {"early half rounds up", R"({"difficulty":1})", 3, false, true, false, NoRng, 10, 15, 13, 7},
        {"streak 1", R"({"difficulty":3})", 1, false, false, false, NoRng, 35, 5, 37, 19},
        {"photo only", R"({"difficulty":3})", 0, true, false, false, NoRng, 35, 0, 46, 23},
        {"everything", R"({"difficulty":3})", 10, true, true, true, Miss, 35, 50, 84, 42},
        {"streak capped at 10", R"({"difficulty":3})", 15, true, true, true, NoRng, 35, 50, 84, 42},
        {"negative streak", R"({"difficulty":3})", -2, false, false, false, NoRng, 35, 0, 35, 18},
        {"over target only", R"({"difficulty":4})", 0, false, false, true, NoRng, 60, 0, 90, 45},
        {"early and streak 3", R"({"difficulty":4})", 3, false, true, false, NoRng, 60, 15, 75, 38},
        {"photo and early", R"({"difficulty":1})", 9, true, true, false, NoRng, 10, 45, 19, 10},
        {"stored difficulty 9 reads 4", R"({"difficulty":9})", 0, false, false, false, NoRng, 60, 0, 60, 30},
        {"no difficulty reads 2", R"({})", 0, false, false, false, NoRng, 20, 0, 20, 10},
        {"streak 7 no crit", R"({"difficulty":2})", 7, false, false, false, Miss, 20, 35, 27, 14},
        {"streak 7 crit", R"({"difficulty":2})", 7, false, false, false, Hit, 20, 35, 54, 27},
        {"mission xp 0 has base 1", R"({"mission":true,"missionXp":0,"difficulty":4})", 0, false, false, false, NoRng,
         1, 0, 1, 1},
        {"mission rounds 1.05 down to 1", R"({"mission":true,"missionXp":1})", 1, false, false, false, NoRng, 1, 5, 1,
         1},
        {"mission crit", R"({"mission":true,"missionXp":1})", 10, true, true, true, Hit, 1, 50, 4, 2},
        {"mission default 100", R"({"mission":true,"difficulty":1})", 2, false, false, false, NoRng, 100, 10, 110, 55},
        {"huge mission saturates", R"({"mission":true,"missionXp":2147483647})", 10, true, false, false, Hit,
         INT32_MAX, 50, INT32_MAX, 1073741824},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // 0.08 itself is no crit: the draw must lie below the chance.
        ScriptedRandom rng({ScriptedRandom::D(c.crit == Hit ? 0.0799 : 0.08)});
        // A null random source means that no crit is possible and no draw is made; otherwise
        // exactly one draw is taken, whether it hits or not.
        Rewards::XpResult r = Rewards::ForCompletion(MakeTask(c.task), c.streak, c.photo, c.early, c.over,
                                                     c.crit == NoRng ? nullptr : &rng);
        EXPECT_EQ(r.Base, c.base);
        EXPECT_EQ(r.StreakBonusPercent, c.percent);
        EXPECT_EQ(r.Xp, c.xp);
        EXPECT_EQ(r.Coins, c.coins);
        EXPECT_EQ(r.Crit, c.crit == Hit);
        EXPECT_EQ(r.Photo, c.photo);
        EXPECT_EQ(r.Early, c.early);
        EXPECT_EQ(r.Over, c.over);
        EXPECT_EQ(rng.Taken(), c.crit == NoRng ? 0u : 1u);
    }
}

// The top-up is 30 percent of the base with halves rounded up, and at least 1: base 35 gives 10.5,
// so 11, while base 0 still gives 1.
TEST(Rewards, PhotoTopUp) {
    struct Case {
        std::int32_t base, topUp;
    } cases[] = {{10, 3}, {20, 6}, {35, 11}, {60, 18}, {1, 1}, {0, 1}, {5, 2}, {100, 30}};
    for (const auto& c : cases) EXPECT_EQ(Rewards::PhotoTopUp(c.base), c.topUp) << c.base;
}

// Level n begins at 50 * n * (n - 1) experience, so level 3 needs 300 and level 999 needs
// 49850100. Levels of 1 and below begin at 0, and a product too large for 64 bits saturates at
// INT64_MAX. In the other direction a level begins exactly on its threshold, negative experience
// reads as level 1, and 999 is the highest level, even at the threshold of 1000.
TEST(Rewards, LevelThresholdsAroundTheirEdges) {
    struct Threshold {
        std::int32_t level;
        std::int64_t xp;
    } thresholds[] = {{-3, 0}, {0, 0},       {1, 0},           {2, 100},         {3, 300},
                      {4, 600}, {5, 1000},   {6, 1500},        {7, 2100},        {999, 49850100},
                      {1000, 49950000}, {INT32_MAX, INT64_MAX}};
    for (const auto& t : thresholds) EXPECT_EQ(Rewards::Threshold(t.level), t.xp) << t.level;

    struct Level {
        std::int64_t xp;
        std::int32_t level;
    } levels[] = {{-50, 1},      {0, 1},         {99, 1},           {100, 2},   {299, 2},        {300, 3},
                  {999, 4},      {1000, 5},      {2099, 6},         {2100, 7},  {49850099, 998}, {49850100, 999},
                  {49950000, 999}, {INT64_MAX, 999}};
    for (const auto& l : levels) EXPECT_EQ(Rewards::LevelFor(l.xp), l.level) << l.xp;
}

TEST(Rewards, LevelFraction) {
    Rewards::Totals t;
    t.Xp = 150, t.LevelFloor = 100, t.NextLevelAt = 300;
    // 50 of the 200 points between the floor and the next level are earned.
    EXPECT_DOUBLE_EQ(t.LevelFraction(), 0.25);
    // At the top level the fraction runs past 1 once the next threshold is passed.
    t.LevelFloor = 49850100, t.NextLevelAt = 49950000, t.Xp = 49999950;
    EXPECT_DOUBLE_EQ(t.LevelFraction(), 1.5);
    // Equal floor and next threshold would divide by zero, so the fraction is given as 1.
    t.LevelFloor = t.NextLevelAt = 5;
    EXPECT_EQ(t.LevelFraction(), 1);
}

// Coins are 30 plus a draw from 0 to 120 and experience is 10 plus a draw from 0 to 30. A gem
// needs a draw strictly below 0.1 and adds 250 coins and 50 experience, so the highest roll is 150
// + 250 = 400 coins and 40 + 50 = 90 experience.
TEST(Rewards, ChestRollsFromForcedDraws) {
    using R = ScriptedRandom;
    struct Case {
        const char* name;
        ScriptedRandom::Draw coins, xp, gem;
        std::int32_t wantCoins, wantXp;
        bool wantGem;
    } cases[] = {
        {"lowest", R::I(0), R::I(0), R::D(0.5), 30, 10, false},
        {"highest without gem", R::I(120), R::I(30), R::D(0.1), 150, 40, false},
        {"gem at the lowest", R::I(0), R::I(0), R::D(0), 280, 60, true},
        {"gem just below 0.1", R::I(120), R::I(30), R::D(0.0999), 400, 90, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The script refuses a draw of the wrong kind or range, so the order is checked too.
        ScriptedRandom rng({c.coins, c.xp, c.gem});
        Rewards::ChestRoll roll = Rewards::RollChest(rng);
        EXPECT_EQ(roll.Coins, c.wantCoins);
        EXPECT_EQ(roll.Xp, c.wantXp);
        EXPECT_EQ(roll.Gem, c.wantGem);
        // A leftover draw would mean that the roll asked for fewer than three.
        EXPECT_TRUE(rng.Finished());
    }
}

// A need of zero or less counts as fulfilled, and the result is capped at 1 above, but a negative
// amount is not raised to 0.
TEST(Rewards, Frac) {
    struct Case {
        double have, need, frac;
    } cases[] = {{3, 0, 1}, {3, -1, 1}, {15, 10, 1}, {5, 10, 0.5}, {0, 10, 0}, {-5, 10, -0.5}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(Rewards::Frac(c.have, c.need), c.frac) << c.have << "/" << c.need;
}

// Earnings come from completions, bonuses, urges, check-ins and focus sessions, while redeems only
// add to the spending. Deleted records count nowhere.
TEST(Rewards, ComputeSumsLiveRecordsOnly) {
    SmallStore s;
    // A completion without a status counts as done; the skipped and progress ones below add
    // neither experience nor coins and are not counted.
    s.Complete("t1", "2024-05-01", R"({"xp":30,"coins":15})");
    s.Complete("t1", "2024-05-02", R"({"xp":20,"coins":10,"status":"skipped"})");
    s.Complete("t1", "2024-05-03", R"({"xp":20,"coins":10,"status":"progress"})");
    s.Complete("t2", "2024-05-01", R"({"xp":1000,"coins":1000})");
    s.Delete(Kinds::Completion, Ids::Completion("t2", SmallStore::D("2024-05-01")));
    s.Put(Kinds::Bonus, "b_perfect_2024-05-01", R"({"xp":50,"coins":25})");
    s.Put(Kinds::Bonus, "b_chest_1", R"({"xp":60,"coins":280,"gem":true})");
    s.Put(Kinds::Bonus, "b_chest_2", R"({"xp":5,"coins":5,"gem":true})");
    // This deletion takes the second gem away together with its experience and coins, which is why
    // Gems is 1 below.
    s.Delete(Kinds::Bonus, "b_chest_2");
    s.Put(Kinds::Urge, "u_1", R"({"xp":17,"coins":8})");
    s.Put(Kinds::Checkin, "k_2024-05-01", R"({"xp":10,"coins":5})");
    // Only a done focus session pays; the failed and running ones carry 99 so that a wrong
    // inclusion would show in the sums.
    s.Put(Kinds::Focus, "f_1", R"({"status":"done","xp":30,"coins":12})");
    s.Put(Kinds::Focus, "f_2", R"({"status":"failed","xp":99,"coins":99})");
    s.Put(Kinds::Focus, "f_3", R"({"status":"running","xp":99,"coins":99})");
    s.Put(Kinds::Redeem, "r_1", R"({"cost":100})");
    s.Put(Kinds::Redeem, "r_2", R"({"cost":40})");
    s.Put(Kinds::Redeem, "r_3", R"({"cost":-40})");  // reads 0

    Rewards::Totals t = Rewards::Compute(s.db);
    EXPECT_EQ(t.Xp, 30 + 50 + 60 + 17 + 10 + 30);  // 197
    EXPECT_EQ(t.CoinsEarned, 15 + 25 + 280 + 8 + 5 + 12);  // 345
    EXPECT_EQ(t.CoinsSpent, 140);
    EXPECT_EQ(t.Coins(), 205);
    EXPECT_EQ(t.Completions, 1);
    EXPECT_EQ(t.Gems, 1);
    EXPECT_EQ(t.Level, 2);
    EXPECT_EQ(t.LevelFloor, 100);
    EXPECT_EQ(t.NextLevelAt, 300);
    // Experience of 197 lies between 100 and 300, so the fraction is 97 / 200.
    EXPECT_DOUBLE_EQ(t.LevelFraction(), 97.0 / 200);
}

TEST(Rewards, ComputeOfAnEmptyStoreAndANegativeBalance) {
    SmallStore s;
    Rewards::Totals t = Rewards::Compute(s.db);
    EXPECT_EQ(t.Level, 1);
    EXPECT_EQ(t.LevelFloor, 0);
    EXPECT_EQ(t.NextLevelAt, 100);
    EXPECT_EQ(t.LevelFraction(), 0);
    EXPECT_EQ(t.Coins(), 0);
    s.Put(Kinds::Redeem, "r_1", R"({"cost":30})");
    // The balance is earned minus spent and is not held at 0, so a redeem without earnings shows
    // as a debt.
    EXPECT_EQ(Rewards::Compute(s.db).Coins(), -30);
}

// The table as the rules define it: code, icon and experience in report order.
TEST(Rewards, BadgeTable) {
    struct Row {
        const char* code;
        const char* icon;
        std::int32_t xp;
    };
    const std::vector<Row> rows = {
        {"first_step", "footprints", 25}, {"first_task", "list-todo", 10}, {"comeback", "rotate-ccw", 50},
        {"tasks_10", "circle-check", 21}, {"tasks_50", "circle-check", 25}, {"tasks_100", "circle-check", 30},
        {"tasks_250", "circle-check", 45}, {"tasks_500", "circle-check", 70}, {"tasks_1000", "circle-check", 120},
        {"tasks_2500", "circle-check", 270},
        {"streak_3", "flame", 24}, {"streak_7", "flame", 36}, {"streak_14", "flame", 57}, {"streak_30", "flame", 105},
        {"streak_60", "flame", 195}, {"streak_100", "flame", 315}, {"streak_180", "flame", 555},
        {"streak_365", "flame", 1110},
        {"perfect_1", "star", 29}, {"perfect_7", "star", 53}, {"perfect_30", "star", 145}, {"perfect_100", "star", 425},
        {"photo_1", "camera", 17}, {"photo_10", "camera", 35}, {"photo_50", "camera", 115}, {"photo_200", "camera", 415},
        {"early_10", "sunrise", 60}, {"night_10", "moon-star", 40},
        {"mission_1", "flag", 35}, {"mission_10", "flag", 80}, {"mission_50", "flag", 280},
        {"goal_1", "trophy", 150}, {"goal_5", "trophy", 750},
        {"level_5", "crown", 50}, {"level_10", "crown", 100}, {"level_20", "crown", 200}, {"level_30", "crown", 300},
        {"level_50", "crown", 500},
        {"vessa_1", "shield-check", 23}, {"vessa_3", "shield-check", 29}, {"vessa_7", "shield-check", 41},
        {"vessa_14", "shield-check", 62}, {"vessa_30", "shield-check", 110}, {"vessa_60", "shield-check", 200},
        {"vessa_90", "shield-check", 290}, {"vessa_180", "shield-check", 560}, {"vessa_365", "shield-check", 1115},
        {"urge_10", "swords", 60}, {"urge_50", "swords", 140},
        {"checkin_7", "smile", 34}, {"checkin_30", "smile", 80},
        {"reward_1", "gift", 20},
        {"focus_10", "timer", 40}, {"focus_100", "timer", 130}, {"focus_500", "timer", 530},
        {"city_1", "building-2", 21}, {"city_10", "building-2", 30}, {"city_50", "building-2", 70},
        {"city_100", "building-2", 120}, {"city_250", "building-2", 270},
    };
    const auto& badges = Rewards::Badges();
    // The size checks abort the test, so the loop below cannot index past the end of either table.
    ASSERT_EQ(badges.size(), 60u);
    ASSERT_EQ(rows.size(), 60u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(badges[i].Code, rows[i].code) << i;
        EXPECT_EQ(badges[i].Icon, rows[i].icon) << rows[i].code;
        EXPECT_EQ(badges[i].Xp, rows[i].xp) << rows[i].code;
    }
    const Rewards::BadgeDef* b = Rewards::BadgeByCode("streak_7");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->Icon, "flame");
    // An unknown code gives a null pointer, so callers must check before using the result.
    EXPECT_EQ(Rewards::BadgeByCode("streak_8"), nullptr);
    EXPECT_EQ(Rewards::BadgeByCode(""), nullptr);
}

// Each case sets the fields it needs and leaves the rest at their defaults. Reaching a target
// exactly is enough, and all lower badges of the family come with it. Streak badges look at the
// best streak, so a current streak of 400 alone earns nothing.
TEST(Rewards, BadgesEarnedFromSnapshots) {
    using S = Rewards::Snapshot;
    struct Case {
        const char* name;
        S snap;
        std::vector<std::string> codes;
    };
    // Builds a snapshot from the defaults and lets the passed function change it, so a case can
    // name its fields inside the table.
    auto with = [](auto set) {
        S s;
        set(s);
        return s;
    };
    const std::vector<Case> cases = {
        {"nothing", S{}, {}},
        {"one completion", with([](S& s) { s.Completions = 1; }), {"first_step"}},
        {"nine completions", with([](S& s) { s.Completions = 9; }), {"first_step"}},
        {"ten completions", with([](S& s) { s.Completions = 10; }), {"first_step", "tasks_10"}},
        {"2500 completions", with([](S& s) { s.Completions = 2500; }),
         {"first_step", "tasks_10", "tasks_50", "tasks_100", "tasks_250", "tasks_500", "tasks_1000", "tasks_2500"}},
        {"one task", with([](S& s) { s.Tasks = 1; }), {"first_task"}},
        {"comeback", with([](S& s) { s.Comeback = true; }), {"comeback"}},
        {"best streak 6", with([](S& s) { s.BestStreak = 6; }), {"streak_3"}},
        {"best streak 7", with([](S& s) { s.BestStreak = 7; }), {"streak_3", "streak_7"}},
        {"current streak earns nothing", with([](S& s) { s.CurrentStreak = 400; }), {}},
        {"perfect 7", with([](S& s) { s.PerfectDays = 7; }), {"perfect_1", "perfect_7"}},
        {"photos 200", with([](S& s) { s.Photos = 200; }), {"photo_1", "photo_10", "photo_50", "photo_200"}},
        {"early 9", with([](S& s) { s.Early = 9; }), {}},
        {"early 10 and night 10", with([](S& s) { s.Early = 10, s.Night = 10; }), {"early_10", "night_10"}},
        {"missions 49", with([](S& s) { s.Missions = 49; }), {"mission_1", "mission_10"}},
        {"goals 5", with([](S& s) { s.GoalsDone = 5; }), {"goal_1", "goal_5"}},
        {"level 4", with([](S& s) { s.Level = 4; }), {}},
        {"level 30", with([](S& s) { s.Level = 30; }), {"level_5", "level_10", "level_20", "level_30"}},
        {"clean 365 days", with([](S& s) { s.VessaBestDays = 365; }),
         {"vessa_1", "vessa_3", "vessa_7", "vessa_14", "vessa_30", "vessa_60", "vessa_90", "vessa_180", "vessa_365"}},
        {"urges 50", with([](S& s) { s.Urges = 50; }), {"urge_10", "urge_50"}},
        {"check-ins 29", with([](S& s) { s.Checkins = 29; }), {"checkin_7"}},
        {"one redeem", with([](S& s) { s.Redeems = 1; }), {"reward_1"}},
        {"599 timer minutes", with([](S& s) { s.TimerMinutes = 599; }), {}},
        {"600 timer minutes", with([](S& s) { s.TimerMinutes = 600; }), {"focus_10"}},
        {"500 hours", with([](S& s) { s.TimerMinutes = 30000; }), {"focus_10", "focus_100", "focus_500"}},
        {"buildings 100", with([](S& s) { s.Buildings = 100; }), {"city_1", "city_10", "city_50", "city_100"}},
        {"mixed, in table order", with([](S& s) { s.Buildings = 1, s.Completions = 50, s.Redeems = 3, s.Checkins = 7; }),
         {"first_step", "tasks_10", "tasks_50", "checkin_7", "reward_1", "city_1"}},
    };
    // The store stays empty, so no badge is held and whatever the snapshot has reached gets
    // reported.
    SmallStore s;
    for (const Case& c : cases) {
        std::vector<std::string> got;
        for (const Rewards::BadgeDef* b : Rewards::NewlyEarned(s.db, c.snap)) got.push_back(b->Code);
        EXPECT_EQ(got, c.codes) << c.name;
    }
}

// Ten completions reach both first_step and tasks_10. The first is held and left out; the second
// was held once, but its record is deleted, so it is reported as new.
TEST(Rewards, HeldBadgesAreNotReportedAgainUntilDeleted) {
    SmallStore s;
    Rewards::Snapshot snap;
    snap.Completions = 10;
    s.Put(Kinds::Badge, Ids::Badge("first_step"), R"({"code":"first_step"})");
    s.Put(Kinds::Badge, Ids::Badge("tasks_10"), R"({"code":"tasks_10"})");
    s.Delete(Kinds::Badge, Ids::Badge("tasks_10"));
    EXPECT_TRUE(Rewards::HasBadge(s.db, "first_step"));
    EXPECT_FALSE(Rewards::HasBadge(s.db, "tasks_10"));
    EXPECT_FALSE(Rewards::HasBadge(s.db, "tasks_50"));
    auto earned = Rewards::NewlyEarned(s.db, snap);
    ASSERT_EQ(earned.size(), 1u);
    EXPECT_EQ(earned[0]->Code, "tasks_10");
}

// Progress is the reached part of the target, capped at 1: 25 of 50 tasks is 0.5, 300 minutes of
// the 6000 for focus_100 is 0.05, and level 60 fills level_50. Comeback has no count behind it and
// jumps from 0 to 1 with its flag.
TEST(Rewards, BadgeProgress) {
    Rewards::Snapshot snap;
    snap.Completions = 25;
    snap.TimerMinutes = 300;
    snap.Level = 60;
    struct Case {
        const char* code;
        double progress;
    } cases[] = {{"first_step", 1},  {"tasks_50", 0.5}, {"tasks_100", 0.25}, {"focus_10", 0.5},
                 {"focus_100", 0.05}, {"comeback", 0},  {"level_50", 1},     {"first_task", 0}};
    for (const auto& c : cases) {
        const Rewards::BadgeDef* b = Rewards::BadgeByCode(c.code);
        // Stops the test on a mistyped code before the null pointer would be used.
        ASSERT_TRUE(b) << c.code;
        EXPECT_DOUBLE_EQ(b->Progress(snap), c.progress) << c.code;
    }
    snap.Comeback = true;
    EXPECT_EQ(Rewards::BadgeByCode("comeback")->Progress(snap), 1);
}
