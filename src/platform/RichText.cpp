/*
 * Turns UTF-8 text with inline markup into one styled record per character, in a single pass from
 * left to right. Parse offers each '<' to ReadTag: an accepted tag changes the running style and
 * is skipped, while a refused one is decoded as ordinary text. The running style is four nesting
 * counters and two stacks, and emit copies its current state into each character. Source positions
 * count UTF-16 units over the whole input, tags included, so they index the text as given rather
 * than the text as shown.
 */
#include "platform/RichText.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace Tavrel::Platform {

namespace {
constexpr size_t MaxTag = 128;  // longer runs between < and > are text, not tags
constexpr float MaxSize = 2000;  // units; beyond this a size tag is ignored

// The next code point at i (advancing i); invalid or overlong sequences give U+FFFD for one byte.
char32_t Decode(std::string_view s, size_t& i) {
    unsigned char c = s[i];
    if (c < 0x80) {
        ++i;
        return c;
    }
    // n is how many continuation bytes the lead byte announces; -1 marks a continuation byte
    // standing where a lead belongs.
    int n = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    // A sequence cut off by the end of the text is refused here, which keeps s[i + k] below in
    // range.
    if (n < 0 || c > 0xF4 || s.size() - i <= size_t(n)) {
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the lead's payload bits. For E2 82 AC, n is 2 and the mask 0x0F: 0x2, then
    // 0x82, then 0x20AC.
    char32_t cp = c & (0x3F >> n);
    for (int k = 1; k <= n; ++k) {
        unsigned char d = s[i + k];
        if ((d & 0xC0) != 0x80) {
            // Skips the lead alone, so the byte that broke the sequence is read afresh and may
            // start a character itself.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (d & 0x3F);
    }
    // The smallest code point that needs n + 1 bytes. C0 80 would decode to 0, below 0x80, and is
    // refused as overlong.
    static constexpr char32_t least[] = {0, 0x80, 0x800, 0x10000};
    if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += n + 1;
    return cp;
}

bool NameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool NameChar(char c) { return NameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '_'; }

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
    return v;
}

// A well-formed tag at s[i] == '<': "<" ["/"] name ["=" value] [" " attributes] ["/"] ">", with no
// "<", ">" or line break inside. On success, sets its parts and end (one past ">").
bool ReadTag(std::string_view s, size_t i, bool& closing, std::string& name, std::string_view& value, size_t& end) {
    size_t j = i + 1;
    closing = j < s.size() && s[j] == '/';
    if (closing) ++j;
    if (j >= s.size() || !NameStart(s[j])) return false;
    size_t n0 = j;
    while (j < s.size() && NameChar(s[j])) ++j;
    name = Lower(s.substr(n0, j - n0));
    size_t rest = j;
    while (j < s.size() && s[j] != '>' && j - i < MaxTag) {
        if (s[j] == '<' || s[j] == '\n' || s[j] == '\r') return false;
        ++j;
    }
    if (j >= s.size() || s[j] != '>') return false;
    // What stands between the name and '>': empty, "=value", attributes after a space, or a final
    // slash.
    std::string_view tail = s.substr(rest, j - rest);
    // Lets <br/> read as <br>, and <color=red/> give the value "red".
    if (!tail.empty() && tail.back() == '/') tail.remove_suffix(1);
    if (!tail.empty() && tail.front() != '=' && tail.front() != ' ') return false;
    if (closing && !tail.empty()) return false;
    value = {};
    if (!tail.empty() && tail.front() == '=') {
        tail.remove_prefix(1);
        // The value ends at the first space; with no space, find returns npos and min takes the
        // whole tail.
        value = Unquote(tail.substr(0, std::min(tail.size(), tail.find(' '))));
        if (value.empty()) return false;
    }
    end = j + 1;
    return true;
}

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// One level of nested size tags. An Absolute of 0 means the text's own size.
struct SizeLevel {
    float Absolute = 0;
    float Factor = 1;
};
}  // namespace

bool RichText::ParseColor(std::string_view v, Color& out) {
    v = Unquote(v);
    if (!v.empty() && v[0] == '#') {
        if (v.size() != 7 && v.size() != 9) return false;
        float ch[4] = {1, 1, 1, 1};
        // Each step reads two digits, so "#FF8000" gives 1, 128/255 and 0; without a fourth pair
        // alpha keeps its initial 1.
        for (size_t k = 0; k + 1 < v.size(); k += 2) {
            int hi = Hex(v[k + 1]), lo = Hex(v[k + 2]);
            if (hi < 0 || lo < 0) return false;
            ch[k / 2] = (hi * 16 + lo) / 255.f;
        }
        out = {ch[0], ch[1], ch[2], ch[3]};
        return true;
    }
    static const struct {
        const char* name;
        unsigned rgb;
    } names[] = {{"black", 0x000000}, {"white", 0xFFFFFF}, {"red", 0xFF0000},    {"green", 0x00FF00},
                 {"blue", 0x0000FF},  {"yellow", 0xFFFF00}, {"orange", 0xFF8000}, {"purple", 0xA020F0},
                 {"cyan", 0x00FFFF},  {"magenta", 0xFF00FF}, {"grey", 0x808080},  {"gray", 0x808080}};
    std::string lower = Lower(v);
    for (const auto& n : names)
        if (lower == n.name) {
            out = {((n.rgb >> 16) & 255) / 255.f, ((n.rgb >> 8) & 255) / 255.f, (n.rgb & 255) / 255.f, 1};
            return true;
        }
    return false;
}

void RichText::Parse(std::string_view s, bool rich, std::vector<TextChar>& out) {
    out.clear();
    int bold = 0, italic = 0, under = 0, strike = 0;
    std::vector<Color> colors;
    // The first level is the default and is never popped, so sizes.back() is valid throughout.
    std::vector<SizeLevel> sizes{SizeLevel{}};
    int source = 0;  // UTF-16 index of s[i]
    auto emit = [&](char32_t code, int at, bool brk) {
        TextChar c;
        c.Code = code;
        c.Source = at;
        c.Break = brk;
        c.Style = (bold ? FontStyle::Bold : 0) | (italic ? FontStyle::Italic : 0) |
                  (under ? FontStyle::Underline : 0) | (strike ? FontStyle::Strikethrough : 0);
        if (!colors.empty()) {
            c.Tinted = true;
            c.Tint = colors.back();
        }
        c.Absolute = sizes.back().Absolute;
        c.Factor = sizes.back().Factor;
        out.push_back(c);
    };
    size_t i = 0;
    while (i < s.size()) {
        if (rich && s[i] == '<') {
            bool closing;
            std::string name;
            std::string_view value;
            size_t end;
            if (ReadTag(s, i, closing, name, value, end)) {
                int* counter = name == "b" ? &bold : name == "i" ? &italic : name == "u" ? &under
                             : name == "s" ? &strike : nullptr;
                if (counter) {
                    *counter = closing ? std::max(0, *counter - 1) : *counter + 1;
                } else if (name == "color") {
                    Color c;
                    if (closing) {
                        if (!colors.empty()) colors.pop_back();
                    } else if (ParseColor(value, c)) {
                        colors.push_back(c);
                    }
                } else if (name == "size") {
                    if (closing) {
                        if (sizes.size() > 1) sizes.pop_back();
                    } else if (!value.empty()) {
                        bool percent = value.back() == '%';
                        std::string_view num = percent ? value.substr(0, value.size() - 1) : value;
                        float v = 0;
                        auto [p, ec] = std::from_chars(num.data(), num.data() + num.size(), v);
                        // The number must fill the whole value, so "12px" is ignored; such a tag
                        // is still dropped from the text.
                        if (ec == std::errc() && p == num.data() + num.size() && v > 0 && v <= MaxSize) {
                            SizeLevel top = sizes.back();
                            // A percentage scales the enclosing level, while a plain number starts
                            // anew. <size=50%> inside <size=40> keeps Absolute 40 with Factor 0.5,
                            // giving 20.
                            if (percent) top.Factor *= v / 100;
                            else top = {v, 1};
                            if (top.Factor > 0 && top.Factor <= MaxSize) sizes.push_back(top);
                        }
                    }
                } else if (name == "br" && !closing) {
                    // source still points at the tag's '<', so the break is placed there.
                    emit(U'\n', source, true);
                }
                // A tag's value may hold any text, so its length is counted as text is.
                while (i < end) source += Decode(s, i) > 0xFFFF ? 2 : 1;
                // The loop above stops exactly at end: the closing '>' is ASCII, so no multi-byte
                // sequence can run past it.
                continue;
            }
        }
        // A refused '<' also comes here and uses up one character only, so a real tag soon after
        // it is still found.
        int at = source;
        char32_t cp = Decode(s, i);
        // Code points above 0xFFFF take two UTF-16 units: in "a", U+1F600, "b" the sources are 0,
        // 1 and 3.
        source += cp > 0xFFFF ? 2 : 1;
        emit(cp, at, cp == U'\n');
    }
}

}  // namespace Tavrel::Platform
