/*
 * Checks the conversion between day numbers and Jalali dates in both directions, along with leap
 * years and month lengths. A table of first days for the years 1300 to 1500 serves as the outside
 * measure: one test compares the borders between years, another walks through all the days in
 * between. The rest covers the first and last years that convert, the error raised beyond them,
 * and month or day values far outside a year.
 */
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/ArgumentOutOfRange.h"
#include "core/Days.h"
#include "core/Jalali.h"

using namespace Tavrel::Core;

namespace {

struct Nowruz {
    std::int32_t year;
    std::int32_t day;  // 1 Farvardin as a day number
    bool leap;
};

// Reference years from an independent implementation: 1 Farvardin's Gregorian date and the leap flag.
std::vector<Nowruz> ReadNowruz() {
    // The macro must expand to a string literal, because it is joined to the file name at compile
    // time. If the file cannot be opened, the reads fail and no rows come back, which the callers
    // check before using them.
    std::ifstream in(TAVREL_TEST_DATA "/nowruz.tsv");
    std::vector<Nowruz> rows;
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        std::istringstream fields(line);
        std::string year, date, leap;
        std::getline(fields, year, '\t');
        std::getline(fields, date, '\t');
        std::getline(fields, leap, '\t');
        // The flag must be exactly "1" to count as a leap year; other text reads as an ordinary
        // year. A year that is not a number makes std::stoi throw.
        rows.push_back({std::stoi(year), Days::Parse(date), leap == "1"});
    }
    return rows;
}

struct Date {
    std::int32_t y, m, d;
    // With this and the stream operator below, the test macros can compare whole dates and print
    // them on failure.
    bool operator==(const Date&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Date& d) { return os << d.y << "-" << d.m << "-" << d.d; }

Date From(std::int32_t day) {
    Date d{};
    Jalali::FromDay(day, d.y, d.m, d.d);
    return d;
}

TEST(Jalali, MatchesReferenceYears) {
    auto rows = ReadNowruz();
    // Stops here on a wrong count, since front and back on an empty list would be undefined.
    ASSERT_EQ(rows.size(), 201u);
    ASSERT_EQ(rows.front().year, 1300);
    ASSERT_EQ(rows.back().year, 1500);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& r = rows[i];
        SCOPED_TRACE(r.year);
        ASSERT_TRUE(Days::IsValid(r.day));
        EXPECT_EQ(Jalali::ToDay(r.year, 1, 1), r.day);
        EXPECT_EQ(From(r.day), (Date{r.year, 1, 1}));
        EXPECT_EQ(Jalali::IsLeap(r.year), r.leap);
        EXPECT_EQ(Jalali::MonthLength(r.year, 12), r.leap ? 30 : 29);
        if (i > 0) {
            const auto& prev = rows[i - 1];
            // The day before a new year must be day 30 of month 12 after a leap year and day 29
            // otherwise.
            EXPECT_EQ(From(r.day - 1), (Date{prev.year, 12, prev.leap ? 30 : 29}));
            EXPECT_EQ(r.day - prev.day, prev.leap ? 366 : 365);
        }
    }
}

// Every day from 1 Farvardin 1300 to the end of 1500: each date follows the one before it by the
// month lengths (31 x 6, 30 x 5, then 29 or 30 by the reference leap flag) and converts back.
TEST(Jalali, RoundTripsEveryDayOfReferenceYears) {
    auto rows = ReadNowruz();
    ASSERT_FALSE(rows.empty());
    // Counted forward from the table's flags alone, so an error in the conversion cannot carry
    // over into the expected date.
    Date expect{1300, 1, 1};
    // The first day of 1500 plus that year's length, less one, is its last day.
    std::int32_t last = rows.back().day + (rows.back().leap ? 366 : 365) - 1;
    for (std::int32_t day = rows.front().day; day <= last; ++day) {
        Date got = From(day);
        ASSERT_EQ(got, expect) << "day " << day << " (" << Days::Key(day) << ")";
        ASSERT_EQ(Jalali::ToDay(got.y, got.m, got.d), day);
        // Rows start at 1300 without gaps, so 1403 is row 103. The step to 1501 happens after the
        // final lookup, so the index stays within the table.
        bool leap = rows[expect.y - 1300].leap;
        std::int32_t length = expect.m <= 6 ? 31 : expect.m <= 11 ? 30 : leap ? 30 : 29;
        if (++expect.d > length) {
            expect.d = 1;
            if (++expect.m > 12) {
                expect.m = 1;
                ++expect.y;
            }
        }
    }
    // Shows that the walk ended exactly at a year's end and not partway through 1500.
    EXPECT_EQ(expect, (Date{1501, 1, 1}));
}

TEST(Jalali, KnownDates) {
    EXPECT_EQ(From(Days::Parse("2024-03-20")), (Date{1403, 1, 1}));
    EXPECT_EQ(From(Days::Parse("2024-03-19")), (Date{1402, 12, 29}));
    EXPECT_EQ(From(Days::Parse("2024-04-20")), (Date{1403, 2, 1}));
    EXPECT_EQ(From(Days::Parse("2024-09-22")), (Date{1403, 7, 1}));
    EXPECT_EQ(From(Days::Parse("2025-03-20")), (Date{1403, 12, 30}));
    // Day number 0 is 1970-01-01.
    EXPECT_EQ(From(0), (Date{1348, 10, 11}));
    EXPECT_TRUE(Jalali::IsLeap(1403));
    EXPECT_FALSE(Jalali::IsLeap(1402));
    struct Case {
        std::int32_t m, length;
    } months[] = {{1, 31}, {6, 31}, {7, 30}, {11, 30}};
    for (const auto& c : months) EXPECT_EQ(Jalali::MonthLength(1402, c.m), c.length) << c.m;
}

TEST(Jalali, EdgeYearsConvert) {
    // -61 and 3177 are the first and last years accepted; the test below shows -62 and 3178 being
    // refused.
    for (Date d : {Date{-61, 1, 1}, Date{-61, 12, 1}, Date{3177, 1, 1}, Date{3177, 6, 31}}) {
        SCOPED_TRACE(::testing::PrintToString(d));
        EXPECT_EQ(From(Jalali::ToDay(d.y, d.m, d.d)), d);
    }
}

// Takes a plain function pointer, so the lambdas passed in cannot capture anything. An error of
// another type is not caught here and fails the calling test.
void ExpectOutOfRange(void (*call)(), const std::string& message) {
    try {
        call();
        ADD_FAILURE() << "no error; expected " << message;
    } catch (const ArgumentOutOfRange& e) {
        EXPECT_EQ(e.what(), message);
        EXPECT_EQ(e.Param(), "jy");
    }
}

// Besides the years just past each end, the integer limits are tried, so the range check has to
// come before arithmetic that could overflow.
TEST(Jalali, YearsOutOfRangeRaise) {
    ExpectOutOfRange([] { Jalali::ToDay(3178, 1, 1); }, "Jalali year out of range: 3178");
    ExpectOutOfRange([] { Jalali::ToDay(-62, 12, 29); }, "Jalali year out of range: -62");
    ExpectOutOfRange([] { Jalali::IsLeap(3178); }, "Jalali year out of range: 3178");
    ExpectOutOfRange([] { Jalali::MonthLength(INT_MIN, 12); }, "Jalali year out of range: -2147483648");
    ExpectOutOfRange([] { Jalali::ToDay(INT_MAX, 1, 1); }, "Jalali year out of range: 2147483647");
    EXPECT_THROW(Jalali::JalCal(-62, true), std::out_of_range);
    EXPECT_THROW(Jalali::JalCalLeap(3178), std::out_of_range);
}

TEST(Jalali, FarDaysRaiseInsteadOfOverflowing) {
    // Values at and near the ends of the 32-bit range, where a sum with an offset could overflow,
    // must still end in the ordinary range error.
    for (std::int32_t day : {Days::Invalid, INT_MIN + 1, INT_MAX, INT_MAX - 2440588, -1000000000, 1000000000}) {
        SCOPED_TRACE(day);
        try {
            From(day);
            ADD_FAILURE() << "no error";
        } catch (const ArgumentOutOfRange& e) {
            // Searching backwards from position 0 tests for a prefix. The year in the message
            // depends on the input, so it is left out of the comparison.
            EXPECT_EQ(std::string(e.what()).rfind("Jalali year out of range: ", 0), 0u) << e.what();
        }
    }
    std::int32_t y, m, d;
    EXPECT_THROW(Jalali::D2J(INT64_MAX, y, m, d), ArgumentOutOfRange);
    EXPECT_THROW(Jalali::D2J(INT64_MIN, y, m, d), ArgumentOutOfRange);
}

TEST(Jalali, MonthsFarOutsideTheYearStayDefined) {
    // Not dates, but no overflow: the count runs on from the year's start.
    EXPECT_EQ(Jalali::ToDay(1403, 1, 32), Jalali::ToDay(1403, 2, 1));
    EXPECT_EQ(Jalali::ToDay(1403, 1, 0), Jalali::ToDay(1402, 12, 29));
    // The year is valid, so nothing is raised; a result that does not fit a day number comes back
    // as Days::Invalid.
    EXPECT_EQ(Jalali::ToDay(3177, INT_MAX, INT_MAX), Days::Invalid);
    EXPECT_EQ(Jalali::ToDay(-61, 1, INT_MIN), Days::Invalid);
}

}  // namespace

TEST(Jalali, ReachesExactlyTheDaysThatConvert) {
    std::int32_t jy, jm, jd;
    Jalali::FromDay(Jalali::FirstDay(), jy, jm, jd);
    // Packs the date into one number to compare it at once: year -61, month 1, day 1 gives
    // -609899.
    EXPECT_EQ(jy * 10000 + jm * 100 + jd, -61 * 10000 + 101);
    EXPECT_NO_THROW(Jalali::FromDay(Jalali::LastDay(), jy, jm, jd));
    // One day past the last must fail, and Reaches below has to draw the line at the same day, so
    // that callers can ask first instead of catching the error.
    EXPECT_THROW(Jalali::FromDay(Jalali::LastDay() + 1, jy, jm, jd), ArgumentOutOfRange);
    EXPECT_TRUE(Jalali::Reaches(Jalali::FirstDay()));
    EXPECT_TRUE(Jalali::Reaches(Jalali::LastDay()));
    EXPECT_FALSE(Jalali::Reaches(Jalali::FirstDay() - 1));
    EXPECT_FALSE(Jalali::Reaches(Jalali::LastDay() + 1));
    EXPECT_FALSE(Jalali::Reaches(Days::Invalid));
    // The upper end is the close of Gregorian year 3798, which falls inside Jalali year 3177, so
    // the last months of that year are out of reach for FromDay.
    EXPECT_EQ(Jalali::LastDay(), Days::FromCivil(3798, 12, 31));
}
