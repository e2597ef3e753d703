#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <iterator>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "quillset/QuillJoinedGlyphs.h"

namespace Quillset {

// One entry of a GSUB coverage table: a glyph and its coverage index.
struct QuillCoverageEntry {
  uint32_t Glyph = 0;
  uint32_t Index = 0;
};

// The entries of one coverage table, produced as they are walked. A table that does not fit, or of an
// unknown format, yields nothing.
class QuillCoverageSequence {
 public:
  QuillCoverageSequence(std::span<const uint8_t> data, int64_t offset);

  class Iterator {
   public:
    using value_type = QuillCoverageEntry;
    using difference_type = std::ptrdiff_t;
    Iterator() = default;
    const QuillCoverageEntry& operator*() const { return _entry; }
    Iterator& operator++() {
      Advance();
      return *this;
    }
    void operator++(int) { Advance(); }
    bool operator==(std::default_sentinel_t) const { return _done; }

   private:
    friend class QuillCoverageSequence;
    void Advance();
    const QuillCoverageSequence* _seq = nullptr;
    uint32_t _item = 0;     // glyph index (format 1) or range record (format 2)
    uint32_t _glyph = 0;    // next glyph inside the current range (format 2)
    bool _inRange = false;  // _glyph belongs to range record _item
    bool _done = true;
    QuillCoverageEntry _entry;
  };

  Iterator begin() const;
  std::default_sentinel_t end() const { return {}; }

 private:
  std::span<const uint8_t> _data;
  int64_t _offset = 0;
  uint16_t _format = 0;  // 0 when the table is unusable
  uint32_t _count = 0;
};

constexpr uint32_t FontTag(std::string_view text) {
  uint32_t tag = 0;
  for (size_t i = 0; i < 4; ++i) tag = (tag << 8) | (i < text.size() ? static_cast<uint8_t>(text[i]) : 0x20u);
  return tag;
}

// A set of 16-bit feature indices. Language systems may list thousands of indices each, so inserts
// are constant time.
class QuillFeatureSet {
 public:
  void insert(uint32_t index) {
    if (index > 0xFFFF || _bits.test(index)) return;
    _bits.set(index);
    ++_count;
  }
  bool contains(uint32_t index) const { return index <= 0xFFFF && _bits.test(index); }
  size_t size() const { return _count; }
  bool empty() const { return _count == 0; }

 private:
  std::bitset<65536> _bits;
  size_t _count = 0;
};

// Reads the glyphs a font gives each Arabic-script letter form, straight from the bytes of a font
// file (a single font or the first face of a collection). Font files are outside input: every read
// is bounds-checked, offsets are summed in 64 bits and every loop is capped.
class QuillFontGsub {
 public:
  using Bytes = std::span<const uint8_t>;
  using TableDirectory = std::map<uint32_t, int64_t>;
  using FeatureSet = QuillFeatureSet;

  static constexpr int32_t MaxTables = 512;
  static constexpr int32_t MaxScripts = 512;
  static constexpr int32_t MaxFeatures = 4096;
  static constexpr int32_t MaxLookups = 4096;
  static constexpr int32_t MaxSubtables = 512;
  static constexpr int32_t MaxCoverage = 65536;
  // Steps one Read may take through the GSUB (lookups, subtables, coverage entries, ligatures).
  // The caps above bound each loop, but nested they still allow some 10^17 steps from a 50 KB
  // hostile file; the Arabic fonts we test with need fewer than 2,000.
  static constexpr int64_t MaxWork = int64_t{1} << 22;

  // The four characters big-endian; a shorter text is padded with spaces, as tags are.
  static constexpr uint32_t Tag(std::string_view text) { return FontTag(text); }

  static constexpr uint32_t TagTtcf = FontTag("ttcf");
  static constexpr uint32_t ScriptArabic = FontTag("arab");
  static constexpr uint32_t ScriptDefault = FontTag("DFLT");
  static constexpr uint32_t FeatureRlig = FontTag("rlig");
  static constexpr uint32_t FeatureLiga = FontTag("liga");
  // Indexed by QuillForm.
  static constexpr std::array<uint32_t, 4> FeatureTags = {FontTag("isol"), FontTag("fina"), FontTag("init"),
                                                          FontTag("medi")};
  static constexpr std::array<char16_t, 4> Alefs = {u'\u0622', u'\u0623', u'\u0625', u'\u0627'};

  static QuillJoinedGlyphs Read(Bytes data, std::span<const char16_t> letters);

  // Tag -> table offset of the face whose header starts at `offset`; none when unreadable.
  static std::optional<TableDirectory> ReadTableDirectory(Bytes data, int64_t offset);
  // Offset of the best-scored cmap subtable, or -1.
  static int64_t BestCmapSubtable(Bytes data, int64_t cmapOffset);
  static int32_t ScoreEncoding(int32_t platformId, int32_t encodingId);

  // Glyph of a code point in a cmap subtable; 0 when unmapped or of an unread format.
  static uint32_t LookupGlyph(Bytes data, int64_t subtable, uint32_t codePoint);
  static uint32_t LookupFormat0(Bytes data, int64_t subtable, uint32_t codePoint);
  static uint32_t LookupFormat4(Bytes data, int64_t subtable, uint32_t codePoint);
  static uint32_t LookupFormat6(Bytes data, int64_t subtable, uint32_t codePoint);
  static uint32_t LookupFormat12(Bytes data, int64_t subtable, uint32_t codePoint);

  // Feature indices wired to the Arabic script (else the default script); none when neither exists.
  static std::optional<FeatureSet> ScriptFeatures(Bytes data, int64_t scriptList);
  static void AddLangSysFeatures(Bytes data, int64_t langSys, FeatureSet& features);
  // Offset of lookup `index` of the lookup list, or -1.
  static int64_t ResolveLookup(Bytes data, int64_t lookupList, int32_t index);
  // Index of the tag in FeatureTags (a QuillForm value), or -1.
  static int32_t FormOf(uint32_t featureTag);
  static QuillCoverageSequence Coverage(Bytes data, int64_t offset) { return {data, offset}; }

  // Big-endian readers; 0 when the value does not lie wholly inside the data.
  static uint16_t ReadU16(Bytes data, int64_t offset);
  static uint32_t ReadU32(Bytes data, int64_t offset);
  static bool Fits(Bytes data, int64_t offset, int64_t length) {
    return offset >= 0 && length >= 0 && offset <= static_cast<int64_t>(data.size()) &&
           length <= static_cast<int64_t>(data.size()) - offset;
  }

  // Where the font header of a single font or of a collection's first face lies.
  enum class FaceStatus { Found, TruncatedCollection, BadFaceOffset };
  static FaceStatus LocateFace(Bytes data, int64_t& offset);
};

}  // namespace Quillset
