#pragma once

#include <string>
#include <string_view>

namespace Tavrel::UI {

// What a text prompt hands back, made ready to store: the prompt keeps whatever was typed.
class Answer {
public:
    // Without leading and trailing white space (ASCII blanks and line breaks).
    static std::string Trim(std::string_view text);
};

}  // namespace Tavrel::UI
