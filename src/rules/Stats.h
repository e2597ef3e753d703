#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "rules/Rewards.h"

namespace Tavrel::Core {

class Clock;
class Db;

// This calendar month against the last one, for the statistics screen.
struct MonthCompare {
    std::string ThisKey;
    std::string LastKey;
    std::int64_t ThisXp = 0;
    std::int64_t LastXp = 0;
    std::int64_t LastXpSameDay = 0;  // last month's first DayOfMonth days
    std::int32_t ThisDone = 0;
    std::int32_t LastDone = 0;
    std::int32_t ThisPerfect = 0;
    std::int32_t LastPerfect = 0;
    std::int32_t DayOfMonth = 0;
    std::int32_t MonthLength = 0;
    std::int64_t BestMonthXp = 0;
    std::optional<std::string> BestMonthKey;  // none while no month has experience
    std::vector<std::int64_t> DailyThis;      // one entry per day of the month, 0 after today
    std::vector<std::int64_t> DailyLast;
};

// Counters and sums over the whole store; nothing is cached between calls.
class Stats {
public:
    // Reads the settings through the history and clean-streak rules.
    static Rewards::Snapshot Snapshot(Db& db, const Clock& clock);
    // Experience by the day of each record's own day key.
    static std::map<std::int32_t, std::int64_t> XpByDay(const Db& db);
    // The entry of XpByDay for one day (0 when absent), without building the whole map: the today
    // screen asks for it on every redraw.
    static std::int64_t XpOn(const Db& db, std::int32_t day);
    // jalali chooses the Persian calendar's months, else the Gregorian ones.
    static MonthCompare CompareMonths(const Db& db, const Clock& clock, bool jalali);
};

}  // namespace Tavrel::Core
