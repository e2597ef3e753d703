#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/Json.h"
#include "rules/PlanEntry.h"

namespace Tavrel::Core {

// The whole notification plan handed to the plugin; built afresh each time and owned by the caller.
class Plan {
public:
    std::vector<PlanEntry> Entries;
    // Task id + "|" + day key of what is already done or skipped, so the plugin can hold back
    // reminders of it.
    std::vector<std::string> DoneKeys;
    std::int64_t BuiltAt = 0;
    std::int64_t Until = 0;  // where the planned range ends
    std::string Lang;
    // Texts the plugin shows itself; the planner leaves this empty for the host to fill.
    std::map<std::string, std::string> Strings;

    static std::string DoneKey(std::string_view taskId, std::string_view dayKey);

    // {"version": 1, "builtAt", "until", "lang", "digits", "entries", "done", "strings"}.
    MapPtr ToJson() const;
};

}  // namespace Tavrel::Core
