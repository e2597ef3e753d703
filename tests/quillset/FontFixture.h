/*
 * Builds big-endian font data from the inside out: coverages and subtables go into lookups or
 * encodings, those into Gsub or Cmap, and the results into Font under a tag, which Collection can
 * wrap. Each builder returns a self-contained byte block whose offsets count from its own start,
 * so a block can be nested without being patched; Collection is the exception and shifts the table
 * offsets. Nothing is sorted or range-checked: order and values are written as given, so the
 * caller supplies the ascending order that the formats expect.
 */
#pragma once

// Builders for small hand-made font files: a table directory, cmap subtables and a GSUB with
// scripts, features, lookups and their subtables, plus the real test fonts on disk.

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace FontFixture {

using Bytes = std::vector<uint8_t>;

// Keeps the low 8 bits only, which U16 and U32 rely on when they split a value. Too large a value
// is cut silently: U16 of 0x12345 writes 0x23 0x45.
inline void U8(Bytes& b, uint32_t v) { b.push_back(static_cast<uint8_t>(v)); }
inline void U16(Bytes& b, uint32_t v) {
  U8(b, v >> 8);
  U8(b, v);
}
inline void U32(Bytes& b, uint32_t v) {
  U16(b, v >> 16);
  U16(b, v);
}
// Always writes four bytes: a shorter tag is padded with spaces, a longer one is cut.
inline void Tag(Bytes& b, const std::string& tag) {
  for (size_t i = 0; i < 4; ++i) U8(b, i < tag.size() ? static_cast<uint8_t>(tag[i]) : ' ');
}
// Overwrites bytes that already exist; at + 1 must lie inside b, since nothing checks it.
inline void PutU16(Bytes& b, size_t at, uint32_t v) {
  b[at] = static_cast<uint8_t>(v >> 8);
  b[at + 1] = static_cast<uint8_t>(v);
}
inline void PutU32(Bytes& b, size_t at, uint32_t v) {
  PutU16(b, at, v >> 16);
  PutU16(b, at + 2, v);
}
inline void Append(Bytes& b, const Bytes& more) { b.insert(b.end(), more.begin(), more.end()); }

// A header of `headerSize` bytes followed by children, each reached through a 16-bit offset from
// the header's start written at the given position of the header.
inline Bytes WithChildren(Bytes header, const std::vector<std::pair<size_t, Bytes>>& children) {
  for (const auto& [at, child] : children) {
    // The header's size before the append is where the child will start, so this must come first.
    // A 6-byte header with a 10-byte first child gives offsets 6 and 16. Beyond 65535 the offset
    // would lose its high bits.
    PutU16(header, at, static_cast<uint32_t>(header.size()));
    Append(header, child);
  }
  return header;
}

struct Table {
  std::string tag;
  Bytes data;
};

// A single font: table directory and the tables, each at a 4-byte boundary.
inline Bytes Font(const std::vector<Table>& tables) {
  Bytes b;
  U32(b, 0x00010000);
  U16(b, static_cast<uint32_t>(tables.size()));
  U16(b, 0);
  U16(b, 0);
  U16(b, 0);
  // The directory takes 12 bytes and 16 per table, so with two tables the first one starts at 44.
  size_t offset = 12 + 16 * tables.size();
  for (const Table& t : tables) {
    Tag(b, t.tag);
    U32(b, 0);
    U32(b, static_cast<uint32_t>(offset));
    U32(b, static_cast<uint32_t>(t.data.size()));
    // Rounds up to a multiple of 4, as the padding loop below does; the two must agree or later
    // offsets miss their tables. A 10-byte table moves the offset by 12 while its recorded length
    // stays 10.
    offset += (t.data.size() + 3) & ~size_t{3};
  }
  for (const Table& t : tables) {
    Append(b, t.data);
    while (b.size() % 4 != 0) U8(b, 0);
  }
  return b;
}

// A collection of one face: a "ttcf" header in front of the font, every table offset moved along.
inline Bytes Collection(const Bytes& font) {
  constexpr uint32_t Header = 16;
  Bytes b;
  Tag(b, "ttcf");
  U32(b, 0x00010000);
  U32(b, 1);
  U32(b, Header);
  Bytes face = font;
  const size_t count = (size_t{face[4]} << 8) | face[5];
  for (size_t i = 0; i < count; ++i) {
    // The offset field sits 8 bytes into a record, after tag and checksum: byte 20 for the first
    // table.
    const size_t at = 12 + 16 * i + 8;
    const uint32_t offset = (uint32_t{face[at]} << 24) | (uint32_t{face[at + 1]} << 16) |
                            (uint32_t{face[at + 2]} << 8) | face[at + 3];
    // Table offsets in a collection count from the start of the whole file, so 44 becomes 60
    // behind the 16-byte header.
    PutU32(face, at, offset + Header);
  }
  Append(b, face);
  return b;
}

// cmap subtables --------------------------------------------------------------------------------

struct Segment {
  // Both ends are inclusive, and the glyph is code + delta modulo 65536: code 0x41 with delta
  // 0xFFC4 gives glyph 5.
  uint32_t start, end, delta;
};

// Format 4 with idRangeOffset 0 everywhere; the closing 0xFFFF segment is added.
inline Bytes Format4(std::vector<Segment> segments) {
  // The format requires a last segment ending at 0xFFFF; its delta of 1 wraps that code to glyph
  // 0. The list is a copy, so the caller's stays unchanged.
  segments.push_back({0xFFFF, 0xFFFF, 1});
  const auto segX2 = static_cast<uint32_t>(2 * segments.size());
  Bytes b;
  U16(b, 4);
  // 14 bytes of header, 2 of padding and four arrays of segX2 bytes each: 32 for one caller
  // segment plus the closing one.
  U16(b, 16 + 4 * segX2);
  U16(b, 0);
  U16(b, segX2);
  U16(b, 0);
  U16(b, 0);
  U16(b, 0);
  // The fields lie in parallel arrays, not per segment, so every loop must run in the same order.
  // Readers look for the first end not below the code, which needs ascending segments.
  for (const Segment& s : segments) U16(b, s.end);
  U16(b, 0);
  for (const Segment& s : segments) U16(b, s.start);
  for (const Segment& s : segments) U16(b, s.delta);
  for (size_t i = 0; i < segments.size(); ++i) U16(b, 0);
  return b;
}

// Format 4 with one segment [start, start + glyphs.size()) read through idRangeOffset.
inline Bytes Format4Array(uint32_t start, const std::vector<uint32_t>& glyphs, uint32_t delta) {
  const uint32_t segX2 = 4;
  Bytes b;
  U16(b, 4);
  U16(b, static_cast<uint32_t>(16 + 4 * segX2 + 2 * glyphs.size()));
  U16(b, 0);
  U16(b, segX2);
  U16(b, 0);
  U16(b, 0);
  U16(b, 0);
  // The end is inclusive: three glyphs from 0x41 end at 0x43. An empty list would put the end
  // below the start.
  U16(b, static_cast<uint32_t>(start + glyphs.size() - 1));
  U16(b, 0xFFFF);
  U16(b, 0);
  U16(b, start);
  U16(b, 0xFFFF);
  U16(b, delta);
  U16(b, 1);
  U16(b, 4);  // from its own position, past the second entry, to the glyph array
  U16(b, 0);
  // Code start + 2 is read 4 + 2 * 2 = 8 bytes past the first range offset, which is glyphs[2]. By
  // the format, delta is then added unless the value read is 0.
  for (const uint32_t g : glyphs) U16(b, g);
  return b;
}

// Both ends are inclusive and glyph belongs to start, rising by one per code: {0x1F600, 0x1F602,
// 7} gives 7, 8 and 9.
struct Group {
  uint32_t start, end, glyph;
};

inline Bytes Format12(const std::vector<Group>& groups) {
  Bytes b;
  U16(b, 12);
  U16(b, 0);
  U32(b, static_cast<uint32_t>(16 + 12 * groups.size()));
  U32(b, 0);
  U32(b, static_cast<uint32_t>(groups.size()));
  for (const Group& g : groups) {
    U32(b, g.start);
    U32(b, g.end);
    U32(b, g.glyph);
  }
  return b;
}

// Format 0: glyphs[code] for codes 0-255 (missing ones 0).
inline Bytes Format0(const std::vector<std::pair<uint32_t, uint32_t>>& codes) {
  Bytes b;
  U16(b, 0);
  U16(b, 262);
  U16(b, 0);
  b.resize(262, 0);
  // The glyph array starts after 6 header bytes. A code above 255 would write past the end, a
  // glyph above 255 loses its high bits, and a repeated code keeps its last glyph.
  for (const auto& [code, glyph] : codes) b[6 + code] = static_cast<uint8_t>(glyph);
  return b;
}

inline Bytes Format6(uint32_t first, const std::vector<uint32_t>& glyphs) {
  Bytes b;
  U16(b, 6);
  U16(b, static_cast<uint32_t>(10 + 2 * glyphs.size()));
  U16(b, 0);
  U16(b, first);
  U16(b, static_cast<uint32_t>(glyphs.size()));
  for (const uint32_t g : glyphs) U16(b, g);
  return b;
}

struct Encoding {
  uint32_t platform, encoding;
  Bytes subtable;
};

inline Bytes Cmap(const std::vector<Encoding>& encodings) {
  Bytes b;
  U16(b, 0);
  U16(b, static_cast<uint32_t>(encodings.size()));
  // Offsets count from the start of the cmap: 4 bytes and 8 per record put the first of two
  // subtables at 20.
  uint32_t offset = static_cast<uint32_t>(4 + 8 * encodings.size());
  for (const Encoding& e : encodings) {
    U16(b, e.platform);
    U16(b, e.encoding);
    U32(b, offset);
    offset += static_cast<uint32_t>(e.subtable.size());
  }
  for (const Encoding& e : encodings) Append(b, e.subtable);
  return b;
}

// GSUB ------------------------------------------------------------------------------------------

inline Bytes Coverage1(const std::vector<uint32_t>& glyphs) {
  Bytes b;
  U16(b, 1);
  U16(b, static_cast<uint32_t>(glyphs.size()));
  for (const uint32_t g : glyphs) U16(b, g);
  return b;
}

// index is the coverage index of start; {10, 12, 3} gives glyph 11 index 4.
struct CoverageRange {
  uint32_t start, end, index;
};

inline Bytes Coverage2(const std::vector<CoverageRange>& ranges) {
  Bytes b;
  U16(b, 2);
  U16(b, static_cast<uint32_t>(ranges.size()));
  for (const CoverageRange& r : ranges) {
    U16(b, r.start);
    U16(b, r.end);
    U16(b, r.index);
  }
  return b;
}

inline Bytes Single1(const Bytes& coverage, uint32_t delta) {
  Bytes h;
  U16(h, 1);
  U16(h, 0);
  // The sum wraps modulo 65536, so moving down by 3 is written as 0xFFFD.
  U16(h, delta & 0xFFFF);
  return WithChildren(h, {{2, coverage}});
}

inline Bytes Single2(const Bytes& coverage, const std::vector<uint32_t>& substitutes) {
  Bytes h;
  U16(h, 2);
  U16(h, 0);
  U16(h, static_cast<uint32_t>(substitutes.size()));
  // Entry i replaces the glyph with coverage index i, so the list must be as long as the coverage.
  for (const uint32_t g : substitutes) U16(h, g);
  return WithChildren(h, {{2, coverage}});
}

// Extension subtable (format 1) whose real subtable follows its 8-byte header.
inline Bytes Extension(uint32_t type, const Bytes& inner) {
  Bytes b;
  U16(b, 1);
  U16(b, type);
  // This offset is 32 bits wide and counts from the extension's own start. The type above is that
  // of the inner subtable; the enclosing Lookup carries type 7.
  U32(b, 8);
  Append(b, inner);
  return b;
}

struct Ligature {
  uint32_t glyph;
  std::vector<uint32_t> rest;  // components after the first
};

// Ligature substitution format 1: one ligature set per first glyph, in coverage order.
inline Bytes Ligatures(const std::vector<std::pair<uint32_t, std::vector<Ligature>>>& sets) {
  std::vector<uint32_t> firsts;
  for (const auto& s : sets) firsts.push_back(s.first);
  Bytes h;
  U16(h, 1);
  U16(h, 0);
  U16(h, static_cast<uint32_t>(sets.size()));
  // Coverage and sets come from the same list, so set i belongs to the glyph with coverage index
  // i.
  std::vector<std::pair<size_t, Bytes>> children = {{2, Coverage1(firsts)}};
  for (size_t i = 0; i < sets.size(); ++i) {
    U16(h, 0);
    Bytes set;
    U16(set, static_cast<uint32_t>(sets[i].second.size()));
    std::vector<std::pair<size_t, Bytes>> ligs;
    for (size_t j = 0; j < sets[i].second.size(); ++j) {
      // Reserves the offset slot that WithChildren fills once the set's header is complete.
      U16(set, 0);
      const Ligature& l = sets[i].second[j];
      Bytes lb;
      U16(lb, l.glyph);
      // The count includes the first component, although only the rest are stored: three glyphs
      // joined into one have two in rest and a count of 3.
      U16(lb, static_cast<uint32_t>(l.rest.size() + 1));
      for (const uint32_t g : l.rest) U16(lb, g);
      ligs.push_back({2 + 2 * j, lb});
    }
    children.push_back({6 + 2 * i, WithChildren(set, ligs)});
  }
  return WithChildren(h, children);
}

struct Lookup {
  uint32_t type;
  std::vector<Bytes> subtables;
};

// lookups holds positions in the lookup list given to Gsub, just as the features of a script or
// language are positions in its feature list.
struct Feature {
  std::string tag;
  std::vector<uint32_t> lookups;
};

struct LangSys {
  std::string tag;
  std::vector<uint32_t> features;
};

struct Script {
  std::string tag;
  std::vector<uint32_t> defaultFeatures;  // the default language system
  std::vector<LangSys> langSys = {};
  // 0xFFFF means that no feature is required.
  uint32_t required = 0xFFFF;
};

inline Bytes LangSysTable(const std::vector<uint32_t>& features, uint32_t required) {
  Bytes b;
  U16(b, 0);
  U16(b, required);
  U16(b, static_cast<uint32_t>(features.size()));
  for (const uint32_t f : features) U16(b, f);
  return b;
}

inline Bytes Gsub(const std::vector<Script>& scripts, const std::vector<Feature>& features,
                  const std::vector<Lookup>& lookups) {
  Bytes scriptList;
  U16(scriptList, static_cast<uint32_t>(scripts.size()));
  std::vector<std::pair<size_t, Bytes>> scriptTables;
  for (size_t i = 0; i < scripts.size(); ++i) {
    Tag(scriptList, scripts[i].tag);
    U16(scriptList, 0);
    Bytes s;
    U16(s, 0);
    U16(s, static_cast<uint32_t>(scripts[i].langSys.size()));
    // Slot 0 is the default language system, written even when it has no features, so its offset
    // is never null.
    std::vector<std::pair<size_t, Bytes>> langs = {{0, LangSysTable(scripts[i].defaultFeatures, scripts[i].required)}};
    for (size_t j = 0; j < scripts[i].langSys.size(); ++j) {
      Tag(s, scripts[i].langSys[j].tag);
      U16(s, 0);
      // 4 header bytes, 6 per record, then 4 past the tag: the second language's offset is at byte
      // 14. Named languages get no required feature.
      langs.push_back({4 + 6 * j + 4, LangSysTable(scripts[i].langSys[j].features, 0xFFFF)});
    }
    scriptTables.push_back({2 + 6 * i + 4, WithChildren(s, langs)});
  }
  Bytes featureList;
  U16(featureList, static_cast<uint32_t>(features.size()));
  std::vector<std::pair<size_t, Bytes>> featureTables;
  for (size_t i = 0; i < features.size(); ++i) {
    Tag(featureList, features[i].tag);
    U16(featureList, 0);
    Bytes f;
    U16(f, 0);
    U16(f, static_cast<uint32_t>(features[i].lookups.size()));
    for (const uint32_t l : features[i].lookups) U16(f, l);
    featureTables.push_back({2 + 6 * i + 4, f});
  }
  Bytes lookupList;
  U16(lookupList, static_cast<uint32_t>(lookups.size()));
  std::vector<std::pair<size_t, Bytes>> lookupTables;
  for (size_t i = 0; i < lookups.size(); ++i) {
    U16(lookupList, 0);
    Bytes l;
    U16(l, lookups[i].type);
    // A lookup flag of 0 makes the lookup skip no glyphs.
    U16(l, 0);
    U16(l, static_cast<uint32_t>(lookups[i].subtables.size()));
    std::vector<std::pair<size_t, Bytes>> subs;
    for (size_t j = 0; j < lookups[i].subtables.size(); ++j) {
      U16(l, 0);
      subs.push_back({6 + 2 * j, lookups[i].subtables[j]});
    }
    lookupTables.push_back({2 + 2 * i, WithChildren(l, subs)});
  }
  Bytes header;
  U32(header, 0x00010000);
  U16(header, 0);
  U16(header, 0);
  U16(header, 0);
  // The header is 10 bytes, so the script list starts at 10, followed by features and lookups. All
  // three offsets are 16 bits, so the first two lists together must leave the lookup list's start
  // below 65536.
  return WithChildren(header, {{4, WithChildren(scriptList, scriptTables)},
                               {6, WithChildren(featureList, featureTables)},
                               {8, WithChildren(lookupList, lookupTables)}});
}

// Real fonts ------------------------------------------------------------------------------------

inline Bytes ReadFile(const std::string& path) {
  // Binary mode keeps the bytes unchanged. A file that can't be opened gives an empty result, not
  // an error, so callers must check for that.
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct RealFont {
  const char* name;
  std::string path;
};

// The fonts the app ships or falls back to, from the npm assets and Debian's font packages.
inline std::vector<RealFont> RealFonts() {
  const std::string npm = std::string(TAVREL_SOURCE_DIR) + "/assets/node_modules/";
  return {
      {"Vazirmatn-Regular", npm + "vazirmatn/fonts/ttf/Vazirmatn-Regular.ttf"},
      {"Vazirmatn-Bold", npm + "vazirmatn/fonts/ttf/Vazirmatn-Bold.ttf"},
      {"Vazirmatn-UI-FD-Regular", npm + "vazirmatn/misc/UI-Farsi-Digits/fonts/ttf/Vazirmatn-UI-FD-Regular.ttf"},
      {"NotoSansJP-Regular", npm + "@expo-google-fonts/noto-sans-jp/400Regular/NotoSansJP_400Regular.ttf"},
      {"NotoNaskhArabic-Regular", "/usr/share/fonts/truetype/noto/NotoNaskhArabic-Regular.ttf"},
      {"NotoSansArabic-Regular", "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf"},
      {"NotoKufiArabic-Regular", "/usr/share/fonts/truetype/noto/NotoKufiArabic-Regular.ttf"},
      {"NotoSans-Regular", "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf"},
      {"DejaVuSans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
      {"DejaVuSans-Bold", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
  };
}

// Every letter the joiner may ask a font for: the Arabic-script letters and more of the blocks.
inline std::u16string ArabicLetters() {
  std::u16string letters;
  // Takes the whole range of 672 code points, digits and marks included; each is a single UTF-16
  // unit.
  for (char16_t c = u'\u0620'; c <= u'\u08BF'; ++c) letters += c;
  return letters;
}

}  // namespace FontFixture
