#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "core/J.h"
#include "core/Json.h"

namespace Tavrel::Core {

// Field descriptors: one stored key of a record's map with its default and read rule. Reads go
// through the tolerant J getters and apply bounds and allowed values to what they read; writes
// store the value as given (whole numbers as 64-bit integers), so a stored value outside the
// bounds survives and keeps reading at the bound.

// The text fields also read in place: View gives what Get gives without copying a stored string
// (valid while the map entry and `scratch` live), Is compares it with a text.

// A string; "" by default.
struct TextField {
    using Value = std::string;
    using Arg = std::string_view;
    std::string_view Key;
    std::string_view Default = "";
    Value Get(const MapPtr& m) const { return J::Str(m, Key, Default); }
    std::string_view View(const MapPtr& m, std::string& scratch) const { return J::View(m, Key, scratch, Default); }
    bool Is(const MapPtr& m, std::string_view v) const { return J::StrIs(m, Key, v, Default); }
    void Set(const MapPtr& m, Arg v) const { m->Set(Key, Json(v)); }
};

// A string that reads as the default when it is missing or empty.
struct FilledField {
    using Value = std::string;
    using Arg = std::string_view;
    std::string_view Key;
    std::string_view Default;
    Value Get(const MapPtr& m) const {
        std::string scratch;
        return std::string(View(m, scratch));
    }
    std::string_view View(const MapPtr& m, std::string& scratch) const {
        std::string_view v = J::View(m, Key, scratch);
        return v.empty() ? Default : v;
    }
    bool Is(const MapPtr& m, std::string_view v) const {
        std::string scratch;
        return View(m, scratch) == v;
    }
    void Set(const MapPtr& m, Arg v) const { m->Set(Key, Json(v)); }
};

// A string limited to the default and the kept values (compared exactly); any other value reads
// as the default.
template <std::size_t N>
struct ChoiceField {
    using Value = std::string;
    using Arg = std::string_view;
    std::string_view Key;
    std::string_view Default;
    std::array<std::string_view, N> Kept;

    template <class... S>
    constexpr ChoiceField(std::string_view key, std::string_view fallback, S... kept)
        : Key(key), Default(fallback), Kept{std::string_view(kept)...} {}

    Value Get(const MapPtr& m) const {
        std::string scratch;
        return std::string(View(m, scratch));
    }
    std::string_view View(const MapPtr& m, std::string& scratch) const {
        std::string_view v = J::View(m, Key, scratch, Default);
        return std::find(Kept.begin(), Kept.end(), v) != Kept.end() ? v : Default;
    }
    bool Is(const MapPtr& m, std::string_view v) const {
        std::string scratch;
        return View(m, scratch) == v;
    }
    void Set(const MapPtr& m, Arg v) const { m->Set(Key, Json(v)); }
};
template <class... S>
ChoiceField(std::string_view, std::string_view, S...) -> ChoiceField<sizeof...(S)>;

// A 32-bit integer read within Min..Max.
struct IntField {
    using Value = std::int32_t;
    using Arg = std::int32_t;
    std::string_view Key;
    std::int32_t Default = 0;
    std::int32_t Min = std::numeric_limits<std::int32_t>::min();
    std::int32_t Max = std::numeric_limits<std::int32_t>::max();
    Value Get(const MapPtr& m) const { return std::clamp(J::Int(m, Key, Default), Min, Max); }
    void Set(const MapPtr& m, Arg v) const { m->Set(Key, Json(std::int64_t{v})); }
};

// A 64-bit integer (Unix milliseconds and the like).
struct LongField {
    using Value = std::int64_t;
    using Arg = std::int64_t;
    std::string_view Key;
    std::int64_t Default = 0;
    Value Get(const MapPtr& m) const { return J::Long(m, Key, Default); }
    void Set(const MapPtr& m, Arg v) const { m->Set(Key, Json(v)); }
};

// A double read within Min..Max.
struct NumField {
    using Value = double;
    using Arg = double;
    std::string_view Key;
    double Default = 0;
    double Min = -std::numeric_limits<double>::infinity();
    double Max = std::numeric_limits<double>::infinity();
    Value Get(const MapPtr& m) const { return std::clamp(J::Num(m, Key, Default), Min, Max); }
    void Set(const MapPtr& m, Arg v) const { m->Set(Key, Json(v)); }
};

struct BoolField {
    using Value = bool;
    using Arg = bool;
    std::string_view Key;
    bool Default = false;
    Value Get(const MapPtr& m) const { return J::Bool(m, Key, Default); }
    void Set(const MapPtr& m, Arg v) const { m->Set(Key, Json(v)); }
};

// A list of 32-bit integers; reads are fresh copies, writes store a new list.
struct IntsField {
    using Value = std::vector<std::int32_t>;
    using Arg = const std::vector<std::int32_t>&;
    std::string_view Key;
    Value Get(const MapPtr& m) const { return J::Ints(m, Key); }
    void Set(const MapPtr& m, Arg v) const { m->Set(Key, Json(J::FromInts(v))); }
};

struct StringsField {
    using Value = std::vector<std::string>;
    using Arg = const std::vector<std::string>&;
    std::string_view Key;
    Value Get(const MapPtr& m) const { return J::Strings(m, Key); }
    void Set(const MapPtr& m, Arg v) const { m->Set(Key, Json(J::FromStrings(v))); }
};

// A list of maps read as map views V (anything with a public MapPtr M and a constructor from
// it). The views wrap the stored maps themselves, so editing one edits the record at once;
// elements that are not maps are skipped. A write stores a new list of the views' own maps.
template <class V>
struct ViewsField {
    using Value = std::vector<V>;
    using Arg = const std::vector<V>&;
    std::string_view Key;

    Value Get(const MapPtr& m) const {
        Value views;
        if (ListPtr list = J::List(m, Key)) {
            views.reserve(list->size());
            for (const Json& e : *list)
                if (e.IsMap()) views.emplace_back(e.AsMap());
        }
        return views;
    }
    void Set(const MapPtr& m, Arg v) const {
        ListPtr list = Json::NewList(v.size());
        for (const V& view : v) list->emplace_back(view.M);
        m->Set(Key, Json(std::move(list)));
    }
};

}  // namespace Tavrel::Core

// A view's properties are declared as one line each: TAVREL_FIELD(Title, TextField{"title"})
// gives Title() and SetTitle(v) over the view's Data(), and for text fields TitleIs(text), which
// compares in place, and TitleView(scratch), which reads in place. TAVREL_GETTER / TAVREL_SETTER
// give one half over any map (a nested map such as a task's schedule) for read-only or renamed
// setters.
#define TAVREL_GETTER(Name, From, ...)                                              \
    decltype(__VA_ARGS__)::Value Name() const { return (__VA_ARGS__).Get(From); } \
    template <class F = decltype(__VA_ARGS__)>                                      \
    bool Name##Is(std::string_view v) const {                                       \
        return F(__VA_ARGS__).Is(From, v);                                          \
    }                                                                               \
    template <class F = decltype(__VA_ARGS__)>                                      \
    std::string_view Name##View(std::string& scratch) const {                       \
        return F(__VA_ARGS__).View(From, scratch);                                  \
    }
#define TAVREL_SETTER(Name, From, ...) \
    void Set##Name(decltype(__VA_ARGS__)::Arg v) { (__VA_ARGS__).Set(From, v); }
#define TAVREL_FIELD(Name, ...)                 \
    TAVREL_GETTER(Name, Data(), __VA_ARGS__) \
    TAVREL_SETTER(Name, Data(), __VA_ARGS__)
