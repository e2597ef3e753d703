#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tavrel::Platform {

// A glyph drawn into pixels: straight-alpha RGBA, top row first. Left and Top place its upper-left
// corner from the pen position on the baseline (Top points up). Plain glyphs are white with the
// coverage in alpha; colour glyphs carry their own colours.
struct GlyphBitmap {
    int Width = 0;
    int Height = 0;
    int Left = 0;
    int Top = 0;
    bool Color = false;
    std::vector<std::uint8_t> Rgba;
};

// One font face opened by the font engine at a point size (pixels per em). Metrics are in pixels
// at that size, y up; advances are the font's own, unhinted, so that layout is exact at any scale.
// Fonts made of bitmap strikes (colour emoji) are scaled from their nearest strike.
class FontFace {
public:
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    float PointSize() const { return pointSize_; }
    const std::string& Family() const { return family_; }
    const std::string& Style() const { return style_; }
    bool Bold() const { return bold_; }
    bool Italic() const { return italic_; }
    // The face holds colour glyphs (emoji).
    bool HasColor() const { return color_; }
    int GlyphCount() const { return glyphCount_; }
    // 0 when the face maps no glyph to the code point.
    unsigned GlyphIndex(char32_t code) const;

    float Ascender() const { return ascender_; }
    float Descender() const { return descender_; }  // below the baseline, so negative
    float LineHeight() const { return lineHeight_; }
    float UnderlinePosition() const { return underlinePosition_; }  // negative: below the baseline
    float UnderlineThickness() const { return underlineThickness_; }

    // False for a glyph index the face does not have or cannot load.
    bool Advance(unsigned glyph, float& advance) const;
    // The glyph's outline filled into pixels, or its bitmap; false when it cannot be drawn or is
    // larger than maxSide pixels on a side.
    bool Render(unsigned glyph, GlyphBitmap& out, int maxSide = 4096) const;

private:
    friend class FontEngine;
    FontFace() = default;

    void* face_ = nullptr;  // FT_Face, kept out of this header
    std::shared_ptr<const std::vector<std::uint8_t>> bytes_;  // FreeType reads them for the face's life
    float pointSize_ = 0;
    float scale_ = 1;  // point size over the selected strike's size, for bitmap fonts
    bool scalable_ = true;
    std::string family_;
    std::string style_;
    bool bold_ = false;
    bool italic_ = false;
    bool color_ = false;
    int glyphCount_ = 0;
    float ascender_ = 0;
    float descender_ = 0;
    float lineHeight_ = 0;
    float underlinePosition_ = 0;
    float underlineThickness_ = 0;
};

}  // namespace Tavrel::Platform
