/*
 * Stores a streak freeze for each day that Progress::FreezesToApply names and returns how many
 * there were; the record id comes from the day, so one day maps to one freeze.
 */
#include "rules/Engine.h"

#include <string>
#include <vector>

#include "core/Days.h"
#include "core/FreezeKeys.h"
#include "core/Ids.h"
#include "core/Kinds.h"
#include "rules/Progress.h"

namespace Tavrel::Core {

std::int32_t Engine::ApplyFreezes() {
    std::vector<std::int32_t> days = Progress::FreezesToApply(Db, Clock);
    for (std::int32_t day : days) {
        std::string key = Days::Key(day);
        DocPtr doc = Revive(Kinds::Freeze, Ids::Freeze(day));
        doc->Set(FreezeKeys::Day, Json(key));
        doc->Set(FreezeKeys::At, Json(Now()));
        Db.Put(doc, Now());
        Log("streak.freeze", D({"day", key}), day);
    }
    return static_cast<std::int32_t>(days.size());
}

}  // namespace Tavrel::Core
