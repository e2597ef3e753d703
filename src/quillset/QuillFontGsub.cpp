/*
 * Works out which glyphs a font uses for the joined forms of Arabic letters, straight from the
 * font's raw bytes. Read finds the face and its tables, maps the letters through the best cmap
 * subtable, applies the GSUB single substitutions per form, and then searches for lam-alef
 * ligatures. The order matters, because the ligature step starts from the glyphs the joining step
 * stored in the result. Positions passed between functions are absolute offsets into the byte
 * span, while the font stores them relative to the enclosing structure, so each step down adds its
 * parent's position.
 */
#include "quillset/QuillFontGsub.h"

#include <exception>
#include <unordered_map>
#include <vector>

namespace Quillset {

namespace {

using Bytes = QuillFontGsub::Bytes;
using FeatureSet = QuillFontGsub::FeatureSet;

uint16_t U16(Bytes d, int64_t at) { return QuillFontGsub::ReadU16(d, at); }
uint32_t U32(Bytes d, int64_t at) { return QuillFontGsub::ReadU32(d, at); }
bool Fits(Bytes d, int64_t at, int64_t length) { return QuillFontGsub::Fits(d, at, length); }

constexpr uint16_t LookupSingle = 1;
constexpr uint16_t LookupLigature = 4;
constexpr uint16_t LookupExtension = 7;
constexpr char16_t Lam = u'\u0644';

// Shared step counter of one Read; once spent, every walk ends as if its structure did not fit.
struct Work {
  int64_t left = QuillFontGsub::MaxWork;
  // A request larger than the remainder empties the counter, so later requests of one step or more
  // fail too. With 3 left, Spend(5) returns false and leaves 0.
  bool Spend(int64_t steps) {
    if (left < steps) {
      left = 0;
      return false;
    }
    left -= steps;
    return true;
  }
};

// The letters found in the cmap, in the order asked, with their nominal glyphs.
struct Nominals {
  std::vector<char16_t> letters;
  std::vector<uint32_t> glyphs;
};

// A form's glyph per letter (aligned with Nominals) and which letters a lookup covered.
struct FormState {
  std::vector<uint32_t> glyphs;
  // Kept apart from the glyphs because a lookup may map a letter to the glyph it already has, and
  // that still counts as an answer for the form.
  std::vector<bool> covered;
};

// Absolute positions: the start of the GSUB table is already added to the offsets in its header.
struct GsubHeader {
  int64_t scriptList = 0;
  int64_t featureList = 0;
  int64_t lookupList = 0;
};

// Number of records in a list whose u16 count sits at `at`, when it lies in [1, max] and every
// record of `recordSize` bytes from `at + 2` fits; else 0.
uint32_t CountedRecords(Bytes d, int64_t at, uint32_t max, int64_t recordSize) {
  // Callers see 0 for an empty, oversized or truncated list alike. A non-zero result means the
  // records can be read without further bounds checks: 3 records of 6 bytes with the count at 100
  // need bytes 102 to 119.
  if (!Fits(d, at, 2)) return 0;
  const uint32_t count = U16(d, at);
  if (count < 1 || count > max) return 0;
  return Fits(d, at + 2, recordSize * count) ? count : 0;
}

// Lookup indices of a feature table: the count at +2, the indices from +4.
uint32_t FeatureLookupCount(Bytes d, int64_t feature) {
  return CountedRecords(d, feature + 2, QuillFontGsub::MaxLookups, 2);
}

// The subtables of a lookup of one of the wanted types, with extension subtables already followed
// to their real subtable. Returns false when the lookup is not one to apply.
bool LookupSubtables(Bytes d, int64_t lookup, uint16_t wantedType, std::vector<int64_t>& out, Work& work) {
  // Emptied on each call, so callers can reuse one vector across lookups.
  out.clear();
  if (!Fits(d, lookup, 6)) return false;
  const uint16_t type = U16(d, lookup);
  if (type != wantedType && type != LookupExtension) return false;
  const uint32_t count = CountedRecords(d, lookup + 4, QuillFontGsub::MaxSubtables, 2);
  if (count == 0 || !work.Spend(count)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    int64_t sub = lookup + U16(d, lookup + 6 + 2 * int64_t{i});
    if (type == LookupExtension) {
      // An extension subtable holds format 1, the real lookup type, and a 32-bit offset counted
      // from the extension subtable itself. One that wraps another type is skipped alone, so the
      // function can return true with an empty list.
      if (!Fits(d, sub, 8) || U16(d, sub) != 1 || U16(d, sub + 2) != wantedType) continue;
      sub += U32(d, sub + 4);
    }
    out.push_back(sub);
  }
  return true;
}

// Adds to `found` (letter position -> new glyph; the first finding wins) what one single
// substitution subtable does to the glyphs in `reverse`.
void CollectSingleSubstitution(Bytes d, int64_t sub, const std::unordered_map<uint32_t, size_t>& reverse,
                               std::unordered_map<size_t, uint32_t>& found, Work& work) {
  if (!Fits(d, sub, 6)) return;
  const uint16_t format = U16(d, sub);
  const int64_t coverage = sub + U16(d, sub + 2);
  uint32_t glyphCount = 0;
  if (format == 2) {
    glyphCount = U16(d, sub + 4);
    if (glyphCount == 0 || !Fits(d, sub + 6, 2 * int64_t{glyphCount})) return;
  } else if (format != 1) {
    return;
  }
  // This field is the delta in format 1 but the glyph count in format 2, so the value is used only
  // in the format 1 branch below.
  const uint16_t delta = U16(d, sub + 4);
  for (const QuillCoverageEntry& entry : QuillFontGsub::Coverage(d, coverage)) {
    if (!work.Spend(1)) return;
    const auto letter = reverse.find(entry.Glyph);
    if (letter == reverse.end()) continue;
    uint32_t glyph = 0;
    if (format == 1) {
      // The sum wraps at 16 bits, which lets a delta act as a negative number: glyph 100 with
      // delta 0xFFFE gives 98.
      glyph = (entry.Glyph + delta) & 0xFFFF;
    } else if (entry.Index < glyphCount) {
      glyph = U16(d, sub + 6 + 2 * int64_t{entry.Index});
    } else {
      // A coverage index past the substitute array has no glyph to offer, so the letter stays
      // unchanged by this entry.
      continue;
    }
    found.emplace(letter->second, glyph);
  }
}

// Runs one single (or extension-to-single) lookup over a form's glyphs. Substitutions are gathered
// from every subtable first and written afterwards, so a subtable never sees another's output.
void ApplyLookup(Bytes d, int64_t lookup, FormState& state, std::vector<int64_t>& subtables, Work& work) {
  if (!LookupSubtables(d, lookup, LookupSingle, subtables, work)) return;
  if (!work.Spend(static_cast<int64_t>(state.glyphs.size()))) return;
  // Built anew for each lookup from the form's current glyphs, not the nominal ones, so a later
  // lookup works on what an earlier one produced.
  std::unordered_map<uint32_t, size_t> reverse;
  reverse.reserve(state.glyphs.size());
  for (size_t i = 0; i < state.glyphs.size(); ++i) reverse[state.glyphs[i]] = i;
  std::unordered_map<size_t, uint32_t> found;
  for (const int64_t sub : subtables) CollectSingleSubstitution(d, sub, reverse, found, work);
  for (const auto& [letter, glyph] : found) {
    state.glyphs[letter] = glyph;
    state.covered[letter] = true;
  }
}

// Gathers one FormState per joining form across the features wired to the script, then copies the
// outcome into the result. Feature records with the same tag feed the same state, in the order of
// the feature list.
void ReadJoiningFeatures(Bytes d, const GsubHeader& gsub, const FeatureSet& features, const Nominals& nominals,
                         QuillJoinedGlyphs& result, Work& work) {
  const int64_t list = gsub.featureList;
  const uint32_t featureCount = CountedRecords(d, list, QuillFontGsub::MaxFeatures, 6);
  if (featureCount == 0) return;
  std::array<std::optional<FormState>, 4> forms;
  std::vector<int64_t> subtables;
  for (uint32_t i = 0; i < featureCount; ++i) {
    if (!features.contains(i)) continue;
    const int64_t record = list + 2 + 6 * int64_t{i};
    const int32_t form = QuillFontGsub::FormOf(U32(d, record));
    if (form < 0) continue;
    const int64_t feature = list + U16(d, record + 4);
    const uint32_t lookupCount = FeatureLookupCount(d, feature);
    if (lookupCount == 0) continue;
    std::optional<FormState>& state = forms[static_cast<size_t>(form)];
    // Each form starts from its own copy of the nominal glyphs, so substitutions for one form
    // cannot leak into another. A form without a usable feature gets no state and writes nothing.
    if (!state) state = FormState{nominals.glyphs, std::vector<bool>(nominals.glyphs.size(), false)};
    for (uint32_t k = 0; k < lookupCount; ++k) {
      // Leaves only the lookup loop, so that the forms gathered so far are still written to the
      // result below.
      if (!work.Spend(1)) break;
      const int64_t lookup = QuillFontGsub::ResolveLookup(d, gsub.lookupList, U16(d, feature + 4 + 2 * int64_t{k}));
      if (lookup >= 0) ApplyLookup(d, lookup, *state, subtables, work);
    }
  }
  for (size_t form = 0; form < forms.size(); ++form) {
    if (!forms[form]) continue;
    const FormState& state = *forms[form];
    for (size_t i = 0; i < state.glyphs.size(); ++i) {
      // A letter that a lookup covered without changing its glyph is still recorded, with moved
      // false. One that was neither covered nor changed is left out.
      const bool moved = state.glyphs[i] != nominals.glyphs[i];
      if (moved || state.covered[i]) {
        result.Set(nominals.letters[i], static_cast<QuillForm>(form), state.glyphs[i], moved);
      }
    }
  }
  if (result.Substitutions == 0) result.Error = "The font's GSUB names no joined glyphs for these letters.";
}

void ReadLamAlefLigatures(Bytes d, const GsubHeader& gsub, const FeatureSet& features, QuillJoinedGlyphs& result,
                          Work& work) {
  // Lam glyph -> form of the ligature it starts: isolated after an initial or isolated lam, final
  // after a medial or final one; a final one stays final.
  std::unordered_map<uint32_t, QuillForm> lams;
  const std::array<std::pair<QuillForm, QuillForm>, 4> lamForms = {{
      {QuillForm::Initial, QuillForm::Isolated},
      {QuillForm::Isolated, QuillForm::Isolated},
      {QuillForm::Medial, QuillForm::Final},
      {QuillForm::Final, QuillForm::Final},
  }};
  for (const auto& [form, ligature] : lamForms) {
    const uint32_t glyph = result.GlyphIndex(Lam, form);
    if (glyph == 0) continue;
    auto [it, added] = lams.emplace(glyph, ligature);
    // One glyph can serve several lam forms. If initial and medial lam share glyph 50, its entry
    // changes from Isolated to Final, and Final is not replaced again.
    if (!added && it->second != QuillForm::Final) it->second = ligature;
  }
  if (lams.empty()) return;
  std::unordered_map<uint32_t, char16_t> alefs;
  for (const char16_t alef : QuillFontGsub::Alefs) {
    for (const QuillForm form : {QuillForm::Final, QuillForm::Isolated}) {
      const uint32_t glyph = result.GlyphIndex(alef, form);
      // The first entry for a glyph wins, so if two alefs share one, the ligature goes to the alef
      // listed earlier in Alefs.
      if (glyph != 0) alefs.emplace(glyph, alef);
    }
  }
  if (alefs.empty()) return;

  const int64_t list = gsub.featureList;
  const uint32_t featureCount = CountedRecords(d, list, QuillFontGsub::MaxFeatures, 6);
  std::vector<int64_t> subtables;
  for (uint32_t i = 0; i < featureCount; ++i) {
    if (!features.contains(i)) continue;
    const int64_t record = list + 2 + 6 * int64_t{i};
    const uint32_t tag = U32(d, record);
    if (tag != QuillFontGsub::FeatureRlig && tag != QuillFontGsub::FeatureLiga) continue;
    const int64_t feature = list + U16(d, record + 4);
    const uint32_t lookupCount = FeatureLookupCount(d, feature);
    for (uint32_t k = 0; k < lookupCount; ++k) {
      if (!work.Spend(1)) return;
      const int64_t lookup = QuillFontGsub::ResolveLookup(d, gsub.lookupList, U16(d, feature + 4 + 2 * int64_t{k}));
      // The lookup type is tested as well as the feature tag, because a feature may also list
      // lookups that are not ligature substitutions.
      if (lookup < 0 || !LookupSubtables(d, lookup, LookupLigature, subtables, work)) continue;
      for (const int64_t sub : subtables) {
        if (!Fits(d, sub, 6) || U16(d, sub) != 1) continue;
        const int64_t coverage = sub + U16(d, sub + 2);
        const uint32_t setCount = CountedRecords(d, sub + 4, 0xFFFF, 2);
        if (setCount == 0) continue;
        for (const QuillCoverageEntry& entry : QuillFontGsub::Coverage(d, coverage)) {
          if (!work.Spend(1)) return;
          const auto lam = lams.find(entry.Glyph);
          // The coverage index selects the ligature set, so an index without a set cannot be
          // followed.
          if (lam == lams.end() || entry.Index >= setCount) continue;
          const int64_t set = sub + U16(d, sub + 6 + 2 * int64_t{entry.Index});
          const uint32_t ligatureCount = CountedRecords(d, set, 0xFFFF, 2);
          // The whole set is charged before it is walked, so a set larger than the remaining
          // budget is not started.
          if (!work.Spend(ligatureCount)) return;
          for (uint32_t j = 0; j < ligatureCount; ++j) {
            const int64_t ligature = set + U16(d, set + 2 + 2 * int64_t{j});
            // The component count includes the first glyph, which coverage has already matched, so
            // 2 means lam plus one more glyph. That glyph sits at +4, the ligature's own glyph at
            // +0. Longer ligatures are passed over.
            if (!Fits(d, ligature, 6) || U16(d, ligature + 2) != 2) continue;
            const auto alef = alefs.find(U16(d, ligature + 4));
            if (alef != alefs.end()) result.SetLigature(alef->second, lam->second, U16(d, ligature));
          }
        }
      }
    }
  }
}

void ReadFont(Bytes d, std::span<const char16_t> letters, QuillJoinedGlyphs& result) {
  if (d.size() < 12) {
    result.Error = "Not a font: fewer than 12 bytes.";
    return;
  }
  if (letters.empty()) {
    result.Error = "No letters asked for.";
    return;
  }
  int64_t face = 0;
  switch (QuillFontGsub::LocateFace(d, face)) {
    case QuillFontGsub::FaceStatus::TruncatedCollection:
      result.Error = "Truncated .ttc header.";
      return;
    case QuillFontGsub::FaceStatus::BadFaceOffset:
      result.Error = "Bad .ttc face offset.";
      return;
    case QuillFontGsub::FaceStatus::Found:
      break;
  }
  const auto tables = QuillFontGsub::ReadTableDirectory(d, face);
  if (!tables) {
    result.Error = "Unreadable table directory.";
    return;
  }
  const auto cmap = tables->find(QuillFontGsub::Tag("cmap"));
  if (cmap == tables->end()) {
    result.Error = "The font maps no characters (no cmap table).";
    return;
  }
  const int64_t subtable = QuillFontGsub::BestCmapSubtable(d, cmap->second);
  if (subtable < 0) {
    result.Error = "No usable cmap subtable.";
    return;
  }

  Nominals nominals;
  // Gives each letter a single position even when it is asked for twice, which keeps the letters
  // and glyphs vectors aligned.
  std::unordered_map<char16_t, size_t> seen;
  for (const char16_t letter : letters) {
    const uint32_t glyph = QuillFontGsub::LookupGlyph(d, subtable, letter);
    if (glyph == 0) continue;
    result.SetNominal(letter, glyph);
    const auto [it, added] = seen.emplace(letter, nominals.letters.size());
    if (added) {
      nominals.letters.push_back(letter);
      nominals.glyphs.push_back(glyph);
    } else {
      nominals.glyphs[it->second] = glyph;
    }
  }
  // Set once the cmap has been searched. The GSUB failures below leave it true and only fill
  // Error, so the nominal glyphs stay usable.
  result.IsValid = true;
  if (nominals.letters.empty()) {
    result.Error = "The font has none of those letters.";
    return;
  }
  const auto gsubTable = tables->find(QuillFontGsub::Tag("GSUB"));
  if (gsubTable == tables->end()) {
    result.Error = "The font has no GSUB table.";
    return;
  }
  const int64_t g = gsubTable->second;
  // Ten bytes cover a 4-byte version and the three 16-bit offsets read below, at +4, +6 and +8.
  if (!Fits(d, g, 10)) {
    result.Error = "Truncated GSUB header.";
    return;
  }
  const GsubHeader gsub{g + U16(d, g + 4), g + U16(d, g + 6), g + U16(d, g + 8)};
  const auto features = QuillFontGsub::ScriptFeatures(d, gsub.scriptList);
  if (!features || features->empty()) {
    result.Error = "The font's GSUB does not wire any feature to the Arabic script.";
    return;
  }
  // Both passes draw on the same budget, so the ligature search gets only what the joining pass
  // left.
  Work work;
  ReadJoiningFeatures(d, gsub, *features, nominals, result, work);
  ReadLamAlefLigatures(d, gsub, *features, result, work);
}

}  // namespace

// Reads big-endian, so bytes 01 F4 give 500. A position that does not fit gives 0, the same as a
// stored 0; callers that must tell the two apart test Fits first.
uint16_t QuillFontGsub::ReadU16(Bytes data, int64_t offset) {
  if (!Fits(data, offset, 2)) return 0;
  const auto at = static_cast<size_t>(offset);
  return static_cast<uint16_t>((data[at] << 8) | data[at + 1]);
}

uint32_t QuillFontGsub::ReadU32(Bytes data, int64_t offset) {
  if (!Fits(data, offset, 4)) return 0;
  const auto at = static_cast<size_t>(offset);
  return (uint32_t{data[at]} << 24) | (uint32_t{data[at + 1]} << 16) | (uint32_t{data[at + 2]} << 8) |
         uint32_t{data[at + 3]};
}

QuillFontGsub::FaceStatus QuillFontGsub::LocateFace(Bytes data, int64_t& offset) {
  offset = 0;
  // Data without the collection tag is taken as a single font at offset 0. Found therefore does
  // not prove that the data is a font; reading the table directory tests that further.
  if (ReadU32(data, 0) != TagTtcf) return FaceStatus::Found;
  if (data.size() < 16) return FaceStatus::TruncatedCollection;
  // The first face's offset follows the tag, the version and the face count, 4 bytes each.
  offset = ReadU32(data, 12);
  return Fits(data, offset, 12) ? FaceStatus::Found : FaceStatus::BadFaceOffset;
}

QuillJoinedGlyphs QuillFontGsub::Read(Bytes data, std::span<const char16_t> letters) {
  QuillJoinedGlyphs result;
  // What ReadFont stored before an exception stays in the result, so IsValid can be true beside an
  // Error.
  try {
    ReadFont(data, letters, result);
  } catch (const std::exception& e) {
    result.Error = e.what();
  } catch (...) {
    result.Error = "Unexpected failure while reading the font.";
  }
  return result;
}

std::optional<QuillFontGsub::TableDirectory> QuillFontGsub::ReadTableDirectory(Bytes data, int64_t offset) {
  if (!Fits(data, offset, 12)) return std::nullopt;
  const uint32_t count = ReadU16(data, offset + 4);
  if (count < 1 || count > MaxTables || !Fits(data, offset + 12, 16 * int64_t{count})) return std::nullopt;
  TableDirectory tables;
  for (uint32_t i = 0; i < count; ++i) {
    const int64_t record = offset + 12 + 16 * int64_t{i};
    const int64_t table = ReadU32(data, record + 8);
    // A table that starts past the end is left out and so looks absent to callers. Its length is
    // not checked here, so readers of a table must do their own bounds checks. If a tag repeats,
    // the last record wins.
    if (table < static_cast<int64_t>(data.size())) tables[ReadU32(data, record)] = table;
  }
  return tables;
}

int64_t QuillFontGsub::BestCmapSubtable(Bytes data, int64_t cmapOffset) {
  const uint32_t count = CountedRecords(data, cmapOffset + 2, MaxTables, 8);
  if (!Fits(data, cmapOffset, 4) || count == 0) return -1;
  int64_t best = -1;
  int32_t bestScore = -1;
  for (uint32_t i = 0; i < count; ++i) {
    const int64_t record = cmapOffset + 4 + 8 * int64_t{i};
    const int64_t sub = cmapOffset + ReadU32(data, record + 4);
    if (!Fits(data, sub, 2)) continue;
    const int32_t score = ScoreEncoding(ReadU16(data, record), ReadU16(data, record + 2));
    // The strict comparison lets the earlier record win a tie. Starting from -1 allows an encoding
    // that scores 0 to be chosen when nothing better exists.
    if (score > bestScore) {
      bestScore = score;
      best = sub;
    }
  }
  return best;
}

// Ranks full Unicode encodings above those limited to 16-bit code points, then the Windows symbol
// and Macintosh encodings. A font offering both (3, 1) and (3, 10) is read through the latter, 100
// against 80.
int32_t QuillFontGsub::ScoreEncoding(int32_t platformId, int32_t encodingId) {
  if (platformId == 3 && encodingId == 10) return 100;
  if (platformId == 0 && encodingId >= 4) return 90;
  if (platformId == 3 && encodingId == 1) return 80;
  if (platformId == 0 && encodingId >= 0 && encodingId <= 3) return 70;
  if (platformId == 3 && encodingId == 0) return 20;
  if (platformId == 1) return 10;
  return 0;
}

uint32_t QuillFontGsub::LookupGlyph(Bytes data, int64_t subtable, uint32_t codePoint) {
  switch (ReadU16(data, subtable)) {
    case 0: return Fits(data, subtable, 2) ? LookupFormat0(data, subtable, codePoint) : 0;
    case 4: return LookupFormat4(data, subtable, codePoint);
    case 6: return LookupFormat6(data, subtable, codePoint);
    case 12: return LookupFormat12(data, subtable, codePoint);
    default: return 0;
  }
}

uint32_t QuillFontGsub::LookupFormat0(Bytes data, int64_t subtable, uint32_t codePoint) {
  if (codePoint > 255 || !Fits(data, subtable + 6 + codePoint, 1)) return 0;
  return data[static_cast<size_t>(subtable + 6 + codePoint)];
}

uint32_t QuillFontGsub::LookupFormat4(Bytes data, int64_t subtable, uint32_t codePoint) {
  if (codePoint > 0xFFFF) return 0;
  const int64_t segX2 = ReadU16(data, subtable + 6);
  // The size is 14 header bytes, 2 bytes of padding and four arrays of segX2 bytes each: 3
  // segments give segX2 = 6 and need 40 bytes.
  if (segX2 < 2 || !Fits(data, subtable, 16 + 4 * segX2)) return 0;
  const int64_t segCount = segX2 / 2;
  const int64_t ends = subtable + 14;
  const int64_t starts = ends + segX2 + 2;
  const int64_t deltas = starts + segX2;
  const int64_t rangeOffsets = deltas + segX2;
  // First segment whose end is at or past the code point.
  int64_t lo = 0;
  int64_t hi = segCount;
  // Relies on segment ends in ascending order. The segment found may still start after the code
  // point, which then lies in a gap and has no glyph.
  while (lo < hi) {
    const int64_t mid = lo + (hi - lo) / 2;
    if (ReadU16(data, ends + 2 * mid) < codePoint) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  if (lo >= segCount) return 0;
  const uint32_t start = ReadU16(data, starts + 2 * lo);
  if (codePoint < start) return 0;
  const uint32_t delta = ReadU16(data, deltas + 2 * lo);
  const int64_t rangeOffsetAt = rangeOffsets + 2 * lo;
  const uint32_t rangeOffset = ReadU16(data, rangeOffsetAt);
  // The sum wraps at 16 bits: code 0x644 (1604) with delta 0xFA00 (64000) gives 65604, which
  // becomes glyph 68.
  if (rangeOffset == 0) return (codePoint + delta) & 0xFFFF;
  // The range offset counts bytes from its own slot, not from the subtable. With the slot at 200,
  // an offset of 20 and the third code of the segment, the glyph is at 200 + 20 + 4 = 224.
  const int64_t glyphAt = rangeOffsetAt + rangeOffset + 2 * int64_t{codePoint - start};
  if (!Fits(data, glyphAt, 2)) return 0;
  const uint32_t glyph = ReadU16(data, glyphAt);
  // A stored 0 means the missing glyph, so adding the delta would turn it into a wrong real one.
  return glyph == 0 ? 0 : (glyph + delta) & 0xFFFF;
}

uint32_t QuillFontGsub::LookupFormat6(Bytes data, int64_t subtable, uint32_t codePoint) {
  const uint32_t first = ReadU16(data, subtable + 6);
  const uint32_t count = ReadU16(data, subtable + 8);
  // The first test must precede the unsigned subtraction, which would wrap for smaller codes. With
  // first 0x620 and count 43, code 0x644 has index 36 and is read at +82.
  if (codePoint < first || codePoint - first >= count) return 0;
  return ReadU16(data, subtable + 10 + 2 * int64_t{codePoint - first});
}

uint32_t QuillFontGsub::LookupFormat12(Bytes data, int64_t subtable, uint32_t codePoint) {
  const int64_t groupCount = ReadU32(data, subtable + 12);
  // The whole group array must fit before the search, because a read past the end gives 0 and
  // would mislead the comparisons.
  if (groupCount < 1 || groupCount > 200000 || !Fits(data, subtable + 16, 12 * groupCount)) return 0;
  const int64_t groups = subtable + 16;
  int64_t lo = 0;
  int64_t hi = groupCount;
  while (lo < hi) {
    const int64_t mid = lo + (hi - lo) / 2;
    const int64_t group = groups + 12 * mid;
    if (ReadU32(data, group + 4) < codePoint) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  if (lo >= groupCount) return 0;
  const int64_t group = groups + 12 * lo;
  const uint32_t start = ReadU32(data, group);
  if (codePoint < start || codePoint > ReadU32(data, group + 4)) return 0;
  // Glyphs run in step with the codes: a group from 0x600 to 0x6FF starting at glyph 300 gives 368
  // for 0x644.
  return static_cast<uint32_t>((uint64_t{ReadU32(data, group + 8)} + (codePoint - start)) & 0xFFFFFFFFu);
}

std::optional<QuillFontGsub::FeatureSet> QuillFontGsub::ScriptFeatures(Bytes data, int64_t scriptList) {
  const uint32_t count = CountedRecords(data, scriptList, MaxScripts, 6);
  if (count == 0) return std::nullopt;
  int64_t chosen = -1;
  for (uint32_t i = 0; i < count; ++i) {
    const int64_t record = scriptList + 2 + 6 * int64_t{i};
    const uint32_t tag = ReadU32(data, record);
    if (tag == ScriptArabic) {
      chosen = record;
      break;
    }
    // The default script is only a fallback; the loop goes on, so an Arabic record further down
    // still replaces it.
    if (tag == ScriptDefault && chosen < 0) chosen = record;
  }
  if (chosen < 0) return std::nullopt;
  const int64_t script = scriptList + ReadU16(data, chosen + 4);
  if (!Fits(data, script, 4)) return std::nullopt;
  FeatureSet features;
  // Features of the default language and of each listed language are merged, so a feature wired
  // for just one language counts too.
  if (const uint16_t defaultLangSys = ReadU16(data, script); defaultLangSys != 0) {
    AddLangSysFeatures(data, script + defaultLangSys, features);
  }
  const uint32_t langSysCount = CountedRecords(data, script + 2, MaxScripts, 6);
  for (uint32_t i = 0; i < langSysCount; ++i) {
    const uint16_t langSys = ReadU16(data, script + 4 + 6 * int64_t{i} + 4);
    if (langSys != 0) AddLangSysFeatures(data, script + langSys, features);
  }
  return features;
}

void QuillFontGsub::AddLangSysFeatures(Bytes data, int64_t langSys, FeatureSet& features) {
  if (!Fits(data, langSys, 6)) return;
  // 0xFFFF marks the absence of a required feature. Any other index is stored outside the counted
  // list and must be added separately.
  if (const uint16_t required = ReadU16(data, langSys + 2); required != 0xFFFF) features.insert(required);
  const uint32_t count = CountedRecords(data, langSys + 4, MaxFeatures, 2);
  for (uint32_t i = 0; i < count; ++i) features.insert(ReadU16(data, langSys + 6 + 2 * int64_t{i}));
}

int64_t QuillFontGsub::ResolveLookup(Bytes data, int64_t lookupList, int32_t index) {
  const uint32_t count = CountedRecords(data, lookupList, MaxLookups, 2);
  // -1 stands for no such lookup. A returned position is not itself checked to fit;
  // LookupSubtables does that before reading.
  if (index < 0 || static_cast<uint32_t>(index) >= count) return -1;
  return lookupList + ReadU16(data, lookupList + 2 + 2 * int64_t{index});
}

// The index is later cast to QuillForm, so the order of FeatureTags must match the order of that
// enum.
int32_t QuillFontGsub::FormOf(uint32_t featureTag) {
  for (size_t i = 0; i < FeatureTags.size(); ++i) {
    if (FeatureTags[i] == featureTag) return static_cast<int32_t>(i);
  }
  return -1;
}

QuillCoverageSequence::QuillCoverageSequence(std::span<const uint8_t> data, int64_t offset)
    : _data(data), _offset(offset) {
  const uint16_t format = QuillFontGsub::ReadU16(data, offset);
  const uint32_t count = QuillFontGsub::ReadU16(data, offset + 2);
  if (!Fits(data, offset, 4)) return;
  // Format and count are stored only when the full record array fits, so Advance can read records
  // without checking bounds again.
  if ((format == 1 && Fits(data, offset + 4, 2 * int64_t{count})) ||
      (format == 2 && Fits(data, offset + 4, 6 * int64_t{count}))) {
    _format = format;
    _count = count;
  }
}

QuillCoverageSequence::Iterator QuillCoverageSequence::begin() const {
  Iterator it;
  // The iterator points back to the sequence, which must outlive it.
  it._seq = this;
  it._done = false;
  it._item = 0;
  it._inRange = false;
  if (_format == 1) {
    // Advance() moves past the current item, so start one before the first.
    it._item = static_cast<uint32_t>(-1);
  }
  it.Advance();
  return it;
}

void QuillCoverageSequence::Iterator::Advance() {
  const QuillCoverageSequence& s = *_seq;
  if (s._format == 1) {
    ++_item;
    if (_item >= s._count) {
      _done = true;
      return;
    }
    _entry = {QuillFontGsub::ReadU16(s._data, s._offset + 4 + 2 * int64_t{_item}), _item};
    return;
  }
  if (s._format != 2) {
    _done = true;
    return;
  }
  // Each call yields one glyph and resumes inside the current range. A range 10 to 12 with first
  // index 5 gives (10, 5), (11, 6) and (12, 7); the next call finds 13 past the end and moves on.
  while (_item < s._count) {
    const int64_t record = s._offset + 4 + 6 * int64_t{_item};
    const uint32_t start = QuillFontGsub::ReadU16(s._data, record);
    const uint32_t end = QuillFontGsub::ReadU16(s._data, record + 2);
    // A reversed range, or one spanning more than MaxCoverage, is skipped whole and the following
    // ranges are still read.
    if (end >= start && end - start <= QuillFontGsub::MaxCoverage) {
      if (!_inRange) {
        _glyph = start;
        _inRange = true;
      }
      if (_glyph <= end) {
        const uint32_t first = QuillFontGsub::ReadU16(s._data, record + 4);
        _entry = {_glyph, first + (_glyph - start)};
        ++_glyph;
        return;
      }
    }
    ++_item;
    // Makes the next record begin at its own start instead of continuing from the last glyph.
    _inRange = false;
  }
  _done = true;
}

}  // namespace Quillset
