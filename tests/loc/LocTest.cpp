// Lookup with placeholders and the number formatters, per language.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "LangScope.h"
#include "loc/Loc.h"

using namespace Tavrel::Core;

// "de" stands for a language with no rules of its own here: it is expected to read left to right
// with the middle dot, as "en" and "ja" do, while "fa" gets the en dash.
TEST(Loc, RtlAndSeparatorFollowTheLanguage) {
    struct Case {
        const char* lang;
        bool rtl;
        const char* sep;
    } cases[] = {
        {"fa", true, " \u2013 "}, {"en", false, " \u00B7 "}, {"ja", false, " \u00B7 "},
        {"de", false, " \u00B7 "}, {"", false, " \u00B7 "},
    };
    for (const auto& c : cases) {
        // Declared inside the loop, so the previous language is back before the next case sets its
        // own.
        LangScope lang(c.lang);
        EXPECT_EQ(Loc::Rtl(), c.rtl) << c.lang;
        EXPECT_EQ(Loc::Sep(), c.sep) << c.lang;
    }
}

// Reads the shared language without a LangScope, so it also fails when a test run earlier in the
// same process changes Loc::Lang and does not put it back.
TEST(Loc, StartsInPersian) { EXPECT_EQ(Loc::Lang, "fa"); }

// A number passed for a placeholder is formatted for the language before it goes in: 12345 becomes
// "12,345" in English and Japanese and takes Persian digits and separators in "fa". The percent
// sign around it belongs to the expected text of each language too.
TEST(Loc, FillsPlaceholdersWithNumbersInTheLanguagesDigits) {
    struct Case {
        const char* lang;
        const char* pct;      // percentN with 12345
        const char* half;     // percentN with 2.5
        const char* unsignedCount;  // a size_t through a placeholder
    } cases[] = {
        {"en", "12,345%", "2.5%", "1,234"},
        {"ja", "12,345%", "2.5%", "1,234"},
        {"fa", "۱۲٬۳۴۵٪", "۲٫۵٪", "۱٬۲۳۴"},
    };
    for (const auto& c : cases) {
        LangScope lang(c.lang);
        EXPECT_EQ(Loc::T("percentN", "n", 12345), c.pct) << c.lang;
        EXPECT_EQ(Loc::T("percentN", {"n", 2.5}), c.half) << c.lang;
        // With "{n}" as the whole template, nothing but the formatted number is left to compare.
        EXPECT_EQ(Loc::T("{n}", "n", std::size_t{1234}), c.unsignedCount) << c.lang;
        // Comparing with Num instead of a literal ties both paths together in each language. 1.5
        // is exact in float and double, so widening 1.5f cannot change the result.
        EXPECT_EQ(Loc::T("{n}", "n", std::int64_t{-7}), Loc::Num(-7)) << c.lang;
        EXPECT_EQ(Loc::T("{n}", "n", 1.5f), Loc::Num(1.5)) << c.lang;
    }
}

// A key that no table holds comes back as itself, so it serves as a template here.
TEST(Loc, PlaceholderRules) {
    // Has to come before the table, because the T calls run while the table is being built.
    // Persian also shows how a value was treated: the integer 1000000 comes out in Persian digits,
    // while the string "12.5%" keeps its Latin ones.
    LangScope lang("fa");
    // Pairs apply one after the other, in the order given. With a = "{b}" and then b = "B", the
    // template "{a}" first becomes "{b}" and then "B". Text put in by a pair is not searched again
    // for that same pair, so a = "{a}{a}" ends after one pass.
    struct Case {
        const char* name;
        std::string got;
        const char* want;
    } cases[] = {
        {"every occurrence", Loc::T("{a}+{a}={b}", "a", "x", "b", "y"), "x+x=y"},
        {"null value is empty", Loc::T("<{a}>", "a", nullptr), "<>"},
        {"null name fills {}", Loc::T("<{}>", nullptr, "v"), "<v>"},
        {"trailing name ignored", Loc::T("{a}{b}", "a", "1", "b"), "1{b}"},
        {"unnamed stays", Loc::T("{a}{c}", "a", "x"), "x{c}"},
        {"unknown name", Loc::T("{a}", "zz", "x"), "{a}"},
        {"later pair fills an earlier value", Loc::T("{a}", "a", "{b}", "b", "B"), "B"},
        {"value not rescanned by its own pair", Loc::T("{a}", "a", "{a}{a}"), "{a}{a}"},
        {"exact names", Loc::T("{A}{a}", "a", "x"), "{A}x"},
        {"text values keep their digits", Loc::T("{a}", "a", std::string("12.5%")), "12.5%"},
        {"bool as text", Loc::T("{a}", "a", true), "true"},
        {"char as text", Loc::T("{a}", "a", 'q'), "q"},
        {"integers grouped", Loc::T("{a}", "a", 1000000), "۱٬۰۰۰٬۰۰۰"},
        {"numbers rounded like Num", Loc::T("{a}", "a", 0.125), "۰٫۱"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
}

// Without pairs the text keeps its "{n}", and with a pair it is gone. Checking both in each
// language shows that the three translations spell the placeholder the same way.
TEST(Loc, PlaceholdersLeftOpenWithoutPairs) {
    for (const char* code : {"fa", "en", "ja"}) {
        LangScope lang(code);
        EXPECT_NE(Loc::T("acc.waiting").find("{n}"), std::string::npos) << code;
        EXPECT_EQ(Loc::T("acc.waiting", "n", 3).find("{n}"), std::string::npos) << code;
    }
    LangScope lang("en");
    EXPECT_EQ(Loc::T("acc.waiting", "n", 1200), "Waiting to send: 1,200");
    EXPECT_EQ(Loc::T("ratio", "a", 3, "b", 10), "3 / 10");
}

// The rows cover the order of the steps. Rounding comes before grouping, so 999.96 at one decimal
// gains a separator as "1,000.0". The sign is settled after rounding, so -0.04 at one decimal is
// "0.0" without a minus.
TEST(Loc, NumRoundsAndGroups) {
    struct Case {
        double v;
        // With 0, a whole value has no fraction, and 2.9999999999 counts as whole, giving "3" and
        // not "3.0". A positive count is kept even for whole values, so 3.0 with 2 gives "3.00". A
        // negative count acts as one decimal: 7 with -3 gives "7.0".
        int decimals;
        const char* en;
        const char* fa;
    } cases[] = {
        {1234567, 0, "1,234,567", "۱٬۲۳۴٬۵۶۷"},
        {-1234567, 0, "-1,234,567", "-۱٬۲۳۴٬۵۶۷"},
        {0, 0, "0", "۰"},
        {-0.0, 0, "0", "۰"},
        {999, 0, "999", "۹۹۹"},
        {1000, 0, "1,000", "۱٬۰۰۰"},
        {2.5, 0, "2.5", "۲٫۵"},  // not whole, so one decimal rather than rounding
        {-2.5, 0, "-2.5", "-۲٫۵"},
        {2.9999999999, 0, "3", "۳"},
        {-0.4, 0, "-0.4", "-۰٫۴"},
        {0.125, 2, "0.13", "۰٫۱۳"},
        {1234.5678, 2, "1,234.57", "۱٬۲۳۴٫۵۷"},
        {3.0, 1, "3.0", "۳٫۰"},
        {3.0, 2, "3.00", "۳٫۰۰"},
        {7, -3, "7.0", "۷٫۰"},
        // 15 significant digits first, then half away from zero: 1.005 is stored just below 1.005.
        {1.005, 2, "1.01", "۱٫۰۱"},
        {2.675, 2, "2.68", "۲٫۶۸"},
        {999.96, 1, "1,000.0", "۱٬۰۰۰٫۰"},
        {-999.96, 1, "-1,000.0", "-۱٬۰۰۰٫۰"},
        {0.0004, 2, "0.00", "۰٫۰۰"},
        {-0.04, 1, "0.0", "۰٫۰"},
        {123456789.123, 1, "123,456,789.1", "۱۲۳٬۴۵۶٬۷۸۹٫۱"},
        {1e20, 0, "100,000,000,000,000,000,000", "۱۰۰٬۰۰۰٬۰۰۰٬۰۰۰٬۰۰۰٬۰۰۰٬۰۰۰"},
        {std::numeric_limits<double>::infinity(), 0, "\u221E", "\u221E"},
        {std::numeric_limits<double>::quiet_NaN(), 0, "NaN", "NaN"},
    };
    for (const auto& c : cases) {
        {
            // The inner braces end each scope before the next language is set. Japanese shares the
            // English expectation because its digits and separators are the same.
            LangScope lang("en");
            EXPECT_EQ(Loc::Num(c.v, c.decimals), c.en) << c.v << " / " << c.decimals;
        }
        {
            LangScope lang("ja");
            EXPECT_EQ(Loc::Num(c.v, c.decimals), c.en) << c.v << " / " << c.decimals;
        }
        LangScope lang("fa");
        EXPECT_EQ(Loc::Num(c.v, c.decimals), c.fa) << c.v << " / " << c.decimals;
    }
}

// Integers must not pass through the 15-digit rounding used for fractions: the smallest 64-bit
// value has 19 digits and has to keep them all. Its magnitude does not fit in a signed 64-bit
// integer either, so the sign cannot be removed by plain negation.
TEST(Loc, NumOfIntegers) {
    LangScope lang("en");
    EXPECT_EQ(Loc::Num(std::int64_t{-9876543210}), "-9,876,543,210");
    EXPECT_EQ(Loc::Num(42u), "42");
    EXPECT_EQ(Loc::Num(std::numeric_limits<std::int64_t>::min()), "-9,223,372,036,854,775,808");
}

// Digits also turns the percent sign and the decimal point into Persian ones, while DigitsOnly
// changes nothing but the digits: "3.5" keeps its Latin point there. Colons and slashes stay in
// both, and digits that are already Persian pass through.
TEST(Loc, DigitsPerLanguage) {
    struct Case {
        const char* in;
        const char* fa;
        const char* faOnly;
    } cases[] = {
        {"50%", "۵۰٪", "۵۰%"},
        {"3.5", "۳٫۵", "۳.۵"},
        {"12:30 1/2", "۱۲:۳۰ ۱/۲", "۱۲:۳۰ ۱/۲"},
        {"v1.0", "v۱٫۰", "v۱.۰"},
        {"", "", ""},
        {"۵ and x", "۵ and x", "۵ and x"},
    };
    for (const auto& c : cases) {
        {
            LangScope lang("fa");
            EXPECT_EQ(Loc::Digits(c.in), c.fa) << c.in;
            EXPECT_EQ(Loc::DigitsOnly(c.in), c.faOnly) << c.in;
        }
        // Outside Persian both functions return their input unchanged, for "de" as well.
        for (const char* other : {"en", "ja", "de"}) {
            LangScope lang(other);
            EXPECT_EQ(Loc::Digits(c.in), c.in) << other;
            EXPECT_EQ(Loc::DigitsOnly(c.in), c.in) << other;
        }
    }
}

TEST(Loc, PercentRoundsHalfToEven) {
    struct Case {
        double fraction;
        const char* en;
        const char* fa;
    } cases[] = {
        {0.125, "12%", "۱۲٪"}, {0.375, "38%", "۳۸٪"}, {1.5, "150%", "۱۵۰٪"}, {0, "0%", "۰٪"},
        {-0.125, "-12%", "-۱۲٪"}, {123.45, "12,345%", "۱۲٬۳۴۵٪"},
        {1e12, "2,147,483,647%", "۲٬۱۴۷٬۴۸۳٬۶۴۷٪"},
        {std::numeric_limits<double>::quiet_NaN(), "0%", "۰٪"},
    };
    for (const auto& c : cases) {
        {
            LangScope lang("en");
            EXPECT_EQ(Loc::Pct(c.fraction), c.en) << c.fraction;
        }
        {
            LangScope lang("ja");
            EXPECT_EQ(Loc::Pct(c.fraction), c.en) << c.fraction;
        }
        LangScope lang("fa");
        EXPECT_EQ(Loc::Pct(c.fraction), c.fa) << c.fraction;
    }
}

// The flag adds a plus to zero and positive amounts only; a negative one keeps its own minus, so
// -5 never reads "+-5". Without the flag 1500 has no sign.
TEST(Loc, XpWithAndWithoutPlus) {
    struct Case {
        const char* lang;
        std::int64_t n;
        bool plus;
        const char* want;
    } cases[] = {
        {"en", 0, true, "+0 XP"},      {"en", -5, true, "-5 XP"},      {"en", 1500, false, "1,500 XP"},
        {"ja", 25, true, "+25 XP"},    {"fa", 5, true, "+۵ امتیاز"},   {"fa", 1500, false, "۱٬۵۰۰ امتیاز"},
        {"fa", -5, true, "-۵ امتیاز"},
    };
    for (const auto& c : cases) {
        LangScope lang(c.lang);
        EXPECT_EQ(Loc::Xp(c.n, c.plus), c.want) << c.lang << " " << c.n;
    }
}

// Persian is the language where a change would show: the Latin digits must stay, and no direction
// marks may be added around the text.
TEST(Loc, IsoLeavesTextAlone) {
    LangScope lang("fa");
    EXPECT_EQ(Loc::Iso("+12"), "+12");
    EXPECT_EQ(Loc::Iso("3/5"), "3/5");
}

// Weekdays count from 0 for Sunday, so the Persian week starts on Saturday (6), the Japanese one
// on Sunday (0), and the others on Monday (1). The Japanese list mark takes no space after it,
// while the Persian and Latin commas do.
TEST(Loc, JoinAndWeekOrderPerLanguage) {
    struct Case {
        const char* lang;
        const char* joined;
        std::array<int, 7> order;
    } cases[] = {
        {"fa", "a\u060C b\u060C c", {6, 0, 1, 2, 3, 4, 5}},
        {"ja", "a\u3001b\u3001c", {0, 1, 2, 3, 4, 5, 6}},
        {"en", "a, b, c", {1, 2, 3, 4, 5, 6, 0}},
        {"de", "a, b, c", {1, 2, 3, 4, 5, 6, 0}},
    };
    for (const auto& c : cases) {
        LangScope lang(c.lang);
        EXPECT_EQ(Loc::Join({"a", "b", "c"}), c.joined) << c.lang;
        // A separator goes only between items, so a single item comes back bare.
        EXPECT_EQ(Loc::Join({"a"}), "a") << c.lang;
        EXPECT_EQ(Loc::Join({}), "") << c.lang;
        EXPECT_EQ(Loc::WeekOrder(), c.order) << c.lang;
    }
}
