/*
 * Holds, reads and writes JSON values. Short texts and keys are stored inside the value itself,
 * longer ones in reference-counted blocks, and maps keep their entries in insertion order with a
 * hash index added once they grow. Parsing runs a recursive reader that gathers members and
 * elements on shared stacks and hands each finished group to a container of the right size.
 * Writing walks the value recursively into one growing buffer. Copying a value shares its list or
 * map, so Clone is the way to get an independent tree.
 */
#include "core/Json.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>

#include "core/JsonNumber.h"
#include "core/Utf16.h"
#include "core/Utf8.h"

namespace Tavrel::Core {

// Header and bytes share one allocation, the bytes starting right after the header, with no
// terminating zero. No constructor runs on the raw block, so the fields are set by hand. The
// single reference belongs to the caller, who must release it or hand it on.
JsonText* JsonText::Make(std::string_view s) {
    auto* t = static_cast<JsonText*>(::operator new(sizeof(JsonText) + s.size()));
    t->size_ = s.size();
    t->refs_ = 1;
    if (!s.empty()) std::memcpy(t + 1, s.data(), s.size());
    return t;
}

// The lowest bit tells the two forms apart: a length shifted left by one leaves it 0, and a block
// address, which is aligned, has it set to 1. Unused bytes stay zero, so equal short keys have
// equal bits. On a little-endian machine "id" becomes 0x646904: 4 for the length, then the two
// letters.
JsonKey::JsonKey(std::string_view s) {
    if (s.size() <= 7) {
        bits_ = static_cast<std::uint64_t>(s.size()) << 1;
        if (!s.empty()) std::memcpy(reinterpret_cast<char*>(&bits_) + 1, s.data(), s.size());
    } else {
        bits_ = reinterpret_cast<std::uintptr_t>(JsonText::Make(s)) | 1;
    }
}

// small_ carries the length of an inline text, or kLong to say that raw_ holds a block pointer
// instead. The pointer goes in and out by memcpy because raw_ is plain byte storage.
Json::Json(std::string_view s) : kind_(Kind::String) {
    if (s.size() <= kInline) {
        small_ = static_cast<std::uint8_t>(s.size());
        if (!s.empty()) std::memcpy(raw_, s.data(), s.size());
    } else {
        small_ = kLong;
        JsonText* t = JsonText::Make(s);
        std::memcpy(raw_, &t, sizeof t);
    }
}

Json::Json(ListPtr l) {
    // A null pointer stores nothing and leaves the default kind, so a value built here as a list
    // has a real list behind it.
    if (!l) return;
    new (raw_) ListPtr(std::move(l));
    kind_ = Kind::List;
}

Json::Json(MapPtr m) {
    if (!m) return;
    new (raw_) MapPtr(std::move(m));
    kind_ = Kind::Map;
}

// The target must own nothing on entry, since its old contents are overwritten without being
// released. The byte copy settles the plain kinds; the owning kinds then take their own reference.
void Json::CopyFrom(const Json& o) {
    std::memcpy(static_cast<void*>(this), &o, sizeof(Json));
    switch (kind_) {
        case Kind::String:
            if (small_ == kLong) JsonText::Retain(Load<JsonText*>());
            break;
        // Constructed in place, not assigned: the bytes just copied look like a pointer but took
        // no reference, and an assignment would release one that belongs to the source.
        case Kind::List: new (raw_) ListPtr(o.AsList()); break;
        case Kind::Map: new (raw_) MapPtr(o.AsMap()); break;
        default: break;
    }
}

void Json::Drop() {
    switch (kind_) {
        case Kind::String:
            if (small_ == kLong) JsonText::Release(Load<JsonText*>());
            break;
        case Kind::List: std::launder(reinterpret_cast<ListPtr*>(raw_))->~ListPtr(); break;
        case Kind::Map: std::launder(reinterpret_cast<MapPtr*>(raw_))->~MapPtr(); break;
        default: break;
    }
    // Leaves a plain null behind, so a second call finds nothing to release.
    kind_ = Kind::Null;
    small_ = 0;
}

// Kinds must match first, so the integer 1 and the double 1.0 differ, and a NaN is not the same as
// itself. Lists and maps are compared by identity: two separate lists with equal elements are not
// the same.
bool Json::Same(const Json& other) const {
    if (kind_ != other.kind_) return false;
    switch (kind_) {
        case Kind::Null: return true;
        case Kind::Bool: return AsBool() == other.AsBool();
        case Kind::Int: return AsInt() == other.AsInt();
        case Kind::Double: return AsDouble() == other.AsDouble();
        case Kind::String: return AsString() == other.AsString();
        case Kind::List: return AsList() == other.AsList();
        case Kind::Map: return AsMap() == other.AsMap();
    }
    return false;
}

MapPtr Json::NewMap(std::size_t capacity) { return JsonMap::Make(capacity); }

ListPtr Json::NewList(std::size_t capacity) {
    ListPtr list(new JsonList());
    list->reserve(capacity);
    return list;
}

// ---- JsonMap ------------------------------------------------------------------------------------

namespace {
// Get returns a reference, so a missing key needs an object that outlives the call.
const Json kNull;

std::size_t Hash(std::string_view s) { return std::hash<std::string_view>{}(s); }
}  // namespace

// Probes linearly from the key's hash and returns the slot that holds the key or the first free
// one, where it would go. A slot stores an entry's position plus one, which leaves 0 to mean free.
// The loop ends only because the index is never allowed to fill up, and the mask works only with a
// power of two of slots.
std::size_t JsonMap::Slot(std::string_view key) const {
    std::size_t slot = Hash(key) & mask_;
    for (;; slot = (slot + 1) & mask_) {
        std::uint32_t n = index_[slot];
        if (n == 0 || data_[n - 1].first == key) return slot;
    }
}

MapPtr JsonMap::Make(std::size_t capacity) {
    // Sizes and capacities are kept in 32 bits, and the index stores positions in 32 bits as well.
    if (capacity > 0xFFFFFFFFu) throw std::length_error("JsonMap: too many entries");
    // The first entries sit in the same block, behind the map. They move to a block of their own
    // only if the map outgrows this capacity.
    void* block = ::operator new(sizeof(JsonMap) + capacity * sizeof(Entry));
    return MapPtr(::new (block) JsonMap(capacity));
}

JsonMap::~JsonMap() {
    std::destroy(data_, data_ + size_);
    // Entries still behind the map go with the map's own block, so only a separate array is freed
    // here.
    if (data_ != Inline()) ::operator delete(data_);
}

// capacity must not be less than size_. Moving the entries invalidates references handed out by
// Get, but the index stays right because it holds positions, not addresses.
void JsonMap::Grow(std::size_t capacity) {
    if (capacity > 0xFFFFFFFFu) throw std::length_error("JsonMap: too many entries");
    auto* fresh = static_cast<Entry*>(::operator new(capacity * sizeof(Entry)));
    std::uninitialized_move(data_, data_ + size_, fresh);
    std::destroy(data_, data_ + size_);
    if (data_ != Inline()) ::operator delete(data_);
    data_ = fresh;
    cap_ = static_cast<std::uint32_t>(capacity);
}

void JsonMap::Reserve(std::size_t capacity) {
    if (capacity > cap_) Grow(capacity);
}

std::size_t JsonMap::Find(std::string_view key) const {
    if (index_) {
        std::uint32_t n = index_[Slot(key)];
        return n == 0 ? npos : n - 1;
    }
    // Without an index there are at most kIndexFrom entries, so a plain scan is enough.
    const Entry* e = data_;
    const std::size_t n = size_;
    if (key.size() <= 7) {
        // A short key matches only the inline key with the same bits.
        std::uint64_t bits = static_cast<std::uint64_t>(key.size()) << 1;
        for (std::size_t k = 0; k < key.size(); ++k)
            bits |= static_cast<std::uint64_t>(static_cast<unsigned char>(key[k])) << (8 * (k + 1));
        for (std::size_t i = 0; i < n; ++i)
            if (e[i].first.bits_ == bits) return i;
        return npos;
    }
    // A longer key can only be in a block, so inline keys are passed over without comparing any
    // text.
    for (std::size_t i = 0; i < n; ++i)
        if (e[i].first.Heap() && e[i].first.Text()->View() == key) return i;
    return npos;
}

std::size_t JsonMap::Find(const JsonKey& key) const {
    if (index_) return Find(key.View());
    for (std::size_t i = 0; i < size_; ++i)
        if (data_[i].first.Equals(key)) return i;
    return npos;
}

// The reference points into the entry array: it is good until the map grows, removes an entry, is
// cleared or goes away.
const Json& JsonMap::Get(std::string_view key) const {
    std::size_t i = Find(key);
    return i == npos ? kNull : data_[i].second;
}

// Only the value leaves. The entry keeps its key and its place, and Size does not change; Remove
// is what drops it.
Json JsonMap::Take(std::string_view key) {
    std::size_t i = Find(key);
    if (i == npos) return {};
    return std::move(data_[i].second);
}

// Replacing a value keeps the entry's place, so the order is that of first insertion, however
// often a key is set again.
void JsonMap::Set(std::string_view key, Json value) {
    std::size_t i = Find(key);
    if (i != npos) {
        data_[i].second = std::move(value);
        return;
    }
    Append(JsonKey(key), std::move(value));
}

void JsonMap::Set(JsonKey key, Json value) {
    std::size_t i = Find(key);
    if (i != npos) {
        data_[i].second = std::move(value);
        return;
    }
    Append(std::move(key), std::move(value));
}

// Does not look for the key, so the caller must know that it is absent; a repeated key would give
// two entries, of which lookups find one.
void JsonMap::Append(JsonKey&& key, Json&& value) {
    if (size_ == cap_) Grow(std::max<std::size_t>(4, std::size_t{cap_} * 2));
    ::new (data_ + size_) Entry{std::move(key), std::move(value)};
    ++size_;
    if (!index_) {
        // With 32 slots the 25th entry is the first to exceed the limit, as 25 * 4 = 100 is more
        // than 96; Reindex then doubles to 64 slots.
        if (size_ > kIndexFrom) Reindex();
    } else if (std::size_t{size_} * 4 > (std::size_t{mask_} + 1) * 3) {  // at most three quarters full
        Reindex();
    } else {
        // Looks up the stored key, because the argument has been moved from. size_ is already the
        // new entry's position plus one.
        index_[Slot(data_[size_ - 1].first)] = size_;
    }
}

bool JsonMap::Remove(std::string_view key) {
    std::size_t i = Find(key);
    if (i == npos) return false;
    // Closes the gap by shifting the later entries down, which keeps their order at a cost that
    // grows with the map.
    std::move(data_ + i + 1, data_ + size_, data_ + i);
    std::destroy_at(data_ + size_ - 1);
    --size_;
    // The shift changed the positions of later entries, so the index is rebuilt, or dropped if the
    // map is now small enough to scan.
    if (index_) Reindex();
    return true;
}

void JsonMap::Clear() {
    std::destroy(data_, data_ + size_);
    size_ = 0;
    index_.reset();
    mask_ = 0;
}

void JsonMap::Reindex() {
    index_.reset();
    mask_ = 0;
    if (size_ <= kIndexFrom) return;
    std::size_t slots = 32;
    while (slots < std::size_t{size_} * 2) slots *= 2;
    // The parentheses zero the array, marking each slot free. At least twice as many slots as
    // entries keeps probes short and leaves room to append.
    index_.reset(new std::uint32_t[slots]());
    mask_ = static_cast<std::uint32_t>(slots - 1);
    for (std::uint32_t i = 0; i < size_; ++i) index_[Slot(data_[i].first)] = i + 1;
}

// Moves the entries out of the caller's array, which still has to destroy what is left of them. A
// repeated key keeps its first place and takes its last value: a=1, b=2, a=3 gives a=3, b=2.
MapPtr JsonMap::Build(Entry* first, std::size_t count) {
    MapPtr map = Make(count);
    JsonMap& m = *map;
    if (count <= kIndexFrom) {
        // Comparing every pair costs little for so few entries and spares them both hashing and an
        // index.
        bool repeated = false;
        for (std::size_t k = 1; k < count && !repeated; ++k)
            for (std::size_t j = 0; j < k && !repeated; ++j) repeated = first[j].first.Equals(first[k].first);
        if (!repeated) {  // the usual case: take them over in one move
            std::uninitialized_move(first, first + count, m.data_);
            m.size_ = static_cast<std::uint32_t>(count);
            return map;
        }
        for (std::size_t k = 0; k < count; ++k) {
            std::size_t i = m.Find(first[k].first);
            if (i == npos) {
                ::new (m.data_ + m.size_++) Entry{std::move(first[k])};
            } else {
                m.data_[i].second = std::move(first[k].second);
            }
        }
        return map;
    }
    std::size_t slots = 32;
    while (slots < count * 2) slots *= 2;
    // The index is made before the entries go in, so one probe both finds a repeat and gives the
    // slot for a new key. It is sized for the full count, so it cannot fill up on the way.
    m.index_.reset(new std::uint32_t[slots]());
    m.mask_ = static_cast<std::uint32_t>(slots - 1);
    for (std::size_t k = 0; k < count; ++k) {
        std::size_t slot = m.Slot(first[k].first);
        std::uint32_t n = m.index_[slot];
        if (n == 0) {
            ::new (m.data_ + m.size_++) Entry{std::move(first[k])};
            m.index_[slot] = m.size_;
        } else {
            m.data_[n - 1].second = std::move(first[k].second);
        }
    }
    return map;
}

// ---- Reader -------------------------------------------------------------------------------------

namespace {

constexpr int kMaxDepth = Json::MaxDepth;

// Reads one text and keeps only a view of it, so the text must outlive the reader. i_ is the next
// unread byte for all the Read methods, and each of them leaves it just past what it consumed.
class Reader {
public:
    explicit Reader(std::string_view s) : s_(s) {}
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    ~Reader() {
        // Gives back the table's own references only; a text still used by a parsed value lives on
        // through that value's reference.
        if (shared_)
            for (std::size_t i = 0; i < kSlots; ++i)
                if (shared_[i]) JsonText::Release(shared_[i]);
    }

    Json ReadTop() {
        SkipSpace();
        Json v = ReadValue(0);
        SkipSpace();
        if (i_ < s_.size()) Fail("JSON: unexpected text after the value at " + Position());
        return v;
    }

private:
    [[noreturn]] static void Fail(const std::string& message) { throw JsonError(message); }

    // Error positions count UTF-16 code units, as every other text position does.
    std::string Position() const { return std::to_string(Utf16::Length(s_.substr(0, i_))); }

    // A byte order mark counts as space between any two tokens, not just at the start of the text.
    void SkipSpace() {
        while (i_ < s_.size()) {
            char c = s_[i_];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                ++i_;
            } else if (c == '\xEF' && s_.substr(i_, 3) == "\xEF\xBB\xBF") {  // U+FEFF
                i_ += 3;
            } else {
                return;
            }
        }
    }

    Json ReadValue(int depth) {
        // Checked before anything is read, so the recursion, and with it the stack, stays bounded
        // whatever the input. The top value has depth 0.
        if (depth > kMaxDepth) Fail("JSON: nested too deeply");
        if (i_ >= s_.size()) Fail("JSON: unexpected end");
        char c = s_[i_];
        switch (c) {
            case '"': {
                std::string_view s = ReadString();
                // Texts of 15 to 24 bytes go through the share table. Shorter ones fit inside the
                // value, and longer ones get a block each.
                if (s.size() <= kInlineText || s.size() > kShareUpTo) return Json(s);
                return Json::Adopt(Share(s));
            }
            case '[': return ReadArray(depth);
            case '{': return ReadObject(depth);
            case 't': Expect("true"); return Json(true);
            case 'f': Expect("false"); return Json(false);
            case 'n': Expect("null"); return Json();
            default:
                if (c == '-' || (c >= '0' && c <= '9')) return ReadNumber();
                Fail("JSON: unexpected '" + std::string(CharAt(i_)) + "' at " + Position());
        }
    }

    // The whole character at i (one byte when no valid sequence starts there).
    std::string_view CharAt(std::size_t i) const {
        char32_t cp;
        std::size_t n = Utf16::Decode(s_, i, cp);
        return s_.substr(i, n == 0 ? 1 : n);
    }

    void Expect(std::string_view word) {
        // substr stops at the end of the text, so a cut-off word such as "tru" fails here. What
        // follows the word is left to the caller: in "truex" the x is rejected by ReadTop.
        if (s_.substr(i_, word.size()) != word)
            Fail("JSON: expected " + std::string(word) + " at " + Position());
        i_ += word.size();
    }

    // Members and elements gather on scratch stacks shared by every level, so each container is
    // allocated once at its final size.
    Json ReadObject(int depth) {
        ++i_;
        SkipSpace();
        if (i_ < s_.size() && s_[i_] == '}') {
            ++i_;
            return Json(Json::NewMap());
        }
        // Members above base belong to this object. A nested object pushes above them and cuts
        // back to its own base before returning.
        std::size_t base = members_.size();
        for (;;) {
            SkipSpace();
            if (i_ >= s_.size() || s_[i_] != '"') Fail("JSON: expected a key at " + Position());
            std::string_view name = ReadString();
            // The key must be built before the value is read: name may point into sb_, which the
            // next string with an escape overwrites.
            JsonKey key = name.size() <= kInlineKey || name.size() > kShareUpTo ? JsonKey(name) : JsonKey::Adopt(Share(name));
            SkipSpace();
            if (i_ >= s_.size() || s_[i_] != ':') Fail("JSON: expected ':' at " + Position());
            ++i_;
            SkipSpace();
            Json value = ReadValue(depth + 1);
            members_.push_back(JsonMap::Entry{std::move(key), std::move(value)});
            SkipSpace();
            if (i_ >= s_.size()) Fail("JSON: unterminated object");
            char c = s_[i_];
            if (c == ',') {
                ++i_;
                // The next turn insists on a quote, so a comma right before the closing brace is
                // an error.
                continue;
            }
            if (c == '}') {
                ++i_;
                break;
            }
            Fail("JSON: expected ',' or '}' at " + Position());
        }
        MapPtr map = JsonMap::Build(members_.data() + base, members_.size() - base);
        // Build has emptied these entries; cutting them off uncovers the outer object's members
        // again.
        members_.resize(base);
        return Json(std::move(map));
    }

    Json ReadArray(int depth) {
        ++i_;
        SkipSpace();
        if (i_ < s_.size() && s_[i_] == ']') {
            ++i_;
            return Json(Json::NewList());
        }
        std::size_t base = elements_.size();
        for (;;) {
            SkipSpace();
            // The element is read in full before it is pushed, so nested arrays have already cut
            // the stack back and it lands right after its siblings. After a trailing comma
            // ReadValue meets the bracket and fails.
            elements_.push_back(ReadValue(depth + 1));
            SkipSpace();
            if (i_ >= s_.size()) Fail("JSON: unterminated array");
            char c = s_[i_];
            if (c == ',') {
                ++i_;
                continue;
            }
            if (c == ']') {
                ++i_;
                break;
            }
            Fail("JSON: expected ',' or ']' at " + Position());
        }
        auto list = Json::NewList(elements_.size() - base);
        for (std::size_t k = base; k < elements_.size(); ++k) list->push_back(std::move(elements_[k]));
        elements_.resize(base);
        return Json(std::move(list));
    }

    static int Hex(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // Four hex digits at p, or -1.
    int Hex4(std::size_t p) const {
        if (p + 4 > s_.size()) return -1;
        int v = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            int h = Hex(s_[p + k]);
            if (h < 0) return -1;
            v = v * 16 + h;
        }
        return v;
    }

    // The text in place when it has no escapes, else in the reader's builder: valid until the
    // next string is read.
    std::string_view ReadString() {
        // Expects i_ on the opening quote and leaves it just past the closing one. Control
        // characters between the quotes are taken as they are.
        ++i_;  // opening quote
        std::size_t start = i_;
        while (i_ < s_.size() && s_[i_] != '"' && s_[i_] != '\\') ++i_;
        if (i_ >= s_.size()) Fail("JSON: unterminated string");
        if (s_[i_] == '"') {
            return s_.substr(start, (i_++) - start);
        }
        // Only a text with a backslash is copied. i_ still stands on that backslash, so the loop
        // below handles it like any later one.
        sb_.assign(s_.data() + start, i_ - start);
        for (;;) {
            if (i_ >= s_.size()) Fail("JSON: unterminated string");
            char c = s_[i_++];
            if (c == '"') return sb_;
            if (c != '\\') {
                sb_.push_back(c);
                continue;
            }
            if (i_ >= s_.size()) Fail("JSON: unterminated string");
            char e = s_[i_++];
            switch (e) {
                case '"': sb_.push_back('"'); break;
                case '/': sb_.push_back('/'); break;
                case '\\': sb_.push_back('\\'); break;
                case 'b': sb_.push_back('\b'); break;
                case 'f': sb_.push_back('\f'); break;
                case 'n': sb_.push_back('\n'); break;
                case 'r': sb_.push_back('\r'); break;
                case 't': sb_.push_back('\t'); break;
                case 'u': {
                    int u = Hex4(i_);
                    if (u < 0) Fail("JSON: bad \\u escape");
                    i_ += 4;
                    char32_t cp = static_cast<char32_t>(u);
                    // A pair of escapes is one character; a lone surrogate stays a lone unit.
                    if (u >= 0xD800 && u <= 0xDBFF && i_ + 1 < s_.size() && s_[i_] == '\\' &&
                        s_[i_ + 1] == 'u') {
                        // If the second escape is no low surrogate, i_ stays in front of it and
                        // the next turn reads it by itself, failing there if its digits are bad.
                        int low = Hex4(i_ + 2);
                        if (low >= 0xDC00 && low <= 0xDFFF) {
                            // Each half gives ten bits: D83D and DE00 make 0x10000 + 0xF400 +
                            // 0x200 = 0x1F600.
                            cp = 0x10000 + ((cp - 0xD800) << 10) + static_cast<char32_t>(low - 0xDC00);
                            i_ += 6;
                        }
                    }
                    Utf16::Append(sb_, cp);
                    break;
                }
                default:
                    Fail("JSON: bad escape \\" + std::string(CharAt(i_ - 1)));
            }
        }
    }

    // Collects every character that could belong to a number and leaves the judgement to the
    // parsers, so "1-2" is taken as one token.
    Json ReadNumber() {
        std::size_t start = i_;
        if (s_[i_] == '-') ++i_;
        bool plain = true;
        while (i_ < s_.size()) {
            char c = s_[i_];
            if (c >= '0' && c <= '9') {
                ++i_;
            } else if (c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E') {
                plain = false;
                ++i_;
            } else {
                break;
            }
        }
        std::string_view text = s_.substr(start, i_ - start);
        // Digits alone become an integer, so -0 is the integer 0, while 1.0 stays a double. An
        // integer beyond 64 bits, such as 9223372036854775808, fails in from_chars and falls
        // through to the double.
        if (plain) {
            std::int64_t v;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
            if (ec == std::errc() && end == text.data() + text.size()) return Json(v);
        }
        if (auto d = JsonNumber::ParseDouble(text)) return Json(*d);
        Fail("JSON: bad number '" + std::string(text) + "'");
    }

    // Long keys come again in every record ("updatedAt") and so do the ids in them ("taskId"): a
    // short text read again takes a reference to the first one's block. The table is bounded, so
    // a text of unique strings costs a probe each and no more.
    static constexpr std::size_t kInlineKey = 7;    // what JsonKey keeps inside itself
    static constexpr std::size_t kInlineText = 14;  // and Json
    static constexpr std::size_t kShareUpTo = 24;
    static constexpr std::size_t kSlots = 1024;
    static constexpr std::size_t kShareAtMost = kSlots / 2;

    // Texts here have eight bytes at least: their first and last eight mixed.
    static std::size_t HashOf(std::string_view s) {
        std::uint64_t a, b;
        // For fewer than 16 bytes the two reads overlap, so each byte still counts. For longer
        // texts the middle is left out, and the comparison in Share tells apart those that differ
        // only there.
        std::memcpy(&a, s.data(), 8);
        std::memcpy(&b, s.data() + s.size() - 8, 8);
        std::uint64_t h = (a ^ (b * 0x9E3779B97F4A7C15ull) ^ s.size()) * 0xFF51AFD7ED558CCDull;
        return static_cast<std::size_t>(h >> 54);  // 10 bits: kSlots
    }

    // A reference for the caller to adopt.
    JsonText* Share(std::string_view s) {
        // Made on first use, so a text without such strings never pays for the table.
        if (!shared_) shared_.reset(new JsonText*[kSlots]());
        // The search ends because at most half of the slots are ever filled.
        for (std::size_t slot = HashOf(s);; slot = (slot + 1) & (kSlots - 1)) {
            JsonText* t = shared_[slot];
            if (!t) {
                t = JsonText::Make(s);
                if (sharedCount_ < kShareAtMost) {
                    // Make's one reference goes to the caller, so the table needs its own. Once
                    // the table is at its limit a new text is returned without being remembered.
                    JsonText::Retain(t);
                    shared_[slot] = t;
                    ++sharedCount_;
                }
                return t;
            }
            if (t->View() == s) {
                JsonText::Retain(t);
                return t;
            }
        }
    }

    std::string_view s_;
    std::size_t i_ = 0;
    std::unique_ptr<JsonText*[]> shared_;
    std::size_t sharedCount_ = 0;
    std::string sb_;
    std::vector<JsonMap::Entry> members_;
    std::vector<Json> elements_;
};

}  // namespace

Json Json::Parse(std::string_view text) {
    // Empty text is null and no error, while text of nothing but spaces fails with "unexpected
    // end".
    if (text.empty()) return Json();
    return Reader(text).ReadTop();
}

// Malformed text and a literal null give the same result. Other exceptions, such as running out of
// memory, still pass through.
Json Json::TryParse(std::string_view text) {
    try {
        return Parse(text);
    } catch (const JsonError&) {
        return Json();
    }
}

// Gives a null pointer both for malformed text and for a valid value that is no object.
MapPtr Json::ParseObject(std::string_view text) {
    Json v = TryParse(text);
    return v.IsMap() ? v.AsMap() : nullptr;
}

// ---- Writer -------------------------------------------------------------------------------------

namespace {

// Bytes that may need more than a copy: controls, the quote, the backslash and every byte of a
// multi-byte sequence (checked, and U+2028, U+2029 and lone surrogates escaped). The rest is
// copied in runs.
constexpr std::array<bool, 256> kLook = [] {
    std::array<bool, 256> t{};
    for (int c = 0; c < 0x20; ++c) t[c] = true;
    for (int c = 0x80; c < 0x100; ++c) t[c] = true;
    t['"'] = t['\\'] = true;
    return t;
}();

// Appends to one text through a raw cursor: each token makes room for its longest form once,
// then writes without further checks.
class Writer {
public:
    explicit Writer(bool pretty) : pretty_(pretty) {
        // out_ is kept at its full length as a buffer, with p_ marking how much of it is written;
        // Finish cuts off the rest.
        out_.resize(256);
        p_ = out_.data();
        end_ = p_ + out_.size();
    }

    std::string Finish() {
        out_.resize(static_cast<std::size_t>(p_ - out_.data()));
        // The text is moved out while p_ and end_ stay as they were, so the writer must not be
        // used again.
        return std::move(out_);
    }

    void Value(const Json& v, int depth) {
        switch (v.Type()) {
            case Json::Kind::Null: Put("null"); break;
            case Json::Kind::Bool: Put(v.AsBool() ? std::string_view("true") : std::string_view("false")); break;
            case Json::Kind::Int:
                // The longest 64-bit integer takes 20 characters, sign included, so to_chars
                // cannot run out of room.
                Room(24);
                p_ = std::to_chars(p_, end_, v.AsInt()).ptr;
                break;
            case Json::Kind::Double:
                Room(JsonNumber::kDoubleRoom);
                p_ = JsonNumber::WriteDouble(p_, v.AsDouble());
                break;
            case Json::Kind::String: String(v.AsString()); break;
            case Json::Kind::List: {
                const auto& list = *v.AsList();
                if (list.empty()) {
                    Put("[]");
                    break;
                }
                Put('[');
                bool first = true;
                for (const auto& e : list) {
                    if (!first) Put(',');
                    first = false;
                    if (pretty_) Indent(depth + 1);
                    Value(e, depth + 1);
                }
                if (pretty_) Indent(depth);
                Put(']');
                break;
            }
            case Json::Kind::Map: {
                const auto& map = *v.AsMap();
                if (map.Empty()) {
                    Put("{}");
                    break;
                }
                Put('{');
                bool first = true;
                for (const auto& [key, value] : map) {
                    if (!first) Put(',');
                    first = false;
                    if (pretty_) Indent(depth + 1);
                    String(key);
                    Put(pretty_ ? std::string_view(": ") : std::string_view(":"));
                    Value(value, depth + 1);
                }
                if (pretty_) Indent(depth);
                Put('}');
                break;
            }
        }
    }

private:
    void Room(std::size_t n) {
        if (static_cast<std::size_t>(end_ - p_) < n) Grow(n);
    }
    void Grow(std::size_t n) {
        // Taken before the resize, which may move the buffer and leave p_ pointing into the old
        // one. With 250 of 256 bytes used and 600 wanted, the new size is 850, since doubling
        // would give only 512.
        std::size_t used = static_cast<std::size_t>(p_ - out_.data());
        out_.resize(std::max(out_.size() * 2, used + n));
        p_ = out_.data() + used;
        end_ = out_.data() + out_.size();
    }
    void Put(char c) {
        Room(1);
        *p_++ = c;
    }
    void Put(std::string_view s) {
        Room(s.size());
        std::memcpy(p_, s.data(), s.size());
        p_ += s.size();
    }

    // Writes six bytes without asking for room; String has reserved them for each input byte.
    void Unicode(unsigned v) {
        static const char* const kHex = "0123456789abcdef";
        *p_++ = '\\';
        *p_++ = 'u';
        *p_++ = kHex[(v >> 12) & 15];
        *p_++ = kHex[(v >> 8) & 15];
        *p_++ = kHex[(v >> 4) & 15];
        *p_++ = kHex[v & 15];
    }

    void String(std::string_view s) {
        Room(s.size() * 6 + 2);  // every byte as a \u escape at worst
        *p_++ = '"';
        const auto* q = reinterpret_cast<const unsigned char*>(s.data());
        const auto* e = q + s.size();
        for (;;) {
            // A run of plain bytes is copied at once. It may be empty, when two special bytes
            // follow each other.
            const auto* run = q;
            while (q < e && !kLook[*q]) ++q;
            std::memcpy(p_, run, static_cast<std::size_t>(q - run));
            p_ += q - run;
            if (q == e) break;
            unsigned char c = *q;
            if (c < 0x20 || c == '"' || c == '\\') {
                char esc = 0;
                switch (c) {
                    case '\b': esc = 'b'; break;
                    case '\t': esc = 't'; break;
                    case '\n': esc = 'n'; break;
                    case '\f': esc = 'f'; break;
                    case '\r': esc = 'r'; break;
                    case '"': esc = '"'; break;
                    case '\\': esc = '\\'; break;
                    default: break;
                }
                if (esc) {
                    *p_++ = '\\';
                    *p_++ = esc;
                } else {
                    Unicode(c);
                }
                ++q;
            } else if (c == 0xE2 && e - q > 2 && q[1] == 0x80 && (q[2] == 0xA8 || q[2] == 0xA9)) {
                Unicode(q[2] == 0xA8 ? 0x2028 : 0x2029);  // line breaks to JavaScript
                q += 3;
            } else if (c == 0xED && e - q > 2 && (q[1] & 0xE0) == 0xA0 && (q[2] & 0xC0) == 0x80) {
                // A lone surrogate has no UTF-8 form of its own; write it as the escape it came from.
                Unicode(0xD000 | ((q[1] & 0x3Fu) << 6) | (q[2] & 0x3Fu));
                q += 3;
            } else if (c >= 0xC2 && c <= 0xDF && e - q > 1 && (q[1] & 0xC0) == 0x80) {
                *p_++ = static_cast<char>(c);  // two bytes, most of the Persian text
                *p_++ = static_cast<char>(q[1]);
                q += 2;
            } else {
                std::size_t at = static_cast<std::size_t>(q - reinterpret_cast<const unsigned char*>(s.data()));
                // Longer sequences are checked before they are copied; a result of 0 means that
                // none starts here.
                if (std::size_t n = Utf8::ValidAt(s, at); n > 0) {
                    std::memcpy(p_, q, n);
                    p_ += n;
                    q += n;
                } else {
                    // Bytes that are no UTF-8 (put by code; the files are decoded when read) are
                    // written as U+FFFD, so that no text this writes is anything but UTF-8.
                    std::memcpy(p_, Utf8::Replacement.data(), Utf8::Replacement.size());
                    p_ += Utf8::Replacement.size();
                    q += Utf8::BadAt(s, at);
                }
            }
        }
        *p_++ = '"';
    }

    void Indent(int depth) {
        std::size_t n = static_cast<std::size_t>(depth) * 2;
        Room(n + 1);
        *p_++ = '\n';
        std::memset(p_, ' ', n);
        p_ += n;
    }

    std::string out_;
    char* p_;
    char* end_;
    bool pretty_;
};

}  // namespace

std::string Json::Write(const Json& value, bool pretty) {
    Writer w(pretty);
    w.Value(value, 0);
    return w.Finish();
}

// Copies lists and maps at every level, keeping their order, so changes to the copy leave the
// source alone. A list or map reached by two paths becomes two separate copies.
Json Json::Clone(const Json& value) {
    if (value.IsMap()) {
        const auto& src = *value.AsMap();
        auto copy = NewMap(src.Size());
        for (const auto& [key, v] : src) copy->Append(JsonKey(key), Clone(v));  // keys are unique already
        return Json(copy);
    }
    if (value.IsList()) {
        const auto& src = *value.AsList();
        auto copy = NewList(src.size());
        for (const auto& v : src) copy->push_back(Clone(v));
        return Json(copy);
    }
    return value;
}

}  // namespace Tavrel::Core
