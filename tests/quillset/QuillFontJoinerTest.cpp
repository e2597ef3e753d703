/*
 * Checks the joiner against two separate readings of the same font file: its GSUB rules through
 * QuillFontGsub and its character map through FreeType. A joiner belongs to one font asset. Shape
 * and Resolve answer with code points, and the asset's character table then holds the font's
 * joined glyph under each of those codes. The tests therefore ask for a form first and look in the
 * table afterwards. Each test loads its own asset.
 */
#include "quillset/QuillFontJoiner.h"

#include <gtest/gtest.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <span>

#include "FontFixture.h"
#include "quillset/QuillFontGsub.h"
#include "quillset/QuillFontLibrary.h"
#include "quillset/QuillJoining.h"

using namespace Quillset;
using Tavrel::Platform::FontAsset;

namespace {

std::string VazirmatnPath() { return FontFixture::RealFonts()[0].path; }

std::shared_ptr<FontAsset> Vazirmatn() {
    return FontAsset::FromFile(VazirmatnPath(), QuillFontLibrary::AssetSettings());
}

// The nominal glyph of a code point, by FreeType.
unsigned CmapGlyph(const std::string& path, char32_t code) {
    // Returns 0 when the font does not map the code, and also when FreeType or the face cannot be
    // opened.
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0) return 0;
    unsigned g = FT_New_Face(library, path.c_str(), 0, &face) == 0 ? FT_Get_Char_Index(face, code) : 0;
    if (face) FT_Done_Face(face);
    FT_Done_FreeType(library);
    return g;
}

}  // namespace

TEST(QuillFontJoiner, ShowsTheFontsOwnJoinedGlyphsUnderThePresentationForms) {
    auto asset = Vazirmatn();
    ASSERT_TRUE(asset->Usable());
    QuillFontJoiner* joiner = QuillFontJoiner::For(asset);
    ASSERT_NE(joiner, nullptr);
    // A second request for the same asset must give the same joiner.
    EXPECT_EQ(QuillFontJoiner::For(asset), joiner);
    auto bytes = FontFixture::ReadFile(VazirmatnPath());
    QuillJoinedGlyphs gsub = QuillFontGsub::Read(std::span<const std::uint8_t>(bytes.data(), bytes.size()),
                                                 QuillJoining::PresentationLetters());

    // Beh beh: initial then final.
    EXPECT_EQ(joiner->Shape(u"\u0628\u0628"), u"\uFE91\uFE90");
    EXPECT_TRUE(joiner->HasJoiningRules());
    EXPECT_EQ(joiner->Problem(), "");
    unsigned initial = gsub.GlyphIndex(u'\u0628', Quillset::QuillForm::Initial);
    ASSERT_NE(initial, 0u);
    // Shows that the font really substitutes here: were the initial glyph the nominal one, the
    // table check below would prove nothing about joining.
    EXPECT_NE(initial, CmapGlyph(VazirmatnPath(), U'\u0628'));
    EXPECT_EQ(asset->Characters().at(U'\uFE91').Glyph, initial);
    EXPECT_STREQ(joiner->SourceOf(U'\uFE91'), "gsub");
    EXPECT_EQ(joiner->SourceOf(U'\u0628'), nullptr);

    // Lam alef becomes one ligature; a zero width non-joiner keeps its neighbours apart.
    EXPECT_EQ(joiner->Shape(u"\u0644\u0627"), u"\uFEFB");
    // Meem initial, yeh final, the non-joiner dropped, sheen initial, waw final; dal keeps its
    // plain code because waw does not join onward. Six units become five.
    EXPECT_EQ(joiner->Shape(u"\u0645\u06CC\u200C\u0634\u0648\u062F"), u"\uFEE3\uFBFD\uFEB7\uFEEE\u062F");
}

TEST(QuillFontJoiner, LettersWithoutPresentationFormsGoToPrivateUse) {
    auto asset = Vazirmatn();
    QuillFontJoiner* joiner = QuillFontJoiner::For(asset);
    auto bytes = FontFixture::ReadFile(VazirmatnPath());
    std::vector<char16_t> letters;
    for (char16_t c = 0x0620; c <= 0x08BF; ++c)
        if (QuillJoining::ClassOf(c) == QuillJoiningClass::Dual && QuillJoining::PresentationForm(c, QuillForm::Isolated) == 0)
            letters.push_back(c);
    // Reads the rules for just the letters collected above, which have no isolated presentation
    // form.
    QuillJoinedGlyphs gsub = QuillFontGsub::Read(std::span<const std::uint8_t>(bytes.data(), bytes.size()), letters);
    // The first two such letters the font joins: their medial forms take U+E000 and U+E001 unless
    // the font maps those itself.
    std::vector<char16_t> joined;
    for (char16_t c : letters)
        if (gsub.GlyphIndex(c, QuillForm::Medial) != 0) joined.push_back(c);
    // Stops here if there are fewer than two, since joined[0] and joined[1] are used below.
    ASSERT_GE(joined.size(), 2u);
    char16_t first = joiner->Resolve(joined[0], QuillForm::Medial);
    char16_t second = joiner->Resolve(joined[1], QuillForm::Medial);
    EXPECT_GE(first, QuillFontJoiner::PrivateUseFirst);
    EXPECT_GT(second, first);
    // The code handed out must be one the font leaves unmapped, or a glyph of its own would be
    // hidden.
    EXPECT_EQ(CmapGlyph(VazirmatnPath(), first), 0u);
    EXPECT_EQ(asset->Characters().at(first).Glyph, gsub.GlyphIndex(joined[0], QuillForm::Medial));
    EXPECT_EQ(joiner->Resolve(joined[0], QuillForm::Medial), first);  // the answer stays
}

TEST(QuillFontJoiner, WithoutTheFontFileTheCmapFormsServe) {
    auto asset = Vazirmatn();
    // Empty bytes stand in for an unreadable file. The text still shapes the same, but its glyphs
    // come from the character map.
    QuillFontJoiner* joiner = QuillFontJoiner::For(asset, [] { return QuillBytes(); });
    EXPECT_EQ(joiner->Shape(u"\u0628\u0628"), u"\uFE91\uFE90");
    EXPECT_FALSE(joiner->HasJoiningRules());
    EXPECT_EQ(joiner->Problem(), "The font file could not be read, so its own joining rules could not be asked for.");
    EXPECT_STREQ(joiner->SourceOf(U'\uFE91'), "cmap");
    EXPECT_EQ(QuillFontJoiner::For(nullptr), nullptr);
}
