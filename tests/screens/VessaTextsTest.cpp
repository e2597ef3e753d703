/*
 * Table-driven checks of the static helpers behind the screens: money and clock text, typed costs,
 * the breathing circle and a list mapper. Helpers whose output depends on the language take it
 * from the global Loc::Lang, so those tests set it through a scoped guard before the call. The
 * parsing and breathing tests set no language, and their results are expected to hold whatever it
 * is.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "loc/Loc.h"
#include "ui/screens/Breathe.h"
#include "ui/screens/LiveClock.h"
#include "ui/screens/QuitEditor.h"
#include "ui/screens/SeqExt.h"
#include "ui/screens/VessaScreen.h"

namespace Tavrel::UI {
namespace {

using Core::Loc;

// Sets the process-wide language for one scope. The destructor puts back "fa", not the value found
// on entry, so one scope must not sit inside another.
struct LangScope {
    explicit LangScope(const char* lang) { Loc::Lang = lang; }
    ~LangScope() { Loc::Lang = "fa"; }
};

TEST(VessaTexts, MoneyPutsShortCurrenciesBeforeAndWordsAfterTheNumber) {
    struct Case {
        const char* Name;
        const char* Lang;
        double Amount;
        const char* Currency;
        const char* Shown;
    };
    // A currency of one or two characters goes in front without a space; a longer one follows
    // after a space. Decimals appear as a pair or not at all: 234.5 gives 234.50, while 12.004
    // rounds to 12.00 and is shown as 12.
    const Case cases[] = {
        {"sign before, whole", "en", 12, "$", "$12"},
        {"code after, cents", "en", 234.5, "EUR", "234.50 EUR"},
        {"no currency", "en", 7, "", "7"},
        {"thousands", "en", 1234567.25, "\u20AC", "\u20AC1,234,567.25"},  // one character, not three bytes
        {"two letters before", "en", 5, "kr", "kr5"},
        {"a hair off whole", "en", 12.004, "$", "$12"},
        {"zero", "en", 0, "$", "$0"},
        {"persian thousands", "fa", 1234, "$", "$۱٬۲۳۴"},
        {"persian word after", "fa", 12.5, "تومان", "۱۲٫۵۰ تومان"},
        {"persian no currency", "fa", 30000, "", "۳۰٬۰۰۰"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Ends with the row, so English and Persian rows can stand in any order.
        LangScope lang(c.Lang);
        EXPECT_EQ(VessaScreen::Money(c.Amount, c.Currency), c.Shown);
    }
}

TEST(VessaTexts, LiveClockShowsTheTimeWithinTheStreaksDay) {
    struct Case {
        const char* Lang;
        std::int64_t Ms;
        const char* Shown;
    };
    // 3661000 ms is 3661 s, or 1 h, 1 min and 1 s. Part seconds are cut, not rounded: 86399999 ms
    // would otherwise reach 24:00:00.
    const Case cases[] = {
        {"en", 0, "00:00:00"},
        {"en", 3661000, "01:01:01"},
        {"en", 86399999, "23:59:59"},
        {"en", 3 * std::int64_t{86400000} + 5000, "00:00:05"},  // whole days are shown elsewhere
        {"en", -5000, "00:00:00"},                              // a start ahead of the clock
        {"fa", 45296000, "۱۲:۳۴:۵۶"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Ms);
        LangScope lang(c.Lang);
        EXPECT_EQ(LiveClock::Text(c.Ms), c.Shown);
    }
}

TEST(VessaTexts, TypedCostsReadPersianDigitsAndRefuseWhatIsNotAFiniteNumber) {
    struct Case {
        const char* Typed;
        double Cost;
    };
    // The whole text has to be a number, so "12abc" gives 0, not 12. A refusal and a real zero
    // look the same to the caller. Too large a finite value is cut to the limit, but one that
    // overflows a double is refused. strtod by itself would accept "0x10", "nan" and "inf".
    const Case cases[] = {
        {"۱۲٫۵", 12.5},        // Persian digits, Arabic decimal separator
        {"٣٫٢٥", 3.25},        // Arabic-Indic digits
        {"1,234", 1.234},      // the comma is a decimal point
        {"1,5", 1.5},
        {" 7 ", 7},
        {"+3.25", 3.25},
        {".5", 0.5},
        {"2e10", 1000000000},  // at most a billion
        {"1e3", 1000},
        {"-5", 0},             // never negative
        {"abc", 0},
        {"12abc", 0},
        {"", 0},
        {"-", 0},
        {"0x10", 0},
        {"nan", 0},
        {"NaN", 0},
        {"inf", 0},
        {"-inf", 0},
        {"Infinity", 0},
        {"1e400", 0},          // beyond a double
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        EXPECT_EQ(QuitEditor::ParseCost(c.Typed), c.Cost);
    }
}

TEST(VessaTexts, LatinTrimsAndTurnsDigitsAndSeparatorsIntoAscii) {
    EXPECT_EQ(QuitEditor::Latin("  ۱۲۳ "), "123");
    EXPECT_EQ(QuitEditor::Latin("٣,٥"), "3.5");
    // The result is still text, so the leading zero stays.
    EXPECT_EQ(QuitEditor::Latin("۰۹٫۵"), "09.5");
    EXPECT_EQ(QuitEditor::Latin("abc ریال"), "abc ریال");  // other letters pass through
    EXPECT_EQ(QuitEditor::Latin("\u00A0۵\u3000"), "5");  // the keyboards' own spaces
    EXPECT_EQ(QuitEditor::Latin(""), "");
}

TEST(VessaTexts, TheBreathGrowsHoldsAndShrinksOverTwelveSeconds) {
    struct Case {
        double At;
        float Size;
        int Phase;
    };
    // Four seconds each to grow from 96 to 170, hold and shrink; a boundary such as 4 belongs to
    // the phase it opens. At 1 s, 96 + 0.15625 * 74 = 107.5625. Time wraps at 12, so 14 matches 2.
    const Case cases[] = {
        {0, 96, 0},  {1, 107.5625f, 0},  // smoothstep of a quarter: 0.15625 of 74
        {2, 133, 0}, {3.999, 170, 0},  {4, 170, 1}, {6, 170, 1}, {7.999, 170, 1},
        {8, 170, 2}, {10, 133, 2},     {12, 96, 0}, {14, 133, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.At);
        EXPECT_NEAR(Breathe::SizeAt(c.At), c.Size, 0.01f);
        EXPECT_EQ(Breathe::PhaseAt(c.At), c.Phase);
    }
}

TEST(VessaTexts, SelectMapsEachItemInOrder) {
    const std::vector<std::string> items = {"1", "2", "3"};
    LangScope lang("fa");
    // The parentheses around the expected vector keep its commas from splitting the macro's
    // arguments.
    EXPECT_EQ(SeqExt::Select(items, [](const std::string& s) { return Loc::DigitsOnly(s); }),
              (std::vector<std::string>{"۱", "۲", "۳"}));
    EXPECT_TRUE(SeqExt::Select({}, [](const std::string& s) { return s; }).empty());
}

}  // namespace
}  // namespace Tavrel::UI
