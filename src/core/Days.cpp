/*
 * Converts between day numbers, civil dates, key text and minutes of the day, with no state of its
 * own. FromCivil and ToCivil are inverse arithmetic on a year that begins in March, and Key writes
 * what ToCivil yields. FromCivil does not check its month or day, so Parse and OfKey test them
 * with DaysInMonth first.
 */
#include "core/Days.h"

namespace Tavrel::Core {

namespace {
// Rounds toward minus infinity so that dates before the epoch or year 0 land in the right era: -1
// over 400 gives -1, and FloorMod then gives 399.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

std::int64_t FloorMod(std::int64_t a, std::int64_t b) { return a - FloorDiv(a, b) * b; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Digits only, at least one; the value saturates well above any hour or minute so that a long run
// of digits cannot overflow.
bool ReadDigits(std::string_view s, std::int32_t& value) {
    if (s.empty()) return false;
    value = 0;
    for (char c : s) {
        if (!IsDigit(c)) return false;
        // The last step allowed starts from 99999, so the value never exceeds 999999; later digits
        // are still checked but no longer added.
        if (value < 100000) value = value * 10 + (c - '0');
    }
    return true;
}
}  // namespace

std::int32_t Days::Narrow(std::int64_t day) {
    // The lowest 32-bit number is Invalid itself, so it is not available as a day.
    if (day <= std::numeric_limits<std::int32_t>::min() || day > std::numeric_limits<std::int32_t>::max())
        return Invalid;
    return static_cast<std::int32_t>(day);
}

// Eras of 400 years (146097 days) counted from 0000-03-01, so the leap day ends the computing year.
std::int32_t Days::FromCivil(std::int32_t year, std::int32_t month, std::int32_t d) {
    // January and February count as the end of the previous year.
    std::int64_t y = static_cast<std::int64_t>(year) - (month <= 2 ? 1 : 0);
    std::int64_t era = FloorDiv(y, 400);
    std::int64_t yoe = y - era * 400;
    std::int64_t mp = static_cast<std::int64_t>(month) + (month > 2 ? -3 : 9);
    // Months run from March = 0 to February = 11, and (153 * mp + 2) / 5 is the number of days
    // before month mp: 31 for April, 61 for May.
    std::int64_t doy = (153 * mp + 2) / 5 + static_cast<std::int64_t>(d) - 1;
    std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the distance from 0000-03-01 to 1970-01-01. For that date era is 4, doy 306 and
    // doe 135080, and 584388 + 135080 - 719468 = 0.
    return Narrow(era * 146097 + doe - 719468);
}

void Days::ToCivil(std::int32_t day, std::int32_t& y, std::int32_t& m, std::int32_t& d) {
    std::int64_t z = static_cast<std::int64_t>(day) + 719468;
    std::int64_t era = FloorDiv(z, 146097);
    std::int64_t doe = z - era * 146097;
    // Takes out the leap days passed so far so that dividing by 365 gives the year. On an era's
    // last day, 146096 - 100 + 4 - 1 = 145999 yields 399, not 400.
    std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    std::int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<std::int32_t>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<std::int32_t>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<std::int32_t>(yoe + era * 400 + (m <= 2 ? 1 : 0));
}

void Days::AppendYear(std::string& out, std::int64_t y) {
    if (y < 0) out += '-';
    std::string digits = std::to_string(y < 0 ? -y : y);
    if (digits.size() < 4) out.append(4 - digits.size(), '0');
    out += digits;
}

void Days::AppendTwoDigits(std::string& out, std::int32_t v) {
    out += static_cast<char>('0' + v / 10 % 10);
    out += static_cast<char>('0' + v % 10);
}

std::string Days::Key(std::int32_t day) {
    std::int32_t y, m, d;
    ToCivil(day, y, m, d);
    std::string key;
    key.reserve(10);
    AppendYear(key, y);
    key += '-';
    AppendTwoDigits(key, m);
    key += '-';
    AppendTwoDigits(key, d);
    return key;
}

// Every accepted character is ASCII, so ten bytes here are exactly ten UTF-16 units.
std::int32_t Days::Parse(std::string_view key) {
    if (key.size() != 10 || key[4] != '-' || key[7] != '-') return Invalid;
    std::int32_t y, m, d;
    if (!ReadDigits(key.substr(0, 4), y) || !ReadDigits(key.substr(5, 2), m) || !ReadDigits(key.substr(8, 2), d))
        return Invalid;
    // The month is tested first because DaysInMonth answers 31 for numbers outside 1..12.
    // 2023-02-29 fails here, 2024-02-29 passes.
    if (m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m)) return Invalid;
    return FromCivil(y, m, d);
}

std::int32_t Days::OfKey(std::string_view key) {
    // Ten characters are a four-digit year, which Key writes back exactly as Parse reads it.
    if (key.size() == 10) return Parse(key);
    // A year beyond four digits or before year 0: [-]y+ "-" MM "-" dd, checked by writing it back.
    std::size_t sign = !key.empty() && key[0] == '-' ? 1 : 0;
    // The "-MM-dd" tail takes six characters, which leaves four to seven digits for the year.
    if (key.size() < sign + 10 || key.size() > sign + 13) return Invalid;
    std::size_t yearEnd = key.size() - 6;
    if (key[yearEnd] != '-' || key[yearEnd + 3] != '-') return Invalid;
    std::int32_t y, m, d;
    if (!ReadDigits(key.substr(sign, yearEnd - sign), y) || !ReadDigits(key.substr(yearEnd + 1, 2), m) ||
        !ReadDigits(key.substr(yearEnd + 4, 2), d))
        return Invalid;
    if (yearEnd - sign > 5) {  // ReadDigits saturates; read the long year again
        std::int64_t year = 0;
        for (std::size_t i = sign; i < yearEnd; ++i) year = year * 10 + (key[i] - '0');
        if (year > 9999999) return Invalid;
        y = static_cast<std::int32_t>(year);
    }
    if (sign) y = -y;
    if (m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m)) return Invalid;
    std::int32_t day = FromCivil(y, m, d);
    // Writing the day back rejects other spellings of a date, such as "-0000-01-01" or the padded
    // "012345-01-01".
    return IsValid(day) && Key(day) == key ? day : Invalid;
}

std::int32_t Days::DayOfWeek(std::int32_t day) {
    // Day 0 was a Thursday, number 4 here; day -1 gives 3, Wednesday.
    return static_cast<std::int32_t>(FloorMod(static_cast<std::int64_t>(day) + 4, 7));
}

std::int32_t Days::DaysInMonth(std::int32_t y, std::int32_t m) {
    switch (m) {
        case 2: return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0 ? 29 : 28;
        case 4:
        case 6:
        case 9:
        case 11: return 30;
        default: return 31;
    }
}

std::int32_t Days::ParseTime(std::string_view hhmm) {
    std::size_t colon = hhmm.find(':');
    if (colon == std::string_view::npos || colon == 0) return -1;
    std::int32_t h, m;
    // One-digit parts are accepted, so "7:5" is 425; "07:30:00" fails because the second colon is
    // not a digit.
    if (!ReadDigits(hhmm.substr(0, colon), h) || !ReadDigits(hhmm.substr(colon + 1), m)) return -1;
    if (h > 23 || m > 59) return -1;
    return h * 60 + m;
}

std::string Days::FormatTime(std::int32_t minutes) {
    // Wraps into one day before formatting: -30 gives "23:30" and 1440 gives "00:00".
    auto t = static_cast<std::int32_t>(FloorMod(minutes, 1440));
    std::string s;
    s.reserve(5);
    AppendTwoDigits(s, t / 60);
    s += ':';
    AppendTwoDigits(s, t % 60);
    return s;
}

}  // namespace Tavrel::Core
