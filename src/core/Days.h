#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace Tavrel::Core {

// Day numbers (days since 1970-01-01, proleptic Gregorian), day keys "yyyy-MM-dd", weekdays
// (0 = Sunday) and times of day "HH:mm". Parsing never throws: bad text gives Invalid or -1.
class Days {
public:
    static constexpr std::int64_t MsPerDay = 86400000;
    static constexpr std::int64_t MsPerHour = 3600000;
    static constexpr std::int64_t MsPerMinute = 60000;
    static constexpr std::int32_t Invalid = std::numeric_limits<std::int32_t>::min();

    // Invalid when the date lies beyond the day numbers a 32-bit count can hold.
    static std::int32_t FromCivil(std::int32_t y, std::int32_t m, std::int32_t d);
    static void ToCivil(std::int32_t day, std::int32_t& y, std::int32_t& m, std::int32_t& d);
    static std::string Key(std::int32_t day);
    static std::int32_t Parse(std::string_view key);
    // The day whose Key is exactly this text, years of any length or sign included; Invalid for
    // every other text. Inverts the ids that embed a day key.
    static std::int32_t OfKey(std::string_view key);
    static bool IsValid(std::int32_t day) { return day != Invalid; }
    static std::int32_t DayOfWeek(std::int32_t day);
    static std::int32_t DaysInMonth(std::int32_t y, std::int32_t m);
    static std::int32_t ParseTime(std::string_view hhmm);
    static std::string FormatTime(std::int32_t minutes);

    // A 64-bit day count as a day number; Invalid when it does not fit.
    static std::int32_t Narrow(std::int64_t day);
    // The year with at least four digits ("0005", "-0005", "12345"), as keys write it.
    static void AppendYear(std::string& out, std::int64_t y);
    static void AppendTwoDigits(std::string& out, std::int32_t v);
};

}  // namespace Tavrel::Core
