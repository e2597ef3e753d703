#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "core/ITimeZone.h"

namespace Tavrel::Core {

// "Now", "today" and the conversions between instants and local days and minutes. A logical day
// begins at DayStartHour, so 02:30 at night still belongs to the day before; calendar days and
// minutes of day are local but unshifted.
class Clock {
public:
    using NowSource = std::function<std::int64_t()>;

    std::shared_ptr<ITimeZone> Zone;
    // The host assigns the settings' hour here directly, without the constructor's clamp.
    std::int32_t DayStartHour;

    // A null zone is the system zone; a null now is the system clock; the hour is clamped to 0..12.
    explicit Clock(std::shared_ptr<ITimeZone> zone = nullptr, std::int32_t dayStartHour = 4, NowSource now = nullptr);

    // The platform's current UTC time in whole Unix milliseconds.
    static std::int64_t SystemNowMs();

    std::int64_t NowMs() const { return now_(); }
    std::int64_t LocalMs(std::int64_t utcMs) const;
    std::int32_t Today() const { return DayOf(NowMs()); }
    // Day numbers of instants too far out for 32 bits are Days::Invalid.
    std::int32_t DayOf(std::int64_t utcMs) const;
    std::int32_t CalendarDay(std::int64_t utcMs) const;
    std::int32_t MinuteOfDay(std::int64_t utcMs) const;
    // Local time of a calendar day to the instant; see the .cpp for daylight-saving changes.
    std::int64_t UtcOf(std::int32_t calendarDay, std::int32_t minuteOfDay) const;
    // Minutes before DayStartHour belong to the next calendar day.
    std::int64_t UtcOfLogical(std::int32_t logicalDay, std::int32_t minuteOfDay) const;
    std::int64_t StartOf(std::int32_t logicalDay) const;

    // Division rounded toward minus infinity, as a 32-bit number; 0 for b = 0.
    static std::int32_t FloorDiv(std::int64_t a, std::int64_t b);

private:
    std::int64_t UtcOfLocal(std::int64_t calendarDay, std::int64_t minuteOfDay) const;

    NowSource now_;
};

}  // namespace Tavrel::Core
