#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/Json.h"

namespace Tavrel::Core {

// One line of the activity log; new lines come only from the rules engine's log.
class LogEntry {
public:
    std::string Id;    // "l_" + 16 characters
    std::int64_t At = 0;
    std::string Type;  // dotted event name, "task.done"
    std::string Day;   // day key
    MapPtr Data;

    // {"id", "at", "type", "day", "data"}; a null data map is written as an empty one.
    MapPtr ToJson() const;
    // Nothing for a null map or an id that fails Ids::IsValid.
    static std::optional<LogEntry> FromJson(const MapPtr& m);
};

}  // namespace Tavrel::Core
