#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Quillset {

// Which code points a font file maps at all, as merged ranges, for rules that claim a whole font.
class QuillFontCoverage {
 public:
  // Merged ranges returned at most. A Japanese face alone needs close to 5,000 (the JIS kanji lie
  // scattered over the ideograph block), so the cap sits well above that.
  static constexpr int32_t MaxRanges = 16384;
  // Pairs gathered before no further cmap subtable is read.
  static constexpr size_t MaxPairs = 16384;
  static constexpr uint32_t MaxGroups = 1048576;

  // Flat [first0, last0, first1, last1, ...] over every cmap subtable of the font (or of a
  // collection's first face), sorted and merged; empty on any failure.
  static std::vector<int32_t> Ranges(std::span<const uint8_t> bytes);
  // Code points covered by the ranges.
  static int64_t Count(std::span<const int32_t> ranges);
  // "0041, 0061-007A, 1F600": upper-case hexadecimal of at least four digits.
  static std::string Describe(std::span<const int32_t> ranges);
  // The four bytes at the offset as characters; empty when they do not fit.
  static std::string Tag(std::span<const uint8_t> bytes, int64_t offset);
};

}  // namespace Quillset
