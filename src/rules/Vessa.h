#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/Clock.h"
#include "core/Db.h"
#include "core/SlipV.h"
#include "rules/VessaStats.h"

namespace Tavrel::Core {

// The legacy single tracker ("q_vessa"), whose start lives in the settings, and the milestone
// table that every tracker's bonuses follow.
class Vessa {
public:
    // Clean days, ascending.
    static constexpr std::array<std::int32_t, 20> Milestones = {
        1, 3, 7, 10, 14, 21, 30, 45, 60, 90, 120, 150, 180, 270, 365, 500, 730, 1000, 1500, 2000,
    };

    // The settings' VessaStart, else StartedAt.
    static std::int64_t LegacyTrackFrom(Db& db);
    static std::vector<SlipV> Slips(const Db& db);
    static std::int64_t StreakStart(Db& db);
    // Without cost or minutes per day.
    static VessaStats Compute(Db& db, const Clock& clock, bool jalali);
    static std::int32_t UrgesRewardedOn(const Db& db, std::int32_t day);
};

}  // namespace Tavrel::Core
