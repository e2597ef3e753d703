/*
 * Sorts code points into scripts and sums up whole texts. SpecificOf classifies one code point,
 * Group folds the East Asian scripts into one, and CodepointAt and ForEach walk UTF-16 text so
 * that surrogate pairs count as one character. DominantSpecificOf and Describe build on this, the
 * first by voting and the second by listing what occurs. Digits, punctuation and invalid values
 * yield None and take no part in the vote.
 */
#include "quillset/QuillScripts.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Quillset;

TEST(QuillScripts, SpecificScriptOfCodePoints) {
    // The code point is a signed 32-bit value, so the table also covers numbers that are no
    // characters: -5 and 0x110000 give None. Neighbours can differ too: ASCII 7 has no script,
    // while the fullwidth zero counts as Chinese.
    struct Case {
        const char* name;
        std::int32_t cp;
        QuillScript script;
    } cases[] = {
        {"ascii letter", 'q', QuillScript::Latin},
        {"ascii digit", '7', QuillScript::None},
        {"latin extended", 0x0101, QuillScript::Latin},
        {"feminine ordinal is a letter", 0x00AA, QuillScript::Other},
        {"micro sign is a letter", 0x00B5, QuillScript::Other},
        {"latin-1 punctuation", 0x00BF, QuillScript::None},
        {"cyrillic", 0x0416, QuillScript::Cyrillic},
        {"persian yeh", 0x06CC, QuillScript::Arabic},
        {"arabic presentation form", 0xFEFB, QuillScript::Arabic},
        {"hiragana", 0x3042, QuillScript::Japanese},
        {"halfwidth katakana", 0xFF71, QuillScript::Japanese},
        {"hangul syllable", 0xAC00, QuillScript::Korean},
        {"han", 0x4E2D, QuillScript::Chinese},
        {"supplementary han", 0x20000, QuillScript::Chinese},
        {"fullwidth digit zero", 0xFF10, QuillScript::Chinese},
        {"fullwidth latin", 0xFF21, QuillScript::Chinese},
        {"ideographic comma", 0x3001, QuillScript::None},
        {"lone surrogate", 0xD800, QuillScript::None},
        {"sun", 0x2600, QuillScript::Emoji},
        {"grinning face", 0x1F600, QuillScript::Emoji},
        {"regional indicator", 0x1F1E6, QuillScript::Emoji},
        {"greek letter", 0x03B1, QuillScript::Other},
        {"hebrew letter", 0x05D0, QuillScript::Other},
        {"devanagari letter", 0x0915, QuillScript::Other},
        {"supplementary letter (gothic)", 0x10330, QuillScript::Other},
        {"math operator", 0x2200, QuillScript::None},
        {"unassigned", 0x0378, QuillScript::None},
        {"beyond unicode", 0x110000, QuillScript::None},
        {"negative", -5, QuillScript::None},
    };
    for (const Case& c : cases) EXPECT_EQ(QuillScripts::SpecificOf(c.cp), c.script) << c.name;
}

TEST(QuillScripts, GroupFoldsEastAsianScripts) {
    EXPECT_EQ(QuillScripts::Group(QuillScript::Japanese), QuillScript::Cjk);
    EXPECT_EQ(QuillScripts::Group(QuillScript::Chinese), QuillScript::Cjk);
    EXPECT_EQ(QuillScripts::Group(QuillScript::Korean), QuillScript::Cjk);
    // Scripts outside the East Asian group come back unchanged.
    EXPECT_EQ(QuillScripts::Group(QuillScript::Arabic), QuillScript::Arabic);
    EXPECT_EQ(QuillScripts::Of(u'\u3042'), QuillScript::Cjk);
}

TEST(QuillScripts, CodepointAtCombinesOnlyWholePairs) {
    std::u16string text = u"a\U0001F600\xD83D";  // a, a pair, and a high surrogate at the end
    std::int32_t i = 0;
    // The index is passed by reference and moves past what was read: by 1 for a single unit, by 2
    // for a pair.
    EXPECT_EQ(QuillScripts::CodepointAt(text, i), 'a');
    EXPECT_EQ(i, 1);
    EXPECT_EQ(QuillScripts::CodepointAt(text, i), 0x1F600);
    EXPECT_EQ(i, 3);
    // With no unit left to pair with, the high surrogate is returned as it is, and the index still
    // advances, so a loop over broken text comes to an end.
    EXPECT_EQ(QuillScripts::CodepointAt(text, i), 0xD83D);
    EXPECT_EQ(i, 4);
    std::u16string lowFirst = u"\xDE00\xD83D";
    i = 0;
    // A low surrogate followed by a high one is no pair, so only the first unit is taken.
    EXPECT_EQ(QuillScripts::CodepointAt(lowFirst, i), 0xDE00);
    EXPECT_EQ(i, 1);
}

TEST(QuillScripts, ForEachVisitsCodePoints) {
    std::vector<std::pair<std::int32_t, QuillScript>> seen;
    // U+20000 takes two units in the text but must reach the visitor once, as a whole code point.
    QuillScripts::ForEach(u"b\U00020000\u0628", [&](std::int32_t cp, QuillScript s) { seen.emplace_back(cp, s); });
    std::vector<std::pair<std::int32_t, QuillScript>> expected = {
        {'b', QuillScript::Latin}, {0x20000, QuillScript::Chinese}, {0x0628, QuillScript::Arabic}};
    EXPECT_EQ(seen, expected);
    QuillScripts::ForEach(u"abc", nullptr);  // a null visitor is allowed
}

TEST(QuillScripts, DominantScriptVotesWithTiesToTheEarlierScript) {
    struct Case {
        const char* name;
        std::u16string text;
        QuillScript script;
    } cases[] = {
        {"two persian, two latin", u"\u0633\u0644ab", QuillScript::Arabic},
        {"one japanese, one korean", u"\uAC00\u3042", QuillScript::Japanese},
        {"latin majority", u"abc \u0633\u0644", QuillScript::Latin},
        {"digits and punctuation", u"12 - 3!", QuillScript::None},
        {"emoji only", u"\U0001F600\u2600", QuillScript::Emoji},
        {"empty", u"", QuillScript::None},
        {"cyrillic beats latin on a tie", u"\u0416b", QuillScript::Cyrillic},
        {"latin beats other on a tie", u"\u03B1b", QuillScript::Latin},
    };
    // "Earlier" in a tie means the fixed order of scripts, not the place in the text: the Korean
    // syllable comes first in its case, and Japanese still wins one to one. Spaces and digits cast
    // no vote, so "abc" beats two Arabic letters by 3 to 2.
    for (const Case& c : cases) EXPECT_EQ(QuillScripts::DominantSpecificOf(c.text), c.script) << c.name;
    EXPECT_EQ(QuillScripts::DominantOf(u"\u4E2D\u6587"), QuillScript::Cjk);
}

TEST(QuillScripts, DescribeNamesScriptsInFixedOrder) {
    // Latin is listed first although the text begins with Arabic letters, because the list does
    // not follow the order of appearance.
    EXPECT_EQ(QuillScripts::Describe(u"\u0633\u0644\u0627\u0645 hello"), u"Latin, Persian/Arabic");
    EXPECT_EQ(QuillScripts::Describe(u"\U0001F600 \u0416 \uAC00 \u4E2D \u3042 \u03B1"),
              u"Japanese, Chinese, Korean, Cyrillic, emoji, other");
    // Text without any script and empty text get different answers.
    EXPECT_EQ(QuillScripts::Describe(u"1234"), u"no letters");
    EXPECT_EQ(QuillScripts::Describe(u""), u"nothing");
    // The separator is written only when something already stands before it.
    EXPECT_EQ(QuillScripts::Add(u"", u"x"), u"x");
    EXPECT_EQ(QuillScripts::Add(u"x", u"y"), u"x, y");
}
