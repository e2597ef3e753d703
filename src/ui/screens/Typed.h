#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Tavrel::UI {

// What a text prompt answers, made ready to store.
class Typed {
public:
    // Without the white space at either end, Unicode spaces included (the phone's keyboards type
    // no-break and ideographic spaces too).
    static std::string Trim(std::string_view text);
    static bool Blank(std::string_view text) { return Trim(text).empty(); }
    // Trimmed, then at most max UTF-16 units long, never cut inside a character.
    static std::string Trim(std::string_view text, std::size_t max);
    // Trimmed, with Latin capitals made small: what two titles are compared by.
    static std::string Key(std::string_view text);
    // At most max UTF-16 units long (as the prompt counts), never cut inside a character; for text
    // kept as typed, such as a note.
    static std::string Limit(std::string_view text, std::size_t max);
};

}  // namespace Tavrel::UI
