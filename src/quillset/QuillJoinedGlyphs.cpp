/*
 * Keeps a four-slot glyph array per letter, indexed by form, and a separate map for ligatures.
 * Glyph 0 means none throughout: setters ignore it and lookups return it. SetNominal has to come
 * before Set, which skips letters it does not know.
 */
#include "quillset/QuillJoinedGlyphs.h"

namespace Quillset {

namespace {
// A form cast from another number would otherwise index past the four slots.
bool ValidForm(QuillForm form) {
  const auto f = static_cast<int32_t>(form);
  return f >= 0 && f <= 3;
}
}  // namespace

uint32_t QuillJoinedGlyphs::GlyphIndex(char16_t letter, QuillForm form) const {
  if (!ValidForm(form)) return 0;
  const auto it = _glyphs.find(letter);
  return it == _glyphs.end() ? 0 : it->second[static_cast<size_t>(form)];
}

void QuillJoinedGlyphs::SetNominal(char16_t letter, uint32_t glyph) {
  if (glyph == 0) return;
  const auto [it, added] = _glyphs.insert_or_assign(letter, std::array<uint32_t, 4>{glyph, 0, 0, 0});
  // Setting a letter again wipes its other forms but keeps its first place in the order, without a
  // duplicate.
  if (added) _order.push_back(letter);
}

void QuillJoinedGlyphs::Set(char16_t letter, QuillForm form, uint32_t glyph, bool moved) {
  if (glyph == 0 || !ValidForm(form)) return;
  const auto it = _glyphs.find(letter);
  if (it == _glyphs.end()) return;
  it->second[static_cast<size_t>(form)] = glyph;
  if (moved) ++Substitutions;
}

int32_t QuillJoinedGlyphs::LigatureKey(char16_t alef, QuillForm form) {
  // Four consecutive keys per letter keep forms apart: 0x0627 with Final gives 1575 * 4 + 1 =
  // 6301.
  return static_cast<int32_t>(alef & 0xFFFF) * 4 + static_cast<int32_t>(form);
}

void QuillJoinedGlyphs::SetLigature(char16_t alef, QuillForm form, uint32_t glyph) {
  if (glyph == 0 || !ValidForm(form)) return;
  _ligatures[LigatureKey(alef, form)] = glyph;
}

uint32_t QuillJoinedGlyphs::LigatureGlyph(char16_t alef, QuillForm form) const {
  if (!ValidForm(form)) return 0;
  const auto it = _ligatures.find(LigatureKey(alef, form));
  return it == _ligatures.end() ? 0 : it->second;
}

}  // namespace Quillset
