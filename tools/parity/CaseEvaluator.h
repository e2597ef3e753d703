#pragma once

#include <cstdint>

#include "core/Db.h"
#include "core/Json.h"

namespace Tavrel::Parity {

// Everything the read-only rules compute for one instant, as one JSON object whose keys and
// their order are the output format: "now", "today", "streak", "history", "totals", "vessaJ",
// "monthJ", "vessaG", "monthG", "goals", "days", "taskStreaks", "quits", "focus", "city", "todos".
// Doubles are rounded to 6 decimals. The store is only read, apart from the unstamped settings
// record that reading the settings inserts when there is none.
class CaseEvaluator {
public:
    // The day-start hour is the store's setting; offsetMinutes applies to every instant.
    // Throws ParityError when now lies beyond the days the calendar holds.
    static Core::MapPtr Evaluate(Core::Db& db, std::int32_t offsetMinutes, std::int64_t now);

    // Days listed in "days": today and the 40 before it.
    static constexpr std::int32_t DaysListed = 41;
    // Good days in "days" use the default bar, whatever the settings say.
    static constexpr double GoodPercent = 70;
};

}  // namespace Tavrel::Parity
