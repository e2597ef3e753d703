#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/Json.h"

namespace Tavrel::Core {

// Tolerant typed reads of parsed maps: a missing key, a null map or a value of another kind gives
// the fallback. Nothing here throws. Lists and maps come back as the stored objects themselves.
class J {
public:
    static Json Get(const MapPtr& map, std::string_view key);
    static std::string Str(const MapPtr& map, std::string_view key, std::string_view fallback = "");
    // What Str reads, without copying a stored string: a view of the stored text or of the
    // fallback, or of `scratch` holding the text of another kind. Valid while both live.
    static std::string_view View(const MapPtr& map, std::string_view key, std::string& scratch,
                                 std::string_view fallback = "");
    // Str(map, key, fallback) == value, compared in place.
    static bool StrIs(const MapPtr& map, std::string_view key, std::string_view value, std::string_view fallback = "");
    static std::int64_t Long(const MapPtr& map, std::string_view key, std::int64_t fallback = 0);
    static std::int64_t ToLong(const Json& v, std::int64_t fallback = 0);
    static std::int32_t Int(const MapPtr& map, std::string_view key, std::int32_t fallback = 0);
    static double Num(const MapPtr& map, std::string_view key, double fallback = 0);
    static bool Bool(const MapPtr& map, std::string_view key, bool fallback = false);
    static bool ToBool(const Json& v, bool fallback = false);
    static ListPtr List(const MapPtr& map, std::string_view key);
    static MapPtr Map(const MapPtr& map, std::string_view key);
    // The list or map under key, replacing whatever else was stored there with a new empty one.
    static ListPtr ListOrNew(const MapPtr& map, std::string_view key);
    static MapPtr MapOrNew(const MapPtr& map, std::string_view key);
    // Fresh lists that no map refers to.
    static std::vector<std::int32_t> Ints(const MapPtr& map, std::string_view key);
    static std::vector<std::string> Strings(const MapPtr& map, std::string_view key);
    static ListPtr FromInts(std::span<const std::int32_t> values);
    static ListPtr FromStrings(std::span<const std::string> values);

    // Shared conversions: a double rounded half to even and saturated to 64 bits, and the
    // invariant text of a scalar (15 significant digits for doubles).
    static std::int64_t RoundToLong(double d);
    static std::string Text(const Json& v, bool capitalBools);
};

}  // namespace Tavrel::Core
