#pragma once

#include <string>
#include <string_view>

namespace Tavrel::UI {

// What the screens do to a text the user typed before it is stored or compared.
class Typed {
public:
    // Without white space (ASCII and the no-break and ideographic spaces) at either end.
    static std::string Trim(std::string_view text);
    // Trimmed and with Latin capitals made small: the key two titles are compared by.
    static std::string Key(std::string_view text);
};

}  // namespace Tavrel::UI
