// Font files are outside input: any bytes must read to an error or a result, never a crash or hang.
#include <cstdint>
#include <span>
#include <string>

#include "quillset/QuillFontCoverage.h"
#include "quillset/QuillFontGsub.h"

using namespace Quillset;

// Feeds the bytes first to the complete readers, then to their lower-level steps with offsets the
// file itself claims.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  // Built once for the process: the 672 code units from U+0620 to U+08BF.
  static const std::u16string letters = [] {
    std::u16string all;
    for (char16_t c = u'\u0620'; c <= u'\u08BF'; ++c) all += c;
    return all;
  }();

  const QuillJoinedGlyphs joined = QuillFontGsub::Read(bytes, letters);
  // Results are added up so that the calls have a use and can't be optimised away.
  uint64_t sink = static_cast<uint64_t>(joined.Substitutions) + joined.Error.size();
  for (const char16_t letter : joined.Letters()) sink += joined.GlyphIndex(letter, QuillForm::Medial);
  sink += joined.LigatureGlyph(u'\u0627', QuillForm::Final);

  const std::vector<int32_t> ranges = QuillFontCoverage::Ranges(bytes);
  sink += static_cast<uint64_t>(QuillFontCoverage::Count(ranges)) + QuillFontCoverage::Describe(ranges).size();

  // Every cmap subtable the directory names, through each lookup format.
  int64_t face = 0;
  if (QuillFontGsub::LocateFace(bytes, face) == QuillFontGsub::FaceStatus::Found) {
    if (const auto tables = QuillFontGsub::ReadTableDirectory(bytes, face)) {
      if (const auto cmap = tables->find(QuillFontGsub::Tag("cmap")); cmap != tables->end()) {
        const int64_t sub = QuillFontGsub::BestCmapSubtable(bytes, cmap->second);
        // The values sit at edges: zero, one-byte and two-byte codes, the last 16-bit value, one
        // beyond it, the highest Unicode code point and a number far past it.
        for (const uint32_t c : {0x0u, 0x41u, 0xFFu, 0x628u, 0xFFFFu, 0x1F600u, 0x10FFFFu, 0xFFFFFFFFu}) {
          sink += QuillFontGsub::LookupGlyph(bytes, sub, c);
        }
      }
      if (const auto gsub = tables->find(QuillFontGsub::Tag("GSUB")); gsub != tables->end()) {
        const int64_t g = gsub->second;
        // In a GSUB header the script list's offset is at byte 4 and the lookup list's at byte 8,
        // both counted from the start of the table.
        if (const auto features = QuillFontGsub::ScriptFeatures(bytes, g + QuillFontGsub::ReadU16(bytes, g + 4))) {
          sink += features->size();
        }
        const int64_t lookup = QuillFontGsub::ResolveLookup(bytes, g + QuillFontGsub::ReadU16(bytes, g + 8), 0);
        // The sequence is lazy and its caller bounds it.
        int taken = 0;
        for (const QuillCoverageEntry& e : QuillFontGsub::Coverage(bytes, lookup + 12)) {
          // Glyph ids have 16 bits, so a listing of 65536 distinct glyphs still ends by itself,
          // while overlapping ranges are cut off.
          if (++taken > 70000) break;
          sink += e.Glyph;
        }
      }
    }
  }
  // The volatile store is what makes the sum count as used.
  volatile uint64_t keep = sink;
  (void)keep;
  return 0;
}
