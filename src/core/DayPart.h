#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Tavrel::Core {

class TaskV;

// Parts of the day as stored under a task's "part"; the empty string is "any part".
class DayPart {
public:
    static constexpr std::string_view Morning = "morning";
    static constexpr std::string_view Noon = "noon";
    static constexpr std::string_view Evening = "evening";
    static constexpr std::string_view Night = "night";
    static constexpr std::string_view Any = "";
    static constexpr std::array<std::string_view, 5> Order = {Morning, Noon, Evening, Night, Any};

    // Exact comparison: "Morning" is not a part.
    static bool IsValid(std::string_view p);
    // Sort rank 0..3 for the parts; any part and every unknown value rank last (4).
    static std::int32_t Rank(std::string_view p);
    // The part a minute of the day falls in (the minute wrapped into 0..1439); never Any.
    static std::string_view OfMinute(std::int32_t minute);
    // The task's own part, else the part of its earliest valid reminder, else Any.
    static std::string Of(const TaskV& t);
};

}  // namespace Tavrel::Core
