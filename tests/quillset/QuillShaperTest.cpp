/*
 * Checks how letters are replaced by their joined forms. For each letter Shape looks at the
 * nearest neighbours that are not marks, picks one of four forms and asks a resolver for the
 * character to draw, with lam and alef tried as a ligature first. Next to the text it returns the
 * input index behind each output unit, which callers need because ligatures and dropped
 * non-joiners shorten the text. When a resolver throws, the input comes back untouched.
 */
#include "quillset/QuillShaper.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Quillset;
using Indices = std::vector<std::int32_t>;

TEST(QuillShaper, ShapesByContext) {
    struct Case {
        const char* name;
        std::u16string text, shaped;
        // A gap in the indices marks an input unit that vanished: {0, 2} for the dropped
        // non-joiner. In beh, lam, alef the result is {0, 1}, since the ligature keeps the index
        // of lam and alef has none.
        Indices indices;
    } cases[] = {
        {"two beh", u"\u0628\u0628", u"\uFE91\uFE90", {0, 1}},
        {"single beh", u"\u0628", u"\uFE8F", {0}},
        {"three beh", u"\u0628\u0628\u0628", u"\uFE91\uFE92\uFE90", {0, 1, 2}},
        {"lam alef", u"\u0644\u0627", u"\uFEFB", {0}},
        {"beh lam alef", u"\u0628\u0644\u0627", u"\uFE91\uFEFC", {0, 1}},
        {"lam alef with madda after beh", u"\u0628\u0644\u0622", u"\uFE91\uFEF6", {0, 1}},
        {"lam fatha alef makes no ligature", u"\u0644\u064E\u0627", u"\uFEDF\u064E\uFE8E", {0, 1, 2}},
        {"non-joiner breaks the join and vanishes", u"\u0628\u200C\u0628", u"\uFE8F\uFE8F", {0, 2}},
        {"tatweel joins and stays", u"\u0628\u0640", u"\uFE91\u0640", {0, 1}},
        {"zero width joiner joins and stays", u"\u200D\u0628", u"\u200D\uFE90", {0, 1}},
        {"alef maksura in the middle", u"\u0628\u0649\u0628", u"\uFE91\uFBE9\uFE90", {0, 1, 2}},
        {"marks do not break a join", u"\u0628\u0651\u0628", u"\uFE91\u0651\uFE90", {0, 1, 2}},
        {"right-joining letter never joins forward", u"\u062F\u0628", u"\uFEA9\uFE8F", {0, 1}},
        {"a letter without forms stays but joins", u"\u0628\u063B\u0628", u"\uFE91\u063B\uFE90", {0, 1, 2}},
        {"space breaks words", u"\u0628 \u0628", u"\uFE8F \uFE8F", {0, 1, 2}},
        {"latin between letters", u"\u0628a\u0628", u"\uFE8Fa\uFE8F", {0, 1, 2}},
    };
    for (const Case& c : cases) {
        // The old entry must be gone afterwards, which shows that Shape replaces the contents and
        // does not append.
        Indices indices = {42};
        EXPECT_EQ(QuillShaper::Shape(c.text, &indices), c.shaped) << c.name;
        EXPECT_EQ(indices, c.indices) << c.name;
    }
}

TEST(QuillShaper, TextWithoutArabicLettersIsUnchanged) {
    Indices indices = {7};
    EXPECT_EQ(QuillShaper::Shape(u"abc 123", &indices), u"abc 123");
    EXPECT_EQ(indices, (Indices{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(QuillShaper::Shape(u""), u"");
}

TEST(QuillShaper, AsksTheResolvers) {
    std::vector<std::pair<char16_t, QuillForm>> asked;
    auto form = [&](char16_t c, QuillForm f) -> char16_t {
        asked.emplace_back(c, f);
        // Puts the form's number into the answer, so 0xE002 in the result proves that beh was
        // asked for as Initial, whose value is 2.
        return c == 0x0628 ? static_cast<char16_t>(0xE000 + static_cast<int>(f)) : 0;
    };
    std::vector<QuillForm> ligatureForms;
    auto none = [&](char16_t, QuillForm f) -> char16_t {
        ligatureForms.push_back(f);
        return 0;
    };
    Indices indices;
    // A form resolver answering 0 leaves the letter as it is; a ligature resolver answering 0 leaves
    // lam and alef as two shaped letters.
    EXPECT_EQ(QuillShaper::Shape(u"\u0628\u0644\u0627\u062A", form, none, &indices), u"\uE002\u0644\u0627\u062A");
    // Beh joins the lam from the front, so the ligature is wanted in its final form. After the
    // refusal lam and alef are asked for singly, and the last letter is isolated because alef does
    // not join forward.
    EXPECT_EQ(ligatureForms, (std::vector<QuillForm>{QuillForm::Final}));
    std::vector<std::pair<char16_t, QuillForm>> expected = {
        {0x0628, QuillForm::Initial}, {0x0644, QuillForm::Medial}, {0x0627, QuillForm::Final}, {0x062A, QuillForm::Isolated}};
    EXPECT_EQ(asked, expected);
    // Missing resolvers are the standard ones.
    EXPECT_EQ(QuillShaper::Shape(u"\u0644\u0627", nullptr, nullptr, &indices), u"\uFEFB");
    // The form resolver would answer 0 for both letters, yet the ligature appears: a null ligature
    // resolver is replaced on its own and is asked before the single forms.
    EXPECT_EQ(QuillShaper::Shape(u"\u0644\u0627", form, nullptr, &indices), u"\uFEFB");
    // A resolver that throws leaves the text as it is.
    auto throws = [](char16_t, QuillForm) -> char16_t { throw 1; };
    // Even the non-joiner, which shaping normally removes, stays in place, and the indices become
    // 0, 1, 2 to match.
    EXPECT_EQ(QuillShaper::Shape(u"\u0628\u200C\u0628", throws, nullptr, &indices), u"\u0628\u200C\u0628");
    EXPECT_EQ(indices, (Indices{0, 1, 2}));
}

TEST(QuillShaper, HelperOperations) {
    EXPECT_EQ(QuillShaper::DefaultLigature(0x0627, QuillForm::Final), 0xFEFC);
    // A ligature has just two shapes; a form other than Final gets the isolated one.
    EXPECT_EQ(QuillShaper::DefaultLigature(0x0627, QuillForm::Medial), 0xFEFB);
    EXPECT_EQ(QuillShaper::DefaultLigature(0x0628, QuillForm::Isolated), 0);
    std::u16string text = u"\u0628\u064E\u0651\u0627";
    // Looking forward from beh skips the two marks and finds the alef; looking back from the alef
    // skips them too. Running off either end of the text gives None.
    EXPECT_EQ(QuillShaper::Neighbour(text, 0, 1), QuillJoiningClass::Right);
    EXPECT_EQ(QuillShaper::Neighbour(text, 3, -1), QuillJoiningClass::Dual);
    EXPECT_EQ(QuillShaper::Neighbour(text, 0, -1), QuillJoiningClass::None);
    EXPECT_EQ(QuillShaper::Neighbour(text, 3, 1), QuillJoiningClass::None);
    EXPECT_EQ(QuillShaper::FormAt(text, 3), QuillForm::Final);
    // An index past the end is answered with Isolated instead of being read.
    EXPECT_EQ(QuillShaper::FormAt(text, 9), QuillForm::Isolated);
    Indices indices = {1};
    QuillShaper::FillIdentity(&indices, u"ab");
    // FillIdentity appends and leaves the old 1 in front, so a caller that wants a fresh list has
    // to clear it first.
    EXPECT_EQ(indices, (Indices{1, 0, 1}));
    QuillShaper::FillIdentity(nullptr, u"ab");
}
