/*
 * Walks the text once by decoded code points, remembers the first and last that are not spaces,
 * and copies the bytes between them. The limited form trims first, so leading spaces use up none
 * of the allowance.
 */
#include "ui/screens/Trimmed.h"

#include "core/Utf16.h"

namespace Tavrel::UI {

namespace {

bool IsSpace(char32_t c) {
    return c == ' ' || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

}  // namespace

std::string Trimmed::Of(std::string_view text) {
    // These start values mean nothing was found: blank text leaves begin past end and gives an
    // empty string.
    std::size_t begin = text.size(), end = 0;
    for (std::size_t i = 0; i < text.size();) {
        char32_t c;
        std::size_t n = Core::Utf16::Decode(text, i, c);
        if (n == 0) n = 1;
        if (!IsSpace(c)) {
            if (begin == text.size()) begin = i;
            end = i + n;
        }
        i += n;
    }
    return begin < end ? std::string(text.substr(begin, end - begin)) : std::string();
}

std::string Trimmed::Of(std::string_view text, std::size_t max) {
    std::string t = Of(text);
    std::size_t units = 0;
    for (std::size_t i = 0; i < t.size();) {
        char32_t c;
        std::size_t n = Core::Utf16::Decode(t, i, c);
        if (n == 0) n = 1;
        // With max 3, "ab" and a character past U+FFFF would make 1 + 1 + 2 = 4 units, so the cut
        // falls before it.
        std::size_t w = c > 0xFFFF ? 2 : 1;
        if (units + w > max) return t.substr(0, i);
        units += w;
        i += n;
    }
    return t;
}

}  // namespace Tavrel::UI
