/*
 * Reads typed values out of JSON maps without failing: a null map, a null value or an unsuitable
 * type gives a fallback, an empty result or null. The getters look their value up through Ref,
 * then convert it, with Text, ToLong and ToBool holding the rules that several of them share. List
 * and Map hand out the stored containers themselves, whereas Ints and Strings build separate
 * vectors.
 */
#include "core/J.h"

#include <cmath>
#include <limits>

#include "core/JsonNumber.h"

namespace Tavrel::Core {

namespace {
const Json kNone;

const Json& Ref(const MapPtr& map, std::string_view key) { return map ? map->Get(key) : kNone; }
}  // namespace

Json J::Get(const MapPtr& map, std::string_view key) { return Ref(map, key); }

std::string J::Text(const Json& v, bool capitalBools) {
    switch (v.Type()) {
        case Json::Kind::Null: return "";
        case Json::Kind::Bool:
            // Strings asks for the capital form and the keyed text getters for the other: true
            // inside a list reads as "True", but directly under a key as "true".
            if (capitalBools) return v.AsBool() ? "True" : "False";
            return v.AsBool() ? "true" : "false";
        case Json::Kind::Int: return std::to_string(v.AsInt());
        case Json::Kind::Double: {
            double d = v.AsDouble();
            if (std::isnan(d)) return "NaN";
            if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
            return JsonNumber::General(d, 15);
        }
        case Json::Kind::String: return std::string(v.AsString());
        default: return Json::Write(v);  // a list or map reads as its compact JSON
    }
}

std::string J::Str(const MapPtr& map, std::string_view key, std::string_view fallback) {
    const Json& v = Ref(map, key);
    // Only null takes the fallback; a stored empty string stays empty.
    if (v.IsNull()) return std::string(fallback);
    return Text(v, false);
}

// The result may point into the map, the fallback or `scratch`, so all three must outlive it.
std::string_view J::View(const MapPtr& map, std::string_view key, std::string& scratch, std::string_view fallback) {
    const Json& v = Ref(map, key);
    if (v.IsString()) return v.AsString();
    if (v.IsNull()) return fallback;
    scratch = Text(v, false);
    return scratch;
}

bool J::StrIs(const MapPtr& map, std::string_view key, std::string_view value, std::string_view fallback) {
    std::string scratch;  // filled only for a value that is not a text
    return View(map, key, scratch, fallback) == value;
}

std::int64_t J::Long(const MapPtr& map, std::string_view key, std::int64_t fallback) {
    return ToLong(Ref(map, key), fallback);
}

std::int64_t J::RoundToLong(double d) {
    double f = std::floor(d);
    double diff = d - f;
    double r = f;
    // Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5, whose floor is -3, gives
    // -2.
    if (diff > 0.5 || (diff == 0.5 && std::fmod(f, 2.0) != 0)) r = f + 1;
    constexpr double kTwo63 = 9223372036854775808.0;
    // Casting a double outside the 64-bit range is undefined, so both ends are cut off first. The
    // upper test includes 2^63, which is one past the largest value; -2^63 itself still fits.
    if (r >= kTwo63) return std::numeric_limits<std::int64_t>::max();
    if (r < -kTwo63) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(r);
}

std::int64_t J::ToLong(const Json& v, std::int64_t fallback) {
    switch (v.Type()) {
        case Json::Kind::Int: return v.AsInt();
        case Json::Kind::Double: {
            double d = v.AsDouble();
            return std::isfinite(d) ? RoundToLong(d) : fallback;
        }
        case Json::Kind::Bool: return v.AsBool() ? 1 : 0;
        case Json::Kind::String: {
            // Integers are tried first because a double would lose digits: "9007199254740993"
            // would come back ending in 2.
            if (auto i = JsonNumber::ParseInteger(v.AsString())) return *i;
            if (auto d = JsonNumber::ParseLoose(v.AsString()); d && std::isfinite(*d)) return RoundToLong(*d);
            return fallback;
        }
        default: return fallback;
    }
}

std::int32_t J::Int(const MapPtr& map, std::string_view key, std::int32_t fallback) {
    std::int64_t v = ToLong(Ref(map, key), fallback);
    // Clamps, so a stored 3000000000 reads as 2147483647.
    if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

double J::Num(const MapPtr& map, std::string_view key, double fallback) {
    const Json& v = Ref(map, key);
    switch (v.Type()) {
        case Json::Kind::Int: return static_cast<double>(v.AsInt());
        // NaN takes the fallback, but a stored infinity passes through. Unlike ToLong, this getter
        // does not read a bool as 1 or 0.
        case Json::Kind::Double: return std::isnan(v.AsDouble()) ? fallback : v.AsDouble();
        case Json::Kind::String: return JsonNumber::ParseLoose(v.AsString()).value_or(fallback);
        default: return fallback;
    }
}

bool J::Bool(const MapPtr& map, std::string_view key, bool fallback) { return ToBool(Ref(map, key), fallback); }

bool J::ToBool(const Json& v, bool fallback) {
    switch (v.Type()) {
        case Json::Kind::Bool: return v.AsBool();
        case Json::Kind::Int: return v.AsInt() != 0;
        // False for zero and also for NaN, since a comparison with NaN is false.
        case Json::Kind::Double: return std::fabs(v.AsDouble()) > std::numeric_limits<double>::denorm_min();
        // An exact match: other texts, "True" included, are false and do not take the fallback.
        case Json::Kind::String: return v.AsString() == "true" || v.AsString() == "1";
        default: return fallback;
    }
}

ListPtr J::List(const MapPtr& map, std::string_view key) {
    const Json& v = Ref(map, key);
    return v.IsList() ? v.AsList() : nullptr;
}

MapPtr J::Map(const MapPtr& map, std::string_view key) {
    const Json& v = Ref(map, key);
    return v.IsMap() ? v.AsMap() : nullptr;
}

ListPtr J::ListOrNew(const MapPtr& map, std::string_view key) {
    if (auto l = List(map, key)) return l;
    auto l = Json::NewList();
    // Stores the same list that is returned, so later appends reach the record; a value of another
    // type under the key is replaced. With a null map the list belongs to the caller alone.
    if (map) map->Set(key, Json(l));
    return l;
}

MapPtr J::MapOrNew(const MapPtr& map, std::string_view key) {
    if (auto m = Map(map, key)) return m;
    auto m = Json::NewMap();
    if (map) map->Set(key, Json(m));
    return m;
}

std::vector<std::int32_t> J::Ints(const MapPtr& map, std::string_view key) {
    std::vector<std::int32_t> out;
    if (auto l = List(map, key)) {
        out.reserve(l->size());
        // Elements without a number become 0, so positions match the stored list. Large values
        // keep their low 32 bits here, unlike in Int: 4294967297 reads as 1.
        for (const auto& e : *l)
            out.push_back(static_cast<std::int32_t>(static_cast<std::uint32_t>(ToLong(e, 0))));
    }
    return out;
}

std::vector<std::string> J::Strings(const MapPtr& map, std::string_view key) {
    std::vector<std::string> out;
    if (auto l = List(map, key)) {
        out.reserve(l->size());
        // Nulls are skipped, so the result can be shorter than the list and its indexes may
        // differ.
        for (const auto& e : *l)
            if (!e.IsNull()) out.push_back(Text(e, true));
    }
    return out;
}

ListPtr J::FromInts(std::span<const std::int32_t> values) {
    auto l = Json::NewList(values.size());
    for (auto v : values) l->push_back(Json(std::int64_t{v}));
    return l;
}

ListPtr J::FromStrings(std::span<const std::string> values) {
    auto l = Json::NewList(values.size());
    for (const auto& v : values) l->push_back(Json(v));
    return l;
}

}  // namespace Tavrel::Core
