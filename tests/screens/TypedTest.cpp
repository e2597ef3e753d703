/*
 * Checks the helpers that clean up typed text, each with a table of inputs and results. Trim
 * removes spaces at the ends and can also cut to a length, Key adds lower case for Latin letters,
 * and Limit cuts without trimming. Lengths count UTF-16 units although the strings hold UTF-8
 * bytes.
 */
#include <gtest/gtest.h>

#include <string>

#include "ui/screens/Typed.h"

namespace Tavrel::UI {
namespace {

// Shared by the tests of Trim and Key, which both map one string to another.
struct TrimCase {
    const char* Name;
    std::string In;
    std::string Out;
};

TEST(TypedTest, TrimDropsSpacesAtBothEndsOnly) {
    const TrimCase cases[] = {
        {"plain", "Run", "Run"},
        {"ascii", "  Run a 5k \t\n", "Run a 5k"},
        {"inner spaces kept", "a  b", "a  b"},
        {"only spaces", " \t \r\n", ""},
        {"empty", "", ""},
        {"no-break and ideographic", "\u00A0\u3000\u0645\u0627\u0631\u0627\u062A\u0646\u00A0", "\u0645\u0627\u0631\u0627\u062A\u0646"},
        {"thin space at the end", "Read\u2009", "Read"},
        // The right-to-left mark is a format character, not a space: it stays.
        {"right-to-left mark kept", "\u200F\u06A9\u062A\u0627\u0628 ", "\u200F\u06A9\u062A\u0627\u0628"},
        {"stray byte kept", "\xC3 ", "\xC3"},
    };
    for (const TrimCase& c : cases) EXPECT_EQ(Typed::Trim(c.In), c.Out) << c.Name;
    EXPECT_TRUE(Typed::Blank("\u2003 "));
    // Blank is about the whole text: one letter between spaces is enough to make it false.
    EXPECT_FALSE(Typed::Blank(" x "));
}

// Trimming comes before cutting: "  abcdef  " at 4 gives "abcd", where cutting first would leave
// just "ab". An emoji takes two units, so "ab" plus one needs 4; at 3 it is dropped whole and the
// result is shorter than the limit.
TEST(TypedTest, TrimToALengthCountsUtf16UnitsAndKeepsCharactersWhole) {
    struct Case {
        const char* Name;
        std::string In;
        std::size_t Max;
        std::string Out;
    };
    const Case cases[] = {
        {"short enough", " Wake ", 60, "Wake"},
        {"cut after trimming", "  abcdef  ", 4, "abcd"},
        {"exactly the limit", "abcd", 4, "abcd"},
        {"Persian letters are one unit each", "\u0633\u0644\u0627\u0645", 3, "\u0633\u0644\u0627"},
        {"an emoji is two units, never halved", "ab\U0001F600", 3, "ab"},
        {"an emoji that fits", "ab\U0001F600", 4, "ab\U0001F600"},
        {"nothing allowed", "abc", 0, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Typed::Trim(c.In, c.Max), c.Out) << c.Name;
}

// Two names that differ only in Latin capitals or outer spaces get the same key; letters outside
// that range are left as they are.
TEST(TypedTest, KeyIgnoresLatinCaseAndTheEnds) {
    const TrimCase cases[] = {
        {"latin capitals", "  Read BOOKS\u00A0", "read books"},
        {"persian unchanged", " \u06A9\u062A\u0627\u0628 ", "\u06A9\u062A\u0627\u0628"},
        {"full-width letters are not folded", "\uFF32", "\uFF32"},
        {"blank", " \u3000", ""},
    };
    for (const TrimCase& c : cases) EXPECT_EQ(Typed::Key(c.In), c.Out) << c.Name;
}

// Unlike Trim, the leading space counts towards the limit: " abc " at 3 keeps " ab".
TEST(TypedTest, LimitKeepsTheTextAsTypedAndCutsItInUtf16Units) {
    const struct {
        const char* Name;
        std::string In;
        std::size_t Max;
        std::string Out;
    } cases[] = {
        {"spaces and lines are kept", " a\nb ", 10, " a\nb "},
        {"cut without trimming", " abc ", 3, " ab"},
        {"Persian letters count one each", "\u06A9\u062A\u0627\u0628", 2, "\u06A9\u062A"},
        {"half an emoji is dropped", "ab\U0001F600c", 3, "ab"},
    };
    for (const auto& c : cases) EXPECT_EQ(Typed::Limit(c.In, c.Max), c.Out) << c.Name;
}

}  // namespace
}  // namespace Tavrel::UI
