/*
 * Answers for the legacy tracker by handing its fixed id and its start from the settings to the
 * general Quits rules.
 */
#include "rules/Vessa.h"

#include "core/Ids.h"
#include "core/SettingsV.h"
#include "rules/Quits.h"

namespace Tavrel::Core {

std::int64_t Vessa::LegacyTrackFrom(Db& db) {
    SettingsV s = db.Settings();
    // A VessaStart of 0 or less counts as unset, and StartedAt takes its place.
    return s.VessaStart() > 0 ? s.VessaStart() : s.StartedAt();
}

std::vector<SlipV> Vessa::Slips(const Db& db) { return Quits::SlipsOf(db, Ids::LegacyQuit); }

std::int64_t Vessa::StreakStart(Db& db) { return Quits::StreakStart(db, Ids::LegacyQuit, LegacyTrackFrom(db)); }

VessaStats Vessa::Compute(Db& db, const Clock& clock, bool jalali) {
    return Quits::Compute(db, Ids::LegacyQuit, LegacyTrackFrom(db), 0, 0, clock, jalali);
}

std::int32_t Vessa::UrgesRewardedOn(const Db& db, std::int32_t day) { return Quits::UrgesRewardedOn(db, day); }

}  // namespace Tavrel::Core
