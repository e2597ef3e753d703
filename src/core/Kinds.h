#pragma once

#include <array>
#include <string_view>

namespace Tavrel::Core {

// The closed list of record kinds; stored kind strings are compared exactly.
class Kinds {
public:
    static constexpr std::string_view Task = "task";
    static constexpr std::string_view Completion = "completion";
    static constexpr std::string_view Photo = "photo";
    static constexpr std::string_view Alarm = "alarm";
    static constexpr std::string_view Goal = "goal";
    static constexpr std::string_view Slip = "slip";
    static constexpr std::string_view Urge = "urge";
    static constexpr std::string_view Checkin = "checkin";
    static constexpr std::string_view Reward = "reward";
    static constexpr std::string_view Redeem = "redeem";
    static constexpr std::string_view Bonus = "bonus";
    static constexpr std::string_view Badge = "badge";
    static constexpr std::string_view Freeze = "freeze";
    static constexpr std::string_view Settings = "settings";
    static constexpr std::string_view Quit = "quit";
    static constexpr std::string_view Focus = "focus";

    // The store creates its kind maps and walks kinds in this order.
    static constexpr std::array<std::string_view, 16> All = {
        Task, Completion, Photo, Alarm, Goal, Slip, Urge, Checkin,
        Reward, Redeem, Bonus, Badge, Freeze, Settings, Quit, Focus,
    };

    static bool IsKnown(std::string_view kind);
};

}  // namespace Tavrel::Core
