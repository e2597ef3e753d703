/*
 * Checks which font face ends up drawing a character. The first two tests start from
 * FontAsset::Default(), while the last two build a Resources over TAVREL_ASSETS_DIR and let
 * Fonts::Apply put a template's font on a bare Label. The answer is read either from Find, which
 * reports the owning face through its second argument, or from a label's laid-out characters,
 * which carry their owner and a Faux flag.
 */
#include <gtest/gtest.h>

#include "platform/Driver.h"
#include "platform/FontAsset.h"
#include "platform/Fonts.h"
#include "platform/Label.h"
#include "platform/Object.h"
#include "platform/Resources.h"
#include "platform/demo/Demo.h"

namespace Tavrel::Platform {
namespace {

TEST(Fonts, TheAppsFontsFallBackToJapaneseAndEmoji) {
    Demo::LoadFonts();
    auto regular = FontAsset::Default();
    ASSERT_TRUE(regular);
    EXPECT_EQ(regular->Name, "Vazirmatn-Regular");
    ASSERT_TRUE(regular->Usable());
    ASSERT_TRUE(regular->Bold);
    EXPECT_TRUE(regular->Bold->BoldFace());
    // The order matters as well as the count: the table below takes its expected owners from
    // Fallbacks[0] and Fallbacks[1]. Stopping here on a wrong size keeps those lookups in range.
    ASSERT_EQ(regular->Fallbacks.size(), 2u);
    EXPECT_EQ(regular->Fallbacks[0]->Name, "TavrelJP");
    EXPECT_EQ(regular->Fallbacks[1]->Name, "NotoColorEmoji");

    struct Case {
        const char* name;
        char32_t code;
        // Compared by address, so an equal name on a second copy of the face would not pass. The
        // pointers are borrowed from regular, which stays in scope for the whole loop.
        const FontAsset* owner;
        bool color;
    };
    const Case cases[] = {
        {"Latin from Vazirmatn", U'R', regular.get(), false},
        {"a Persian presentation form from Vazirmatn", 0xFBFE, regular.get(), false},
        {"hiragana from the Japanese face", 0x3053, regular->Fallbacks[0].get(), false},
        {"an emoji in colour", 0x1F389, regular->Fallbacks[1].get(), true},
    };
    for (const Case& c : cases) {
        const FontAsset* owner = nullptr;
        const FontAsset::Glyph* g = regular->Find(c.code, &owner);
        ASSERT_NE(g, nullptr) << c.name;
        EXPECT_EQ(owner, c.owner) << c.name;
        EXPECT_EQ(g->Color, c.color) << c.name;
    }
}

TEST(Fonts, BoldTakesTheBoldFaceAndThickensOnlyFacesWithoutOne) {
    Driver d;
    Demo& demo = Demo::Build(d.Scene());
    d.Frames(1);
    (void)demo;
    auto* bold = d.Find("Canvas/Safe/Body/Texts/Styles/Bold")->Get<Label>();
    ASSERT_NE(bold, nullptr);
    const TextLayout& t = bold->Laid();
    // The Bold face linked from the default font supplies the glyph itself, so Faux must stay
    // false, or the text would be thickened twice.
    EXPECT_EQ(t.Chars[0].Owner, FontAsset::Default()->Bold.get());
    EXPECT_FALSE(t.Chars[0].Faux);
    // Japanese comes from the bold Japanese face behind the Persian bold one; a face without a bold
    // one (the emoji) is thickened.
    bold->Value = "\u3053";
    // No frame runs between setting Value and this call, so Laid() itself has to bring the layout
    // up to date.
    const TextLayout::Placed& jp = bold->Laid().Chars[0];
    ASSERT_NE(jp.Owner, nullptr);
    EXPECT_EQ(jp.Owner->Name, "TavrelJPBold");
    EXPECT_TRUE(jp.Owner->BoldFace());
    EXPECT_FALSE(jp.Faux);
    bold->Value = "\U0001F389";
    EXPECT_TRUE(bold->Laid().Chars[0].Faux);
}

TEST(Fonts, ALabelTemplateGivesItsFontAndFallbacks) {
    Resources res{TAVREL_ASSETS_DIR};
    auto bold = res.Label("Tavrel/UI/LabelBold");
    ASSERT_TRUE(bold);
    Label label;
    Fonts::Apply(label, *bold, res);
    ASSERT_TRUE(label.Font);
    EXPECT_EQ(label.Font->Name, "Vazirmatn-Bold");
    EXPECT_TRUE(label.Font->BoldFace());
    // Both sides are pointers, so this holds only if Apply and Named hand out the same object for
    // the same Resources.
    EXPECT_EQ(label.Font, Fonts::Named(res, "Vazirmatn-Bold"));  // one asset per font
    ASSERT_GE(label.Font->Fallbacks.size(), 2u);
    EXPECT_TRUE(label.Font->HasCharacter(0x1F389, true));
    EXPECT_TRUE(label.Font->HasCharacter(0x4E16, true));
    // Taken before the second Apply, so fallbacks appended again would show up as a larger count.
    size_t before = label.Font->Fallbacks.size();
    Fonts::Apply(label, *bold, res);
    EXPECT_EQ(label.Font->Fallbacks.size(), before);  // added once
}

// Bold labels are drawn from the bold template: Japanese in them must come from a bold face too,
// as kana, ideographs and full-width punctuation alike.
TEST(Fonts, TheBoldTemplateShowsJapaneseInABoldFace) {
    Resources res{TAVREL_ASSETS_DIR};
    auto bold = res.Label("Tavrel/UI/LabelBold"), regular = res.Label("Tavrel/UI/Label");
    ASSERT_TRUE(bold && regular);
    Label boldLabel, regularLabel;
    Fonts::Apply(boldLabel, *bold, res);
    Fonts::Apply(regularLabel, *regular, res);
    // In order: hiragana, an ideograph, katakana, the ideographic full stop and the full-width
    // exclamation mark.
    for (char32_t c : {U'\u3053', U'\u6708', U'\u30BF', U'\u3002', U'\uFF01'}) {
        // One variable serves both lookups. Each ASSERT_NE must come before the BoldFace() call,
        // since a failed lookup might leave owner null or still pointing at the bold label's face.
        const FontAsset* owner = nullptr;
        ASSERT_NE(boldLabel.Font->Find(c, &owner), nullptr) << std::hex << unsigned(c);
        EXPECT_TRUE(owner->BoldFace()) << std::hex << unsigned(c);
        ASSERT_NE(regularLabel.Font->Find(c, &owner), nullptr) << std::hex << unsigned(c);
        EXPECT_FALSE(owner->BoldFace()) << std::hex << unsigned(c);
    }
}

}  // namespace
}  // namespace Tavrel::Platform
