/*
 * Checks bidirectional text handling from the class of a single code unit up to whole reordered
 * lines. Reordering returns the text in visual order and fills a vector that gives, for an output
 * unit, the index of the source unit it came from. The direction argument is 0 for left to right,
 * 1 for right to left and -1 to decide from the text. Strings and index vectors are checked side
 * by side, because two equal characters that swap places change the vector but not the string.
 */
#include "quillset/QuillBidi.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

using namespace Quillset;
using B = QuillBidiClass;
using Indices = std::vector<std::int32_t>;

namespace {

// The index vector expected when nothing moves: 0, 1, 2 up to n - 1.
Indices Identity(std::size_t n) {
    Indices v(n);
    std::iota(v.begin(), v.end(), 0);
    return v;
}

}  // namespace

// Classify sees one UTF-16 unit and no neighbours, which is why a lone high surrogate has to get
// some class of its own, here L. Several rows sit on the border between two rules: U+05FF is
// unassigned and still R because of its range, and the euro sign is listed as ET while the baht
// sign falls through to its category and becomes ON.
TEST(QuillBidi, ClassifiesByFixedListsThenCategory) {
    struct Case {
        const char* name;
        char16_t c;
        B cls;
    } cases[] = {
        {"latin letter", u'a', B::L},
        {"plus", u'+', B::ES},
        {"percent", u'%', B::ET},
        {"colon", u':', B::CS},
        {"tab", 0x0009, B::S},
        {"unit separator is S", 0x001F, B::S},
        {"record separator is BN", 0x001E, B::BN},
        {"line feed", 0x000A, B::B},
        {"bang", u'!', B::ON},
        {"alef", 0x0627, B::AL},
        {"hebrew letter by range default", 0x05D0, B::R},
        {"unassigned hebrew slot by range default", 0x05FF, B::R},
        {"thaana letter by range default", 0x0780, B::AL},
        {"extended arabic-indic digit", 0x06F4, B::EN},
        {"arabic-indic digit", 0x0664, B::AN},
        {"arabic comma", 0x060C, B::CS},
        {"fathatan", 0x064B, B::NSM},
        {"combining acute by category", 0x0301, B::NSM},
        {"no-break space", 0x00A0, B::CS},
        {"next line", 0x0085, B::B},
        {"paragraph separator", 0x2029, B::B},
        {"ogham space", 0x1680, B::WS},
        {"zero width joiner", 0x200D, B::BN},
        {"right-to-left embedding", 0x202B, B::BN},
        {"first strong isolate", 0x2068, B::BN},
        {"soft hyphen", 0x00AD, B::BN},
        {"left-to-right mark", 0x200E, B::L},
        {"right-to-left mark", 0x200F, B::R},
        {"fullwidth digit", 0xFF10, B::L},
        {"vulgar fraction", 0x00BD, B::L},
        {"syriac punctuation", 0x0700, B::ON},
        {"syriac abbreviation mark", 0x070F, B::BN},
        {"arabic ligature symbol", 0xFD40, B::AL},
        {"ornate parenthesis", 0xFD3E, B::ON},
        {"euro sign", 0x20AC, B::ET},
        {"thai baht by category", 0x0E3F, B::ON},
        {"presentation form", 0xFEFB, B::AL},
        {"byte order mark", 0xFEFF, B::BN},
        {"lone high surrogate", 0xD83D, B::L},
    };
    for (const Case& c : cases) EXPECT_EQ(QuillBidi::Classify(c.c), c.cls) << c.name;
}

TEST(QuillBidi, ClassifiesSurrogatePairsAsOneCodePoint) {
    struct Case {
        const char* name;
        std::u16string text;
        B cls;
    } cases[] = {
        {"phoenician", u"\U00010900", B::R},
        {"hanifi rohingya digit", u"\U00010D30", B::AN},
        {"arabic mathematical letter", u"\U0001EE00", B::AL},
        {"mende kikakui", u"\U0001E800", B::R},
        {"parenthesized latin", u"\U0001F110", B::L},
        {"digit comma", u"\U0001F101", B::EN},
        {"emoji", u"\U0001F600", B::ON},
        {"mathematical digit", u"\U0001D7CE", B::EN},
        {"musical combining mark", u"\U0001D167", B::NSM},
        {"tag character", u"\U000E0041", B::NSM},
        {"supplementary letter", u"\U00010330", B::L},
    };
    // Index 0 is the high surrogate and index 1 the low one. Both must report the class of the
    // whole code point, or a pair could be split between two runs and come out in the wrong order.
    for (const Case& c : cases) {
        EXPECT_EQ(QuillBidi::ClassifyAt(c.text, 0), c.cls) << c.name;
        EXPECT_EQ(QuillBidi::ClassifyAt(c.text, 1), c.cls) << c.name;
    }
}

// An opener has a positive id and its closer the same id negated, so a match is a sum of zero; 0
// means not a bracket. U+2329 and U+3008 share id 9 because Unicode treats them as canonically
// equivalent, so either one can be closed by U+3009. The ids are positions in the opener list
// counted from 1, so inserting a pair in the middle shifts those after it.
TEST(QuillBidi, BracketIds) {
    EXPECT_EQ(QuillBidi::BracketOf(u'('), 1);
    EXPECT_EQ(QuillBidi::BracketOf(u')'), -1);
    EXPECT_EQ(QuillBidi::BracketOf(0x2329), 9);
    EXPECT_EQ(QuillBidi::BracketOf(0x3008), 9);
    EXPECT_EQ(QuillBidi::BracketOf(0x3009), -9);
    EXPECT_EQ(QuillBidi::BracketOf(0x300A), 16);
    EXPECT_EQ(QuillBidi::BracketOf(0xFE5E), -31);
    EXPECT_EQ(QuillBidi::BracketOf(u'<'), 0);
    EXPECT_EQ(QuillBidi::Openers().size(), 31u);
    EXPECT_EQ(QuillBidi::Closers().size(), 31u);
    EXPECT_EQ(QuillBidi::Mirrors().size(), 26u);
    EXPECT_EQ(QuillBidi::MirrorOf(0x2264), 0x2265);
    EXPECT_EQ(QuillBidi::MirrorOf(0x2329), 0);
}

TEST(QuillBidi, ParagraphDirection) {
    EXPECT_TRUE(QuillBidi::IsRightToLeftParagraph(u"12 \u0627b"));
    EXPECT_FALSE(QuillBidi::IsRightToLeftParagraph(u"b\u0627"));
    EXPECT_FALSE(QuillBidi::IsRightToLeftParagraph(u"123"));
    EXPECT_FALSE(QuillBidi::IsRightToLeftParagraph(u""));
    EXPECT_EQ(QuillBidi::ParagraphLevel(u"\u0627", 0), 0);
    EXPECT_EQ(QuillBidi::ParagraphLevel(u"a", 1), 1);
    EXPECT_EQ(QuillBidi::ParagraphLevel(u"\u05D0", -1), 1);
    EXPECT_EQ(QuillBidi::ParagraphLevel(u"\u05D0", 7), 1);
    EXPECT_TRUE(QuillBidi::ContainsRightToLeft(u"abc \u05D0"));
    EXPECT_TRUE(QuillBidi::ContainsRightToLeft(u"\U00010900"));
    EXPECT_FALSE(QuillBidi::ContainsRightToLeft(u"\u0661\u0662"));
    EXPECT_FALSE(QuillBidi::ContainsRightToLeft(u"abc"));
}

// In the bracket case the source is alef 0, space 1, opener 2, a 3, b 4, closer 5, space 6, beh 7.
// The visual order 7 6 5 3 4 2 1 0 puts the closer before the letters, and mirroring turns it into
// an opener, so the result still reads "(ab)". Removed characters have no entry: five units with
// two joiners and a soft hyphen give the two entries 2 and 0.
TEST(QuillBidi, ReordersToVisualOrder) {
    struct Case {
        const char* name;
        std::u16string text;
        std::int32_t direction;
        std::u16string visual;
        Indices indices;
    } cases[] = {
        {"latin right to left: letters keep order, trailing spaces go left", u"ab  ", 1, u"  ab", {3, 2, 0, 1}},
        {"three persian words", u"\u0627\u0628 \u062A\u062B \u062C\u062D", -1, u"\u062D\u062C \u062B\u062A \u0628\u0627",
         {7, 6, 5, 4, 3, 2, 1, 0}},
        {"extended digits after arabic letters keep their order", u"\u0627 \u06F1\u06F2 \u0628", -1,
         u"\u0628 \u06F1\u06F2 \u0627", {5, 4, 2, 3, 1, 0}},
        {"arabic-indic digits keep their order", u"\u0627 \u0661\u0662 \u0628", -1, u"\u0628 \u0661\u0662 \u0627",
         {5, 4, 2, 3, 1, 0}},
        {"brackets around latin take the embedding direction and mirror", u"\u0627 (ab) \u0628", -1,
         u"\u0628 (ab) \u0627", {7, 6, 5, 3, 4, 2, 1, 0}},
        {"closer takes the bracket pair's direction, not its neighbours'", u"\u05D0(\u05D1)a", 0, u"(\u05D1)\u05D0a",
         {3, 2, 1, 0, 4}},
        {"joiners and soft hyphen vanish", u"\u0627\u200D\u0628\u200C\u00AD", -1, u"\u0628\u0627", {2, 0}},
        {"each line is its own paragraph", u"ab\n\u0627\u0628", -1, u"ab\n\u0628\u0627", {0, 1, 2, 4, 3}},
        {"empty pieces around line feeds", u"\n\u05D0\n", -1, u"\n\u05D0\n", {0, 1, 2}},
        {"surrogate pair stays in order in a right-to-left run", u"\u05D0\U0001F600\u05D1", -1,
         u"\u05D1\U0001F600\u05D0", {3, 1, 2, 0}},
        {"left-to-right paragraph with a hebrew word", u"a \u05D0\u05D1 b", 0, u"a \u05D1\u05D0 b", {0, 1, 3, 2, 4, 5}},
        {"numbers after latin in a right-to-left paragraph", u"\u05D0 a1", -1, u"a1 \u05D0", {2, 3, 1, 0}},
    };
    for (const Case& c : cases) {
        // The stale entry proves that Reorder replaces the contents of the vector instead of
        // appending to them.
        Indices indices = {99};
        EXPECT_EQ(QuillBidi::Reorder(c.text, c.direction, &indices), c.visual) << c.name;
        EXPECT_EQ(indices, c.indices) << c.name;
    }
}

// With no right-to-left letter and a direction of -1 or 0 the text takes a short way out. The soft
// hyphen therefore stays, although it vanishes from text that is really reordered. The vector must
// still be filled, here with the identity, so callers need no special case.
TEST(QuillBidi, TextWithoutRightToLeftIsReturnedAsIs) {
    Indices indices = {5, 5};
    std::u16string text = u"plain \u00AD text";
    EXPECT_EQ(QuillBidi::Reorder(text, -1, &indices), text);
    EXPECT_EQ(indices, Identity(text.size()));
    EXPECT_EQ(QuillBidi::Reorder(text, 0, &indices), text);
    EXPECT_EQ(QuillBidi::Reorder(u""), u"");
    EXPECT_EQ(QuillBidi::Reorder(u"\u0661\u0662"), u"\u0661\u0662");
}

TEST(QuillBidi, BracketStackOf63) {
    // R, n openers, R, n closers, L in a left-to-right paragraph: resolved pairs make every bracket R.
    auto nested = [](int n) {
        return u"\u05D0" + std::u16string(static_cast<std::size_t>(n), u'(') + u"\u05D1" +
               std::u16string(static_cast<std::size_t>(n), u')') + u"a";
    };
    Indices indices;
    QuillBidi::Reorder(nested(63), 0, &indices);
    Indices expected;
    // For n = 63 the units are R at 0, openers at 1 to 63, R at 64, closers at 65 to 127 and the L
    // at 128. The first 128 form one reversed run.
    for (int i = 127; i >= 0; --i) expected.push_back(i);
    expected.push_back(128);
    EXPECT_EQ(indices, expected);

    // A 64th opener ends pairing: the closers stay neutral between R and L and take the paragraph's L.
    QuillBidi::Reorder(nested(64), 0, &indices);
    expected.clear();
    // For n = 64 the inner R is at 65 and the closers run from 66 to 129. The openers still
    // reverse, as neutrals between two R letters.
    for (int i = 65; i >= 0; --i) expected.push_back(i);
    for (int i = 66; i <= 130; ++i) expected.push_back(i);
    EXPECT_EQ(indices, expected);
}

TEST(QuillBidi, ReorderLinesBreaksAtLineStarts) {
    std::u16string text = u"\u05D0\u05D1\u05D2\u05D3\u05D4\u05D5\u05D6\u05D7\u05D8\u05D9\u05DA\u05DB";
    Indices starts = {4, 9}, indices;
    std::u16string out = QuillBidi::ReorderLines(text, -1, &starts, &indices);
    EXPECT_EQ(out, u"\u05D3\u05D2\u05D1\u05D0\n\u05D8\u05D7\u05D6\u05D5\u05D4\n\u05DB\u05DA\u05D9");
    // The vector has an entry for the inserted line feeds too: -1, as they have no source unit.
    // Twelve letters and two breaks make 14 entries.
    EXPECT_EQ(indices, (Indices{3, 2, 1, 0, -1, 8, 7, 6, 5, 4, -1, 11, 10, 9}));

    // A start of 0 is honoured and yields an empty first line. 99 and -1 lie outside the text and
    // add no break, which leaves 12 + 2 = 14 entries.
    starts = {0, 4, 99, -1};
    out = QuillBidi::ReorderLines(text, -1, &starts, &indices);
    EXPECT_EQ(out.substr(0, 6), u"\n\u05D3\u05D2\u05D1\u05D0\n");
    EXPECT_EQ(indices.size(), 14u);
    EXPECT_EQ(indices[0], -1);

    // Each line drops its own trailing whitespace to the paragraph level.
    std::u16string words = u"ab cd ";
    starts = {3};
    EXPECT_EQ(QuillBidi::ReorderLines(words, 1, &starts, &indices), u" ab\n cd");
    EXPECT_EQ(indices, (Indices{2, 0, 1, -1, 5, 3, 4}));
}
