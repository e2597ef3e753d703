#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Tavrel::Core {

// The statistics of one clean-streak tracker, computed afresh by Quits::Compute.
struct VessaStats {
    std::string QuitId;
    std::int64_t StreakStartMs = 0;  // when the current clean streak began
    std::int64_t StreakMs = 0;
    std::int32_t StreakDays = 0;
    std::int64_t BestMs = 0;  // longest clean stretch, the current one included
    std::int32_t BestDays = 0;
    std::int32_t Slips = 0;
    std::int32_t SlipsThisMonth = 0;
    std::int32_t SlipsLastMonth = 0;
    double PerMonth = 0;  // slips per average month of tracking
    double AvgStreakDays = 0;
    std::array<std::int32_t, 7> ByWeekday{};  // 0 = Sunday
    std::array<std::int32_t, 24> ByHour{};    // local hour, without the day-start shift
    std::vector<std::pair<std::string, std::int32_t>> Months;  // the last 12 months, oldest first
    std::int32_t TrackedDays = 0;
    std::int32_t Urges = 0;
    std::int32_t UrgesThisMonth = 0;
    std::int32_t NextMilestone = 0;
    std::int32_t PrevMilestone = 0;  // 0 for none reached
    double MilestoneFraction = 0;
    std::int32_t CleanDaysThisMonth = 0;
    std::int32_t TopWeekday = -1;    // most slips; the lowest wins ties
    std::int32_t TopHourBlock = -1;  // four-hour block 0 (00:00-03:59) .. 5 (20:00-23:59)
    bool Tracking = false;
    std::int32_t CleanDays = 0;
    double CleanRate = 0;
    double MoneySaved = 0;
    std::int64_t MinutesSaved = 0;
};

}  // namespace Tavrel::Core
