#include "ui/screens/Typed.h"

#include <array>

namespace Tavrel::UI {

namespace {

constexpr std::array<std::string_view, 2> kWideSpaces = {"\u00A0", "\u3000"};

// The length of the white space that begins (or, from the back, ends) the text; 0 when none.
std::size_t SpaceAt(std::string_view t, bool back) {
    if (t.empty()) return 0;
    char c = back ? t.back() : t.front();
    if (c == ' ' || (c >= '\t' && c <= '\r')) return 1;
    for (std::string_view w : kWideSpaces)
        if (back ? t.ends_with(w) : t.starts_with(w)) return w.size();
    return 0;
}

}  // namespace

std::string Typed::Trim(std::string_view text) {
    while (std::size_t n = SpaceAt(text, false)) text.remove_prefix(n);
    while (std::size_t n = SpaceAt(text, true)) text.remove_suffix(n);
    return std::string(text);
}

std::string Typed::Key(std::string_view text) {
    std::string k = Trim(text);
    for (char& c : k)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return k;
}

}  // namespace Tavrel::UI
