/*
 * Cuts blanks from both ends of a text and keeps those inside; a text of blanks alone becomes
 * empty.
 */
#include "ui/screens/Answer.h"

namespace Tavrel::UI {

std::string Answer::Trim(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n\f\v";
    auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    auto last = text.find_last_not_of(blanks);
    return std::string(text.substr(first, last - first + 1));
}

}  // namespace Tavrel::UI
