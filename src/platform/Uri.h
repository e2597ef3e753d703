#pragma once

#include <string>
#include <string_view>

namespace Tavrel::Platform {

// Percent-escaping of address parts.
class Uri {
public:
    // Every byte but letters, digits and "-._~" as "%XX".
    static std::string Escape(std::string_view text);
    // "%XX" becomes its byte; a "%" that starts no such pair stays as it is. "+" is left alone:
    // whether it means a space depends on where the text came from.
    static std::string Unescape(std::string_view text);
};

}  // namespace Tavrel::Platform
