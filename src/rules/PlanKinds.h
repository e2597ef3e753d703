#pragma once

#include <string_view>

namespace Tavrel::Core {

// The kinds of notification plan entries, as the plugin reads them.
class PlanKinds {
public:
    static constexpr std::string_view Nudge = "nudge";
    static constexpr std::string_view Task = "task";
    static constexpr std::string_view Alarm = "alarm";  // alarm records and alarm-style task reminders
    static constexpr std::string_view Briefing = "briefing";
    static constexpr std::string_view Review = "review";
    static constexpr std::string_view Vessa = "vessa";
    static constexpr std::string_view Goal = "goal";
    static constexpr std::string_view Refresh = "refresh";
    static constexpr std::string_view Timer = "timer";
};

}  // namespace Tavrel::Core
