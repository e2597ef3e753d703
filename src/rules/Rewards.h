#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/TaskV.h"
#include "rules/Random.h"

namespace Tavrel::Core {

class Db;

// The numbers of the game: experience and coins of a completion, levels, chests, the totals of a
// store and the badge table. Totals and levels are never stored: they are summed afresh from the
// live records on every call.
class Rewards {
public:
    static constexpr double CritChance = 0.08;
    static constexpr std::int32_t PerfectDayXp = 50;
    static constexpr std::int32_t PerfectDayCoins = 25;
    static constexpr std::int32_t UrgeXp = 15;  // at intensity 1; 2 more per step
    static constexpr std::int32_t UrgeCoins = 8;
    static constexpr std::int32_t UrgesRewardedPerDay = 5;
    static constexpr std::int32_t CheckinXp = 10;
    static constexpr std::int32_t CheckinCoins = 5;
    static constexpr std::int32_t TopLevel = 999;

    struct XpResult {
        std::int32_t Xp = 0;
        std::int32_t Coins = 0;
        bool Crit = false;
        std::int32_t Base = 0;
        std::int32_t StreakBonusPercent = 0;
        bool Photo = false;
        bool Early = false;
        bool Over = false;
    };

    struct ChestRoll {
        std::int32_t Coins = 0;
        std::int32_t Xp = 0;
        bool Gem = false;
    };

    struct Totals {
        std::int64_t Xp = 0;
        std::int64_t CoinsEarned = 0;
        std::int64_t CoinsSpent = 0;
        std::int32_t Level = 1;
        std::int64_t LevelFloor = 0;
        std::int64_t NextLevelAt = 0;
        std::int32_t Completions = 0;
        std::int32_t Gems = 0;

        // The spendable balance; redeems may take it below 0.
        std::int64_t Coins() const { return CoinsEarned - CoinsSpent; }
        // Past 1 at the top level once the experience passes the next threshold.
        double LevelFraction() const;
    };

    // The counters the badge tests read (Stats::Snapshot fills them).
    struct Snapshot {
        std::int32_t Completions = 0;
        std::int32_t Photos = 0;
        std::int32_t Early = 0;
        std::int32_t Night = 0;
        std::int32_t Missions = 0;
        std::int32_t GoalsDone = 0;
        std::int32_t Level = 0;
        std::int32_t BestStreak = 0;
        std::int32_t CurrentStreak = 0;
        std::int32_t PerfectDays = 0;
        std::int32_t VessaBestDays = 0;
        std::int32_t Urges = 0;
        std::int32_t Checkins = 0;
        std::int32_t Redeems = 0;
        std::int32_t TimerMinutes = 0;
        bool Comeback = false;
        std::int32_t Tasks = 0;
        std::int32_t Buildings = 0;
    };

    struct BadgeDef {
        std::string Code;
        std::string Icon;
        std::int32_t Xp = 0;
        std::function<bool(const Snapshot&)> Test;
        std::function<double(const Snapshot&)> Progress;  // 0..1, for progress bars
    };

    // 10, 20, 35, 60 for difficulty 1..4, 20 for anything else.
    static std::int32_t BaseXp(std::int32_t difficulty);
    // Without a random source there is no crit roll; with one, exactly one double is drawn.
    static XpResult ForCompletion(const TaskV& t, std::int32_t streakBefore, bool photo, bool early, bool over,
                                  Random* rng);
    static std::int32_t PhotoTopUp(std::int32_t baseXp);

    static std::int64_t Threshold(std::int32_t level);
    static std::int32_t LevelFor(std::int64_t xp);

    // Draws an Int for the coins, an Int for the experience, then a Double for the gem.
    static ChestRoll RollChest(Random& rng);

    static Totals Compute(const Db& db);
    static double Frac(double have, double need);

    // The 60 badges in the order new ones are reported.
    static const std::vector<BadgeDef>& Badges();
    static const BadgeDef* BadgeByCode(std::string_view code);
    static bool HasBadge(const Db& db, std::string_view code);
    static std::vector<const BadgeDef*> NewlyEarned(const Db& db, const Snapshot& snapshot);

private:
    static std::vector<BadgeDef> BuildBadges();
};

}  // namespace Tavrel::Core
