/*
 * Checks the conversions between day numbers, with 1970-01-01 as day 0, civil dates, text keys and
 * minutes of the day. Tables pin single values, many of them at the edges of the 32-bit range, and
 * loops send day numbers to text and back. Parse takes just the ten-character form, while OfKey
 * also reads the longer keys that Key writes for far years. Days::Invalid is the shared failure
 * value for dates, whereas a failed time parse gives -1.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "core/Days.h"

using namespace Tavrel::Core;

namespace {

struct KeyCase {
    const char* key;
    std::int32_t day;  // Days::Invalid for a key that must not parse
};

// Both the calendar and the shape of a key are covered. 1900 is no leap year because a century
// must divide by 400, and ten characters are not enough by themselves: "+024-01-01" and
// "20240-2-01" have that length and are still refused.
const KeyCase kKeys[] = {
    {"1970-01-01", 0},
    {"1969-12-31", -1},
    {"2000-03-01", 11017},
    {"2024-01-01", 19723},
    {"2024-02-29", 19782},
    {"0000-01-01", -719528},
    {"9999-12-31", 2932896},
    {"2023-02-29", Days::Invalid},
    {"1900-02-29", Days::Invalid},
    {"2024-02-30", Days::Invalid},
    {"2024-04-31", Days::Invalid},
    {"2024-13-01", Days::Invalid},
    {"2024-00-10", Days::Invalid},
    {"2024-01-00", Days::Invalid},
    {"abcd-01-01", Days::Invalid},
    {"+024-01-01", Days::Invalid},
    {"-024-01-01", Days::Invalid},
    {"2024-2-01", Days::Invalid},
    {"2024-02-01 ", Days::Invalid},
    {" 2024-02-01", Days::Invalid},
    {"2024/02/01", Days::Invalid},
    {"2024-02-0a", Days::Invalid},
    {"20240-2-01", Days::Invalid},
    {"", Days::Invalid},
    // Persian digits: ten characters, but not ASCII digits.
    {"\xDB\xB2\xDB\xB0\xDB\xB2\xDB\xB4-\xDB\xB0\xDB\xB2-\xDB\xB0\xDB\xB1", Days::Invalid},
};

TEST(Days, ParsesKeys) {
    for (const auto& c : kKeys) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(Days::Parse(c.key), c.day);
        // The invalid day is left out because it is itself a number that Key can write, as a far
        // year, so its key would not match the bad text.
        if (c.day != Days::Invalid) {
            EXPECT_EQ(Days::Key(c.day), c.key);
        }
    }
}

TEST(Days, KeysFarDays) {
    struct Case {
        std::int32_t day;
        const char* key;
    } cases[] = {
        {INT_MAX, "5881580-07-11"},
        {INT_MIN, "-5877641-06-23"},
        {-719528 - 365, "-0001-01-01"},
        {2932897, "10000-01-01"},
        {-719162, "0001-01-01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(Days::Key(c.day), c.key);
        std::int32_t y, m, d;
        Days::ToCivil(c.day, y, m, d);
        std::int32_t back = Days::FromCivil(y, m, d);
        // ToCivil and FromCivil undo each other except at INT_MIN, whose date exists but whose
        // number is taken by the invalid day.
        EXPECT_EQ(back, c.day == INT_MIN ? Days::Invalid : c.day);
        // Far keys are written but never read back as day keys.
        if (std::string(c.key).size() != 10) {
            EXPECT_EQ(Days::Parse(c.key), Days::Invalid);
        }
    }
}

// OfKey inverts Key for every day Key writes, far years included, and nothing else.
TEST(Days, OfKeyReadsWhatKeyWrites) {
    struct Case {
        const char* key;
        std::int32_t day;
    } cases[] = {
        {"2024-03-01", 19783},
        {"0000-01-01", -719528},
        {"5881580-07-11", INT_MAX},
        {"-0001-01-01", -719528 - 365},
        {"10000-01-01", 2932897},
        // The smallest day number is the invalid day, so its key names no day.
        {"-5877641-06-23", Days::Invalid},
        {"-001-01-01", Days::Invalid},     // Key pads the year to four digits
        {"010000-01-01", Days::Invalid},   // and never to more
        {"+2024-03-01", Days::Invalid},
        {"2024-02-30", Days::Invalid},
        {"99999999-01-01", Days::Invalid},
        {"2024-3-01", Days::Invalid},
        {"", Days::Invalid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(Days::OfKey(c.key), c.day);
    }
    // -719529 is the day before 0000-01-01 and 2932896 is 9999-12-31, so the list touches both
    // ends of the four-digit years and goes beyond them.
    for (std::int32_t day : {-800000, -719529, 0, 20454, 2932896, 3000000})
        EXPECT_EQ(Days::OfKey(Days::Key(day)), day);
}

// A date past the 32-bit range must be reported, not wrapped round: 5881580-07-11 is INT_MAX, so
// one day later is already invalid. At the low end the first usable number is INT_MIN + 1.
TEST(Days, FromCivilOutsideDayNumbersIsInvalid) {
    EXPECT_EQ(Days::FromCivil(5881580, 7, 11), INT_MAX);
    EXPECT_EQ(Days::FromCivil(5881580, 7, 12), Days::Invalid);
    EXPECT_EQ(Days::FromCivil(-5877641, 6, 24), INT_MIN + 1);
    EXPECT_EQ(Days::FromCivil(INT_MAX, 12, 31), Days::Invalid);
    EXPECT_EQ(Days::FromCivil(INT_MIN, 1, 1), Days::Invalid);
    EXPECT_FALSE(Days::IsValid(Days::Invalid));
    EXPECT_TRUE(Days::IsValid(0));
}

TEST(Days, CivilRoundTripsAcrossCenturies) {
    // Every day of two leap-rule centuries and their neighbours: each key reads back as its day.
    std::int32_t from = Days::Parse("1600-01-01"), to = Days::Parse("2400-12-31");
    // The bounds are asserted before the loop because a failed Parse would return the invalid day:
    // as the upper bound it would make the loop run zero times and pass, as the lower one it would
    // add some two billion days.
    ASSERT_EQ(from, -135140);
    ASSERT_EQ(to, 157419);
    for (std::int32_t day = from; day <= to; ++day) {
        std::string key = Days::Key(day);
        ASSERT_EQ(Days::Parse(key), day) << key;
    }
}

// Sunday is 0, so day 0, a Thursday, gives 4 and day 3 gives 0. Days before 1970 need a remainder
// that is not negative: -1 gives 3.
TEST(Days, Weekdays) {
    struct Case {
        std::int32_t day, weekday;
    } cases[] = {{0, 4}, {-1, 3}, {3, 0}, {9, 6}, {-7, 4}, {19782, 4}, {INT_MAX, 5}, {INT_MIN, 2}};
    for (const auto& c : cases) EXPECT_EQ(Days::DayOfWeek(c.day), c.weekday) << c.day;
}

// Months outside 1 to 12, here 0 and 13, answer 31 instead of failing.
TEST(Days, MonthLengths) {
    struct Case {
        std::int32_t y, m, days;
    } cases[] = {{2024, 2, 29}, {2023, 2, 28}, {1900, 2, 28}, {2000, 2, 29}, {2024, 1, 31}, {2024, 4, 30},
                 {2024, 6, 30}, {2024, 9, 30}, {2024, 11, 30}, {2024, 12, 31}, {2024, 13, 31}, {2024, 0, 31}};
    for (const auto& c : cases) EXPECT_EQ(Days::DaysInMonth(c.y, c.m), c.days) << c.y << "-" << c.m;
}

// Digits count by value and not by length: "0007:0005" is 7 * 60 + 5 = 425. Signs, spaces, an
// empty half and numbers too large for 32 bits give -1.
TEST(Days, ParsesTimes) {
    struct Case {
        const char* text;
        std::int32_t minutes;
    } cases[] = {
        {"07:05", 425}, {"7:05", 425},   {"07:5", 425},      {"00:00", 0},   {"23:59", 1439}, {"0007:0005", 425},
        {"24:00", -1},  {"12:60", -1},   {"07:05:00", -1},   {" 7:05", -1},  {"7:05 ", -1},   {"7 :05", -1},
        {"", -1},       {":05", -1},     {"7:", -1},         {"705", -1},    {"-1:00", -1},   {"+7:00", -1},
        {"7:-5", -1},   {"07h05", -1},   {"99999999999:00", -1}, {"7:99999999999", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(Days::ParseTime(c.text), c.minutes) << '"' << c.text << '"';
}

// Minutes wrap into one day: -30 becomes 1410, which is 23:30. INT_MIN leaves -128 when divided by
// 1440, and a day added to that is 1312, or 21:52.
TEST(Days, FormatsTimes) {
    struct Case {
        std::int32_t minutes;
        const char* text;
    } cases[] = {{0, "00:00"},    {425, "07:05"},  {1439, "23:59"},  {1440, "00:00"},
                 {-30, "23:30"},  {1500, "01:00"}, {-1440, "00:00"}, {INT_MIN, "21:52"}, {INT_MAX, "02:07"}};
    for (const auto& c : cases) EXPECT_EQ(Days::FormatTime(c.minutes), c.text) << c.minutes;
}

}  // namespace
