/*
 * Writes one plan entry as a JSON map, under keys that are often shorter than the field names,
 * such as "ring" for RingMinutes and "boost" for BoostVolume.
 */
#include "rules/PlanEntry.h"

namespace Tavrel::Core {

MapPtr PlanEntry::ToJson() const {
    // Matches the number of keys set below; a new key changes it.
    MapPtr m = Json::NewMap(19);
    m->Set("id", Json(Id));
    m->Set("at", Json(At));
    m->Set("kind", Json(Kind));
    m->Set("title", Json(Title));
    m->Set("body", Json(Body));
    m->Set("bodyAllDone", Json(BodyAllDone));
    m->Set("sound", Json(Sound));
    m->Set("loud", Json(Loud));
    m->Set("vibrate", Json(Vibrate));
    m->Set("alarm", Json(AlarmStyle));
    m->Set("taskId", Json(TaskId));
    m->Set("day", Json(Day));
    // Each pair becomes a small map, in the same order, and an empty list is still written.
    ListPtr candidates = Json::NewList(Candidates.size());
    for (const auto& [id, title] : Candidates) {
        MapPtr c = Json::NewMap(2);
        c->Set("id", Json(id));
        c->Set("title", Json(title));
        candidates->emplace_back(std::move(c));
    }
    m->Set("candidates", Json(std::move(candidates)));
    m->Set("skipIfDone", Json(SkipIfDone));
    m->Set("snooze", Json(Snooze));
    m->Set("ring", Json(RingMinutes));
    m->Set("boost", Json(BoostVolume));
    m->Set("voice", Json(Voice));
    m->Set("source", Json(SourceId));
    return m;
}

}  // namespace Tavrel::Core
