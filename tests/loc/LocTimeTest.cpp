// Times, weekday and month names, month labels, ago, durations and weekday lists, per language.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "LangScope.h"
#include "loc/Loc.h"

using namespace Tavrel::Core;

namespace {

// The times in these tests are in milliseconds.
constexpr std::int64_t kSecond = 1000;
// A fixed present keeps the results independent of the real clock. It is large enough that going
// back 1,200 days (103,680,000,000 ms) still leaves a positive time, which matters because Ago
// reads zero and below as never.
constexpr std::int64_t kNow = 1'700'000'000'000;

}  // namespace

// Minutes wrap around the 1,440 of a day in both directions: 425 is 7 * 60 + 5, and -1 is 1439.
// The smallest int leaves -128 after whole days are taken off, which is minute 1312, or 21:52.
TEST(LocTime, MinutesOfTheDay) {
    struct Case {
        int minute;
        const char* fa;
        const char* other;
    } cases[] = {
        {425, "۰۷:۰۵", "07:05"}, {0, "۰۰:۰۰", "00:00"},   {1439, "۲۳:۵۹", "23:59"},
        {-1, "۲۳:۵۹", "23:59"},  {1440, "۰۰:۰۰", "00:00"}, {std::numeric_limits<int>::min(), "۲۱:۵۲", "21:52"},
    };
    for (const auto& c : cases)
        InEachLanguage({c.fa, c.other, c.other}, [&] { return Loc::Time(c.minute); }, std::to_string(c.minute));
}

// A valid text is padded to two digits per part, so "7:5" gives 07:05. Anything else comes back
// untouched, with Latin digits even in Persian. "24:00" is such a text, although minute 1440 wraps
// to 00:00 in the numeric form.
TEST(LocTime, TimeTexts) {
    struct Case {
        const char* text;
        const char* fa;
        const char* other;
    } cases[] = {
        {"7:5", "۰۷:۰۵", "07:05"},   {"07:05", "۰۷:۰۵", "07:05"}, {"23:59", "۲۳:۵۹", "23:59"},
        {"25:00", "25:00", "25:00"}, {"24:00", "24:00", "24:00"}, {" 7:05", " 7:05", " 7:05"},
        {"7", "7", "7"},             {"", "", ""},
    };
    for (const auto& c : cases)
        InEachLanguage({c.fa, c.other, c.other}, [&] { return Loc::Time(std::string_view(c.text)); }, c.text);
}

// Weekday numbers wrap by seven, so -1 and 13 both mean 6, Saturday, and the smallest int lands on
// 5, Friday. Month numbers are held to the range 1 to 12 instead: 0 gives the first month and 13
// the last.
TEST(LocTime, WeekdayAndMonthNames) {
    struct Case {
        const char* what;
        // A function pointer rather than a finished string, so the name is looked up after
        // InEachLanguage has set the language.
        std::string (*name)();
        Three want;
    } cases[] = {
        {"name of -1", [] { return Loc::WeekdayName(-1); }, {"شنبه", "Saturday", "土曜日"}},
        {"name of 13", [] { return Loc::WeekdayName(13); }, {"شنبه", "Saturday", "土曜日"}},
        {"name of 5", [] { return Loc::WeekdayName(5); }, {"جمعه", "Friday", "金曜日"}},
        {"short of int min", [] { return Loc::WeekdayShort(std::numeric_limits<int>::min()); }, {"جمعه", "Fri", "金"}},
        {"short of 1", [] { return Loc::WeekdayShort(1); }, {"دو", "Mon", "月"}},
        {"short of -2", [] { return Loc::WeekdayShort(-2); }, {"جمعه", "Fri", "金"}},
        {"letter of 3", [] { return Loc::WeekdayLetter(3); }, {"چ", "We", "水"}},
        {"Gregorian 0", [] { return Loc::MonthName(0, false); }, {"ژانویه", "January", "1月"}},
        {"Gregorian 12", [] { return Loc::MonthName(12, false); }, {"دسامبر", "December", "12月"}},
        {"Jalali 13", [] { return Loc::MonthName(13, true); }, {"اسفند", "Esfand", "エスファンド"}},
        {"Jalali 1", [] { return Loc::MonthName(1, true); }, {"فروردین", "Farvardin", "ファルヴァルディーン"}},
    };
    for (const auto& c : cases) InEachLanguage(c.want, c.name, c.what);
}

// No date is converted: the month number picks a name from the language's own calendar, so
// "2024-03" is the third Jalali month in Persian and March in English. A longer key uses just its
// year and month. A key that cannot be read comes back as it is, digits included.
TEST(LocTime, MonthLabels) {
    struct Case {
        const char* what;
        std::string (*label)();
        Three want;
    } cases[] = {
        // Persian reads the year and month as Jalali ones.
        {"1403/12", [] { return Loc::MonthLabel(1403, 12); }, {"اسفند ۱۴۰۳", "December 1403", "1403年12月"}},
        {"key 2024-03", [] { return Loc::MonthKeyLabel("2024-03"); }, {"خرداد ۲۰۲۴", "March 2024", "2024年3月"}},
        {"key 1403-01", [] { return Loc::MonthKeyLabel("1403-01"); }, {"فروردین ۱۴۰۳", "January 1403", "1403年1月"}},
        {"day key", [] { return Loc::MonthKeyLabel("2024-11-05"); }, {"بهمن ۲۰۲۴", "November 2024", "2024年11月"}},
        {"short key", [] { return Loc::MonthKeyLabel("2024"); }, {"2024", "2024", "2024"}},
        {"empty key", [] { return Loc::MonthKeyLabel(""); }, {"", "", ""}},
        {"bad year", [] { return Loc::MonthKeyLabel("20x4-03"); }, {"20x4-03", "20x4-03", "20x4-03"}},
        {"bad month", [] { return Loc::MonthKeyLabel("2024-3x"); }, {"2024-3x", "2024-3x", "2024-3x"}},
    };
    for (const auto& c : cases) InEachLanguage(c.want, c.label, c.what);
}

// Units are cut down, not rounded: 3,599 s is 59 min. A time of zero or less is never, whatever
// the present is, and a present before the time reads as just now. In the last row the plain
// difference, the smallest 64-bit value minus 1, would overflow, yet the answer must still be just
// now.
TEST(LocTime, Ago) {
    struct Case {
        const char* what;
        std::int64_t then, now;
        Three want;
    } cases[] = {
        {"never", 0, kNow, {"هرگز", "Never", "なし"}},
        {"negative then", -5, kNow, {"هرگز", "Never", "なし"}},
        {"now before then", kNow, kNow - 5 * kSecond, {"همین حالا", "just now", "たった今"}},
        {"59.999 s", kNow - 59999, kNow, {"همین حالا", "just now", "たった今"}},
        {"60 s", kNow - 60 * kSecond, kNow, {"۱ دقیقه پیش", "1 min ago", "1分前"}},
        {"59 min 59 s", kNow - 3599 * kSecond, kNow, {"۵۹ دقیقه پیش", "59 min ago", "59分前"}},
        {"1 h", kNow - 3600 * kSecond, kNow, {"۱ ساعت پیش", "1 h ago", "1時間前"}},
        {"1 day", kNow - 86400 * kSecond, kNow, {"۱ روز پیش", "1 days ago", "1日前"}},
        {"1,200 days", kNow - 1200 * 86400 * kSecond, kNow, {"۱٬۲۰۰ روز پیش", "1,200 days ago", "1,200日前"}},
        {"now far in the past", 1, std::numeric_limits<std::int64_t>::min(), {"همین حالا", "just now", "たった今"}},
    };
    for (const auto& c : cases) InEachLanguage(c.want, [&] { return Loc::Ago(c.then, c.now); }, c.what);
}

// Also cut down to whole units, so 90 s is 1 min, and a negative length counts as zero. Hours run
// up to 48 before days begin, while Ago changes to days at 24.
TEST(LocTime, Duration) {
    constexpr std::int64_t min = 60 * kSecond, hour = 60 * min;
    struct Case {
        const char* what;
        std::int64_t ms;
        Three want;
    } cases[] = {
        {"negative", -5, {"۰ دقیقه", "0 min", "0分"}},
        {"90 s", 90 * kSecond, {"۱ دقیقه", "1 min", "1分"}},
        {"just under an hour", hour - 1, {"۵۹ دقیقه", "59 min", "59分"}},
        {"an hour", hour, {"۱ ساعت", "1 h", "1時間"}},
        {"just under 48 h", 48 * hour - 1, {"۴۷ ساعت", "47 h", "47時間"}},
        {"48 h", 48 * hour, {"۲ روز", "2 days", "2日"}},
    };
    for (const auto& c : cases) InEachLanguage(c.want, [&] { return Loc::Duration(c.ms); }, c.what);
}

// Days follow the language's week order, not the order given: {0, 6} starts with Saturday in
// Persian and English but with Sunday in Japanese. Repeats are shown once. Numbers outside 0 to 6
// are dropped and not wrapped, or 9 would add Tuesday to the row with Monday.
TEST(LocTime, DaysTextInWeekOrder) {
    struct Case {
        const char* what;
        // Seven entries read as every day by their count, even with 5 twice and no 6, and so does
        // an empty list. A list holding only 7 and 8 is not empty, so it gives no text instead.
        std::vector<int> days;
        Three want;
    } cases[] = {
        {"Mon Wed Fri", {5, 1, 3}, {"دو، چهار، جمعه", "Mon, Wed, Fri", "月、水、金"}},
        {"weekend", {0, 6}, {"شنبه، یک", "Sat, Sun", "日、土"}},
        {"seven entries", {0, 1, 2, 3, 4, 5, 5}, {"هر روز", "Every day", "毎日"}},
        {"none", {}, {"هر روز", "Every day", "毎日"}},
        {"twice and out of range", {1, 1, 9, -1}, {"دو", "Mon", "月"}},
        {"only out of range", {7, 8}, {"", "", ""}},
    };
    // The call sits in the lambda so that the list is ordered and named again for each language.
    for (const auto& c : cases) InEachLanguage(c.want, [&] { return Loc::DaysText(c.days); }, c.what);
}
