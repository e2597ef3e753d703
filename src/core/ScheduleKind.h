#pragma once

#include <string_view>

namespace Tavrel::Core {

// Schedule kinds as stored under a task's "schedule" / "kind".
class ScheduleKind {
public:
    static constexpr std::string_view Daily = "daily";
    static constexpr std::string_view Weekdays = "weekdays";
    static constexpr std::string_view Interval = "interval";
    static constexpr std::string_view PerWeek = "perWeek";
    static constexpr std::string_view Monthly = "monthly";
    static constexpr std::string_view Once = "once";
    static constexpr std::string_view Todo = "todo";
};

}  // namespace Tavrel::Core
