#include "core/Json.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "core/JsonNumber.h"
#include "core/Utf16.h"
#include "core/Utf8.h"

namespace Tavrel::Core {

Json::Json(ListPtr l) {
    if (l) v_ = std::move(l);
}

Json::Json(MapPtr m) {
    if (m) v_ = std::move(m);
}

MapPtr Json::NewMap(std::size_t capacity) { return std::make_shared<JsonMap>(capacity); }

ListPtr Json::NewList(std::size_t capacity) {
    auto list = std::make_shared<JsonList>();
    list->reserve(capacity);
    return list;
}

// ---- JsonMap ------------------------------------------------------------------------------------

namespace {
const Json kNull;
}

std::size_t JsonMap::Find(std::string_view key) const {
    if (index_) {
        auto it = index_->find(key);
        return it == index_->end() ? npos : it->second;
    }
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].first == key) return i;
    return npos;
}

const Json& JsonMap::Get(std::string_view key) const {
    std::size_t i = Find(key);
    return i == npos ? kNull : entries_[i].second;
}

Json JsonMap::Take(std::string_view key) {
    std::size_t i = Find(key);
    if (i == npos) return {};
    Json v = std::move(entries_[i].second);
    entries_[i].second = Json();
    return v;
}

void JsonMap::Set(std::string_view key, Json value) { Set(std::string(key), std::move(value)); }

void JsonMap::Set(std::string&& key, Json value) {
    std::size_t i = Find(key);
    if (i != npos) {
        entries_[i].second = std::move(value);
        return;
    }
    entries_.emplace_back(std::move(key), std::move(value));
    if (index_) {
        index_->emplace(entries_.back().first, entries_.size() - 1);
    } else if (entries_.size() > kIndexFrom) {
        Reindex();
    }
}

bool JsonMap::Remove(std::string_view key) {
    std::size_t i = Find(key);
    if (i == npos) return false;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
    if (index_) Reindex();
    return true;
}

void JsonMap::Clear() {
    entries_.clear();
    index_.reset();
}

void JsonMap::Reindex() {
    index_.reset();
    if (entries_.size() <= kIndexFrom) return;
    index_ = std::make_unique<Index>();
    index_->reserve(entries_.size() * 2);
    for (std::size_t i = 0; i < entries_.size(); ++i) index_->emplace(entries_[i].first, i);
}

// ---- Reader -------------------------------------------------------------------------------------

namespace {

constexpr int kMaxDepth = Json::MaxDepth;

class Reader {
public:
    explicit Reader(std::string_view s) : s_(s) {}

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
        if (depth > kMaxDepth) Fail("JSON: nested too deeply");
        if (i_ >= s_.size()) Fail("JSON: unexpected end");
        char c = s_[i_];
        switch (c) {
            case '"': return Json(ReadString());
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
        std::size_t base = members_.size();
        for (;;) {
            SkipSpace();
            if (i_ >= s_.size() || s_[i_] != '"') Fail("JSON: expected a key at " + Position());
            std::string key = ReadString();
            SkipSpace();
            if (i_ >= s_.size() || s_[i_] != ':') Fail("JSON: expected ':' at " + Position());
            ++i_;
            SkipSpace();
            Json value = ReadValue(depth + 1);
            members_.emplace_back(std::move(key), std::move(value));
            SkipSpace();
            if (i_ >= s_.size()) Fail("JSON: unterminated object");
            char c = s_[i_];
            if (c == ',') {
                ++i_;
                continue;
            }
            if (c == '}') {
                ++i_;
                break;
            }
            Fail("JSON: expected ',' or '}' at " + Position());
        }
        auto map = Json::NewMap(members_.size() - base);
        for (std::size_t k = base; k < members_.size(); ++k)
            map->Set(std::move(members_[k].first), std::move(members_[k].second));
        members_.resize(base);
        return Json(map);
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
        return Json(list);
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

    std::string ReadString() {
        ++i_;  // opening quote
        std::size_t start = i_;
        while (i_ < s_.size() && s_[i_] != '"' && s_[i_] != '\\') ++i_;
        if (i_ >= s_.size()) Fail("JSON: unterminated string");
        if (s_[i_] == '"') {
            return std::string(s_.substr(start, (i_++) - start));
        }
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
                        int low = Hex4(i_ + 2);
                        if (low >= 0xDC00 && low <= 0xDFFF) {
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
        if (plain) {
            std::int64_t v;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
            if (ec == std::errc() && end == text.data() + text.size()) return Json(v);
        }
        if (auto d = JsonNumber::ParseDouble(text)) return Json(*d);
        Fail("JSON: bad number '" + std::string(text) + "'");
    }

    std::string_view s_;
    std::size_t i_ = 0;
    std::string sb_;
    std::vector<JsonMap::Entry> members_;
    JsonList elements_;
};

}  // namespace

Json Json::Parse(std::string_view text) {
    if (text.empty()) return Json();
    return Reader(text).ReadTop();
}

Json Json::TryParse(std::string_view text) {
    try {
        return Parse(text);
    } catch (const JsonError&) {
        return Json();
    }
}

MapPtr Json::ParseObject(std::string_view text) {
    Json v = TryParse(text);
    return v.IsMap() ? v.AsMap() : nullptr;
}

// ---- Writer -------------------------------------------------------------------------------------

namespace {

void WriteString(std::string& sb, std::string_view s) {
    static const char* const kHex = "0123456789abcdef";
    auto unicode = [&](unsigned v) {
        sb += "\\u";
        sb.push_back(kHex[(v >> 12) & 15]);
        sb.push_back(kHex[(v >> 8) & 15]);
        sb.push_back(kHex[(v >> 4) & 15]);
        sb.push_back(kHex[v & 15]);
    };
    sb.push_back('"');
    std::size_t run = 0;  // start of the pending unescaped run
    for (std::size_t i = 0; i < s.size(); ++i) {
        auto c = static_cast<unsigned char>(s[i]);
        const char* esc = nullptr;
        unsigned code = 0;
        std::size_t width = 1;
        if (c < 0x20 || c == '"' || c == '\\') {
            switch (c) {
                case '\b': esc = "\\b"; break;
                case '\t': esc = "\\t"; break;
                case '\n': esc = "\\n"; break;
                case '\f': esc = "\\f"; break;
                case '\r': esc = "\\r"; break;
                case '"': esc = "\\\""; break;
                case '\\': esc = "\\\\"; break;
                default: code = c; break;
            }
        } else if (c == 0xE2 && i + 2 < s.size() && s[i + 1] == '\x80' &&
                   (s[i + 2] == '\xA8' || s[i + 2] == '\xA9')) {
            code = s[i + 2] == '\xA8' ? 0x2028 : 0x2029;  // line breaks to JavaScript
            width = 3;
        } else if (c == 0xED && i + 2 < s.size() && (static_cast<unsigned char>(s[i + 1]) & 0xE0) == 0xA0 &&
                   (static_cast<unsigned char>(s[i + 2]) & 0xC0) == 0x80) {
            // A lone surrogate has no UTF-8 form of its own; write it as the escape it came from.
            code = 0xD000 | ((static_cast<unsigned char>(s[i + 1]) & 0x3F) << 6) |
                   (static_cast<unsigned char>(s[i + 2]) & 0x3F);
            width = 3;
        } else if (std::size_t n = c < 0x80 ? 1 : Utf8::ValidAt(s, i); n > 0) {
            i += n - 1;
            continue;
        } else {
            // Bytes that are no UTF-8 (put by code; the files are decoded when read) are written
            // as U+FFFD, so that no text this writes is anything but UTF-8.
            esc = Utf8::Replacement.data();
            width = Utf8::BadAt(s, i);
        }
        sb.append(s.data() + run, i - run);
        if (esc) {
            sb += esc;
        } else {
            unicode(code);
        }
        i += width - 1;
        run = i + 1;
    }
    sb.append(s.data() + run, s.size() - run);
    sb.push_back('"');
}

void Indent(std::string& sb, int depth) {
    sb.push_back('\n');
    sb.append(static_cast<std::size_t>(depth) * 2, ' ');
}

void WriteValue(std::string& sb, const Json& v, bool pretty, int depth) {
    switch (v.Type()) {
        case Json::Kind::Null: sb += "null"; break;
        case Json::Kind::Bool: sb += v.AsBool() ? "true" : "false"; break;
        case Json::Kind::Int: {
            char buf[24];
            auto r = std::to_chars(buf, buf + sizeof buf, v.AsInt());
            sb.append(buf, r.ptr);
            break;
        }
        case Json::Kind::Double: JsonNumber::WriteDouble(sb, v.AsDouble()); break;
        case Json::Kind::String: WriteString(sb, v.AsString()); break;
        case Json::Kind::List: {
            const auto& list = *v.AsList();
            if (list.empty()) {
                sb += "[]";
                break;
            }
            sb.push_back('[');
            bool first = true;
            for (const auto& e : list) {
                if (!first) sb.push_back(',');
                first = false;
                if (pretty) Indent(sb, depth + 1);
                WriteValue(sb, e, pretty, depth + 1);
            }
            if (pretty) Indent(sb, depth);
            sb.push_back(']');
            break;
        }
        case Json::Kind::Map: {
            const auto& map = *v.AsMap();
            if (map.Empty()) {
                sb += "{}";
                break;
            }
            sb.push_back('{');
            bool first = true;
            for (const auto& [key, value] : map) {
                if (!first) sb.push_back(',');
                first = false;
                if (pretty) Indent(sb, depth + 1);
                WriteString(sb, key);
                sb += pretty ? ": " : ":";
                WriteValue(sb, value, pretty, depth + 1);
            }
            if (pretty) Indent(sb, depth);
            sb.push_back('}');
            break;
        }
    }
}

}  // namespace

std::string Json::Write(const Json& value, bool pretty) {
    std::string sb;
    sb.reserve(256);
    WriteValue(sb, value, pretty, 0);
    return sb;
}

Json Json::Clone(const Json& value) {
    if (value.IsMap()) {
        const auto& src = *value.AsMap();
        auto copy = NewMap(src.Size());
        for (const auto& [key, v] : src) copy->Set(key, Clone(v));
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
