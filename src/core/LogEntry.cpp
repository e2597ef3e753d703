/*
 * Converts a log entry to and from a JSON map, sharing the data map by reference instead of
 * cloning it.
 */
#include "core/LogEntry.h"

#include "core/Ids.h"
#include "core/J.h"

namespace Tavrel::Core {

MapPtr LogEntry::ToJson() const {
    auto m = Json::NewMap(5);
    m->Set("id", Id);
    m->Set("at", At);
    m->Set("type", Type);
    m->Set("day", Day);
    m->Set("data", Data ? Data : Json::NewMap());
    return m;
}

std::optional<LogEntry> LogEntry::FromJson(const MapPtr& m) {
    if (!m) return std::nullopt;
    LogEntry e;
    e.Id = J::Str(m, "id");
    // The id is the only field that can reject a non-null map, so it is checked before the rest
    // are read.
    if (!Ids::IsValid(e.Id)) return std::nullopt;
    e.At = J::Long(m, "at");
    e.Type = J::Str(m, "type");
    e.Day = J::Str(m, "day");
    e.Data = J::Map(m, "data");
    if (!e.Data) e.Data = Json::NewMap();
    return e;
}

}  // namespace Tavrel::Core
