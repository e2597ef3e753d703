// Dates, date-times, relative days and month labels in both calendars.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>

#include "LangScope.h"
#include "core/Clock.h"
#include "core/Days.h"
#include "core/FixedTimeZone.h"
#include "loc/Loc.h"

using namespace Tavrel::Core;

namespace {

// Day numbers worked out by hand (days since 1970-01-01) and their Jalali dates.
constexpr int k1970_01_01 = 0;      // Thursday, 11 Dey 1348
constexpr int k2023_12_24 = 19715;  // Sunday, 3 Dey 1402
constexpr int k2023_12_31 = 19722;  // Sunday, 10 Dey 1402
constexpr int k2024_01_01 = 19723;
constexpr int k2024_02_09 = 19762;  // Friday, 20 Bahman 1402
constexpr int k2024_02_11 = 19764;
constexpr int k2024_02_29 = 19782;  // 10 Esfand 1402
constexpr int k2024_03_05 = 19787;  // Tuesday, 15 Esfand 1402
constexpr int k2024_03_19 = 19801;  // 29 Esfand 1402, the last day of a common year
constexpr int k2024_03_20 = 19802;  // 1 Farvardin 1403
constexpr int k2024_03_23 = 19805;  // Saturday, 4 Farvardin 1403
constexpr int k2025_03_20 = 20167;  // 30 Esfand 1403, the leap day
constexpr int k2025_03_21 = 20168;  // 1 Farvardin 1404
constexpr int k4000_01_01 = 741442;  // a Saturday, beyond the Jalali calendar's last year 3177

}  // namespace

TEST(LocDate, Dates) {
    struct Case {
        const char* what;
        int day;
        bool withYear, withWeekday;
        Three want;
    } cases[] = {
        // Persian weekday forms are checked on one-word names (Friday, Saturday) only.
        {"epoch with weekday", k1970_01_01, true, true, {nullptr, "Thursday, 1 January 1970", "1970年1月1日（木）"}},
        {"epoch", k1970_01_01, true, false, {"۱۱ دی ۱۳۴۸", "1 January 1970", "1970年1月1日"}},
        {"with weekday", k2024_03_05, true, true, {nullptr, "Tuesday, 5 March 2024", "2024年3月5日（火）"}},
        {"Friday", k2024_02_09, true, true, {"جمعه، ۲۰ بهمن ۱۴۰۲", "Friday, 9 February 2024", "2024年2月9日（金）"}},
        {"plain", k2024_03_05, true, false, {"۱۵ اسفند ۱۴۰۲", "5 March 2024", "2024年3月5日"}},
        {"without year", k2024_03_05, false, false, {"۱۵ اسفند", "5 March", "3月5日"}},
        {"weekday without year", k2024_03_23, false, true, {"شنبه، ۴ فروردین", "Saturday, 23 March", "3月23日（土）"}},
        {"Gregorian year end", k2023_12_31, true, false, {"۱۰ دی ۱۴۰۲", "31 December 2023", "2023年12月31日"}},
        {"Gregorian new year", k2024_01_01, true, false, {"۱۱ دی ۱۴۰۲", "1 January 2024", "2024年1月1日"}},
        {"Gregorian leap day", k2024_02_29, true, false, {"۱۰ اسفند ۱۴۰۲", "29 February 2024", "2024年2月29日"}},
        {"end of a common Jalali year", k2024_03_19, true, false, {"۲۹ اسفند ۱۴۰۲", "19 March 2024", "2024年3月19日"}},
        {"Jalali new year", k2024_03_20, true, false, {"۱ فروردین ۱۴۰۳", "20 March 2024", "2024年3月20日"}},
        {"leap Esfand", k2025_03_20, true, false, {"۳۰ اسفند ۱۴۰۳", "20 March 2025", "2025年3月20日"}},
        {"after leap Esfand", k2025_03_21, true, false, {"۱ فروردین ۱۴۰۴", "21 March 2025", "2025年3月21日"}},
        // Beyond the Jalali calendar, Persian shows the Gregorian date rather than fail.
        {"beyond Jalali", k4000_01_01, true, true, {"شنبه، ۱ ژانویه ۴۰۰۰", "Saturday, 1 January 4000", "4000年1月1日（土）"}},
    };
    for (const auto& c : cases)
        InEachLanguage(c.want, [&] { return Loc::Date(c.day, c.withYear, c.withWeekday); }, c.what);
}

TEST(LocDate, EveryDayNumberHasADate) {
    LangScope lang("fa");
    for (int day : {std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), -800000, 3000000}) {
        int y, m, d;
        Days::ToCivil(day, y, m, d);
        EXPECT_EQ(Loc::Date(day), Loc::Digits(std::to_string(d) + " " + Loc::MonthName(m, false) + " " + std::to_string(y)))
            << day;
        EXPECT_EQ(Loc::MonthLabel(day), Loc::Digits(Loc::MonthName(m, false) + " " + std::to_string(y))) << day;
    }
}

TEST(LocDate, MonthLabelOfADay) {
    struct Case {
        const char* what;
        int day;
        Three want;
    } cases[] = {
        {"Farvardin", k2024_03_20, {"فروردین ۱۴۰۳", "March 2024", "2024年3月"}},
        {"last day of Esfand", k2024_03_19, {"اسفند ۱۴۰۲", "March 2024", "2024年3月"}},
        {"Gregorian year end", k2023_12_31, {"دی ۱۴۰۲", "December 2023", "2023年12月"}},
        {"beyond Jalali", k4000_01_01, {"ژانویه ۴۰۰۰", "January 4000", "4000年1月"}},
    };
    for (const auto& c : cases) InEachLanguage(c.want, [&] { return Loc::MonthLabel(c.day); }, c.what);
}

TEST(LocDate, RelativeDays) {
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    struct Case {
        const char* what;
        int day, today;
        Three want;
    } cases[] = {
        {"today", k2024_02_11, k2024_02_11, {"امروز", "Today", "今日"}},
        {"yesterday", k2024_02_11 - 1, k2024_02_11, {"دیروز", "Yesterday", "昨日"}},
        {"tomorrow", k2024_02_11 + 1, k2024_02_11, {"فردا", "Tomorrow", "明日"}},
        // 19762 / 366 = 53 and 19764 / 366 = 54, so the year is shown.
        {"across a 366-day block", k2024_02_09, k2024_02_11, {"۲۰ بهمن ۱۴۰۲", "9 February 2024", "2024年2月9日"}},
        // 19715 / 366 = 19723 / 366 = 53: no year, although the Gregorian year changed.
        {"same 366-day block", k2023_12_24, k2024_01_01, {"۳ دی", "24 December", "12月24日"}},
        {"tomorrow at the top of the range", kMax, kMax - 1, {"فردا", "Tomorrow", "明日"}},
        {"yesterday at the bottom of the range", kMin, kMin + 1, {"دیروز", "Yesterday", "昨日"}},
    };
    for (const auto& c : cases) InEachLanguage(c.want, [&] { return Loc::RelativeDay(c.day, c.today); }, c.what);

    // The ends of the range are far apart, not neighbours.
    for (const char* code : {"fa", "en", "ja"}) {
        LangScope lang(code);
        EXPECT_EQ(Loc::RelativeDay(kMin, kMax), Loc::Date(kMin, true, false)) << code;
        EXPECT_EQ(Loc::RelativeDay(kMax, kMin), Loc::Date(kMax, true, false)) << code;
    }
}

TEST(LocDate, DateTimeUsesTheLocalCalendarDayAndMinute) {
    auto clock = [](int offset) { return Clock(std::make_shared<FixedTimeZone>(offset), 4, [] { return std::int64_t{0}; }); };
    // 20:30 UTC on 5 March 2024 is midnight at +03:30, a calendar day later: the day-start hour
    // does not move it back.
    const std::int64_t evening = std::int64_t{k2024_03_05} * Days::MsPerDay + 20 * Days::MsPerHour + 30 * Days::MsPerMinute;
    InEachLanguage({"۱۶ اسفند ۱۴۰۲، ۰۰:۰۰", "6 March 2024, 00:00", "2024年3月6日, 00:00"},
                   [&] { return Loc::DateTime(evening, clock(210)); }, "at +03:30");
    InEachLanguage({"۱۵ اسفند ۱۴۰۲، ۲۰:۲۹", "5 March 2024, 20:29", "2024年3月5日, 20:29"},
                   [&] { return Loc::DateTime(evening - 1, clock(0)); }, "at UTC");
    InEachLanguage({"۱۰ دی ۱۳۴۸، ۲۳:۵۹", "31 December 1969, 23:59", "1969年12月31日, 23:59"},
                   [&] { return Loc::DateTime(-1, clock(0)); }, "before 1970");
}
