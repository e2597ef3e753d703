#pragma once

#include <cstdint>
#include <string>

namespace Tavrel::Core {

// A day's place in the Jalali or the Gregorian calendar for rules that must never fail on stored
// days. The Jalali conversion covers only years -61..3177, while a stored key such as
// "0500-01-01" is a valid day, so a day the calendar does not reach simply has no date here.
struct CalendarDate {
    std::int32_t Year = 0;
    std::int32_t Month = 0;
    std::int32_t Day = 0;
    std::int32_t MonthLength = 0;

    // The Gregorian calendar reaches every day number; the Jalali one those of Jalali::Reaches.
    static bool Reaches(std::int32_t day, bool jalali);
    // False, with out untouched, for a day the calendar does not reach.
    static bool Of(std::int32_t day, bool jalali, CalendarDate& out);
    // "yyyy-MM" as Cal::MonthKey writes it; empty for a day the calendar does not reach.
    static std::string MonthKey(std::int32_t day, bool jalali);
};

}  // namespace Tavrel::Core
