/*
 * Turns keys, numbers, dates and time spans into display text for the language in Lang, which is
 * consulted at the moment of each lookup. Num settles decimals and grouping and then, for "fa",
 * swaps in Persian digits and signs. Templates come from Text::Get, and T fills their {name} slots
 * with arguments that Arg::Str has already run through Num when they are numbers. Day numbers go
 * through DateOf, which picks the calendar and reports the one it used, so that month names match
 * the numbers beside them.
 */
#include "loc/Loc.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "core/Clock.h"
#include "core/Days.h"
#include "core/Jalali.h"
#include "loc/Text.h"

namespace Tavrel::Core {

// Plain shared state without a lock: a change shows from the next call on, and text already
// returned keeps its old language.
std::string Loc::Lang = "fa";

namespace {

constexpr std::string_view kFaGroup = "\u066C";    // ARABIC THOUSANDS SEPARATOR
constexpr std::string_view kFaDecimal = "\u066B";  // ARABIC DECIMAL SEPARATOR
constexpr std::string_view kFaPercent = "\u066A";  // ARABIC PERCENT SIGN

// Nearest whole number, the even one of two equally near.
double RoundHalfEven(double v) {
    // std::round alone takes halves away from zero. Halving first avoids that: 2.5 becomes 2 *
    // round(1.25) = 2, and 3.5 becomes 2 * round(1.75) = 4.
    if (std::fabs(v - std::trunc(v)) == 0.5) return 2.0 * std::round(v / 2.0);
    return std::round(v);
}

// Groups of three from the right, "," between them.
void AppendGrouped(std::string& out, std::string_view digits) {
    // Takes digits without a sign, since a "-" would be counted as one of them. For "1234567" the
    // commas fall where 6 and 3 digits remain, giving 1,234,567.
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
}

// A whole double as digits; beyond the 64-bit range it is written out in full.
std::string WholeDigits(double r) {
    // The largest double has 309 digits before the point, so the fixed form fits. The sign is
    // dropped here and added by Num.
    char buf[400];
    std::to_chars_result res;
    // The limit lies just under 2^63, about 9.223e18, which keeps the cast to int64 defined.
    if (std::fabs(r) < 9.2e18)
        res = std::to_chars(buf, buf + sizeof buf, static_cast<std::int64_t>(std::fabs(r)));
    else
        res = std::to_chars(buf, buf + sizeof buf, std::fabs(r), std::chars_format::fixed, 0);
    return std::string(buf, res.ptr);
}

// v with exactly `places` decimals: its 15 significant digits, rounded half away from zero at the
// last shown place.
std::string FixedText(double v, int places) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 14);
    std::string_view sci(buf, res.ptr - buf);  // d.dddddddddddddde±x
    std::string sig;
    sig += sci[0];
    sig.append(sci.substr(2, 14));
    int exp = 0;
    // from_chars accepts a "-" but not a "+", so a plus sign is stepped over: "e+03" is read from
    // "03".
    std::from_chars(sci.data() + sci.find('e') + 1 + (sci[sci.find('e') + 1] == '+'), sci.data() + sci.size(), exp);

    // Digits of the integer and fractional parts, with the point after position exp + 1.
    const int point = exp + 1;
    std::string whole, frac;
    // For 0.00123 the exponent is -3 and point is -2, so two zeros go ahead of the digits 123...
    // in the fraction.
    if (point <= 0) {
        whole = "0";
        frac = std::string(static_cast<std::size_t>(-point), '0') + sig;
    } else if (point >= static_cast<int>(sig.size())) {
        whole = sig + std::string(static_cast<std::size_t>(point) - sig.size(), '0');
    } else {
        whole = sig.substr(0, static_cast<std::size_t>(point));
        frac = sig.substr(static_cast<std::size_t>(point));
    }
    const auto shown = static_cast<std::size_t>(places);
    // The decision uses the decimal digits, not the binary value: 1.005 is stored slightly below
    // that, yet its 15 digits read 1.00500000000000, so two places give 1.01. It must be taken
    // before the resize cuts the deciding digit off.
    bool up = frac.size() > shown && frac[shown] >= '5';
    frac.resize(shown, '0');
    if (up) {
        std::string digits = whole + frac;
        int i = static_cast<int>(digits.size()) - 1;
        // Trailing nines turn to zero until a digit can take the carry. With one place, 9.96 gives
        // "99", then "00", and the inserted 1 makes "100", which is split again into 10 and 0.
        for (; i >= 0 && digits[static_cast<std::size_t>(i)] == '9'; --i) digits[static_cast<std::size_t>(i)] = '0';
        if (i < 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[static_cast<std::size_t>(i)];
        // Splitting from the right lets the whole part grow by the carried digit.
        whole = digits.substr(0, digits.size() - shown);
        frac = digits.substr(digits.size() - shown);
    }
    std::string out;
    // A value that rounds to zero shows no sign.
    if (v < 0 && (whole.find_first_not_of('0') != std::string::npos || frac.find_first_not_of('0') != std::string::npos))
        out += '-';
    AppendGrouped(out, whole);
    out += '.';
    out += frac;
    return out;
}

// Going byte by byte leaves other UTF-8 text intact, because the bytes of a multi-byte character
// are all 0x80 or above and match none of these ASCII tests. Each digit takes two bytes in
// FaDigits, hence the offset of twice its value. Commas are left alone; Num replaces them itself.
std::string ToPersian(std::string_view s, bool digitsOnly) {
    std::string out;
    out.reserve(s.size() * 2);
    for (char c : s) {
        if (c >= '0' && c <= '9')
            out.append(Loc::FaDigits.substr(static_cast<std::size_t>(c - '0') * 2, 2));
        else if (!digitsOnly && c == '%')
            out += kFaPercent;
        else if (!digitsOnly && c == '.')
            out += kFaDecimal;
        else
            out += c;
    }
    return out;
}

// Brings any integer into 0..6. The remainder keeps the sign of dow in C++, so -1 stays -1 and
// needs the added 7 to become 6.
int Weekday(int dow) {
    const int d = dow % 7;
    return d < 0 ? d + 7 : d;
}

struct ShownDate {
    int y = 0, m = 0, d = 0;
    // The calendar really used, which is Gregorian when the Jalali one was asked for but does not
    // reach the day.
    bool jalali = false;
};

// Year, month and day in the Jalali calendar when asked and it reaches the day, else Gregorian:
// a formatter shows a date rather than fail.
ShownDate DateOf(int day, bool jalali) {
    ShownDate date;
    if (jalali && Jalali::Reaches(day)) {
        Jalali::FromDay(day, date.y, date.m, date.d);
        date.jalali = true;
        return date;
    }
    Days::ToCivil(day, date.y, date.m, date.d);
    return date;
}

// The flag must name the calendar that y and m are counted in, as nothing is converted here.
std::string MonthLabelOf(int y, int m, bool jalali) {
    if (Loc::Lang == "ja") return std::to_string(y) + "\u5E74" + std::to_string(m) + "\u6708";
    return Loc::Digits(Loc::MonthName(m, jalali) + " " + std::to_string(y));
}

}  // namespace

std::string Loc::Arg::Str() const {
    switch (kind_) {
        case Kind::Null: return {};
        // Zero decimals still shows a fraction when there is one: 1234 becomes "1,234" but 2.5
        // stays "2.5", before the Persian digits of "fa".
        case Kind::Number: return Num(number_, 0);
        case Kind::Text: return text_;
    }
    return {};
}

std::string Loc::T(std::string_view key) { return Text::Get(Lang, key); }

std::string Loc::T(std::string_view key, std::initializer_list<Arg> pairs) {
    std::string text = Text::Get(Lang, key);
    const Arg* args = pairs.begin();
    // The arguments alternate name and value, and a last name without a value is ignored. Each
    // pair works on the text the earlier pairs produced.
    for (std::size_t i = 1; i < pairs.size(); i += 2) {
        const std::string value = args[i].Str();
        const std::string token = "{" + args[i - 1].Str() + "}";
        // Left to right over the text as it stands, never into a value just put in.
        std::string out;
        std::size_t from = 0;
        for (std::size_t at; (at = text.find(token, from)) != std::string::npos; from = at + token.size()) {
            out.append(text, from, at - from);
            out += value;
        }
        // The token has at least its two braces, so any match moves from past 0; a 0 here means
        // the slot does not occur and the text can stay as it is.
        if (from == 0) continue;
        out.append(text, from);
        text = std::move(out);
    }
    return text;
}

std::string Loc::Num(double v, int decimals) {
    std::string text;
    if (std::isnan(v)) {
        text = "NaN";
    } else if (std::isinf(v)) {
        text = v < 0 ? "-\u221E" : "\u221E";
    } else {
        const double r = RoundHalfEven(v);
        // The tolerance absorbs floating-point residue, so 2.9999999999 prints as "3". A whole
        // value asked for with decimals goes the other way: 3 with two of them prints "3.00".
        if (decimals == 0 && std::fabs(v - r) < 1e-9) {
            // Negative zero is not below 0, so it prints without a sign.
            if (r < 0) text += '-';
            AppendGrouped(text, WholeDigits(r));
        } else {
            // At least one place is shown, since a value that gets here with decimals 0 has a
            // fraction.
            text = FixedText(v, std::clamp(decimals, 1, 100));
        }
    }
    if (Lang != "fa") return text;
    // Commas are exchanged first because Digits handles only digits, "." and "%".
    std::string grouped;
    for (char c : text) {
        if (c == ',')
            grouped += kFaGroup;
        else
            grouped += c;
    }
    return Digits(grouped);
}

std::string Loc::Digits(std::string_view s) { return Lang == "fa" ? ToPersian(s, false) : std::string(s); }

std::string Loc::DigitsOnly(std::string_view s) { return Lang == "fa" ? ToPersian(s, true) : std::string(s); }

std::string Loc::Pct(double fraction) {
    double n = RoundHalfEven(fraction * 100);
    // NaN has to go before the clamp, which would pass it through to an integer cast that is
    // undefined for it. The result is not held to 0..100: a fraction of 1.5 gives 150.
    if (std::isnan(n)) n = 0;
    n = std::clamp(n, double(std::numeric_limits<std::int32_t>::min()), double(std::numeric_limits<std::int32_t>::max()));
    return T("percentN", "n", static_cast<std::int32_t>(n));
}

std::string Loc::Xp(std::int64_t n, bool plus) {
    // Zero gets the plus as well; a negative amount never does.
    std::string text = plus && n >= 0 ? "+" : "";
    return text + T("xpN", "n", n);
}

std::string Loc::Time(int minuteOfDay) { return DigitsOnly(Days::FormatTime(minuteOfDay)); }

std::string Loc::Time(std::string_view hhmm) {
    const int m = Days::ParseTime(hhmm);
    // Text that does not parse as a time is returned untouched, digits included.
    return m >= 0 ? Time(m) : std::string(hhmm);
}

std::string Loc::WeekdayName(int dow) { return T("wd." + std::to_string(Weekday(dow))); }
std::string Loc::WeekdayShort(int dow) { return T("wdm." + std::to_string(Weekday(dow))); }
std::string Loc::WeekdayLetter(int dow) { return T("wds." + std::to_string(Weekday(dow))); }

std::string Loc::MonthName(int month, bool jalali) {
    // The clamp keeps the key among the twelve months: 0 reads as 1 and 13 as 12.
    return T((jalali ? "jm." : "gm.") + std::to_string(std::clamp(month, 1, 12)));
}

std::string Loc::MonthLabel(int y, int m) { return MonthLabelOf(y, m, Jalali()); }

std::string Loc::MonthLabel(int day) {
    const ShownDate date = DateOf(day, Jalali());
    // Passes on date.jalali rather than Jalali(), or a day shown in the Gregorian fallback would
    // get a Jalali month name.
    return MonthLabelOf(date.y, date.m, date.jalali);
}

std::string Loc::Date(int day, bool withYear, bool withWeekday) {
    const ShownDate date = DateOf(day, Jalali());
    if (Lang == "ja") {
        std::string text = withYear ? std::to_string(date.y) + "\u5E74" : "";
        text += std::to_string(date.m) + "\u6708" + std::to_string(date.d) + "\u65E5";
        if (withWeekday) text += "\uFF08" + WeekdayLetter(Days::DayOfWeek(day)) + "\uFF09";
        return text;
    }
    std::string text = std::to_string(date.d) + " " + MonthName(date.m, date.jalali);
    if (withYear) text += " " + std::to_string(date.y);
    if (withWeekday) text = WeekdayName(Days::DayOfWeek(day)) + (Lang == "fa" ? "\u060C " : ", ") + text;
    // Converting once at the end covers the day and the year together.
    return Digits(text);
}

std::string Loc::DateTime(std::int64_t utcMs, const Clock& clock) {
    return Date(clock.CalendarDay(utcMs), true, false) + (Lang == "fa" ? "\u060C " : ", ") +
           Time(clock.MinuteOfDay(utcMs));
}

std::string Loc::RelativeDay(int day, int today) {
    // 64-bit, so that the days next to the ends of the range do not overflow.
    const std::int64_t diff = std::int64_t{day} - today;
    if (diff == 0) return T("today");
    if (diff == -1) return T("yesterday");
    if (diff == 1) return T("tomorrow");
    return Date(day, day / 366 != today / 366, false);
}

// Reads characters 0 to 3 as the year and 5 to 6 as the month. The separator and whatever follows
// are not examined, so "2024-05-17" is labelled like "2024-05". A key that is too short or not
// numeric is returned as it came.
std::string Loc::MonthKeyLabel(std::string_view key) {
    if (key.size() < 7) return std::string(key);
    auto number = [](std::string_view s, int& v) {
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        // Requiring the whole piece to be consumed rejects "1a", which from_chars would otherwise
        // accept as 1.
        return ec == std::errc() && end == s.data() + s.size();
    };
    int y = 0, m = 0;
    if (!number(key.substr(0, 4), y) || !number(key.substr(5, 2), m)) return std::string(key);
    return MonthLabel(y, m);
}

std::string Loc::Ago(std::int64_t thenMs, std::int64_t nowMs) {
    if (thenMs <= 0) return T("never");
    std::int64_t diff = 0;
    // A difference beyond 64 bits can only be a "now" far before "then".
    if (__builtin_sub_overflow(nowMs, thenMs, &diff)) diff = 0;
    // A moment in the future counts as 0 seconds and reads as just now. The units below round
    // down, so 119 seconds is 1 minute.
    const std::int64_t s = std::max<std::int64_t>(0, diff / 1000);
    if (s < 60) return T("justNow");
    if (s < 3600) return T("minutesAgo", "n", s / 60);
    if (s < 86400) return T("hoursAgo", "n", s / 3600);
    return T("daysAgo", "n", s / 86400);
}

std::string Loc::Duration(std::int64_t ms) {
    const std::int64_t a = std::max<std::int64_t>(0, ms);
    if (a < Days::MsPerHour) return T("minutesN", "n", a / Days::MsPerMinute);
    // Hours run up to 47 and days start at 2, so a single day is never shown: 30 hours stays 30
    // hours. Anything under a minute gives 0 minutes.
    if (a < 48 * Days::MsPerHour) return T("hoursN", "n", a / Days::MsPerHour);
    return T("daysN", "n", a / Days::MsPerDay);
}

std::string Loc::DaysText(const std::vector<int>& days) {
    // No days and seven entries both mean every day; the seven are counted, not compared.
    if (days.empty() || days.size() == 7) return T("everyDay");
    std::vector<std::string> names;
    // Walking the week instead of the input puts names in the language's own order and drops
    // duplicates and numbers outside 0..6. In "fa" the list {1, 6} is named 6 first, then 1.
    for (int d : WeekOrder())
        if (std::find(days.begin(), days.end(), d) != days.end()) names.push_back(WeekdayShort(d));
    return Join(names);
}

std::string Loc::Join(const std::vector<std::string>& items) {
    const std::string_view sep = Lang == "fa" ? "\u060C " : Lang == "ja" ? "\u3001" : ", ";
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += sep;
        out += items[i];
    }
    return out;
}

// With 0 as Sunday, the week starts on Saturday for "fa", Sunday for "ja" and Monday for other
// languages.
std::array<int, 7> Loc::WeekOrder() {
    if (Lang == "fa") return {6, 0, 1, 2, 3, 4, 5};
    if (Lang == "ja") return {0, 1, 2, 3, 4, 5, 6};
    return {1, 2, 3, 4, 5, 6, 0};
}

}  // namespace Tavrel::Core
