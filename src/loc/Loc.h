#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/Cal.h"

namespace Tavrel::Core {

class Clock;

// Character types are texts, not numbers, when they fill a placeholder.
template <class C>
concept CharacterType = std::is_same_v<std::remove_cv_t<C>, bool> || std::is_same_v<std::remove_cv_t<C>, char> ||
                        std::is_same_v<std::remove_cv_t<C>, wchar_t> ||
                        std::is_same_v<std::remove_cv_t<C>, char8_t> ||
                        std::is_same_v<std::remove_cv_t<C>, char16_t> ||
                        std::is_same_v<std::remove_cv_t<C>, char32_t>;

// The current language with text lookup and the formatters of numbers, digits, times and dates.
// Everything follows Loc::Lang and never fails: a missing key comes back as the key itself.
class Loc {
public:
    // A placeholder name or value for T: every integer and floating value is shown through Num,
    // null as the empty text, anything else as its own text.
    class Arg {
    public:
        Arg(std::nullptr_t) {}
        Arg(bool b) : kind_(Kind::Text), text_(b ? "true" : "false") {}
        Arg(char c) : kind_(Kind::Text), text_(1, c) {}
        template <class I>
            requires(std::integral<I> && !CharacterType<I>)
        Arg(I v) : kind_(Kind::Number), number_(static_cast<double>(v)) {}
        template <std::floating_point F>
        Arg(F v) : kind_(Kind::Number), number_(static_cast<double>(v)) {}
        Arg(const char* s) : kind_(s ? Kind::Text : Kind::Null), text_(s ? s : "") {}
        Arg(std::string_view s) : kind_(Kind::Text), text_(s) {}
        Arg(const std::string& s) : kind_(Kind::Text), text_(s) {}

        // The text that stands in for a placeholder (or the name, for a name entry).
        std::string Str() const;

    private:
        enum class Kind { Null, Number, Text };
        Kind kind_ = Kind::Null;
        double number_ = 0;
        std::string text_;
    };

    // "fa" (the default), "en" or "ja"; lookup reads any other code as Persian.
    static std::string Lang;
    // The ten Persian digits, U+06F0 to U+06F9 (two UTF-8 bytes each).
    static constexpr std::string_view FaDigits = "۰۱۲۳۴۵۶۷۸۹";

    static bool Rtl() { return Lang == "fa"; }
    // Between the parts of a title or a short line.
    static std::string_view Sep() { return Rtl() ? " \u2013 " : " \u00B7 "; }

    static std::string T(std::string_view key);
    // The text with "{name}" placeholders filled from name, value, name, value, ... in order; a
    // trailing name without a value is ignored.
    static std::string T(std::string_view key, std::initializer_list<Arg> pairs);
    template <class... A>
        requires(sizeof...(A) > 0)
    static std::string T(std::string_view key, const A&... pairs) {
        return T(key, {Arg(pairs)...});
    }

    // Grouped number text in the language's digits: a value within 1e-9 of a whole number with
    // decimals 0 is shown whole, anything else with exactly max(1, decimals) decimals.
    static std::string Num(double v, int decimals = 0);
    template <std::integral I>
        requires(!std::is_same_v<I, bool>)
    static std::string Num(I v) {
        return Num(static_cast<double>(v), 0);
    }
    // In Persian: ASCII digits, "%" and "." in their Persian forms; elsewhere unchanged.
    static std::string Digits(std::string_view s);
    // Like Digits, but the digits alone.
    static std::string DigitsOnly(std::string_view s);
    // The "percentN" text of a fraction (0.5 is 50%), rounded half to even.
    static std::string Pct(double fraction);
    static std::string Xp(std::int64_t n, bool plus = false);
    // Sign-and-number fragments and done/total counts go through here before they are shown.
    static std::string Iso(std::string_view s) { return std::string(s); }
    // "HH:mm" of a minute of the day (taken modulo a day) in the language's digits.
    static std::string Time(int minuteOfDay);
    // The same for an "H:m" text; a text that does not read as a time comes back unchanged.
    static std::string Time(std::string_view hhmm);

    // Names of a weekday (0 = Sunday, taken modulo 7) and of a month (clamped to 1..12).
    static std::string WeekdayName(int dow);
    static std::string WeekdayShort(int dow);
    static std::string WeekdayLetter(int dow);
    static std::string MonthName(int month, bool jalali);

    // Dates use the Jalali calendar: exactly in Persian.
    static bool Jalali() { return Cal::UsesJalali(Lang); }
    // The date of a day number in the language's calendar and digits. A day the Jalali calendar
    // cannot reach is shown in the Gregorian one.
    static std::string Date(int day, bool withYear = true, bool withWeekday = false);
    // The date of the instant's local calendar day with its year, then the local time.
    static std::string DateTime(std::int64_t utcMs, const Clock& clock);
    // "today", "yesterday", "tomorrow", else the date, with its year when it may be another year's.
    static std::string RelativeDay(int day, int today);
    // Japanese: 2024年3月; otherwise the month's name and the year in the language's digits.
    static std::string MonthLabel(int y, int m);
    // The month that holds the day, in the language's calendar.
    static std::string MonthLabel(int day);
    // The label of a "yyyy-MM" month key in the language's calendar; anything else unchanged.
    static std::string MonthKeyLabel(std::string_view key);

    // "never" for no time, then just now, minutes, hours or days ago.
    static std::string Ago(std::int64_t thenMs, std::int64_t nowMs);
    // Minutes below an hour, hours below two days, days beyond.
    static std::string Duration(std::int64_t ms);

    // List items joined with the language's comma.
    static std::string Join(const std::vector<std::string>& items);
    // Short names of the listed weekdays in week order, or "everyDay" for none or seven entries.
    static std::string DaysText(const std::vector<int>& days);
    // The weekdays in the order a week is laid out, starting with its first day: a fresh copy.
    static std::array<int, 7> WeekOrder();
};

}  // namespace Tavrel::Core
