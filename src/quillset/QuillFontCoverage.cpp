#include "quillset/QuillFontCoverage.h"

#include <algorithm>
#include <exception>
#include <unordered_set>
#include <utility>

#include "quillset/QuillFontGsub.h"
#include "quillset/QuillLog.h"

namespace Quillset {

namespace {

using Bytes = std::span<const uint8_t>;
using Pairs = std::vector<std::pair<int32_t, int32_t>>;

// Steps (codes, segments, groups) one Ranges call may take: real fonts need well under a million,
// while a small hostile file can point thousands of encodings at distinct, overlapping subtables.
constexpr int64_t MaxWork = int64_t{1} << 23;

uint16_t U16(Bytes d, int64_t at) { return QuillFontGsub::ReadU16(d, at); }
uint32_t U32(Bytes d, int64_t at) { return QuillFontGsub::ReadU32(d, at); }
bool Fits(Bytes d, int64_t at, int64_t length) { return QuillFontGsub::Fits(d, at, length); }

// Adds runs of code points whose glyph is not 0; `glyphOf` gives the glyph of each code in
// [first, last], walked in order.
template <typename GlyphOf>
void AddMappedRuns(int64_t first, int64_t last, GlyphOf glyphOf, Pairs& pairs, int64_t& work) {
  if (last - first + 1 > work) last = first + work - 1;
  work -= std::max<int64_t>(0, last - first + 1);
  int64_t runStart = -1;
  for (int64_t c = first; c <= last; ++c) {
    if (glyphOf(c) != 0) {
      if (runStart < 0) runStart = c;
      continue;
    }
    if (runStart >= 0) pairs.emplace_back(static_cast<int32_t>(runStart), static_cast<int32_t>(c - 1));
    runStart = -1;
  }
  if (runStart >= 0) pairs.emplace_back(static_cast<int32_t>(runStart), static_cast<int32_t>(last));
}

// A code point counts only when its glyph is not 0: fonts often fold unmapped gaps into format 4
// segments or format 6 arrays, and claiming those would show the missing glyph instead of letting
// another font draw the character.
void CollectFormat4(Bytes d, int64_t sub, Pairs& pairs, int64_t& work) {
  const int64_t segX2 = U16(d, sub + 6);
  const int64_t segCount = segX2 / 2;
  if (!Fits(d, sub, 16 + 4 * segX2)) return;
  const int64_t ends = sub + 14;
  const int64_t starts = ends + segX2 + 2;
  const int64_t deltas = starts + segX2;
  const int64_t rangeOffsets = deltas + segX2;
  // Segments are sorted; a code is answered by the first segment holding it, so each code is walked
  // at most once however the segments overlap.
  int64_t next = 0;
  for (int64_t i = 0; i < segCount && next <= 0xFFFF && work > 0; ++i, --work) {
    const int64_t start = std::max<int64_t>(U16(d, starts + 2 * i), next);
    const int64_t end = U16(d, ends + 2 * i);
    if (U16(d, starts + 2 * i) == 0xFFFF || end < start) continue;
    next = end + 1;
    const uint32_t delta = U16(d, deltas + 2 * i);
    const int64_t rangeOffsetAt = rangeOffsets + 2 * i;
    const uint32_t rangeOffset = U16(d, rangeOffsetAt);
    if (rangeOffset == 0) {
      // Only the one code that the delta sends to glyph 0 is unmapped.
      const int64_t zero = (0x10000 - delta) & 0xFFFF;
      if (zero < start || zero > end) {
        pairs.emplace_back(static_cast<int32_t>(start), static_cast<int32_t>(end));
      } else {
        if (zero > start) pairs.emplace_back(static_cast<int32_t>(start), static_cast<int32_t>(zero - 1));
        if (zero < end) pairs.emplace_back(static_cast<int32_t>(zero + 1), static_cast<int32_t>(end));
      }
      continue;
    }
    const int64_t segmentStart = U16(d, starts + 2 * i);
    AddMappedRuns(start, end, [&](int64_t c) -> uint32_t {
      const uint32_t glyph = U16(d, rangeOffsetAt + rangeOffset + 2 * (c - segmentStart));
      return glyph == 0 ? 0 : (glyph + delta) & 0xFFFF;
    }, pairs, work);
  }
}

void CollectSubtable(Bytes d, int64_t sub, Pairs& pairs, int64_t& work) {
  switch (U16(d, sub)) {
    case 0:
      if (!Fits(d, sub, 262)) return;
      AddMappedRuns(0, 255, [&](int64_t c) -> uint32_t { return d[static_cast<size_t>(sub + 6 + c)]; }, pairs, work);
      return;
    case 4:
      CollectFormat4(d, sub, pairs, work);
      return;
    case 6: {
      if (!Fits(d, sub, 10)) return;
      const int64_t first = U16(d, sub + 6);
      const int64_t count = U16(d, sub + 8);
      AddMappedRuns(first, first + count - 1, [&](int64_t c) -> uint32_t { return U16(d, sub + 10 + 2 * (c - first)); },
                    pairs, work);
      return;
    }
    case 12: {
      const uint32_t groupCount = U32(d, sub + 12);
      if (groupCount < 1 || groupCount > QuillFontCoverage::MaxGroups) return;
      for (uint32_t i = 0; i < groupCount && work > 0; ++i, --work) {
        const int64_t group = sub + 16 + 12 * int64_t{i};
        if (!Fits(d, group, 12)) return;
        int64_t start = U32(d, group);
        const int64_t end = U32(d, group + 4);
        // A group starting at glyph 0 leaves its first code unmapped.
        if (U32(d, group + 8) == 0) ++start;
        if (start <= end && end <= 0x10FFFF) {
          pairs.emplace_back(static_cast<int32_t>(start), static_cast<int32_t>(end));
        }
      }
      return;
    }
    default:
      return;
  }
}

std::vector<int32_t> ReadRanges(Bytes d) {
  if (d.size() < 12) return {};
  int64_t face = 0;
  if (QuillFontGsub::LocateFace(d, face) != QuillFontGsub::FaceStatus::Found) return {};
  const uint32_t tableCount = U16(d, face + 4);
  int64_t cmap = -1;
  for (uint32_t i = 0; i < tableCount; ++i) {
    const int64_t record = face + 12 + 16 * int64_t{i};
    if (!Fits(d, record, 16)) break;
    if (U32(d, record) == QuillFontGsub::Tag("cmap")) {
      cmap = U32(d, record + 8);
      break;
    }
  }
  if (cmap < 0 || !Fits(d, cmap, 4)) return {};

  Pairs pairs;
  // Encodings often share one subtable; reading it once gives the same ranges and keeps a file that
  // points thousands of records at one large subtable cheap.
  std::unordered_set<int64_t> read;
  int64_t work = MaxWork;
  const uint32_t encodingCount = U16(d, cmap + 2);
  for (uint32_t i = 0; i < encodingCount && pairs.size() <= QuillFontCoverage::MaxPairs && work > 0; ++i, --work) {
    const int64_t record = cmap + 4 + 8 * int64_t{i};
    if (!Fits(d, record, 8)) break;
    const int64_t sub = cmap + U32(d, record + 4);
    if (Fits(d, sub, 4) && read.insert(sub).second) CollectSubtable(d, sub, pairs, work);
  }
  if (pairs.empty()) return {};

  std::sort(pairs.begin(), pairs.end());
  std::vector<int32_t> ranges;
  auto [first, last] = pairs.front();
  for (size_t i = 1; i < pairs.size(); ++i) {
    const auto [nextFirst, nextLast] = pairs[i];
    if (int64_t{nextFirst} <= int64_t{last} + 1) {
      last = std::max(last, nextLast);
      continue;
    }
    ranges.push_back(first);
    ranges.push_back(last);
    if (ranges.size() >= 2 * static_cast<size_t>(QuillFontCoverage::MaxRanges)) return ranges;
    first = nextFirst;
    last = nextLast;
  }
  ranges.push_back(first);
  ranges.push_back(last);
  return ranges;
}

void AppendHex(std::string& out, int32_t value) {
  static constexpr char Digits[] = "0123456789ABCDEF";
  char buffer[8];
  int n = 0;
  auto v = static_cast<uint32_t>(value);
  do {
    buffer[n++] = Digits[v & 0xF];
    v >>= 4;
  } while (v != 0);
  for (int pad = n; pad < 4; ++pad) out += '0';
  while (n > 0) out += buffer[--n];
}

}  // namespace

std::vector<int32_t> QuillFontCoverage::Ranges(std::span<const uint8_t> bytes) {
  try {
    return ReadRanges(bytes);
  } catch (...) {
    QuillLog::Swallowed("QuillFontCoverage.Ranges: reading the font failed, so it covers nothing");
    return {};
  }
}

int64_t QuillFontCoverage::Count(std::span<const int32_t> ranges) {
  int64_t total = 0;
  for (size_t i = 0; i + 1 < ranges.size(); i += 2) {
    if (ranges[i + 1] >= ranges[i]) total += int64_t{ranges[i + 1]} - ranges[i] + 1;
  }
  return total;
}

std::string QuillFontCoverage::Describe(std::span<const int32_t> ranges) {
  std::string text;
  for (size_t i = 0; i + 1 < ranges.size(); i += 2) {
    if (!text.empty()) text += ", ";
    AppendHex(text, ranges[i]);
    if (ranges[i + 1] != ranges[i]) {
      text += '-';
      AppendHex(text, ranges[i + 1]);
    }
  }
  return text;
}

std::string QuillFontCoverage::Tag(std::span<const uint8_t> bytes, int64_t offset) {
  if (!Fits(bytes, offset, 4)) return {};
  const auto at = bytes.begin() + offset;
  return std::string(at, at + 4);
}

}  // namespace Quillset
