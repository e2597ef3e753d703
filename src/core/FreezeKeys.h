#pragma once

#include <string_view>

namespace Tavrel::Core {

// Data keys of a streak-freeze record ("f_" + day key). It has no view: a day is frozen while
// its record lives, and nothing reads the data back.
class FreezeKeys {
public:
    static constexpr std::string_view Day = "day";  // the frozen day's key
    static constexpr std::string_view At = "at";    // Unix ms when the freeze was applied
};

}  // namespace Tavrel::Core
