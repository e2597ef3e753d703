#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Tavrel::UI {

// Typed answers as the screens store them.
class Trimmed {
public:
    // Without leading and trailing white space (ASCII, no-break and the other Unicode spaces).
    static std::string Of(std::string_view text);
    // Trimmed, then cut to at most max UTF-16 units, never inside a character.
    static std::string Of(std::string_view text, std::size_t max);
};

}  // namespace Tavrel::UI
