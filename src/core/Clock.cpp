#include "core/Clock.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include "core/Days.h"
#include "core/SystemTimeZone.h"

namespace Tavrel::Core {

namespace {
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// Instants near the ends of 64 bits saturate instead of wrapping.
std::int64_t AddSat(std::int64_t a, std::int64_t b) {
    std::int64_t r;
    if (__builtin_add_overflow(a, b, &r)) return b > 0 ? kMax : kMin;
    return r;
}

std::int64_t FloorDiv64(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}
}  // namespace

Clock::Clock(std::shared_ptr<ITimeZone> zone, std::int32_t dayStartHour, NowSource now)
    : Zone(zone ? std::move(zone) : std::make_shared<SystemTimeZone>()),
      DayStartHour(std::clamp(dayStartHour, 0, 12)),
      now_(now ? std::move(now) : NowSource(&Clock::SystemNowMs)) {}

std::int64_t Clock::SystemNowMs() {
    using namespace std::chrono;
    return floor<milliseconds>(system_clock::now()).time_since_epoch().count();
}

std::int64_t Clock::LocalMs(std::int64_t utcMs) const {
    return AddSat(utcMs, static_cast<std::int64_t>(Zone->OffsetMinutesAt(utcMs)) * Days::MsPerMinute);
}

std::int32_t Clock::DayOf(std::int64_t utcMs) const {
    std::int64_t shifted = AddSat(LocalMs(utcMs), -static_cast<std::int64_t>(DayStartHour) * Days::MsPerHour);
    return Days::Narrow(FloorDiv64(shifted, Days::MsPerDay));
}

std::int32_t Clock::CalendarDay(std::int64_t utcMs) const {
    return Days::Narrow(FloorDiv64(LocalMs(utcMs), Days::MsPerDay));
}

std::int32_t Clock::MinuteOfDay(std::int64_t utcMs) const {
    std::int64_t inDay = LocalMs(utcMs) % Days::MsPerDay;
    if (inDay < 0) inDay += Days::MsPerDay;
    return static_cast<std::int32_t>(inDay / Days::MsPerMinute);
}

// Read the local time as UTC, take the offset there, then the offset at that first estimate. Near
// a change the second offset is the one in force at the wanted instant; a local time that a
// change skips or repeats lands on one side of it.
std::int64_t Clock::UtcOfLocal(std::int64_t calendarDay, std::int64_t minuteOfDay) const {
    std::int64_t t = calendarDay * Days::MsPerDay + minuteOfDay * Days::MsPerMinute;
    std::int64_t a = Zone->OffsetMinutesAt(t);
    std::int64_t b = Zone->OffsetMinutesAt(t - a * Days::MsPerMinute);
    return t - b * Days::MsPerMinute;
}

std::int64_t Clock::UtcOf(std::int32_t calendarDay, std::int32_t minuteOfDay) const {
    return UtcOfLocal(calendarDay, minuteOfDay);
}

std::int64_t Clock::UtcOfLogical(std::int32_t logicalDay, std::int32_t minuteOfDay) const {
    std::int64_t day = logicalDay;
    if (static_cast<std::int64_t>(minuteOfDay) < static_cast<std::int64_t>(DayStartHour) * 60) day += 1;
    return UtcOfLocal(day, minuteOfDay);
}

std::int64_t Clock::StartOf(std::int32_t logicalDay) const {
    return UtcOfLocal(logicalDay, static_cast<std::int64_t>(DayStartHour) * 60);
}

std::int32_t Clock::FloorDiv(std::int64_t a, std::int64_t b) {
    if (b == 0) return 0;
    if (b == -1) return static_cast<std::int32_t>(0 - static_cast<std::uint64_t>(a));
    return static_cast<std::int32_t>(FloorDiv64(a, b));
}

}  // namespace Tavrel::Core
