#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Tavrel::Core {

// Months of the calendar in use: Jalali for Persian, Gregorian otherwise. Month keys are
// "yyyy-MM" in that calendar. Jalali years out of range raise as Jalali does.
class Cal {
public:
    static bool UsesJalali(std::string_view lang);
    static void MonthOf(std::int32_t day, bool jalali, std::int32_t& y, std::int32_t& m);
    static std::string MonthKey(std::int32_t day, bool jalali);
    static std::int32_t FirstDayOfMonth(std::int32_t y, std::int32_t m, bool jalali);
    static std::int32_t MonthLength(std::int32_t y, std::int32_t m, bool jalali);
    // Calendar-free: a year has twelve months in both.
    static void AddMonths(std::int32_t& y, std::int32_t& m, std::int32_t delta);
    static std::int32_t MonthStart(std::int32_t day, bool jalali);
};

}  // namespace Tavrel::Core
