/*
 * Keeps string preferences in a map in memory and mirrors them to one JSON file. The constructor
 * fills the map once; after that, lookups read only the map, and a change goes into the map first
 * and then through Save, which writes the whole map out again. A failed write therefore leaves the
 * new value in memory and its reason in lastError_.
 */
#include "platform/Prefs.h"

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "core/Json.h"
#include "platform/AtomicFile.h"
#include "platform/Log.h"

namespace Tavrel::Platform {

using Core::Json;

Prefs::Prefs(std::string folder) : folder_(std::move(folder)) {
    std::string text;
    if (!AtomicFile::Read(Path(), text)) return;
    Core::MapPtr map = Json::ParseObject(text);
    if (!map) {
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::system_clock::now().time_since_epoch()).count();
        // Never over an earlier broken copy: nothing the user had is lost.
        std::string aside = Path() + ".broken-" + std::to_string(ms);
        std::error_code ec;
        // The clock alone may give a name already taken, so a counter is added until one is free:
        // the plain name, then with -1, then with -2.
        for (int n = 1; std::filesystem::exists(aside, ec); ++n)
            aside = Path() + ".broken-" + std::to_string(ms) + "-" + std::to_string(n);
        std::rename(Path().c_str(), aside.c_str());
        Log::Warning("prefs: " + Path() + " does not parse; moved aside to " + aside);
        return;
    }
    // Only string values are taken in. Save writes nothing but this map, so entries of other types
    // drop out of the file at the next change.
    for (const auto& [key, value] : *map)
        if (value.IsString()) values_.emplace(key, value.AsString());
}

std::string Prefs::Path() const { return (std::filesystem::path(folder_) / FileName).string(); }

bool Prefs::Has(std::string_view key) const { return values_.contains(key); }

std::string Prefs::Get(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::string(fallback) : it->second;
}

bool Prefs::Set(std::string_view key, std::string_view value) {
    auto it = values_.find(key);
    // Setting the value already held succeeds without touching the disk.
    if (it != values_.end() && it->second == value) return true;
    values_.insert_or_assign(std::string(key), std::string(value));
    return Save();
}

bool Prefs::Delete(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return true;
    values_.erase(it);
    return Save();
}

bool Prefs::Save() {
    Core::MapPtr map = Json::NewMap(values_.size());
    for (const auto& [key, value] : values_) map->Set(key, Json(value));
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    // The account keys live here: readable by this user only, as an app's own preferences are.
    if (!AtomicFile::Write(Path(), Json::Write(Json(map)), &lastError_, 0600)) {
        Log::Warning("prefs: " + lastError_);
        return false;
    }
    lastError_.clear();
    return true;
}

}  // namespace Tavrel::Platform
