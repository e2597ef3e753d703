/*
 * Builds small glyph tables by hand and reads them back, so no font is needed. Letters must enter
 * through SetNominal before Set can attach joined forms to them, while lam-alef ligatures live
 * apart under a key made of alef and form. Glyph 0 stands for "no glyph" on the way in and on the
 * way out.
 */
#include "quillset/QuillJoinedGlyphs.h"

#include <gtest/gtest.h>

using namespace Quillset;

namespace {

TEST(QuillJoinedGlyphs, StoresFormsOfKnownLettersOnly) {
  QuillJoinedGlyphs g;
  g.SetNominal(u'\u0628', 10);
  g.SetNominal(u'\u0627', 30);
  g.SetNominal(u'\u0644', 0);  // no glyph: not a letter of the font
  g.Set(u'\u0628', QuillForm::Initial, 11);
  // With false as last argument the form is stored but not counted, so Substitutions stays at 1
  // although glyphs 11 and 12 can both be read back.
  g.Set(u'\u0628', QuillForm::Medial, 12, false);
  g.Set(u'\u0644', QuillForm::Initial, 21);  // unknown letter
  g.Set(u'\u0627', QuillForm::Final, 0);     // no glyph

  EXPECT_EQ(g.LetterCount(), 2);
  EXPECT_EQ(g.Letters(), (std::vector<char16_t>{u'\u0628', u'\u0627'}));
  EXPECT_EQ(g.Substitutions, 1);
  EXPECT_TRUE(g.HasJoiningFeatures());
  EXPECT_EQ(g.NominalGlyph(u'\u0628'), 10u);
  EXPECT_EQ(g.GlyphIndex(u'\u0628', QuillForm::Initial), 11u);
  EXPECT_EQ(g.GlyphIndex(u'\u0628', QuillForm::Medial), 12u);
  EXPECT_FALSE(g.Has(u'\u0628', QuillForm::Final));
  EXPECT_FALSE(g.Has(u'\u0644', QuillForm::Initial));
  EXPECT_FALSE(g.Has(u'\u0627', QuillForm::Final));
  // Values outside the four forms answer 0 instead of reaching past a letter's slots.
  EXPECT_EQ(g.GlyphIndex(u'\u0628', static_cast<QuillForm>(4)), 0u);
  EXPECT_EQ(g.GlyphIndex(u'\u0628', static_cast<QuillForm>(-1)), 0u);

  // A fresh nominal glyph drops the forms set before and keeps the letter's place.
  g.SetNominal(u'\u0628', 15);
  EXPECT_EQ(g.NominalGlyph(u'\u0628'), 15u);
  EXPECT_FALSE(g.Has(u'\u0628', QuillForm::Initial));
  EXPECT_EQ(g.Letters(), (std::vector<char16_t>{u'\u0628', u'\u0627'}));
}

TEST(QuillJoinedGlyphs, KeepsLamAlefLigaturesPerAlefAndForm) {
  QuillJoinedGlyphs g;
  EXPECT_EQ(QuillJoinedGlyphs::LigatureKey(u'\u0627', QuillForm::Final), 0x0627 * 4 + 1);
  g.SetLigature(u'\u0627', QuillForm::Isolated, 100);
  g.SetLigature(u'\u0627', QuillForm::Final, 101);
  g.SetLigature(u'\u0627', QuillForm::Final, 102);  // a later finding overwrites
  g.SetLigature(u'\u0622', QuillForm::Isolated, 0);
  // Glyph 102 replaced 101 under the same key and glyph 0 stored nothing, which leaves two
  // entries.
  EXPECT_EQ(g.LigatureCount(), 2);
  EXPECT_EQ(g.LigatureGlyph(u'\u0627', QuillForm::Isolated), 100u);
  EXPECT_EQ(g.LigatureGlyph(u'\u0627', QuillForm::Final), 102u);
  EXPECT_EQ(g.LigatureGlyph(u'\u0622', QuillForm::Isolated), 0u);
  EXPECT_FALSE(g.HasJoiningFeatures());
}

}  // namespace
