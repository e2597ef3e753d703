/*
 * Checks how the joined glyphs of Arabic letters are read from a font's GSUB table. Read finds the
 * table directory, picks a cmap subtable, maps the letters to nominal glyphs, collects the
 * features of the Arabic script, and then follows their lookups to find the form glyphs and the
 * lam-alef ligatures. The tests cover that path as a whole first and then its steps one by one, on
 * fonts assembled in memory. The last test runs it on real fonts and uses FreeType as the
 * reference.
 */
#include "quillset/QuillFontGsub.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <cstdio>

#include "FontFixture.h"

using namespace Quillset;
using namespace FontFixture;

namespace {

constexpr char16_t AlefMadda = u'\u0622';
constexpr char16_t Alef = u'\u0627';
constexpr char16_t Beh = u'\u0628';
constexpr char16_t Lam = u'\u0644';
constexpr char16_t Heh = u'\u0647';
// The order matters when two letters share a nominal glyph, because the later one then takes the
// substitution.
const std::u16string Letters = {AlefMadda, Alef, Beh, Lam, Heh};

constexpr auto Isolated = QuillForm::Isolated;
constexpr auto Final = QuillForm::Final;
constexpr auto Initial = QuillForm::Initial;
constexpr auto Medial = QuillForm::Medial;

// Nominal glyphs: alef madda 31, alef 30, beh 10, lam 20, heh 40.
Bytes LetterCmap() {
  // Glyph numbers are spaced so that the small deltas used below give a number that names its
  // origin: 15 can be read as beh 10 plus 5, and 23 as lam 20 plus 3.
  return Cmap({{3, 10, Format12({{0x622, 0x622, 31}, {0x627, 0x627, 30}, {0x628, 0x628, 10}, {0x644, 0x644, 20},
                                 {0x647, 0x647, 40}})}});
}

// GSUB is put last so that cutting bytes off the end of the font damages GSUB and leaves the cmap
// readable.
Bytes FontWith(const Bytes& gsub) { return Font({{"cmap", LetterCmap()}, {"GSUB", gsub}}); }

// One Arabic script whose default language system turns on every feature given.
Bytes ArabicGsub(const std::vector<Feature>& features, const std::vector<Lookup>& lookups) {
  // The language system refers to features by their index in the feature list, so this lists 0 up
  // to the last one.
  std::vector<uint32_t> all;
  for (uint32_t i = 0; i < features.size(); ++i) all.push_back(i);
  return Gsub({{"arab", all}}, features, lookups);
}

// A lookup of type 1 with one subtable that covers a single glyph. Glyph arithmetic is modulo
// 65536, so a negative delta survives the cast: 20 with -5 gives 15.
Lookup Single(uint32_t from, int32_t delta) {
  return {1, {Single1(Coverage1({from}), static_cast<uint32_t>(delta))}};
}

struct ErrorCase {
  const char* name;
  Bytes font;
  std::u16string letters;
  const char* error;
  // False when the input or its cmap could not be used at all, true when the letters were looked
  // up and the font merely offers nothing to join them with. Callers can thus tell a broken font
  // from a plain one.
  bool valid;
};

// The cases follow the order in which Read meets the problems: size, letters, collection header,
// table directory, cmap, GSUB header, script, and finally lookups. A damaged lookup is not an
// error of its own; it is skipped, and the message then says that no joined glyphs were found.
TEST(QuillFontGsub, ReportsTheFirstProblemFound) {
  const Bytes good = FontWith(ArabicGsub({{"init", {0}}}, {Single(10, 5)}));
  Bytes shortDirectory = good;
  shortDirectory.resize(12 + 16);  // says two tables, holds one record
  Bytes truncatedLookup = good;
  truncatedLookup.resize(truncatedLookup.size() - 6);  // the substitution's coverage no longer fits
  const ErrorCase cases[] = {
      {"five bytes", Bytes{0, 1, 0, 0, 0}, Letters, "Not a font: fewer than 12 bytes.", false},
      {"no letters", good, u"", "No letters asked for.", false},
      {"14-byte collection", Bytes{'t', 't', 'c', 'f', 0, 1, 0, 0, 0, 0, 0, 1, 0, 0}, Letters,
       "Truncated .ttc header.", false},
      {"collection face past the end", Bytes{'t', 't', 'c', 'f', 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 200, 0, 0, 0, 0},
       Letters, "Bad .ttc face offset.", false},
      {"no tables", Bytes(12, 0), Letters, "Unreadable table directory.", false},
      {"directory cut short", shortDirectory, Letters, "Unreadable table directory.", false},
      {"no cmap", Font({{"head", Bytes(54, 0)}}), Letters, "The font maps no characters (no cmap table).", false},
      {"cmap subtable past the end", Font({{"cmap", Bytes{0, 0, 0, 1, 0, 3, 0, 1, 0, 0, 1, 0}}}), Letters,
       "No usable cmap subtable.", false},
      {"none of the letters", FontWith(ArabicGsub({{"init", {0}}}, {Single(10, 5)})), u"\u0645\u0646",
       "The font has none of those letters.", true},
      {"no GSUB", Font({{"cmap", LetterCmap()}}), Letters, "The font has no GSUB table.", true},
      {"GSUB header cut short", Font({{"cmap", LetterCmap()}, {"GSUB", Bytes(8, 0)}}), Letters,
       "Truncated GSUB header.", true},
      {"only a Latin script", FontWith(Gsub({{"latn", {0}}}, {{"init", {0}}}, {Single(10, 5)})), Letters,
       "The font's GSUB does not wire any feature to the Arabic script.", true},
      {"Arabic script without features", FontWith(Gsub({{"arab", {}}}, {{"init", {0}}}, {Single(10, 5)})), Letters,
       "The font's GSUB does not wire any feature to the Arabic script.", true},
      {"substitutes a glyph of no letter", FontWith(ArabicGsub({{"init", {0}}}, {Single(99, 5)})), Letters,
       "The font's GSUB names no joined glyphs for these letters.", true},
      {"only non-joining features", FontWith(ArabicGsub({{"ccmp", {0}}}, {Single(10, 5)})), Letters,
       "The font's GSUB names no joined glyphs for these letters.", true},
      {"lookup of another type", FontWith(ArabicGsub({{"init", {0}}}, {{2, {Single1(Coverage1({10}), 5)}}})),
       Letters, "The font's GSUB names no joined glyphs for these letters.", true},
      {"lookup index past the list", FontWith(ArabicGsub({{"init", {3}}}, {Single(10, 5)})), Letters,
       "The font's GSUB names no joined glyphs for these letters.", true},
      {"last subtable cut off", truncatedLookup, Letters, "The font's GSUB names no joined glyphs for these letters.",
       true},
  };
  for (const ErrorCase& c : cases) {
    const QuillJoinedGlyphs joined = QuillFontGsub::Read(c.font, c.letters);
    EXPECT_EQ(joined.Error, c.error) << c.name;
    EXPECT_EQ(joined.IsValid, c.valid) << c.name;
    EXPECT_FALSE(joined.HasJoiningFeatures()) << c.name;
  }
  // The letters found survive a later failure.
  const QuillJoinedGlyphs noGsub = QuillFontGsub::Read(Font({{"cmap", LetterCmap()}}), Letters);
  EXPECT_EQ(noGsub.LetterCount(), 5);
  EXPECT_EQ(noGsub.NominalGlyph(Lam), 20u);
}

struct FormCase {
  const char* name;
  Bytes gsub;
  char16_t letter;
  QuillForm form;
  // 0 means that the font names no glyph for this letter and form.
  uint32_t glyph;
  // Counts the letter and form pairs that ended on a different glyph, not the lookup steps taken:
  // the chain 10 to 11 to 12 counts once, while one lookup that changes both beh and lam counts
  // twice.
  int32_t substitutions;
};

// Lookups run one after the other, each on the result of the one before, so two lookups of +1 take
// beh from 10 to 12. Within one lookup the first subtable that covers the glyph ends the search,
// so the same two steps as subtables stop at 11. The extension rows show that type 7 is judged by
// the type it wraps.
TEST(QuillFontGsub, FindsTheJoinedGlyphOfEachForm) {
  const FormCase cases[] = {
      {"init through an extension lookup",
       ArabicGsub({{"init", {0}}}, {{7, {Extension(1, Single1(Coverage1({10}), 5))}}}), Beh, Initial, 15, 1},
      {"extension to another lookup type is skipped",
       ArabicGsub({{"init", {0}}, {"fina", {1}}}, {{7, {Extension(4, Single1(Coverage1({10}), 5))}}, Single(10, 3)}),
       Beh, Initial, 0, 1},
      {"medi chains two lookups: 10 -> 11 -> 12",
       ArabicGsub({{"medi", {0, 1}}}, {{1, {Single2(Coverage1({10}), {11})}}, {1, {Single2(Coverage1({11}), {12})}}}),
       Beh, Medial, 12, 1},
      {"two features of one form chain too",
       ArabicGsub({{"medi", {0}}, {"medi", {1}}}, {Single(10, 1), Single(11, 1)}), Beh, Medial, 12, 1},
      {"subtables of one lookup do not chain",
       ArabicGsub({{"medi", {0}}}, {{1, {Single1(Coverage1({10}), 1), Single1(Coverage1({11}), 1)}}}), Beh, Medial,
       11, 1},
      {"the first subtable to substitute wins",
       ArabicGsub({{"fina", {0}}}, {{1, {Single1(Coverage1({10}), 1), Single1(Coverage1({10}), 2)}}}), Beh, Final, 11,
       1},
      {"a negative delta wraps", ArabicGsub({{"fina", {0}}}, {Single(20, -5)}), Lam, Final, 15, 1},
      {"range coverage with substitute array",
       ArabicGsub({{"fina", {0}}}, {{1, {Single2(Coverage2({{10, 10, 0}, {20, 20, 1}}), {50, 60})}}}), Lam, Final, 60,
       2},
      {"coverage index past the substitutes",
       ArabicGsub({{"fina", {0}}}, {{1, {Single2(Coverage2({{10, 10, 0}, {20, 20, 1}}), {50})}}}), Lam, Final, 0, 1},
      {"the default script when no Arabic one",
       Gsub({{"DFLT", {0}}, {"latn", {1}}}, {{"init", {0}}, {"init", {1}}}, {Single(10, 5), Single(10, 6)}), Beh,
       Initial, 15, 1},
      {"the Arabic script over the default one",
       Gsub({{"DFLT", {0}}, {"arab", {1}}}, {{"init", {0}}, {"init", {1}}}, {Single(10, 5), Single(10, 6)}), Beh,
       Initial, 16, 1},
      {"features of a language system record",
       Gsub({{"arab", {}, {{"FAR ", {0}}}}}, {{"fina", {0}}}, {Single(40, 2)}), Heh, Final, 42, 1},
      {"the required feature", Gsub({{"arab", {}, {}, 0}}, {{"fina", {0}}}, {Single(40, 2)}), Heh, Final, 42, 1},
      {"a feature the script does not list is unused",
       Gsub({{"arab", {1}}}, {{"init", {0}}, {"fina", {1}}}, {Single(10, 5), Single(10, 6)}), Beh, Initial, 0, 1},
      {"a covered glyph left alone is stored uncounted",
       ArabicGsub({{"medi", {0}}, {"fina", {1}}}, {Single(30, 0), Single(30, 50)}), Alef, Medial, 30, 1},
  };
  for (const FormCase& c : cases) {
    // The whole letter list is read although one letter is checked, so the substitution count also
    // covers the other letters.
    const QuillJoinedGlyphs joined = QuillFontGsub::Read(FontWith(c.gsub), Letters);
    EXPECT_EQ(joined.Error, "") << c.name;
    EXPECT_TRUE(joined.IsValid) << c.name;
    EXPECT_EQ(joined.GlyphIndex(c.letter, c.form), c.glyph) << c.name;
    EXPECT_EQ(joined.Substitutions, c.substitutions) << c.name;
  }

  // Two letters on one nominal glyph: the later letter of the list takes the substitution.
  const Bytes shared =
      Font({{"cmap", Cmap({{3, 1, Format4({{0x628, 0x628, 0x10000 + 10 - 0x628}, {0x62A, 0x62A, 0x10000 + 10 - 0x62A}})}})},
            {"GSUB", ArabicGsub({{"init", {0}}}, {Single(10, 5)})}});
  // The segment deltas bring both codes to glyph 10: 0x628 + 0x10000 + 10 - 0x628 is 0x1000A, of
  // which the low 16 bits are kept.
  const QuillJoinedGlyphs joined = QuillFontGsub::Read(shared, u"\u0628\u062A");
  EXPECT_EQ(joined.NominalGlyph(u'\u0628'), 10u);
  EXPECT_EQ(joined.NominalGlyph(u'\u062A'), 10u);
  // The earlier letter keeps its nominal glyph but gets no initial form.
  EXPECT_EQ(joined.GlyphIndex(u'\u0628', Initial), 0u);
  EXPECT_EQ(joined.GlyphIndex(u'\u062A', Initial), 15u);
}

TEST(QuillFontGsub, ReadsLamAlefLigatures) {
  // lam: init 21, medi 22, fina 23; alef: fina 32.
  const std::vector<Feature> joining = {{"init", {0}}, {"medi", {1}}, {"fina", {2, 3}}};
  // The lookup positions matter, since features name them by index: 0 is lam initial, 1 lam
  // medial, 2 lam final and 3 alef final. The two ligature lookups that follow become 4 and 5.
  std::vector<Lookup> lookups = {Single(20, 1), Single(20, 2), Single(20, 3), Single(30, 2)};
  // Decoys surround the wanted entry. Under glyph 21, ligature 102 needs a third glyph and 103
  // joins lam to beh, so neither may be taken for lam-alef; 100 has exactly the alef's final glyph
  // 32 as its second part.
  lookups.push_back({4, {Ligatures({{21, {{102, {32, 40}}, {100, {32}}, {103, {10}}}}, {22, {{101, {32}}}}})}});
  // These pairs use glyph 31, the nominal alef madda, because no lookup gives that letter a final
  // glyph. Ligatures must therefore be matched against nominal glyphs as well as joined ones.
  lookups.push_back({7, {Extension(4, Ligatures({{20, {{104, {31}}}}, {23, {{105, {31}}}}}))}});
  std::vector<Feature> features = joining;
  features.push_back({"rlig", {4}});
  features.push_back({"liga", {5}});
  const QuillJoinedGlyphs joined = QuillFontGsub::Read(FontWith(ArabicGsub(features, lookups)), Letters);
  EXPECT_EQ(joined.Error, "");
  EXPECT_EQ(joined.LigatureGlyph(Alef, Isolated), 100u);   // lam.init + alef.fina
  EXPECT_EQ(joined.LigatureGlyph(Alef, Final), 101u);      // lam.medi + alef.fina
  EXPECT_EQ(joined.LigatureGlyph(AlefMadda, Isolated), 104u);  // lam + alef madda, through an extension
  EXPECT_EQ(joined.LigatureGlyph(AlefMadda, Final), 105u);     // lam.fina + alef madda
  // Two alefs with an isolated and a final form each; the decoys add nothing.
  EXPECT_EQ(joined.LigatureCount(), 4);

  // A lam whose initial and medial glyphs are one: once final, it stays final.
  std::vector<Lookup> same = {Single(20, 1), Single(20, 1), Single(30, 2)};
  same.push_back({4, {Ligatures({{21, {{100, {32}}}}})}});
  const QuillJoinedGlyphs one = QuillFontGsub::Read(
      FontWith(ArabicGsub({{"init", {0}}, {"medi", {1}}, {"fina", {2}}, {"rlig", {3}}}, same)), Letters);
  // Glyph 21 is both the initial and the medial lam, so a ligature that starts with it could be
  // either form. The final one takes it and the isolated one stays empty.
  EXPECT_EQ(one.LigatureGlyph(Alef, Final), 100u);
  EXPECT_EQ(one.LigatureGlyph(Alef, Isolated), 0u);

  // Ligatures outside rlig and liga, or under a feature the script does not list, are not read.
  std::vector<Lookup> other = {Single(20, 1), {4, {Ligatures({{21, {{100, {30}}}}})}}};
  // The script lists features 0 and 1, that is init and dlig. The rlig feature is number 2 and
  // names the same lookup, but it is not switched on.
  const QuillJoinedGlyphs none = QuillFontGsub::Read(
      FontWith(Gsub({{"arab", {0, 1}}}, {{"init", {0}}, {"dlig", {1}}, {"rlig", {1}}}, other)), Letters);
  EXPECT_EQ(none.LigatureCount(), 0);
}

// In a collection the table offsets count from the start of the whole file, not of the face. The
// extension lookup adds offsets relative to its own subtable, so both kinds are followed here.
TEST(QuillFontGsub, ReadsTheFirstFaceOfACollection) {
  const Bytes font = FontWith(ArabicGsub({{"init", {0}}}, {{7, {Extension(1, Single1(Coverage1({10}), 5))}}}));
  const QuillJoinedGlyphs joined = QuillFontGsub::Read(Collection(font), Letters);
  EXPECT_EQ(joined.Error, "");
  EXPECT_EQ(joined.GlyphIndex(Beh, Initial), 15u);
  EXPECT_EQ(joined.Substitutions, 1);
}

struct CmapCase {
  const char* name;
  Bytes cmap;
  uint32_t codePoint;
  uint32_t glyph;
};

// Choosing a subtable and looking up a glyph are separate steps, and there is no second try: once
// the (3,10) record is chosen, a letter missing from it gives 0 even though the (3,1) subtable has
// it.
TEST(QuillFontGsub, ChoosesTheBestCmapSubtableAndLooksUpGlyphs) {
  // The two subtables map the same code to 10 and to 77, so the glyph returned tells which one was
  // chosen.
  const Bytes bmp = Format4({{0x628, 0x628, 0x10000 + 10 - 0x628}});
  const Bytes full = Format12({{0x628, 0x628, 77}});
  const CmapCase cases[] = {
      {"(3,10) over an earlier (3,1)", Cmap({{3, 1, bmp}, {3, 10, full}}), 0x628, 77},
      {"(3,10) over a later (3,1)", Cmap({{3, 10, full}, {3, 1, bmp}}), 0x628, 77},
      {"(3,1) over (0,3)", Cmap({{0, 3, full}, {3, 1, bmp}}), 0x628, 10},
      {"(0,4) over (3,1)", Cmap({{3, 1, bmp}, {0, 4, full}}), 0x628, 77},
      {"ties keep the earlier record", Cmap({{3, 1, full}, {3, 1, bmp}}), 0x628, 77},
      {"the format plays no part", Cmap({{3, 1, bmp}, {3, 10, Format6(0x41, {5})}}), 0x628, 0},
      {"format 0 maps only codes up to 255", Cmap({{1, 0, Format0({{0x41, 5}})}}), 0x141, 0},
      {"format 0", Cmap({{1, 0, Format0({{0x41, 5}})}}), 0x41, 5},
      {"format 6 inside", Cmap({{3, 1, Format6(0x41, {7, 8, 9})}}), 0x42, 8},
      {"format 6 past its entries", Cmap({{3, 1, Format6(0x41, {7, 8, 9})}}), 0x44, 0},
      {"format 4 through idRangeOffset", Cmap({{3, 1, Format4Array(0x628, {9, 0, 11}, 1)}}), 0x628, 10},
      {"format 4 array entry 0 stays 0", Cmap({{3, 1, Format4Array(0x628, {9, 0, 11}, 1)}}), 0x629, 0},
      {"format 4 array adds the delta", Cmap({{3, 1, Format4Array(0x628, {9, 0, 11}, 1)}}), 0x62A, 12},
      {"format 4 below a segment", Cmap({{3, 1, Format4({{0x628, 0x62A, 1}})}}), 0x627, 0},
      {"format 4 delta wraps", Cmap({{3, 1, Format4({{0x628, 0x62A, 0x10000 - 0x600}})}}), 0x629, 0x29},
      {"format 4 ignores code points past the BMP", Cmap({{3, 1, Format4({{0x41, 0x41, 1}})}}), 0x10041, 0},
      {"format 12 between groups", Cmap({{3, 10, Format12({{0x41, 0x43, 5}, {0x1F600, 0x1F601, 9}})}}), 0x44, 0},
      {"format 12 above the BMP", Cmap({{3, 10, Format12({{0x41, 0x43, 5}, {0x1F600, 0x1F601, 9}})}}), 0x1F601, 10},
  };
  // Codes too large for a format must not be cut down to fit: 0x141 has the low byte 0x41, and
  // 0x10041 has the low 16 bits 0x41, yet both give 0. For format 4 arrays the delta is added to
  // entries other than 0, so {9, 0, 11} with delta 1 yields 10, 0 and 12.
  for (const CmapCase& c : cases) {
    const Bytes font = Font({{"cmap", c.cmap}});
    const auto tables = QuillFontGsub::ReadTableDirectory(font, 0);
    ASSERT_TRUE(tables) << c.name;
    const int64_t cmap = tables->at(QuillFontGsub::Tag("cmap"));
    const int64_t sub = QuillFontGsub::BestCmapSubtable(font, cmap);
    ASSERT_GE(sub, 0) << c.name;
    EXPECT_EQ(QuillFontGsub::LookupGlyph(font, sub, c.codePoint), c.glyph) << c.name;
  }

  // A record whose subtable lies past the end is not chosen, however well it scores.
  Bytes cmap = Cmap({{3, 1, bmp}, {3, 10, full}});
  // Skips the 4-byte header, the first 8-byte record, and the platform and encoding of the second
  // record, which leads to that record's offset field.
  PutU32(cmap, 4 + 8 + 4, 5000);
  const Bytes font = Font({{"cmap", cmap}});
  // With a single table the cmap starts right after the 12-byte header and one 16-byte directory
  // record.
  const int64_t sub = QuillFontGsub::BestCmapSubtable(font, 12 + 16);
  EXPECT_EQ(QuillFontGsub::LookupGlyph(font, sub, 0x628), 10u);
  // Two bytes from the end there is no room for the cmap header, and -1 reports that nothing was
  // found.
  EXPECT_EQ(QuillFontGsub::BestCmapSubtable(font, static_cast<int64_t>(font.size()) - 2), -1);
}

// The gaps between the scores carry the choice made by BestCmapSubtable: full Unicode encodings
// lie above those limited to the BMP, and symbol and Macintosh encodings come far below.
// Combinations outside the scheme score 0.
TEST(QuillFontGsub, ScoresEncodings) {
  const struct {
    int32_t platform, encoding, score;
  } cases[] = {{3, 10, 100}, {0, 4, 90}, {0, 6, 90}, {3, 1, 80}, {0, 0, 70}, {0, 3, 70},
               {3, 0, 20},   {1, 0, 10}, {1, 5, 10}, {2, 1, 0},  {3, 2, 0},  {4, 0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(QuillFontGsub::ScoreEncoding(c.platform, c.encoding), c.score) << c.platform << "," << c.encoding;
  }
}

TEST(QuillFontGsub, TableDirectoryTagsAndReaders) {
  Bytes font = Font({{"cmap", Bytes(8, 0)}, {"GSUB", Bytes(8, 0)}, {"cmap", Bytes(8, 0)}, {"kern", Bytes(8, 0)}});
  // The table offset is the third field of a 16-byte record, 8 bytes in; three records and the
  // 12-byte header come before this one.
  PutU32(font, 12 + 16 * 3 + 8, 100000);  // "kern" points past the end
  const auto tables = QuillFontGsub::ReadTableDirectory(font, 0);
  ASSERT_TRUE(tables);
  // Four records leave two entries: the tables named cmap fall together, and the one out of bounds
  // is dropped without failing the directory.
  EXPECT_EQ(tables->size(), 2u);
  // Four records end at 76, and two tables of 8 bytes precede the second cmap, so it starts at 92.
  EXPECT_EQ(tables->at(QuillFontGsub::Tag("cmap")), 12 + 16 * 4 + 16);  // the later duplicate wins
  EXPECT_FALSE(tables->contains(QuillFontGsub::Tag("kern")));
  // Eleven bytes remain here, one fewer than the directory header needs.
  EXPECT_FALSE(QuillFontGsub::ReadTableDirectory(font, static_cast<int64_t>(font.size()) - 11));
  EXPECT_FALSE(QuillFontGsub::ReadTableDirectory(font, -4));

  EXPECT_EQ(QuillFontGsub::Tag("arab"), 0x61726162u);
  EXPECT_EQ(QuillFontGsub::TagTtcf, 0x74746366u);
  // These numbers are the values of QuillForm, in the order isolated, final, initial, medial;
  // tests below cast a loop counter to the enum and depend on it.
  EXPECT_EQ(QuillFontGsub::FormOf(QuillFontGsub::Tag("isol")), 0);
  EXPECT_EQ(QuillFontGsub::FormOf(QuillFontGsub::Tag("fina")), 1);
  EXPECT_EQ(QuillFontGsub::FormOf(QuillFontGsub::Tag("init")), 2);
  EXPECT_EQ(QuillFontGsub::FormOf(QuillFontGsub::Tag("medi")), 3);
  EXPECT_EQ(QuillFontGsub::FormOf(QuillFontGsub::Tag("rlig")), -1);

  const Bytes data = {0x12, 0x34, 0x56, 0x78, 0x9A};
  // Fields are big-endian. A field that does not fit entirely inside the data reads as 0, with no
  // partial value.
  EXPECT_EQ(QuillFontGsub::ReadU16(data, 3), 0x789Au);
  EXPECT_EQ(QuillFontGsub::ReadU16(data, 4), 0u);
  EXPECT_EQ(QuillFontGsub::ReadU32(data, 1), 0x3456789Au);
  EXPECT_EQ(QuillFontGsub::ReadU32(data, 2), 0u);
  EXPECT_EQ(QuillFontGsub::ReadU32(data, -1), 0u);
  // Adding the field width to this offset would overflow, and the read must still come back as 0.
  EXPECT_EQ(QuillFontGsub::ReadU16(data, INT64_MAX), 0u);
}

TEST(QuillFontGsub, UnitesTheFeaturesOfTheArabicScript) {
  // Ten features without lookups: just their indices matter here, and the scripts below name none
  // above 9.
  const std::vector<Feature> features(10, Feature{"init", {}});
  const auto featuresOf = [&](const std::vector<Script>& scripts) -> std::optional<std::vector<uint32_t>> {
    const Bytes gsub = Gsub(scripts, features, {});
    // Bytes 4 and 5 of the GSUB header hold the offset of the script list.
    const auto set = QuillFontGsub::ScriptFeatures(gsub, QuillFontGsub::ReadU16(gsub, 4));
    if (!set) return std::nullopt;
    std::vector<uint32_t> out;
    for (uint32_t i = 0; i < 10; ++i) {
      if (set->contains(i)) out.push_back(i);
    }
    // The loop looks at indices 0 to 9, so equal sizes show that the set holds nothing outside
    // them.
    EXPECT_EQ(set->size(), out.size());
    return out;
  };
  using List = std::vector<uint32_t>;
  // The result joins the default language system, both language records and the required feature
  // 9, with the repeated 2 kept once. The second Arabic script is not read, so 8 is missing.
  EXPECT_EQ(featuresOf({{"DFLT", {5}}, {"arab", {1, 2}, {{"FAR ", {2, 3}}, {"URD ", {7}}}, 9}, {"arab", {8}}}),
            (List{1, 2, 3, 7, 9}));
  EXPECT_EQ(featuresOf({{"latn", {4}}, {"DFLT", {5}}, {"DFLT", {6}}}), (List{5}));
  // An Arabic script with no features gives an empty set, whereas no usable script gives no set.
  // Read words both in the same message.
  EXPECT_EQ(featuresOf({{"arab", {}}}), List{});
  EXPECT_EQ(featuresOf({{"latn", {4}}, {"cyrl", {5}}}), std::nullopt);
  EXPECT_EQ(featuresOf({}), std::nullopt);
}

TEST(QuillFontGsub, WalksCoverageTables) {
  const auto walk = [](const Bytes& table) {
    std::vector<std::pair<uint32_t, uint32_t>> out;
    for (const QuillCoverageEntry& e : QuillFontGsub::Coverage(table, 0)) out.emplace_back(e.Glyph, e.Index);
    return out;
  };
  using Out = std::vector<std::pair<uint32_t, uint32_t>>;
  // In format 1 the index is the position in the list, even when the glyphs are not sorted.
  EXPECT_EQ(walk(Coverage1({7, 3, 9})), (Out{{7, 0}, {3, 1}, {9, 2}}));
  // In format 2 the index is the range's start index plus the distance from its first glyph, so 7
  // in the range from 5 gets 2. The reversed range 9 to 8 yields nothing and does not stop the
  // walk.
  EXPECT_EQ(walk(Coverage2({{5, 7, 0}, {9, 8, 3}, {20, 20, 3}})), (Out{{5, 0}, {6, 1}, {7, 2}, {20, 3}}));
  Bytes cut = Coverage1({7, 3, 9});
  cut.pop_back();
  // One missing byte empties the result; the two entries that still fit are not returned, since
  // the declared count cannot be trusted.
  EXPECT_EQ(walk(cut), Out{});
  EXPECT_EQ(walk(Bytes{0, 3, 0, 1, 0, 5}), Out{});
  EXPECT_EQ(walk(Bytes{0, 1}), Out{});
}

TEST(QuillFontGsub, AHostileFileEndsQuickly) {
  // 4096 joining features on one feature table of 4096 lookups on one lookup of 512 subtables, all
  // one substitution over the full glyph range: 50 KB on disk, some 10^17 steps without a work cap.
  Bytes langSys = {0, 0, 0xFF, 0xFF};
  // The bytes before this are a zero field and 0xFFFF, which stands for no required feature; the
  // feature count and indices follow.
  U16(langSys, 4096);
  for (uint32_t i = 0; i < 4096; ++i) U16(langSys, i);
  Bytes scriptList;
  U16(scriptList, 1);
  Tag(scriptList, "arab");
  // The script table begins after the 2-byte count and one 6-byte record, hence 8.
  U16(scriptList, 8);
  U16(scriptList, 4);  // the script table: its default language system follows
  U16(scriptList, 0);
  Append(scriptList, langSys);
  Bytes featureList;
  U16(featureList, 4096);
  for (uint32_t i = 0; i < 4096; ++i) {
    Tag(featureList, "init");
    // All the records point to one feature table directly after them: 2 bytes of count and 6 bytes
    // per record.
    U16(featureList, 2 + 6 * 4096);
  }
  U16(featureList, 0);
  U16(featureList, 4096);
  for (uint32_t i = 0; i < 4096; ++i) U16(featureList, 0);
  Bytes lookupList = {0, 1, 0, 4, 0, 1, 0, 0};
  U16(lookupList, 512);
  // Subtable offsets count from the start of the lookup: 6 bytes of header and 512 offsets of 2
  // bytes, all leading to the same subtable.
  for (uint32_t i = 0; i < 512; ++i) U16(lookupList, 6 + 2 * 512);
  Append(lookupList, Single1(Coverage2({{0, 0xFFFF, 0}}), 1));
  Bytes gsub = {0, 1, 0, 0};
  U16(gsub, 10);
  // GSUB holds its list offsets in 16 bits, which limits how large the lists can be. The script
  // list takes 8210 bytes and the feature list 32774, so the offsets are 10, 8220 and 40994 and
  // still fit.
  U16(gsub, static_cast<uint32_t>(10 + scriptList.size()));
  U16(gsub, static_cast<uint32_t>(10 + scriptList.size() + featureList.size()));
  Append(gsub, scriptList);
  Append(gsub, featureList);
  Append(gsub, lookupList);

  const QuillJoinedGlyphs joined = QuillFontGsub::Read(FontWith(gsub), Letters);
  EXPECT_TRUE(joined.IsValid);
  // One pass adds 1 to beh's 10, as the other 511 subtables do not chain; a completed second pass
  // would have chained on to 12.
  EXPECT_EQ(joined.GlyphIndex(Beh, Initial), 11u);  // what the first lookup did before the cap
}

// Uses the charmap FreeType selects when it opens a face, a Unicode one if the font has it.
uint32_t CmapGlyph(FT_Face face, uint32_t code) { return FT_Get_Char_Index(face, code); }

TEST(QuillFontGsub, JoinedGlyphsOfRealFontsExist) {
  FT_Library library = nullptr;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  const std::u16string letters = ArabicLetters();
  // Presentation forms [isolated, final, initial, medial] that fonts draw with their GSUB glyphs.
  const struct {
    char16_t letter;
    std::array<uint32_t, 4> forms;
  } presentation[] = {{Beh, {0xFE8F, 0xFE90, 0xFE91, 0xFE92}},
                      {Lam, {0xFEDD, 0xFEDE, 0xFEDF, 0xFEE0}},
                      {Heh, {0xFEE9, 0xFEEA, 0xFEEB, 0xFEEC}},
                      {u'\u06CC', {0xFBFC, 0xFBFD, 0xFBFE, 0xFBFF}}};
  int checkedFonts = 0;
  for (const RealFont& font : RealFonts()) {
    const Bytes bytes = ReadFile(font.path);
    ASSERT_FALSE(bytes.empty()) << "missing test font " << font.path;
    FT_Face face = nullptr;
    // The face reads directly from bytes, which therefore has to live until FT_Done_Face at the
    // end of the loop body.
    ASSERT_EQ(FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face), 0) << font.name;
    const auto numGlyphs = static_cast<uint32_t>(face->num_glyphs);
    const QuillJoinedGlyphs joined = QuillFontGsub::Read(bytes, letters);
    EXPECT_TRUE(joined.IsValid) << font.name;

    int glyphs = 0;
    int agreeing = 0;
    int mapped = 0;
    for (const char16_t letter : letters) mapped += FT_Get_Char_Index(face, letter) != 0 ? 1 : 0;
    // FreeType counts the letters independently, so a poorly chosen cmap subtable shows up here.
    EXPECT_EQ(joined.LetterCount(), mapped) << font.name;
    for (const char16_t letter : joined.Letters()) {
      for (int f = 0; f < 4; ++f) {
        const uint32_t glyph = joined.GlyphIndex(letter, static_cast<QuillForm>(f));
        if (glyph == 0) continue;
        ++glyphs;
        // A glyph number at or above the font's glyph count could not be drawn, and would point to
        // a misread offset or delta.
        EXPECT_LT(glyph, numGlyphs) << font.name << " letter U+" << std::hex << int{letter} << " form " << f;
      }
    }
    for (const char16_t alef : QuillFontGsub::Alefs) {
      for (const QuillForm form : {Isolated, Final}) {
        const uint32_t glyph = joined.LigatureGlyph(alef, form);
        if (glyph != 0) {
          EXPECT_LT(glyph, numGlyphs) << font.name << " lam-alef U+" << std::hex << int{alef};
        }
      }
    }
    // Where the font also maps the presentation forms, its GSUB glyph is the one the cmap gives.
    for (const auto& p : presentation) {
      // Starts at 1, so the isolated forms in the table are not compared.
      for (int f = 1; f < 4; ++f) {
        const uint32_t cmapGlyph = CmapGlyph(face, p.forms[static_cast<size_t>(f)]);
        const uint32_t gsubGlyph = joined.GlyphIndex(p.letter, static_cast<QuillForm>(f));
        // A font may lack the presentation form or the substitution; there is nothing to compare
        // then, and the agreeing count shows how many comparisons really took place.
        if (cmapGlyph == 0 || gsubGlyph == 0) continue;
        EXPECT_EQ(gsubGlyph, cmapGlyph) << font.name << " U+" << std::hex << p.forms[static_cast<size_t>(f)];
        ++agreeing;
      }
    }
    const std::pair<QuillForm, uint32_t> lamAlef[] = {{Isolated, 0xFEFB}, {Final, 0xFEFC}};
    for (const auto& [form, code] : lamAlef) {
      const uint32_t cmapGlyph = CmapGlyph(face, code);
      const uint32_t gsubGlyph = joined.LigatureGlyph(Alef, form);
      if (cmapGlyph == 0 || gsubGlyph == 0) continue;
      EXPECT_EQ(gsubGlyph, cmapGlyph) << font.name << " U+" << std::hex << code;
      ++agreeing;
    }
    // Beh stands for Arabic support as a whole: a font without it is expected to have none of the
    // letters asked for.
    const bool arabic = FT_Get_Char_Index(face, Beh) != 0;
    if (arabic) {
      EXPECT_EQ(joined.Error, "") << font.name;
      EXPECT_TRUE(joined.HasJoiningFeatures()) << font.name;
      for (const QuillForm form : {Final, Initial, Medial}) EXPECT_TRUE(joined.Has(Beh, form)) << font.name;
      // Every one joins a medial lam to a final alef; some leave the isolated pair to a
      // discretionary feature.
      EXPECT_NE(joined.LigatureGlyph(Alef, Final), 0u) << font.name;
    } else {
      EXPECT_EQ(joined.Error, "The font has none of those letters.") << font.name;
    }
    std::printf("joined %-24s %3d letters, %4d form glyphs (%d substitutions), %d lam-alef, %d agree with cmap, "
                "%u glyphs in font%s\n",
                font.name, joined.LetterCount(), glyphs, joined.Substitutions, joined.LigatureCount(), agreeing,
                numGlyphs, joined.Error.empty() ? "" : (" - " + joined.Error).c_str());
    ++checkedFonts;
    FT_Done_Face(face);
  }
  std::printf("joined glyphs checked in %d fonts\n", checkedFonts);
  FT_Done_FreeType(library);
}

}  // namespace
