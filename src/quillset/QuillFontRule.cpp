/*
 * Decides whether a font rule claims a code point, either from hexadecimal ranges typed as text or
 * from the ranges the font's bytes map. Both end up as a flat list of first and last values that
 * is searched pair by pair, with both ends included. Each list is cached with what it was made
 * from, the text or the font pointer, so a change to either public field is noticed at the next
 * query. Claims picks the list by wholeFont, and IsUsable tells whether that list holds anything.
 */
#include "quillset/QuillFontRule.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string_view>

#include "quillset/QuillFontBytes.h"
#include "quillset/QuillFontCoverage.h"

namespace Quillset {

namespace {
bool Separates(char c) { return c == ',' || c == ';' || c == '\n' || c == '\r' || c == '\t' || c == ' '; }

// 1 to 6 hexadecimal digits, optionally after "U+" or "0x".
std::optional<std::int32_t> Hex(std::string_view s) {
    if (s.size() >= 2 && (s[0] == 'U' || s[0] == 'u') && s[1] == '+') s.remove_prefix(2);
    else if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) s.remove_prefix(2);
    // A bare "U+" is empty by now and is refused. Six digits give at most FFFFFF, so the sum below
    // cannot overflow; values above 10FFFF are left to Parse.
    if (s.empty() || s.size() > 6) return std::nullopt;
    std::int32_t v = 0;
    for (char c : s) {
        int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (d < 0) return std::nullopt;
        // "6FF" goes 6, then 6 * 16 + 15 = 111, then 111 * 16 + 15 = 1791.
        v = v * 16 + d;
    }
    return v;
}

// The first "-", en dash or em dash after the first character: its position and its length.
std::pair<std::size_t, std::size_t> Dash(std::string_view s) {
    // Starting at 1 means a leading dash is no separator: "-06FF" goes to Hex whole and is refused
    // there.
    for (std::size_t i = 1; i < s.size(); ++i) {
        if (s[i] == '-') return {i, 1};
        if (s.compare(i, 3, "\xE2\x80\x93") == 0 || s.compare(i, 3, "\xE2\x80\x94") == 0) return {i, 3};
    }
    return {std::string_view::npos, 0};
}
}  // namespace

// "0600-06FF, 200C" becomes the four values 0600, 06FF, 200C, 200C. A bad piece clears parsedOk_
// but the loop goes on, so RangeCount still counts the readable pieces while Matches refuses them
// all.
void QuillFontRule::Parse() {
    parsed_.clear();
    parsedFrom_ = ranges;
    parsedValid_ = true;
    parsedOk_ = true;
    std::string_view all(ranges);
    for (std::size_t i = 0; i < all.size();) {
        while (i < all.size() && Separates(all[i])) ++i;
        std::size_t j = i;
        while (j < all.size() && !Separates(all[j])) ++j;
        std::string_view piece = all.substr(i, j - i);
        i = j;
        if (piece.empty()) continue;
        std::optional<std::int32_t> lo, hi;
        auto [at, len] = piece.size() == 1 ? std::pair<std::size_t, std::size_t>{std::string_view::npos, 0} : Dash(piece);
        if (at == std::string_view::npos) {
            lo = hi = Hex(piece);
        } else {
            lo = Hex(piece.substr(0, at));
            hi = Hex(piece.substr(at + len));
        }
        // An open range such as "0600-" lands here, because its empty half is not a number.
        if (!lo || !hi) {
            parsedOk_ = false;
            continue;
        }
        // Bounds may come in either order: "06FF-0600" means the same as "0600-06FF".
        std::int32_t a = std::min(*lo, *hi), b = std::max(*lo, *hi);
        if (b < 0 || a > 0x10FFFF) {
            parsedOk_ = false;
            continue;
        }
        parsed_.push_back(a);
        // A range that only runs past the end of Unicode is cut, so 10FFF0-110000 ends at 10FFFF;
        // one wholly beyond it was refused above.
        parsed_.push_back(std::min(b, 0x10FFFF));
    }
}

bool QuillFontRule::Matches(std::int32_t cp) {
    if (!parsedValid_ || parsedFrom_ != ranges) Parse();
    if (!parsedOk_) return false;
    for (std::size_t k = 0; k + 1 < parsed_.size(); k += 2)
        if (cp >= parsed_[k] && cp <= parsed_[k + 1]) return true;
    return false;
}

std::int32_t QuillFontRule::RangeCount() {
    if (!parsedValid_ || parsedFrom_ != ranges) Parse();
    return static_cast<std::int32_t>(parsed_.size() / 2);
}

bool QuillFontRule::HasUnreadableRanges() {
    if (wholeFont) return false;
    // A blank field counts as not filled in rather than unreadable. A lone comma passes this test,
    // yields no range and is reported.
    if (ranges.find_first_not_of(" \t\r\n") == std::string::npos) return false;
    if (!parsedValid_ || parsedFrom_ != ranges) Parse();
    return !parsedOk_ || parsed_.empty();
}

const std::vector<std::int32_t>& QuillFontRule::Coverage() {
    // The flag is separate from the list so that an empty result is remembered too and the font is
    // not read again on each query.
    if (!coverageRead_ || coverageFor_ != font.get()) {
        coverageRead_ = true;
        coverageFor_ = font.get();
        coverage_.clear();
        if (font) {
            QuillBytes bytes = QuillFontBytes::For(*font);
            // Baked bytes take precedence over the font's own. The local bytes pointer must stay
            // alive while the span is read.
            std::span<const std::uint8_t> span = bytes ? std::span<const std::uint8_t>(bytes->data(), bytes->size())
                                                       : std::span<const std::uint8_t>(font->Bytes.data(), font->Bytes.size());
            coverage_ = QuillFontCoverage::Ranges(span);
        }
    }
    return coverage_;
}

// Needed when the bytes change behind the same font pointer, which the comparison in Coverage
// cannot notice.
void QuillFontRule::InvalidateCoverage() { coverageRead_ = false; }

bool QuillFontRule::IsUsable() {
    if (!font) return false;
    if (wholeFont) return !Coverage().empty();
    if (!parsedValid_ || parsedFrom_ != ranges) Parse();
    return parsedOk_ && !parsed_.empty();
}

bool QuillFontRule::Claims(std::int32_t cp) {
    if (!font) return false;
    if (!wholeFont) return Matches(cp);
    const std::vector<std::int32_t>& c = Coverage();
    for (std::size_t k = 0; k + 1 < c.size(); k += 2)
        if (cp >= c[k] && cp <= c[k + 1]) return true;
    return false;
}

}  // namespace Quillset
