#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Tavrel::Core {

class Json;
class JsonMap;
class JsonList;

// A malformed JSON text; the message always begins "JSON: ".
class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The count behind JsonRef. Trees are single-thread objects (the app runs on one thread), so the
// count is a plain integer: a shared_ptr would pay an atomic add on every copy of a value.
class JsonCounted {
public:
    JsonCounted() = default;
    // A copied map or list starts unowned, whatever the source's count.
    JsonCounted(const JsonCounted&) {}
    JsonCounted& operator=(const JsonCounted&) { return *this; }

private:
    template <class T>
    friend class JsonRef;
    std::uint32_t refs_ = 0;
};

// A counted reference to a map or list: what std::shared_ptr gives, in one pointer's room.
template <class T>
class JsonRef {
public:
    JsonRef() = default;
    JsonRef(std::nullptr_t) {}
    // Takes a share of p (a new object or one already owned by other references).
    explicit JsonRef(T* p) : p_(p) { Retain(); }
    JsonRef(const JsonRef& o) : p_(o.p_) { Retain(); }
    JsonRef(JsonRef&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    JsonRef& operator=(const JsonRef& o) {
        JsonRef(o).swap(*this);
        return *this;
    }
    JsonRef& operator=(JsonRef&& o) noexcept {
        JsonRef(std::move(o)).swap(*this);
        return *this;
    }
    JsonRef& operator=(std::nullptr_t) {
        reset();
        return *this;
    }
    ~JsonRef() { Release(); }

    T* get() const { return p_; }
    T& operator*() const { return *p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    void reset() { JsonRef().swap(*this); }
    void swap(JsonRef& o) noexcept { std::swap(p_, o.p_); }

    friend bool operator==(const JsonRef& a, const JsonRef& b) { return a.p_ == b.p_; }
    friend bool operator==(const JsonRef& a, std::nullptr_t) { return a.p_ == nullptr; }

private:
    void Retain() {
        if (p_) ++static_cast<JsonCounted*>(p_)->refs_;
    }
    void Release() {
        if (p_ && --static_cast<JsonCounted*>(p_)->refs_ == 0) delete p_;
    }
    T* p_ = nullptr;
};

using ListPtr = JsonRef<JsonList>;
using MapPtr = JsonRef<JsonMap>;

// An immutable text too long to keep inside a value, shared by every copy of it (copies of a
// value and Clone share it; texts never change once made).
class JsonText {
public:
    static JsonText* Make(std::string_view s);
    static void Retain(JsonText* t) { ++t->refs_; }
    static void Release(JsonText* t) {
        if (--t->refs_ == 0) ::operator delete(t);
    }
    std::string_view View() const { return {reinterpret_cast<const char*>(this + 1), size_}; }

private:
    std::size_t size_;
    std::uint32_t refs_;
};

static_assert(std::endian::native == std::endian::little, "the packed layouts below read the low byte first");

// A map key in eight bytes: up to seven bytes of text inline (all but a few of the keys the app
// writes), a longer one as a shared JsonText.
class JsonKey {
public:
    JsonKey() = default;
    explicit JsonKey(std::string_view s);
    // A key over a text of more than seven bytes, taking over one reference to it.
    static JsonKey Adopt(JsonText* t) {
        JsonKey k;
        k.bits_ = reinterpret_cast<std::uintptr_t>(t) | 1;
        return k;
    }
    JsonKey(const JsonKey& o) : bits_(o.bits_) {
        if (Heap()) JsonText::Retain(Text());
    }
    JsonKey(JsonKey&& o) noexcept : bits_(std::exchange(o.bits_, 0)) {}
    JsonKey& operator=(JsonKey o) noexcept {
        std::swap(bits_, o.bits_);
        return *this;
    }
    ~JsonKey() {
        if (Heap()) JsonText::Release(Text());
    }

    std::string_view View() const {
        if (Heap()) return Text()->View();
        return {reinterpret_cast<const char*>(&bits_) + 1, static_cast<std::size_t>((bits_ & 0xFF) >> 1)};
    }
    operator std::string_view() const { return View(); }
    std::string Str() const { return std::string(View()); }
    std::size_t size() const { return View().size(); }
    const char* data() const { return View().data(); }
    bool empty() const { return View().empty(); }

    // Inline keys are equal exactly when their bits are; the bits of a short probe are built once
    // and compared word by word.
    bool Equals(const JsonKey& o) const { return bits_ == o.bits_ || (Heap() && o.Heap() && View() == o.View()); }
    friend bool operator==(const JsonKey& a, std::string_view b) { return a.View() == b; }
    friend bool operator==(const JsonKey& a, const JsonKey& b) { return a.Equals(b); }
    friend std::string operator+(std::string a, const JsonKey& b) { return a.append(b.View()); }
    friend std::string operator+(const JsonKey& a, std::string_view b) { return a.Str().append(b); }

private:
    friend class JsonMap;
    // Low bit set: a JsonText pointer (operator new aligns to 16). Clear: the low byte is twice
    // the length and the text follows it.
    bool Heap() const { return bits_ & 1; }
    JsonText* Text() const { return reinterpret_cast<JsonText*>(bits_ & ~std::uint64_t{1}); }
    std::uint64_t bits_ = 0;
};

// One JSON value. Strings and numbers are immutable; lists and maps are held by reference, so
// every copy of a Json that holds a map sees edits made through any other (Clone is the only deep
// copy). Strings are UTF-8. Sixteen bytes: the payload, then a length byte for short strings and
// the kind.
class Json {
public:
    enum class Kind : std::uint8_t { Null, Bool, Int, Double, String, List, Map };
    // The deepest level Parse reads: the top value is at 0, each member one below its container.
    static constexpr int MaxDepth = 64;

    Json() = default;
    Json(std::nullptr_t) {}
    Json(bool b) : kind_(Kind::Bool) { std::memcpy(raw_, &b, sizeof b); }
    Json(int i) : Json(std::int64_t{i}) {}
    Json(std::int64_t i) : kind_(Kind::Int) { std::memcpy(raw_, &i, sizeof i); }
    Json(double d) : kind_(Kind::Double) { std::memcpy(raw_, &d, sizeof d); }
    Json(std::string_view s);
    Json(const std::string& s) : Json(std::string_view(s)) {}
    Json(const char* s) : Json(std::string_view(s)) {}
    Json(ListPtr l);
    Json(MapPtr m);
    // A string over a text of more than fourteen bytes, taking over one reference to it.
    static Json Adopt(JsonText* t) {
        Json v;
        v.kind_ = Kind::String;
        v.small_ = kLong;
        std::memcpy(v.raw_, &t, sizeof t);
        return v;
    }

    Json(const Json& o) { CopyFrom(o); }
    Json(Json&& o) noexcept { StealFrom(o); }
    Json& operator=(const Json& o) {
        if (this != &o) {
            Json copy(o);
            Clear();
            StealFrom(copy);
        }
        return *this;
    }
    Json& operator=(Json&& o) noexcept {
        if (this != &o) {
            Clear();
            StealFrom(o);
        }
        return *this;
    }
    ~Json() { Clear(); }

    Kind Type() const { return kind_; }
    bool IsNull() const { return kind_ == Kind::Null; }
    bool IsBool() const { return kind_ == Kind::Bool; }
    bool IsInt() const { return kind_ == Kind::Int; }
    bool IsDouble() const { return kind_ == Kind::Double; }
    bool IsString() const { return kind_ == Kind::String; }
    bool IsList() const { return kind_ == Kind::List; }
    bool IsMap() const { return kind_ == Kind::Map; }

    // Unchecked accessors: call only after the matching Is*.
    bool AsBool() const { return Load<bool>(); }
    std::int64_t AsInt() const { return Load<std::int64_t>(); }
    double AsDouble() const { return Load<double>(); }
    // The text in place, valid while this value (or a copy of it) lives.
    std::string_view AsString() const {
        if (small_ != kLong) return {raw_, small_};
        return Load<JsonText*>()->View();
    }
    const ListPtr& AsList() const { return *std::launder(reinterpret_cast<const ListPtr*>(raw_)); }
    const MapPtr& AsMap() const { return *std::launder(reinterpret_cast<const MapPtr*>(raw_)); }
    // The text out, leaving this value null.
    std::string TakeString() {
        std::string s(AsString());
        Clear();
        return s;
    }

    // The same object for lists and maps, the same value otherwise.
    bool Same(const Json& other) const;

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
    static constexpr std::size_t kInline = 14;
    static constexpr std::uint8_t kLong = 0xFF;

    template <class T>
    T Load() const {
        T v;
        std::memcpy(&v, raw_, sizeof v);
        return v;
    }
    void CopyFrom(const Json& o);
    void StealFrom(Json& o) noexcept {
        std::memcpy(static_cast<void*>(this), &o, sizeof(Json));
        o.kind_ = Kind::Null;
        o.small_ = 0;
    }
    void Clear() {
        if (kind_ >= Kind::String) Drop();
    }
    void Drop();

    alignas(8) char raw_[kInline] = {};
    std::uint8_t small_ = 0;  // a short string's length; kLong for a shared JsonText
    Kind kind_ = Kind::Null;
};
static_assert(sizeof(Json) == 16);

// The list behind a ListPtr: a vector of values with the reference count beside it.
class JsonList : public std::vector<Json>, public JsonCounted {
public:
    using std::vector<Json>::vector;
};

// String keys to values in insertion order; setting an existing key replaces its value in place.
// Small maps (most record data) search their entries; larger ones keep a hash table of entry
// numbers beside them. A map made with a capacity (every parsed or cloned one) holds that many
// entries in its own allocation; one that outgrows them moves its entries to a block of their own.
class JsonMap : public JsonCounted {
public:
    struct Entry {
        JsonKey first;
        Json second;
    };

    JsonMap(const JsonMap&) = delete;
    JsonMap& operator=(const JsonMap&) = delete;
    ~JsonMap();

    std::size_t Size() const { return size_; }
    bool Empty() const { return size_ == 0; }
    bool Has(std::string_view key) const { return Find(key) != npos; }
    // The value under key; null when absent (a stored null reads the same).
    const Json& Get(std::string_view key) const;
    void Set(std::string_view key, Json value);
    void Set(const std::string& key, Json value) { Set(std::string_view(key), std::move(value)); }
    void Set(const char* key, Json value) { Set(std::string_view(key), std::move(value)); }
    void Set(JsonKey key, Json value);
    // Moves the value out and leaves null at its key (null when absent), for a reader that owns
    // this map and is about to free it.
    Json Take(std::string_view key);
    void Reserve(std::size_t capacity);
    bool Remove(std::string_view key);
    void Clear();

    const Entry* begin() const { return data_; }
    const Entry* end() const { return data_ + size_; }

    // A new map with room for `capacity` entries in its own allocation.
    static MapPtr Make(std::size_t capacity);
    // Takes over entries read in order (a parsed object): a repeated key replaces the earlier
    // value and keeps the first place, as Set would, but the map is allocated once and each key
    // searched once.
    static MapPtr Build(Entry* first, std::size_t count);

    // Maps live only behind a MapPtr, in blocks that Make sizes.
    static void operator delete(void* p) { ::operator delete(p); }

private:
    friend class Json;
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    static constexpr std::size_t kIndexFrom = 16;
    explicit JsonMap(std::size_t capacity) : cap_(static_cast<std::uint32_t>(capacity)), data_(Inline()) {}
    Entry* Inline() { return reinterpret_cast<Entry*>(this + 1); }
    std::size_t Find(std::string_view key) const;
    std::size_t Find(const JsonKey& key) const;
    std::size_t Slot(std::string_view key) const;
    void Append(JsonKey&& key, Json&& value);
    void Grow(std::size_t capacity);
    void Reindex();

    std::uint32_t size_ = 0;
    std::uint32_t cap_;
    // Open addressing: entry number + 1 per slot, 0 for empty; only for large maps.
    std::uint32_t mask_ = 0;
    Entry* data_;
    std::unique_ptr<std::uint32_t[]> index_;
};

}  // namespace Tavrel::Core
