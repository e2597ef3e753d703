/*
 * Checks which code points a font claims to cover, read from the cmap table of its raw bytes. The
 * result is one flat vector of inclusive pairs, first code then last code, sorted and merged over
 * the subtables; Count and Describe take the same layout. Small fonts assembled in memory pin down
 * the table formats and the damaged inputs, and real fonts are then compared code point by code
 * point with FreeType.
 */
#include "quillset/QuillFontCoverage.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include "FontFixture.h"

using namespace Quillset;
using namespace FontFixture;

namespace {

// The expected ranges are flat: {0x41, 0x41, 0x44, 0x45} means the single code 0x41 and then 0x44
// to 0x45.
struct RangeCase {
  const char* name;
  Bytes font;
  std::vector<int32_t> ranges;
};

// A code counts as covered only when its glyph is not 0. With the delta 0x10000 - 0x35, code 0x35
// wraps to glyph 0, so 0x30 to 0x39 splits into 0x30 to 0x34 and 0x36 to 0x39. In the same way a
// format 12 group that starts at glyph 0 loses its first code. Unreadable fonts give an empty
// vector, not an error.
TEST(QuillFontCoverage, RangesOfHandMadeFonts) {
  const Bytes ascii = Format4({{0x20, 0x7E, 0}, {0x80, 0xFF, 0}});
  const RangeCase cases[] = {
      {"format 4 drops the closing FFFF segment", Font({{"cmap", Cmap({{3, 1, ascii}})}}),
       {0x20, 0x7E, 0x80, 0xFF}},
      {"adjacent segments merge", Font({{"cmap", Cmap({{3, 1, Format4({{0x20, 0x40, 0}, {0x41, 0x50, 0}})}})}}),
       {0x20, 0x50}},
      {"overlapping subtables merge; a gap stays",
       Font({{"cmap", Cmap({{3, 1, Format4({{0x600, 0x6FF, 0}})},
                            {3, 10, Format12({{0x650, 0x750, 1}, {0x1F600, 0x1F64F, 9}})}})}}),
       {0x600, 0x750, 0x1F600, 0x1F64F}},
      {"format 0 takes only codes with a glyph",
       Font({{"cmap", Cmap({{1, 0, Format0({{0x41, 3}, {0x42, 4}, {0x44, 5}, {0xFF, 6}})}})}}),
       {0x41, 0x42, 0x44, 0x44, 0xFF, 0xFF}},
      {"format 6 spans its entries", Font({{"cmap", Cmap({{1, 0, Format6(0x30, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10})}})}}),
       {0x30, 0x39}},
      {"format 12 skips groups beyond Unicode and reversed ones",
       Font({{"cmap", Cmap({{3, 10, Format12({{0x41, 0x5A, 1}, {0x110000, 0x110010, 1}, {0x70, 0x60, 1}})}})}}),
       {0x41, 0x5A}},
      {"format 4 array entries of glyph 0 are gaps", Font({{"cmap", Cmap({{3, 1, Format4Array(0x41, {5, 0, 0, 6, 7}, 0)}})}}),
       {0x41, 0x41, 0x44, 0x45}},
      {"format 4 delta that sends one code to glyph 0",
       Font({{"cmap", Cmap({{3, 1, Format4({{0x30, 0x39, 0x10000 - 0x35}})}})}}), {0x30, 0x34, 0x36, 0x39}},
      {"format 6 entries of glyph 0 are gaps", Font({{"cmap", Cmap({{1, 0, Format6(0x30, {1, 0, 3})}})}}),
       {0x30, 0x30, 0x32, 0x32}},
      {"format 12 group starting at glyph 0", Font({{"cmap", Cmap({{3, 10, Format12({{0x41, 0x43, 0}})}})}}),
       {0x42, 0x43}},
      {"a collection's first face", Collection(Font({{"cmap", Cmap({{3, 1, ascii}})}})), {0x20, 0x7E, 0x80, 0xFF}},
      {"no cmap table", Font({{"head", Bytes(54, 0)}}), {}},
      {"a cmap of other formats only", Font({{"cmap", Cmap({{0, 5, Bytes{0, 14, 0, 0, 0, 10, 0, 0, 0, 0}}})}}), {}},
      {"fewer than 12 bytes", Bytes{0, 1, 0, 0, 0, 1}, {}},
      {"a collection whose face lies past the end", Bytes{'t', 't', 'c', 'f', 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0}, {}},
  };
  for (const RangeCase& c : cases) {
    EXPECT_EQ(QuillFontCoverage::Ranges(c.font), c.ranges) << c.name;
  }
}

TEST(QuillFontCoverage, TruncatedCmapKeepsWhatFits) {
  // The second subtable is cut off after its header: only the first one counts.
  Bytes font = Font({{"cmap", Cmap({{3, 1, Format4({{0x41, 0x5A, 0}})}, {3, 10, Format12({{0x600, 0x6FF, 1}})}})}});
  // Bytes are taken from the end of the file, so the format 4 subtable ahead of the cut stays
  // whole.
  font.resize(font.size() - 20);
  EXPECT_EQ(QuillFontCoverage::Ranges(font), (std::vector<int32_t>{0x41, 0x5A}));
}

TEST(QuillFontCoverage, MergedRangesStopAtTheCap) {
  std::vector<Group> groups;
  // The codes are two apart, so no two groups touch and merging cannot bring their number below
  // the cap.
  for (uint32_t i = 0; i < 20000; ++i) groups.push_back({0x10000 + 2 * i, 0x10000 + 2 * i, 1});
  const auto ranges = QuillFontCoverage::Ranges(Font({{"cmap", Cmap({{3, 10, Format12(groups)}})}}));
  ASSERT_EQ(ranges.size(), 2u * QuillFontCoverage::MaxRanges);
  // The ranges kept are the lowest ones: range k holds the single code 0x10000 + 2k, and the last
  // k is MaxRanges - 1.
  EXPECT_EQ(ranges.back(), 0x10000 + 2 * (QuillFontCoverage::MaxRanges - 1));
}

TEST(QuillFontCoverage, ManyEncodingsOfOneSubtableReadItOnce) {
  // 60000 encoding records on one subtable that spells out the whole BMP glyph by glyph: read once
  // per record, that is four billion steps.
  std::vector<uint32_t> glyphs(0xFFFF, 0);
  // One code with a glyph among 65535 entries, so the whole array has to be walked to find the
  // single range.
  glyphs[0x41] = 5;
  const Bytes sub = Format4Array(0, glyphs, 0);
  constexpr uint32_t Records = 60000;
  Bytes cmap;
  U16(cmap, 0);
  U16(cmap, Records);
  for (uint32_t i = 0; i < Records; ++i) {
    U16(cmap, 3);
    U16(cmap, 1);
    // Subtable offsets count from the start of the cmap: 4 bytes of header and 8 per record, so
    // 480004 for each record.
    U32(cmap, 4 + 8 * Records);
  }
  Append(cmap, sub);
  EXPECT_EQ(QuillFontCoverage::Ranges(Font({{"cmap", cmap}})), (std::vector<int32_t>{0x41, 0x41}));
}

TEST(QuillFontCoverage, CountDescribeAndTag) {
  const std::vector<int32_t> ranges = {0x41, 0x41, 0x61, 0x7A, 0x1F600, 0x1F64F};
  // Both ends of a pair count, so 0x1F600 to 0x1F64F is 80 codes. A last value without a partner
  // is ignored.
  EXPECT_EQ(QuillFontCoverage::Count(ranges), 1 + 26 + 80);
  EXPECT_EQ(QuillFontCoverage::Count(std::vector<int32_t>{0x41}), 0);
  EXPECT_EQ(QuillFontCoverage::Count({}), 0);
  EXPECT_EQ(QuillFontCoverage::Describe(ranges), "0041, 0061-007A, 1F600-1F64F");
  EXPECT_EQ(QuillFontCoverage::Describe(std::vector<int32_t>{0x5, 0x5}), "0005");
  EXPECT_EQ(QuillFontCoverage::Describe({}), "");

  const Bytes bytes = {'c', 'm', 'a', 'p', 'G'};
  EXPECT_EQ(QuillFontCoverage::Tag(bytes, 0), "cmap");
  // Offset 1 is the last at which four of the five bytes remain; beyond it, or below zero, the tag
  // is empty.
  EXPECT_EQ(QuillFontCoverage::Tag(bytes, 1), "mapG");
  EXPECT_EQ(QuillFontCoverage::Tag(bytes, 2), "");
  EXPECT_EQ(QuillFontCoverage::Tag(bytes, -1), "");
}

// Every code point FreeType finds in any of the face's charmaps.
std::set<uint32_t> FreeTypeCodes(FT_Library library, const Bytes& font) {
  std::set<uint32_t> codes;
  FT_Face face = nullptr;
  // An unreadable font gives an empty set, which the caller reports as a failure. Face index 0
  // picks the first face of a collection, the same one Ranges reads.
  if (FT_New_Memory_Face(library, font.data(), static_cast<FT_Long>(font.size()), 0, &face) != 0) return codes;
  for (FT_Int i = 0; i < face->num_charmaps; ++i) {
    // FreeType walks the selected charmap alone, so each has to be selected in turn to get the
    // union that Ranges builds.
    FT_Set_Charmap(face, face->charmaps[i]);
    FT_UInt glyph = 0;
    for (FT_ULong code = FT_Get_First_Char(face, &glyph); glyph != 0; code = FT_Get_Next_Char(face, code, &glyph)) {
      codes.insert(static_cast<uint32_t>(code));
    }
  }
  // FreeType reads from the caller's buffer without copying it, so the face is closed before the
  // bytes can go away.
  FT_Done_Face(face);
  return codes;
}

TEST(QuillFontCoverage, AgreesWithFreeTypeOnRealFonts) {
  FT_Library library = nullptr;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  for (const RealFont& font : RealFonts()) {
    const Bytes bytes = ReadFile(font.path);
    ASSERT_FALSE(bytes.empty()) << "missing test font " << font.path;
    // The same font is tried bare and wrapped as a collection, and both must agree with FreeType.
    for (const auto& [kind, data] : {std::pair{"font", bytes}, std::pair{"collection", Collection(bytes)}}) {
      const std::vector<int32_t> ranges = QuillFontCoverage::Ranges(data);
      std::set<uint32_t> covered;
      for (size_t i = 0; i + 1 < ranges.size(); i += 2) {
        for (int32_t c = ranges[i]; c <= ranges[i + 1]; ++c) covered.insert(static_cast<uint32_t>(c));
      }
      const std::set<uint32_t> reference = FreeTypeCodes(library, data);
      std::vector<uint32_t> onlyOurs;
      std::vector<uint32_t> onlyTheirs;
      for (const uint32_t c : covered) {
        if (!reference.contains(c)) onlyOurs.push_back(c);
      }
      for (const uint32_t c : reference) {
        if (!covered.contains(c)) onlyTheirs.push_back(c);
      }
      std::printf("coverage %-24s %-10s %zu ranges, %lld code points, FreeType %zu\n", font.name, kind,
                  ranges.size() / 2, static_cast<long long>(QuillFontCoverage::Count(ranges)), reference.size());
      EXPECT_FALSE(reference.empty()) << font.name;
      // Count adds up range lengths while the set drops duplicates, so equal numbers show that no
      // two ranges overlap.
      EXPECT_EQ(static_cast<size_t>(QuillFontCoverage::Count(ranges)), covered.size()) << font.name;
      EXPECT_TRUE(onlyOurs.empty()) << font.name << " " << kind << ": " << onlyOurs.size()
                                    << " code points without a FreeType glyph, first U+" << std::hex
                                    << (onlyOurs.empty() ? 0 : onlyOurs[0]);
      EXPECT_TRUE(onlyTheirs.empty()) << font.name << " " << kind << ": " << onlyTheirs.size()
                                      << " FreeType code points not covered, first U+" << std::hex
                                      << (onlyTheirs.empty() ? 0 : onlyTheirs[0]);
    }
  }
  FT_Done_FreeType(library);
}

}  // namespace
