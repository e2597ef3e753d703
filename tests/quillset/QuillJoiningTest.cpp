/*
 * Checks the character tables that shaping rests on. ClassOf sorts a UTF-16 unit into a joining
 * class, Offers and Accepts turn that class into "joins the next letter" and "joins the previous
 * one", and PresentationForm and LamAlef give the code points to draw. The tests pin table sizes
 * and order as well as single answers, so an entry added, lost or moved shows up here. An answer
 * of 0 or an empty optional means that no such form exists.
 */
#include "quillset/QuillJoining.h"

#include <gtest/gtest.h>

using namespace Quillset;
using J = QuillJoiningClass;

// The rules overlap, so their order decides: hamza 0x0621 lies inside a letter range that would
// make it Dual, and comes out as None because the non-joining list wins.
TEST(QuillJoining, ClassOfFollowsTheRuleOrder) {
    struct Case {
        const char* name;
        char16_t c;
        J cls;
    } cases[] = {
        {"tatweel", 0x0640, J::Causing},
        {"zero width joiner", 0x200D, J::Causing},
        {"zero width non-joiner", 0x200C, J::None},
        {"hamza: non-joining wins over the letter range", 0x0621, J::None},
        {"alef", 0x0627, J::Right},
        {"beh", 0x0628, J::Dual},
        {"ae (U+06D5)", 0x06D5, J::Right},
        {"syriac alaph", 0x0710, J::Right},
        {"syriac beth is outside the tables", 0x0712, J::None},
        {"fathatan", 0x064B, J::Transparent},
        {"variation selector", 0xFE0F, J::Transparent},
        {"combining acute", 0x0301, J::Transparent},
        {"farsi yeh", 0x06CC, J::Dual},
        {"heh with yeh above", 0x06C0, J::Right},
        {"letter without presentation forms (U+063B)", 0x063B, J::Dual},
        {"extended arabic-indic digit", 0x06F1, J::None},
        {"space", 0x0020, J::None},
        {"latin", 0x0061, J::None},
        {"arabic extended-a letter", 0x08A0, J::Dual},
        {"arabic extended-a non-joiner", 0x08E2, J::None},
    };
    for (const Case& c : cases) EXPECT_EQ(QuillJoining::ClassOf(c.c), c.cls) << c.name;
}

TEST(QuillJoining, TablesHaveTheirStatedSizes) {
    EXPECT_EQ(QuillJoining::RightJoining().size(), 70u);
    EXPECT_EQ(QuillJoining::NonJoining().size(), 4u);
    EXPECT_EQ(QuillJoining::LetterRanges().size(), 10u);
    EXPECT_EQ(QuillJoining::MarkRanges().size(), 12u);
    EXPECT_EQ(QuillJoining::PresentationLetters().size(), 75u);
}

TEST(QuillJoining, NeedsShaping) {
    EXPECT_FALSE(QuillJoining::NeedsShaping(u"Latin only"));
    // The non-joiner has class None, yet it needs shaping because the shaper removes it from the
    // text.
    EXPECT_TRUE(QuillJoining::NeedsShaping(u"\u200C"));
    EXPECT_TRUE(QuillJoining::NeedsShaping(u"\u0633\u0644\u0627\u0645"));
    EXPECT_FALSE(QuillJoining::NeedsShaping(u"\u0661\u0662\u0663"));
    EXPECT_FALSE(QuillJoining::NeedsShaping(u""));
}

TEST(QuillJoining, OffersAndAccepts) {
    EXPECT_TRUE(QuillJoining::Offers(J::Dual));
    EXPECT_TRUE(QuillJoining::Offers(J::Causing));
    // A right-joining letter such as alef connects to the letter before it but not to the one
    // after, so it accepts a join and offers none.
    EXPECT_FALSE(QuillJoining::Offers(J::Right));
    EXPECT_FALSE(QuillJoining::Offers(J::Transparent));
    EXPECT_TRUE(QuillJoining::Accepts(J::Right));
    EXPECT_TRUE(QuillJoining::Accepts(J::Causing));
    EXPECT_FALSE(QuillJoining::Accepts(J::None));
}

TEST(QuillJoining, PresentationForms) {
    EXPECT_EQ(QuillJoining::PresentationForm(0x0627, QuillForm::Initial), 0);
    EXPECT_EQ(QuillJoining::PresentationForm(0x0627, QuillForm::Final), 0xFE8E);
    EXPECT_EQ(QuillJoining::PresentationForm(0x0628, QuillForm::Medial), 0xFE92);
    EXPECT_EQ(QuillJoining::PresentationForm(0x0041, QuillForm::Isolated), 0);
    EXPECT_EQ(QuillJoining::PresentationForm(0x0621, QuillForm::Isolated), 0xFE80);
    EXPECT_EQ(QuillJoining::PresentationForm(0x0621, QuillForm::Final), 0);
    // The initial and medial forms of 0x0649 come from the 0xFB50 block, not from the 0xFE70
    // block, so they cannot be computed as offsets from its isolated form.
    EXPECT_EQ(QuillJoining::PresentationForm(0x0649, QuillForm::Initial), 0xFBE8);
    EXPECT_EQ(QuillJoining::PresentationForm(0x0649, QuillForm::Medial), 0xFBE9);
    EXPECT_EQ(QuillJoining::PresentationForm(0x06CC, QuillForm::Medial), 0xFBFF);
    EXPECT_EQ(QuillJoining::PresentationForm(0x063B, QuillForm::Isolated), 0);
    // The two blocks have a gap between them: 0xFE6F, just below the second one, must not count.
    EXPECT_TRUE(QuillJoining::IsPresentationForm(0xFB50));
    EXPECT_TRUE(QuillJoining::IsPresentationForm(0xFEFF));
    EXPECT_FALSE(QuillJoining::IsPresentationForm(0xFE6F));
}

TEST(QuillJoining, PresentationLettersKeepTableOrder) {
    const auto& letters = QuillJoining::PresentationLetters();
    ASSERT_EQ(letters.size(), 75u);
    EXPECT_EQ(letters[0], 0x0621);
    // 0x0621 to 0x063A fill indices 0 to 25 and 0x0641 to 0x064A fill 26 to 35. The other 39
    // letters start at 36, which makes 75.
    EXPECT_EQ(letters[25], 0x063A);
    EXPECT_EQ(letters[26], 0x0641);
    EXPECT_EQ(letters[35], 0x064A);
    // Then ordered by isolated form: U+0671, 067B, 067E, 0680, 067A ...
    std::u16string rest(letters.begin() + 36, letters.begin() + 41);
    EXPECT_EQ(rest, u"\u0671\u067B\u067E\u0680\u067A");
    EXPECT_EQ(letters[74], 0x06CC);
    // Starts at 37 because each step looks back at i - 1, and the ordered part begins at 36.
    for (std::size_t i = 37; i < letters.size(); ++i)
        EXPECT_LT(QuillJoining::PresentationForm(letters[i - 1], QuillForm::Isolated),
                  QuillJoining::PresentationForm(letters[i], QuillForm::Isolated))
            << i;
}

TEST(QuillJoining, LamAlef) {
    struct Case {
        char16_t alef, isolated, final;
    } cases[] = {{0x0622, 0xFEF5, 0xFEF6}, {0x0623, 0xFEF7, 0xFEF8}, {0x0625, 0xFEF9, 0xFEFA}, {0x0627, 0xFEFB, 0xFEFC}};
    for (const Case& c : cases) {
        auto pair = QuillJoining::LamAlef(c.alef);
        ASSERT_TRUE(pair.has_value()) << int(c.alef);
        EXPECT_EQ((*pair)[0], c.isolated);
        EXPECT_EQ((*pair)[1], c.final);
    }
    // 0x0624 sits between two alefs that do form ligatures, so a plain range check from 0x0622 to
    // 0x0627 would be wrong.
    EXPECT_FALSE(QuillJoining::LamAlef(0x0624).has_value());
    EXPECT_FALSE(QuillJoining::LamAlef(0x0628).has_value());
}
