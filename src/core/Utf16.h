#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Tavrel::Core {

// The stored texts are UTF-8, but lengths and positions are counted in UTF-16 code units, as the
// data files and the service count them. Lone surrogates travel as their three-byte UTF-8 form.
class Utf16 {
public:
    // Code units of a UTF-8 text; a byte that starts no valid sequence counts as one unit.
    static std::size_t Length(std::string_view utf8);
    static std::u16string From(std::string_view utf8);
    static std::string ToUtf8(std::u16string_view utf16);
    // Appends one code point (or a lone surrogate) as UTF-8.
    static void Append(std::string& out, char32_t cp);
    // Length in bytes of the valid sequence at s[i], with its code point; 0 when none starts there.
    static std::size_t Decode(std::string_view s, std::size_t i, char32_t& cp);
};

}  // namespace Tavrel::Core
