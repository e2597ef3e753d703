#pragma once

#include <string_view>

namespace Tavrel::Core {

// States of a focus session as stored under its "status".
class FocusStatus {
public:
    static constexpr std::string_view Running = "running";
    static constexpr std::string_view Done = "done";
    static constexpr std::string_view Failed = "failed";
};

}  // namespace Tavrel::Core
