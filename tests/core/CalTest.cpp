/*
 * Checks month arithmetic in the Jalali and Gregorian calendars. Day numbers go in through
 * Days::Parse and come back as keys, so each expected date can be read as text. The cases cover
 * the choice of calendar by language, the month around a day, steps across years, and days or
 * years out of range.
 */
#include <gtest/gtest.h>

#include "core/ArgumentOutOfRange.h"
#include "core/Cal.h"
#include "core/Days.h"

using namespace Tavrel::Core;

namespace {

TEST(Cal, UsesJalaliForPersianOnly) {
    EXPECT_TRUE(Cal::UsesJalali("fa"));
    // The match is exact: upper case, a region suffix or a part of the code all leave the
    // Gregorian calendar in use.
    for (const char* lang : {"en", "ja", "FA", "fa-IR", "", "f"}) EXPECT_FALSE(Cal::UsesJalali(lang)) << lang;
}

TEST(Cal, MonthsOfDays) {
    struct Case {
        const char* day;
        bool jalali;
        const char* key;
        const char* start;  // first day of that month
        std::int32_t length;
    } cases[] = {
        {"2024-04-20", false, "2024-04", "2024-04-01", 30},
        {"2024-04-20", true, "1403-02", "2024-04-20", 31},
        {"2024-04-19", true, "1403-01", "2024-03-20", 31},
        {"2024-03-19", true, "1402-12", "2024-02-20", 29},
        {"2025-03-20", true, "1403-12", "2025-02-19", 30},
        {"2024-09-22", true, "1403-07", "2024-09-22", 30},
        {"2024-02-29", false, "2024-02", "2024-02-01", 29},
        {"1970-01-01", true, "1348-10", "1969-12-22", 30},
        {"0005-06-15", false, "0005-06", "0005-06-01", 30},
    };
    // Month starts and lengths must join up: 1403-01 starts on 2024-03-20 and has 31 days, so
    // 2024-04-19 is its last day and 2024-04-20 opens 1403-02. The last month has 29 days in 1402
    // but 30 in 1403.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.day) + (c.jalali ? " jalali" : " gregorian"));
        std::int32_t day = Days::Parse(c.day);
        EXPECT_EQ(Cal::MonthKey(day, c.jalali), c.key);
        EXPECT_EQ(Days::Key(Cal::MonthStart(day, c.jalali)), c.start);
        std::int32_t y, m;
        Cal::MonthOf(day, c.jalali, y, m);
        // Goes back from year and month to the first day, which must agree with MonthStart above.
        EXPECT_EQ(Days::Key(Cal::FirstDayOfMonth(y, m, c.jalali)), c.start);
        EXPECT_EQ(Cal::MonthLength(y, m, c.jalali), c.length);
    }
}

TEST(Cal, AddMonths) {
    struct Case {
        std::int32_t y, m, delta, y2, m2;
    } cases[] = {
        {2024, 1, -13, 2022, 12}, {2024, 1, 0, 2024, 1},    {1403, 1, -1, 1402, 12}, {2024, 12, 1, 2025, 1},
        {2024, 5, -17, 2022, 12}, {2024, 6, 24, 2026, 6},   {0, 1, -1, -1, 12},      {-1, 12, 1, 0, 1},
        {2024, 1, -24289, -1, 12}, {2024, 3, 1200, 2124, 3},
    };
    for (const auto& c : cases) {
        // AddMonths changes its arguments in place, so copies keep the case's own values for the
        // failure message. Year 0 counts as a year: 2024-01 less 24289 months is one month before
        // 0-01, which is -1-12.
        std::int32_t y = c.y, m = c.m;
        Cal::AddMonths(y, m, c.delta);
        EXPECT_EQ(y, c.y2) << c.y << "-" << c.m << " by " << c.delta;
        EXPECT_EQ(m, c.m2) << c.y << "-" << c.m << " by " << c.delta;
    }
}

TEST(Cal, JalaliRangeErrorsPassThrough) {
    EXPECT_THROW(Cal::MonthKey(Days::Invalid, true), ArgumentOutOfRange);
    EXPECT_THROW(Cal::MonthStart(Days::Invalid, true), ArgumentOutOfRange);
    EXPECT_THROW(Cal::FirstDayOfMonth(3178, 1, true), ArgumentOutOfRange);
    EXPECT_THROW(Cal::MonthLength(3178, 12, true), ArgumentOutOfRange);
    // The Gregorian side has no such limit, and a far-out month start is the invalid day.
    EXPECT_EQ(Cal::MonthKey(Days::Invalid, false), "-5877641-06");
    EXPECT_EQ(Cal::MonthStart(Days::Invalid, false), Days::Invalid);
    EXPECT_EQ(Days::Key(Cal::FirstDayOfMonth(3178, 1, false)), "3178-01-01");
}

}  // namespace
