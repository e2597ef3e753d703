#pragma once

#include <array>
#include <cstdint>

namespace Tavrel::Core {

// The Persian (Jalali) calendar on day numbers, by the break-year table of its 33-year leap
// cycles. Years -61..3177 convert; any other year raises ArgumentOutOfRange ("jy").
class Jalali {
public:
    static constexpr std::array<std::int32_t, 20> Breaks = {
        -61, 9, 38, 199, 426, 686, 756, 818, 1111, 1181, 1210, 1635, 2060, 2097, 2192, 2262, 2324, 2394, 2456, 3178,
    };
    static constexpr std::int64_t JdnEpoch = 2440588;  // Julian day number of 1970-01-01

    struct YearInfo {
        std::int32_t Leap = 0;   // years since the last leap year, 0 when this one is leap
        std::int32_t Gy = 0;     // the Gregorian year in which this Jalali year begins
        std::int32_t March = 0;  // the day of March of Gy on which it begins
    };

    static void FromDay(std::int32_t day, std::int32_t& jy, std::int32_t& jm, std::int32_t& jd);
    // Whether the calendar reaches a day: from 1 Farvardin -61 to the last day before the
    // Gregorian year whose conversion runs past the break table (the first months of 3799 still
    // belong to Jalali 3177, which cannot be split). Code that must never fail on a stored day
    // asks this before converting it.
    static bool Reaches(std::int32_t day);
    static std::int32_t FirstDay();
    static std::int32_t LastDay();
    // Days::Invalid when a month or day far outside its range carries the date beyond 32 bits.
    static std::int32_t ToDay(std::int32_t jy, std::int32_t jm, std::int32_t jd);
    static bool IsLeap(std::int32_t jy);
    static std::int32_t MonthLength(std::int32_t jy, std::int32_t jm);

    // The steps, on Julian day numbers. Years are 64-bit so that a year computed from a far-out
    // day is range-checked before anything is derived from it.
    static YearInfo JalCal(std::int64_t jy, bool withoutLeap);
    static std::int32_t JalCalLeap(std::int64_t jy);
    static std::int64_t J2D(std::int32_t jy, std::int32_t jm, std::int32_t jd);
    static void D2J(std::int64_t jdn, std::int32_t& jy, std::int32_t& jm, std::int32_t& jd);
    static std::int64_t G2D(std::int32_t gy, std::int32_t gm, std::int32_t gd);
    // Julian day numbers beyond +-2^40 (some three billion years) are taken as that bound.
    static void D2G(std::int64_t jdn, std::int64_t& gy, std::int32_t& gm, std::int32_t& gd);
};

}  // namespace Tavrel::Core
