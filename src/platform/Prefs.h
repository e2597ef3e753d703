#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Tavrel::Platform {

// The engine's key-value preference store: string values under string keys, kept in one JSON
// object file ("prefs.json" in the data folder) that every change rewrites atomically, so a crash
// loses at most the change being written.
class Prefs {
public:
    static constexpr std::string_view FileName = "prefs.json";
    // Reads the file when there is one. A file that does not parse as an object is moved aside to
    // its name + ".broken-" + Unix milliseconds and the store starts empty.
    explicit Prefs(std::string folder);

    bool Has(std::string_view key) const;
    std::string Get(std::string_view key, std::string_view fallback = "") const;
    // False when the file could not be written (the value is kept in memory all the same).
    bool Set(std::string_view key, std::string_view value);
    bool Delete(std::string_view key);
    const std::string& LastError() const { return lastError_; }
    std::string Path() const;

private:
    bool Save();
    std::string folder_;
    std::map<std::string, std::string, std::less<>> values_;
    std::string lastError_;
};

}  // namespace Tavrel::Platform
