#pragma once

// Table-driven checks shared by the record and map view tests. A row names one data key, the
// property that reads it, what a record without the key reads, and stored values with what they
// read; values on both sides are JSON texts, so "2", "\"check\"", "[1,2]" and "true" all fit.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/Doc.h"
#include "core/J.h"
#include "core/Json.h"
#include "core/MapView.h"
#include "core/RecordView.h"

namespace ViewCases {

using namespace Tavrel::Core;

inline Json ToJson(std::int32_t v) { return Json(std::int64_t{v}); }
inline Json ToJson(std::int64_t v) { return Json(v); }
inline Json ToJson(double v) { return Json(v); }
inline Json ToJson(bool v) { return Json(v); }
inline Json ToJson(const std::string& v) { return Json(v); }
inline Json ToJson(const std::vector<std::int32_t>& v) { return Json(J::FromInts(v)); }
inline Json ToJson(const std::vector<std::string>& v) { return Json(J::FromStrings(v)); }
template <class V>
Json ToJson(const std::vector<V>& views) {
    ListPtr list = Json::NewList();
    for (const V& v : views) list->emplace_back(v.M);
    return Json(list);
}

// A view of type V over the given data: a record view over a new document, a map view over the
// map itself.
template <class V>
V Make(MapPtr data) {
    if constexpr (std::is_base_of_v<RecordView, V>)
        return V(std::make_shared<Doc>("task", "t_1", std::move(data)));
    else
        return V(std::move(data));
}

template <class V>
V MakeFrom(const char* json) {
    return Make<V>(Json::ParseObject(json));
}

template <class V>
using Getter = std::function<std::string(const V&)>;

// A property getter as a function giving the compact JSON of what it reads.
template <class V, class C, class R>
Getter<V> Show(R (C::*get)() const) {
    return [get](const V& v) { return Json::Write(ToJson((v.*get)())); };
}

struct Stored {
    const char* value;  // JSON text stored under the row's key
    const char* reads;  // JSON text of what the property then reads
};

template <class V>
struct Row {
    const char* key;
    Getter<V> get;
    const char* missing;  // what a record without the key reads
    std::vector<Stored> stored;
};

template <class V>
void CheckReads(const std::vector<Row<V>>& rows) {
    for (const Row<V>& row : rows) {
        EXPECT_EQ(row.get(Make<V>(Json::NewMap())), row.missing) << row.key << " missing";
        for (const Stored& s : row.stored) {
            std::string text = std::string("{\"") + row.key + "\":" + s.value + "}";
            MapPtr data = Json::ParseObject(text);
            ASSERT_TRUE(data) << text;
            EXPECT_EQ(row.get(Make<V>(data)), s.reads) << text;
            // Reading never rewrites what is stored.
            EXPECT_EQ(Json::Write(Json(J::Get(data, row.key))), Json::Write(Json::Parse(s.value))) << text;
        }
    }
}

inline std::string Written(const MapPtr& data) { return Json::Write(Json(data)); }

// A factory-made map with its random id replaced, so the rest compares exactly; the id must be
// the prefix, "_" and 16 characters.
inline std::string WithoutId(const MapPtr& m, const std::string& prefix) {
    std::string id = J::Str(m, "id");
    EXPECT_EQ(id.size(), prefix.size() + 17) << id;
    EXPECT_EQ(id.rfind(prefix + "_", 0), 0u) << id;
    m->Set("id", "ID");
    return Written(m);
}

}  // namespace ViewCases
