/*
 * Builds the task-and-day keys of the plan and writes the plan as a JSON map, asking each entry
 * for its own map and keeping the order of entries and keys.
 */
#include "rules/Plan.h"

namespace Tavrel::Core {

// Task "t1" and day key "D" give "t1|D".
std::string Plan::DoneKey(std::string_view taskId, std::string_view dayKey) {
    std::string key;
    key.reserve(taskId.size() + 1 + dayKey.size());
    key.append(taskId).append("|").append(dayKey);
    return key;
}

MapPtr Plan::ToJson() const {
    MapPtr m = Json::NewMap(8);
    m->Set("version", Json(1));
    m->Set("builtAt", Json(BuiltAt));
    m->Set("until", Json(Until));
    m->Set("lang", Json(Lang));
    // Derived from the language rather than stored: "fa" gets its own digits, any other language
    // "latn".
    m->Set("digits", Json(Lang == "fa" ? "fa" : "latn"));
    ListPtr entries = Json::NewList(Entries.size());
    for (const PlanEntry& e : Entries) entries->emplace_back(e.ToJson());
    m->Set("entries", Json(std::move(entries)));
    ListPtr done = Json::NewList(DoneKeys.size());
    for (const std::string& k : DoneKeys) done->emplace_back(k);
    m->Set("done", Json(std::move(done)));
    MapPtr strings = Json::NewMap(Strings.size());
    for (const auto& [key, text] : Strings) strings->Set(key, Json(text));
    m->Set("strings", Json(std::move(strings)));
    return m;
}

}  // namespace Tavrel::Core
