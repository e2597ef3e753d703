#pragma once

#include <cstdint>

namespace Tavrel::Core {

// A time zone: the minutes to add to UTC at an instant (+210 for UTC+03:30). Implementations
// answer for every instant, past or future, and never throw.
class ITimeZone {
public:
    virtual ~ITimeZone() = default;
    // Not const: a zone may cache its answers.
    virtual std::int32_t OffsetMinutesAt(std::int64_t utcMs) = 0;
};

}  // namespace Tavrel::Core
