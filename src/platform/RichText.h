#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/Color.h"

namespace Tavrel::Platform {

// Font style flags of a text or a stretch of it.
namespace FontStyle {
constexpr unsigned Normal = 0, Bold = 1, Italic = 2, Underline = 4, Strikethrough = 8;
}

// One character of a text as it will be laid out: its code point, the index of its first UTF-16
// code unit in the text, and the style its tags give it.
struct TextChar {
    char32_t Code = 0;
    int Source = 0;
    unsigned Style = FontStyle::Normal;
    bool Break = false;  // a line feed or <br>
    bool Tinted = false;  // a colour tag applies; Tint replaces the text's colour (alpha multiplies)
    Platform::Color Tint;
    // The size: (Absolute when positive, else the text's size) times Factor.
    float Absolute = 0;
    float Factor = 1;
};

// Reads a UTF-8 text into characters (invalid bytes become U+FFFD). With rich text, the tags
// <b>, <i>, <u>, <s>, <color=NAME|#rrggbb|#rrggbbaa>, <size=N|N%> (each closed by </name>) and
// <br> take effect; any other well-formed tag (<name>, <name=value ...>, </name>) is dropped;
// anything else that only looks like a tag stays as typed.
class RichText {
public:
    static void Parse(std::string_view text, bool rich, std::vector<TextChar>& out);
    // A colour by name or by "#rrggbb[aa]"; false when it is neither.
    static bool ParseColor(std::string_view value, Color& out);
};

}  // namespace Tavrel::Platform
