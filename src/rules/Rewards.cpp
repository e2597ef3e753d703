/*
 * Turns a finished task into experience and coins, experience into levels, and counters into
 * badges. ForCompletion and RollChest produce the amounts of a single event; Compute adds up the
 * amounts on completion and score entries, then derives the level through LevelFor and Threshold.
 * NewlyEarned runs the badge tests on a snapshot and drops badges the store already holds. Nothing
 * here writes to the store; callers get values back.
 */
#include "rules/Rewards.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>

#include "core/Db.h"
#include "core/Ids.h"
#include "core/Kinds.h"

namespace Tavrel::Core {

namespace {

constexpr std::int32_t kMaxInt = std::numeric_limits<std::int32_t>::max();

// Experience and coins round halves away from zero, which is what std::round does. A mission's
// own experience has no upper bound, so the result saturates instead of overflowing.
std::int32_t Round(double v) {
    // Clamping comes before the cast because converting a double outside the int32 range is
    // undefined behaviour.
    return static_cast<std::int32_t>(std::clamp(std::round(v), -double{kMaxInt}, double{kMaxInt}));
}

}  // namespace

std::int32_t Rewards::BaseXp(std::int32_t difficulty) {
    // The table belongs to the task view, since the core may not call the rules. A task without a
    // difficulty reads the default one, whose base is the base of every value off the table.
    static const std::array<std::int32_t, 5> table = [] {
        std::array<std::int32_t, 5> t{};
        for (std::int32_t d = 0; d <= 4; ++d) {
            TaskV task(std::make_shared<Doc>(Kinds::Task, "t"));
            if (d > 0) task.SetDifficulty(d);
            t[static_cast<std::size_t>(d)] = task.BaseXp();
        }
        return t;
    }();
    return table[difficulty >= 1 && difficulty <= 4 ? static_cast<std::size_t>(difficulty) : 0];
}

Rewards::XpResult Rewards::ForCompletion(const TaskV& t, std::int32_t streakBefore, bool photo, bool early, bool over,
                                         Random* rng) {
    XpResult r;
    r.Base = t.Mission() ? std::max(1, t.MissionXp()) : BaseXp(t.Difficulty());
    // Five percent per streak day, counted from 0 to 10 days: a streak of 4 gives 20, and 10 or
    // more gives 50.
    r.StreakBonusPercent = 5 * std::min(std::max(streakBefore, 0), 10);
    r.Photo = photo;
    r.Early = early;
    r.Over = over;

    // The order of the sums is fixed so that every build rounds the same halves the same way.
    double m = r.StreakBonusPercent / 100.0 + 1;
    // The bonuses add up in one factor instead of multiplying each other. With base 20, a streak
    // of 4 and a photo, m is 1.2 + 0.3 = 1.5 and xp is 30.
    if (photo) m = m + 0.3;
    if (early) m = m + 0.1;
    if (over) m = m + 0.5;
    std::int32_t xp = Round(m * r.Base);

    if (rng && rng->Double() < CritChance) {
        r.Crit = true;
        xp = xp > kMaxInt / 2 ? kMaxInt : xp * 2;
    }
    r.Xp = std::max(1, xp);
    // Coins follow the final experience, crit included: 30 gives 15, and 25 gives 12.5, which
    // rounds to 13.
    r.Coins = std::max(1, Round(r.Xp / 2.0));
    return r;
}

// Pays the same 0.3 share that a photo adds in ForCompletion, without the streak: base 20 gives 6.
// Base 1 rounds to 0 and is raised to 1.
std::int32_t Rewards::PhotoTopUp(std::int32_t baseXp) { return std::max(1, Round(baseXp * 0.3)); }

// The experience at which a level begins. Each step costs 100 more than the one before: levels 1
// to 4 begin at 0, 100, 300 and 600. Levels below 1 count as level 1, and widening before the
// subtraction keeps the lowest int32 from overflowing.
std::int64_t Rewards::Threshold(std::int32_t level) {
    std::int64_t a = std::max<std::int64_t>(0, std::int64_t{level} - 1);
    // Saturates far above the top level instead of overflowing.
    constexpr std::int64_t kMaxA = 429496729;  // 50 * a * (a + 1) still fits 64 bits
    if (a > kMaxA) return std::numeric_limits<std::int64_t>::max();
    return 50 * a * (a + 1);
}

// Climbs from level 1 while the next threshold is met, so 299 is level 2 and exactly 300 is level
// 3. Negative experience stays at level 1.
std::int32_t Rewards::LevelFor(std::int64_t xp) {
    std::int32_t level = 1;
    while (level < TopLevel && Threshold(level + 1) <= xp) ++level;
    return level;
}

double Rewards::Totals::LevelFraction() const {
    if (LevelFloor >= NextLevelAt) return 1;
    // At 250 experience, level 2 spans 100 to 300, giving 150 / 200 = 0.75.
    return static_cast<double>(Xp - LevelFloor) / static_cast<double>(NextLevelAt - LevelFloor);
}

Rewards::ChestRoll Rewards::RollChest(Random& rng) {
    ChestRoll roll;
    // Int's upper bound is exclusive, so this gives 30 to 150 coins, and the next draw 10 to 40
    // experience.
    roll.Coins = 30 + rng.Int(0, 121);
    roll.Xp = 10 + rng.Int(0, 31);
    if (rng.Double() < 0.1) {
        roll.Gem = true;
        roll.Coins += 250;
        roll.Xp += 50;
    }
    return roll;
}

Rewards::Totals Rewards::Compute(const Db& db) {
    Totals t;
    for (const CompletionIndex::Entry& c : db.Completions().Entries()) {
        if (!c.Done()) continue;
        t.Xp += c.Xp;
        t.CoinsEarned += c.Coins;
        ++t.Completions;
    }
    const ScoreIndex& scores = db.Scores();
    for (ScoreIndex::Kind kind : ScoreIndex::Earning)
        for (const ScoreIndex::Entry& e : scores.Of(kind)) {
            if (!ScoreIndex::Earns(kind, e)) continue;
            t.Xp += e.Xp;
            t.CoinsEarned += e.Coins;
            if (e.Gem) ++t.Gems;
        }
    for (const ScoreIndex::Entry& e : scores.Of(ScoreIndex::Redeem))
        if (e.Live) t.CoinsSpent += e.Cost;
    // The level needs the finished sum, so it is derived after the loops.
    t.Level = LevelFor(t.Xp);
    t.LevelFloor = Threshold(t.Level);
    t.NextLevelAt = Threshold(t.Level + 1);
    return t;
}

double Rewards::Frac(double have, double need) {
    // A need of 0 or less is already met, and returning here avoids the division. Otherwise 3 of
    // 10 gives 0.3, and anything past need is capped at 1.
    if (need <= 0) return 1;
    return std::min(1.0, have / need);
}

// Rows are appended in report order, so moving a call changes the order NewlyEarned returns.
// HasBadge looks records up by code: renaming a code makes a badge already stored look unearned.
std::vector<Rewards::BadgeDef> Rewards::BuildBadges() {
    using Counter = std::int32_t Snapshot::*;
    std::vector<BadgeDef> badges;
    badges.reserve(60);

    // A badge earned once the counter reaches need.
    auto one = [&](std::string code, const char* icon, std::int32_t xp, Counter counter, std::int32_t need) {
        // The lambdas capture counter and need by value because they outlive this call; references
        // would dangle.
        badges.push_back({std::move(code), icon, xp, [counter, need](const Snapshot& s) { return s.*counter >= need; },
                          [counter, need](const Snapshot& s) { return Frac(s.*counter, need); }});
    };
    // A family: prefix + N for each threshold N, reached at N * unit of the counter.
    auto family = [&](const char* prefix, const char* icon, Counter counter, std::vector<std::int32_t> thresholds,
                      std::int32_t (*xp)(std::int32_t), std::int32_t unit = 1) {
        // The code and the experience use the bare n, while the test uses n * unit: focus_10 pays
        // 40 and needs 600 minutes.
        for (std::int32_t n : thresholds) one(prefix + std::to_string(n), icon, xp(n), counter, n * unit);
    };

    one("first_step", "footprints", 25, &Snapshot::Completions, 1);
    one("first_task", "list-todo", 10, &Snapshot::Tasks, 1);
    badges.push_back({"comeback", "rotate-ccw", 50, [](const Snapshot& s) { return s.Comeback; },
                      [](const Snapshot& s) { return s.Comeback ? 1.0 : 0.0; }});
    family("tasks_", "circle-check", &Snapshot::Completions, {10, 50, 100, 250, 500, 1000, 2500},
           [](std::int32_t n) { return n / 10 + 20; });
    family("streak_", "flame", &Snapshot::BestStreak, {3, 7, 14, 30, 60, 100, 180, 365},
           [](std::int32_t n) { return 3 * n + 15; });
    family("perfect_", "star", &Snapshot::PerfectDays, {1, 7, 30, 100}, [](std::int32_t n) { return 4 * n + 25; });
    family("photo_", "camera", &Snapshot::Photos, {1, 10, 50, 200}, [](std::int32_t n) { return 2 * n + 15; });
    one("early_10", "sunrise", 60, &Snapshot::Early, 10);
    one("night_10", "moon-star", 40, &Snapshot::Night, 10);
    family("mission_", "flag", &Snapshot::Missions, {1, 10, 50}, [](std::int32_t n) { return 5 * n + 30; });
    family("goal_", "trophy", &Snapshot::GoalsDone, {1, 5}, [](std::int32_t n) { return 150 * n; });
    family("level_", "crown", &Snapshot::Level, {5, 10, 20, 30, 50}, [](std::int32_t n) { return 10 * n; });
    family("vessa_", "shield-check", &Snapshot::VessaBestDays, {1, 3, 7, 14, 30, 60, 90, 180, 365},
           [](std::int32_t n) { return 3 * n + 20; });
    family("urge_", "swords", &Snapshot::Urges, {10, 50}, [](std::int32_t n) { return 2 * n + 40; });
    family("checkin_", "smile", &Snapshot::Checkins, {7, 30}, [](std::int32_t n) { return 2 * n + 20; });
    one("reward_1", "gift", 20, &Snapshot::Redeems, 1);
    // N is hours of timed work.
    family("focus_", "timer", &Snapshot::TimerMinutes, {10, 100, 500}, [](std::int32_t n) { return n + 30; }, 60);
    family("city_", "building-2", &Snapshot::Buildings, {1, 10, 50, 100, 250}, [](std::int32_t n) { return n + 20; });
    return badges;
}

const std::vector<Rewards::BadgeDef>& Rewards::Badges() {
    // Built on the first call and kept until the program ends, so the pointers from BadgeByCode
    // and NewlyEarned stay valid.
    static const std::vector<BadgeDef> badges = BuildBadges();
    return badges;
}

const Rewards::BadgeDef* Rewards::BadgeByCode(std::string_view code) {
    for (const BadgeDef& b : Badges())
        if (b.Code == code) return &b;
    return nullptr;
}

bool Rewards::HasBadge(const Db& db, std::string_view code) {
    DocPtr d = db.Get(Kinds::Badge, Ids::Badge(code));
    // A deleted record counts as not having the badge, so NewlyEarned can report it again.
    return d && !d->Deleted;
}

// The test runs before the store lookup, so unmet badges cost no read. An earned badge keeps being
// returned until its record is in the store.
std::vector<const Rewards::BadgeDef*> Rewards::NewlyEarned(const Db& db, const Snapshot& snapshot) {
    std::vector<const BadgeDef*> earned;
    for (const BadgeDef& b : Badges())
        if (b.Test(snapshot) && !HasBadge(db, b.Code)) earned.push_back(&b);
    return earned;
}

}  // namespace Tavrel::Core
