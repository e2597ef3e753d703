#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace Tavrel::Core {

class Json;
class JsonMap;
using JsonList = std::vector<Json>;
using ListPtr = std::shared_ptr<JsonList>;
using MapPtr = std::shared_ptr<JsonMap>;

// A malformed JSON text; the message always begins "JSON: ".
class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One JSON value. Strings and numbers are immutable; lists and maps are held by reference, so
// every copy of a Json that holds a map sees edits made through any other (Clone is the only deep
// copy). Strings are UTF-8.
class Json {
public:
    enum class Kind { Null, Bool, Int, Double, String, List, Map };
    // The deepest level Parse reads: the top value is at 0, each member one below its container.
    static constexpr int MaxDepth = 64;

    Json() = default;
    Json(std::nullptr_t) {}
    Json(bool b) : v_(b) {}
    Json(int i) : v_(std::int64_t{i}) {}
    Json(std::int64_t i) : v_(i) {}
    Json(double d) : v_(d) {}
    Json(std::string s) : v_(std::move(s)) {}
    Json(std::string_view s) : v_(std::string(s)) {}
    Json(const char* s) : v_(std::string(s)) {}
    Json(ListPtr l);
    Json(MapPtr m);

    Kind Type() const { return static_cast<Kind>(v_.index()); }
    bool IsNull() const { return Type() == Kind::Null; }
    bool IsBool() const { return Type() == Kind::Bool; }
    bool IsInt() const { return Type() == Kind::Int; }
    bool IsDouble() const { return Type() == Kind::Double; }
    bool IsString() const { return Type() == Kind::String; }
    bool IsList() const { return Type() == Kind::List; }
    bool IsMap() const { return Type() == Kind::Map; }

    // Unchecked accessors: call only after the matching Is*.
    bool AsBool() const { return std::get<bool>(v_); }
    std::int64_t AsInt() const { return std::get<std::int64_t>(v_); }
    double AsDouble() const { return std::get<double>(v_); }
    const std::string& AsString() const { return std::get<std::string>(v_); }
    const ListPtr& AsList() const { return std::get<ListPtr>(v_); }
    const MapPtr& AsMap() const { return std::get<MapPtr>(v_); }
    // Moves the text out and leaves this value null, for a reader that owns the value.
    std::string TakeString() {
        std::string s = std::move(std::get<std::string>(v_));
        v_ = std::monostate{};
        return s;
    }

    // The same object for lists and maps, the same value otherwise.
    bool Same(const Json& other) const { return v_ == other.v_; }

    static MapPtr NewMap(std::size_t capacity = 0);
    static ListPtr NewList(std::size_t capacity = 0);

    // Null for an empty text; throws JsonError for a malformed one.
    static Json Parse(std::string_view text);
    // Null on any error.
    static Json TryParse(std::string_view text);
    // The map when the text parses to a map, else null.
    static MapPtr ParseObject(std::string_view text);
    static std::string Write(const Json& value, bool pretty = false);
    static Json Clone(const Json& value);

private:
    std::variant<std::monostate, bool, std::int64_t, double, std::string, ListPtr, MapPtr> v_;
};

// String keys to values in insertion order; setting an existing key replaces its value in place.
// Small maps (most record data) search their entries; larger ones keep a hash index beside them.
class JsonMap {
public:
    using Entry = std::pair<std::string, Json>;

    JsonMap() = default;
    explicit JsonMap(std::size_t capacity) { entries_.reserve(capacity); }
    JsonMap(const JsonMap&) = delete;
    JsonMap& operator=(const JsonMap&) = delete;

    std::size_t Size() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    bool Has(std::string_view key) const { return Find(key) != npos; }
    // The value under key; null when absent (a stored null reads the same).
    const Json& Get(std::string_view key) const;
    void Set(std::string_view key, Json value);
    void Set(std::string&& key, Json value);
    // Moves the value out and leaves null at its key (null when absent), for a reader that owns
    // this map and is about to free it.
    Json Take(std::string_view key);
    void Set(const char* key, Json value) { Set(std::string_view(key), std::move(value)); }
    void Reserve(std::size_t capacity) { entries_.reserve(capacity); }
    bool Remove(std::string_view key);
    void Clear();

    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    static constexpr std::size_t kIndexFrom = 16;
    std::size_t Find(std::string_view key) const;
    void Reindex();

    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Index = std::unordered_map<std::string, std::size_t, KeyHash, std::equal_to<>>;
    std::vector<Entry> entries_;
    std::unique_ptr<Index> index_;  // only for large maps, so small ones stay small
};

}  // namespace Tavrel::Core
