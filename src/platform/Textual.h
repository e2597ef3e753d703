#pragma once

#include <string_view>

namespace Tavrel::Platform {

// A component that shows a text: the test driver finds elements by it. The text component
// implements it.
class Textual {
public:
    virtual ~Textual() = default;
    virtual std::string_view Text() const = 0;
};

}  // namespace Tavrel::Platform
