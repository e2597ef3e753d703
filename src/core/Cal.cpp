/*
 * Works out months for whichever of two calendars the caller's flag selects, handing the day
 * arithmetic to Jalali or Days. Year and month travel as separate numbers, so a pair from MonthOf
 * can be shifted by AddMonths and then given to FirstDayOfMonth or MonthLength, under the same
 * flag throughout.
 */
#include "core/Cal.h"

#include "core/Days.h"
#include "core/Jalali.h"

namespace Tavrel::Core {

bool Cal::UsesJalali(std::string_view lang) { return lang == "fa"; }

void Cal::MonthOf(std::int32_t day, bool jalali, std::int32_t& y, std::int32_t& m) {
    std::int32_t d;
    if (jalali)
        Jalali::FromDay(day, y, m, d);
    else
        Days::ToCivil(day, y, m, d);
}

std::string Cal::MonthKey(std::int32_t day, bool jalali) {
    std::int32_t y, m;
    MonthOf(day, jalali, y, m);
    std::string key;
    Days::AppendYear(key, y);
    key += '-';
    Days::AppendTwoDigits(key, m);
    return key;
}

std::int32_t Cal::FirstDayOfMonth(std::int32_t y, std::int32_t m, bool jalali) {
    return jalali ? Jalali::ToDay(y, m, 1) : Days::FromCivil(y, m, 1);
}

std::int32_t Cal::MonthLength(std::int32_t y, std::int32_t m, bool jalali) {
    return jalali ? Jalali::MonthLength(y, m) : Days::DaysInMonth(y, m);
}

void Cal::AddMonths(std::int32_t& y, std::int32_t& m, std::int32_t delta) {
    std::int64_t t = static_cast<std::int64_t>(y) * 12 + (static_cast<std::int64_t>(m) - 1) + delta;
    // C++ division truncates toward zero, so a negative remainder takes one more year off: year 0,
    // month 1, delta -1 gives t = -1, hence year -1, month 12.
    std::int64_t year = t / 12 - (t % 12 < 0 ? 1 : 0);
    y = static_cast<std::int32_t>(year);
    m = static_cast<std::int32_t>(t - year * 12 + 1);
}

std::int32_t Cal::MonthStart(std::int32_t day, bool jalali) {
    std::int32_t y, m;
    MonthOf(day, jalali, y, m);
    return FirstDayOfMonth(y, m, jalali);
}

}  // namespace Tavrel::Core
