/*
 * Gives day numbers a calendar date or month key in either calendar, testing the calendar's reach
 * before any conversion, so an unreachable day yields false or an empty string.
 */
#include "rules/CalendarDate.h"

#include "core/Cal.h"
#include "core/Days.h"
#include "core/Jalali.h"

namespace Tavrel::Core {

bool CalendarDate::Reaches(std::int32_t day, bool jalali) {
    return !jalali || Jalali::Reaches(day);
}

bool CalendarDate::Of(std::int32_t day, bool jalali, CalendarDate& out) {
    // Must come before the conversions, which write straight into out.
    if (!Reaches(day, jalali)) return false;
    if (jalali) {
        Jalali::FromDay(day, out.Year, out.Month, out.Day);
        out.MonthLength = Jalali::MonthLength(out.Year, out.Month);
    } else {
        Days::ToCivil(day, out.Year, out.Month, out.Day);
        out.MonthLength = Days::DaysInMonth(out.Year, out.Month);
    }
    return true;
}

std::string CalendarDate::MonthKey(std::int32_t day, bool jalali) {
    return Reaches(day, jalali) ? Cal::MonthKey(day, jalali) : std::string();
}

}  // namespace Tavrel::Core
