#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/TaskV.h"

namespace Tavrel::Core {

class Clock;
class Db;

struct SmartSlot {
    TaskV Task;
    std::string Part;         // a DayPart value
    std::int32_t Minute = -1; // the usual local minute of day; -1 without one
    double Order = 0;         // the suggested position
};

// The order of the user's day: suggested from when tasks were actually done, and the fixed order
// of a day's list.
class SmartDay {
public:
    static constexpr std::int32_t LookbackDays = 45;

    static std::vector<SmartSlot> Suggest(const Db& db, const Clock& clock);
    static void SortForDay(std::vector<TaskV>& tasks);
};

}  // namespace Tavrel::Core
