#pragma once

#include <string_view>

namespace Tavrel::Core {

// Task types as stored under a task's "type".
class TaskType {
public:
    static constexpr std::string_view Check = "check";
    static constexpr std::string_view Timer = "timer";
    static constexpr std::string_view Count = "count";
};

}  // namespace Tavrel::Core
