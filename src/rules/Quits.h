#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/Clock.h"
#include "core/Db.h"
#include "core/QuitV.h"
#include "core/SlipV.h"
#include "core/UrgeV.h"
#include "rules/VessaStats.h"

namespace Tavrel::Core {

// Clean-streak trackers, their slips and urges, and their statistics. Read-only; logging slips
// and urges and granting milestone bonuses is the engine's work.
class Quits {
public:
    // None when absent or deleted.
    static std::optional<QuitV> Get(const Db& db, std::string_view id);
    // Live trackers by Order, then CreatedAt; archived ones only when asked.
    static std::vector<QuitV> All(const Db& db, bool includeArchived);
    // Oldest first.
    static std::vector<SlipV> SlipsOf(const Db& db, std::string_view quitId);
    // In store order.
    static std::vector<UrgeV> UrgesOf(const Db& db, std::string_view quitId);
    // The tracker's own start, else when the user began with the app.
    static std::int64_t TrackFrom(Db& db, const QuitV& quit);
    // The latest slip after trackFrom, else trackFrom.
    static std::int64_t StreakStart(const Db& db, std::string_view quitId, std::int64_t trackFrom);
    static std::int64_t StreakStart(Db& db, const QuitV& quit);
    // jalali picks the calendar of the month figures.
    static VessaStats Compute(const Db& db, std::string_view quitId, std::int64_t trackFrom, double costPerDay,
                              std::int32_t minutesPerDay, const Clock& clock, bool jalali);
    static VessaStats Compute(Db& db, const QuitV& quit, const Clock& clock, bool jalali);
    // Compute's BestDays alone, which the slips decide.
    static std::int32_t BestDays(const Db& db, std::string_view quitId, std::int64_t trackFrom, const Clock& clock);
    // Over every live tracker, archived ones included, and the legacy tracker while no tracker
    // has taken over its id and the legacy streak is on.
    static std::int32_t BestDaysAll(Db& db, const Clock& clock);
    // Urges of the day, of any tracker, that earned experience.
    static std::int32_t UrgesRewardedOn(const Db& db, std::int32_t day);
};

}  // namespace Tavrel::Core
