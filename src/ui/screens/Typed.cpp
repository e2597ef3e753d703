#include "ui/screens/Typed.h"

#include <cstdint>

#include "core/Utf8.h"

namespace Tavrel::UI {

namespace {

bool IsSpace(std::uint32_t c) {
    return c == ' ' || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// The code point that starts at i and its length in bytes; a byte that starts no well-formed
// sequence counts as a character of its own that is not a space.
std::uint32_t At(std::string_view s, std::size_t i, std::size_t& len) {
    len = Core::Utf8::ValidAt(s, i);
    if (len == 0) {
        len = 1;
        return 0xFFFD;
    }
    auto b = static_cast<unsigned char>(s[i]);
    if (len == 1) return b;
    std::uint32_t c = b & (0x7F >> len);
    for (std::size_t k = 1; k < len; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    return c;
}

}  // namespace

std::string Typed::Trim(std::string_view text) {
    std::size_t begin = 0, len = 0;
    while (begin < text.size() && IsSpace(At(text, begin, len))) begin += len;
    std::size_t end = begin;
    for (std::size_t i = begin; i < text.size(); i += len)
        if (!IsSpace(At(text, i, len))) end = i + len;
    return std::string(text.substr(begin, end - begin));
}

std::string Typed::Trim(std::string_view text, std::size_t max) { return Limit(Trim(text), max); }

std::string Typed::Limit(std::string_view text, std::size_t max) {
    std::size_t units = 0, len = 0;
    for (std::size_t i = 0; i < text.size(); i += len) {
        std::size_t width = At(text, i, len) > 0xFFFF ? 2 : 1;  // a surrogate pair past the BMP
        if (units + width > max) return std::string(text.substr(0, i));
        units += width;
    }
    return std::string(text);
}

std::string Typed::Key(std::string_view text) {
    std::string k = Trim(text);
    for (char& c : k)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return k;
}

}  // namespace Tavrel::UI
