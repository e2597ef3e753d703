#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "quillset/QuillForm.h"

namespace Quillset {

// What one read of a font's cmap and GSUB found: per letter the glyph of each form (0 = none) and
// the lam-alef ligature glyphs.
class QuillJoinedGlyphs {
 public:
  bool IsValid = false;       // the cmap was read, even when a later step failed
  std::string Error;          // empty, or the first problem found
  int32_t Substitutions = 0;  // form glyphs that differ from the letter's nominal glyph

  bool HasJoiningFeatures() const { return Substitutions > 0; }
  int32_t LetterCount() const { return static_cast<int32_t>(_order.size()); }
  // Letters with a nominal glyph, in the order they were first set.
  const std::vector<char16_t>& Letters() const { return _order; }

  uint32_t GlyphIndex(char16_t letter, QuillForm form) const;
  bool Has(char16_t letter, QuillForm form) const { return GlyphIndex(letter, form) != 0; }
  uint32_t NominalGlyph(char16_t letter) const { return GlyphIndex(letter, QuillForm::Isolated); }

  // Starts the letter afresh with only its nominal glyph; glyph 0 is ignored.
  void SetNominal(char16_t letter, uint32_t glyph);
  // Stores a form glyph of a known letter; counts a substitution when the glyph moved.
  void Set(char16_t letter, QuillForm form, uint32_t glyph, bool moved = true);

  static int32_t LigatureKey(char16_t alef, QuillForm form);
  void SetLigature(char16_t alef, QuillForm form, uint32_t glyph);
  uint32_t LigatureGlyph(char16_t alef, QuillForm form) const;
  int32_t LigatureCount() const { return static_cast<int32_t>(_ligatures.size()); }

 private:
  std::unordered_map<char16_t, std::array<uint32_t, 4>> _glyphs;
  std::vector<char16_t> _order;
  std::unordered_map<int32_t, uint32_t> _ligatures;
};

}  // namespace Quillset
