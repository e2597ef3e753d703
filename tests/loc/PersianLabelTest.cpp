// A Persian line that begins with a name the user typed lays out right to left even when the name
// is Latin: the catalogue starts such texts with a right-to-left mark, which the text library reads
// as the paragraph's direction, keeps as one invisible unit and the Persian font draws as nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Catalogue.h"
#include "LangScope.h"
#include "loc/Loc.h"
#include "quillset/QuillBidi.h"
#include "quillset/QuillDisplayText.h"
#include "quillset/QuillFontGsub.h"
#include "quillset/QuillShaper.h"

using Quillset::QuillBidi;
using Quillset::QuillBidiClass;
using Quillset::QuillDisplayText;
using Tavrel::Core::Loc;

namespace {

constexpr char16_t kMark = QuillBidi::RightToLeftMark;

// What a label shows for a text: the text library's display form, in the automatic direction a
// label leaves it.
std::u16string Shown(const std::string& text) { return QuillDisplayText::Prepare(Catalogue::Utf16(text)); }

}  // namespace

TEST(PersianLabel, TheMarkIsARightToLeftCharacterThatShapingLeavesAlone) {
    EXPECT_EQ(QuillBidi::Classify(kMark), QuillBidiClass::R);
    EXPECT_TRUE(QuillBidi::IsRightToLeftParagraph(u"\u200FRead"));
    EXPECT_FALSE(QuillBidi::IsRightToLeftParagraph(u"Read"));
    // Shaping passes it through and the letter after it keeps its initial form (ب before ب).
    std::vector<std::int32_t> indices;
    EXPECT_EQ(Quillset::QuillShaper::Shape(u"\u200F\u0628\u0628", &indices), u"\u200F\uFE91\uFE90");
    EXPECT_EQ(indices, (std::vector<std::int32_t>{0, 1, 2}));
}

TEST(PersianLabel, ALatinNameFirstStillLaysOutRightToLeft) {
    LangScope fa("fa");
    const std::string text = Loc::T("fx.quitMilestone", "name", "Read", "n", 3);
    ASSERT_EQ(text, "\u200FRead: ۳ روز رهایی!");
    // Visual order, left to right: "!" at the far left, then رهایی (final yeh, initial yeh, final
    // alef, initial heh, isolated reh), روز (three isolated letters), then the name with the number
    // it leads ("Read: ۳" keeps its own order), and the mark last, at the right where the line starts.
    EXPECT_EQ(Shown(text), u"!\uFBFD\uFBFE\uFE8E\uFEEB\uFEAD \uFEAF\uFEED\uFEAD Read: \u06F3\u200F");
    // Without the mark the name would stand at the left and the "!" at the right.
    EXPECT_EQ(Shown(text.substr(3)), u"Read: \u06F3 \uFBFD\uFBFE\uFE8E\uFEEB\uFEAD \uFEAF\uFEED\uFEAD!");
}

TEST(PersianLabel, TheMarkChangesOnlyTheDirection) {
    // Every Persian text that opens with a name, filled with a Latin one: the display form is the
    // one of the same text without the mark laid out right to left, with the mark as its only extra
    // unit, at the right end.
    LangScope fa("fa");
    int seen = 0;
    for (const Catalogue::Entry& x : Catalogue::Entries()) {
        const std::string_view persian = x.texts->Fa;
        if (!persian.starts_with("\u200F")) continue;
        ++seen;
        const std::string filled = Loc::T(x.texts->Key, "name", "Read", "task", "Read", "n", 3, "left", 2, "coins", 40);
        ASSERT_TRUE(filled.starts_with("\u200F")) << x.texts->Key;
        const std::u16string shown = Shown(filled);
        EXPECT_EQ(shown, QuillDisplayText::Prepare(Catalogue::Utf16(filled.substr(3)), QuillDisplayText::RightToLeft) + kMark)
            << x.texts->Key;
        EXPECT_EQ(std::count(shown.begin(), shown.end(), kMark), 1) << x.texts->Key;
    }
    EXPECT_GT(seen, 0);
}

TEST(PersianLabel, ThePersianFontDrawsNothingForTheMark) {
    // The face that shows Persian maps the mark to a glyph with no outline and no advance, so a
    // label neither draws it nor falls back to another font for it.
    const std::string path = std::string(TAVREL_SOURCE_DIR) + "/assets/node_modules/vazirmatn/fonts/ttf/Vazirmatn-Regular.ttf";
    std::ifstream in(path, std::ios::binary);
    if (!in) GTEST_SKIP() << "no font at " << path << " (scripts/setup installs it)";
    const std::vector<std::uint8_t> font((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    using Gsub = Quillset::QuillFontGsub;
    const auto tables = Gsub::ReadTableDirectory(font, 0);
    ASSERT_TRUE(tables.has_value());
    for (const char* tag : {"cmap", "hhea", "hmtx", "head", "loca"}) ASSERT_TRUE(tables->contains(Gsub::Tag(tag))) << tag;
    const auto u16 = [&font](std::int64_t at) -> std::uint32_t { return (font.at(at) << 8) | font.at(at + 1); };
    const auto u32 = [&u16](std::int64_t at) { return (u16(at) << 16) | u16(at + 2); };
    const std::int64_t subtable = Gsub::BestCmapSubtable(font, tables->at(Gsub::Tag("cmap")));
    const std::uint32_t glyph = Gsub::LookupGlyph(font, subtable, kMark);
    ASSERT_NE(glyph, 0u) << "the mark is not in the font";
    ASSERT_NE(Gsub::LookupGlyph(font, subtable, 0x0628), glyph);

    const std::uint32_t metrics = u16(tables->at(Gsub::Tag("hhea")) + 34);
    const std::int64_t hmtx = tables->at(Gsub::Tag("hmtx"));
    EXPECT_EQ(u16(hmtx + 4 * std::min(glyph, metrics - 1)), 0u) << "advance";
    // The glyph's outline is empty when its two offsets in "loca" are equal.
    const bool longOffsets = u16(tables->at(Gsub::Tag("head")) + 50) == 1;
    const std::int64_t loca = tables->at(Gsub::Tag("loca"));
    const std::uint32_t from = longOffsets ? u32(loca + 4 * glyph) : 2 * u16(loca + 2 * glyph);
    const std::uint32_t to = longOffsets ? u32(loca + 4 * (glyph + 1)) : 2 * u16(loca + 2 * (glyph + 1));
    EXPECT_EQ(from, to) << "outline";
}
