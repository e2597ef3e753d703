#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Tavrel::Core {

// Strict UTF-8 as files and the service exchange it: bytes are read into text the way the
// platform's decoder reads them, each maximal ill-formed subpart (the longest start of a valid
// sequence, or else one byte) becoming one U+FFFD, so that what is written back is valid UTF-8.
// Encoded surrogates are ill-formed here; the JSON reader's own lone-surrogate form is Utf16's.
class Utf8 {
public:
    static bool IsValid(std::string_view bytes);
    // The text with every ill-formed subpart replaced by U+FFFD.
    static std::string Decode(std::string_view bytes);
    // Length of the well-formed sequence at s[i], or 0.
    static std::size_t ValidAt(std::string_view s, std::size_t i);
    // Length of the maximal ill-formed subpart at s[i], where no well-formed sequence starts.
    static std::size_t BadAt(std::string_view s, std::size_t i);

    static constexpr std::string_view Replacement = "\xEF\xBF\xBD";
};

}  // namespace Tavrel::Core
