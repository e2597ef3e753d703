/*
 * Maps code points to glyph indices, and glyph indices to advances and straight-alpha RGBA pixels.
 * FontEngine fills the fields beforehand: outline faces keep scale_ at 1 and are drawn unhinted at
 * the point size, while bitmap faces are read at their strike's size and multiplied by scale_.
 * FT_Load_Glyph overwrites the face's single glyph slot, even from these const methods, so Render
 * copies the pixels out before it returns.
 */
#include "platform/FontFace.h"

#include <algorithm>
#include <cmath>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

namespace Tavrel::Platform {

namespace {
FT_Face Ft(void* f) { return static_cast<FT_Face>(f); }

// A box filter from src (w x h RGBA, premultiplied while summing) down to dst's size.
void Shrink(const std::vector<std::uint8_t>& src, int w, int h, GlyphBitmap& dst) {
    dst.Rgba.assign(size_t(dst.Width) * dst.Height * 4, 0);
    float sx = float(w) / dst.Width, sy = float(h) / dst.Height;
    for (int y = 0; y < dst.Height; ++y)
        for (int x = 0; x < dst.Width; ++x) {
            // The box covers whole source pixels, so neighbours can overlap: shrinking 10 columns
            // to 4 makes sx 2.5, and x = 0 reads columns 0 to 2, x = 1 columns 2 to 4. It is at
            // least one pixel wide, which keeps n above zero.
            int x0 = int(x * sx), x1 = std::max(x0 + 1, std::min(w, int(std::ceil((x + 1) * sx))));
            int y0 = int(y * sy), y1 = std::max(y0 + 1, std::min(h, int(std::ceil((y + 1) * sy))));
            float r = 0, g = 0, b = 0, a = 0;
            for (int yy = y0; yy < y1; ++yy)
                for (int xx = x0; xx < x1; ++xx) {
                    const std::uint8_t* p = &src[(size_t(yy) * w + xx) * 4];
                    float pa = p[3] / 255.f;
                    // Colour is weighted by alpha so that transparent pixels do not darken the
                    // edges.
                    r += p[0] * pa, g += p[1] * pa, b += p[2] * pa, a += p[3];
                }
            float n = float((x1 - x0) * (y1 - y0));
            std::uint8_t* q = &dst.Rgba[(size_t(y) * dst.Width + x) * 4];
            float alpha = a / n;
            if (alpha > 0) {
                // Undoes the weighting. One opaque red and one transparent pixel give alpha 127.5
                // and k 2, so red returns to 255 and the stored alpha is 128.
                float k = 255.f / alpha;
                q[0] = std::uint8_t(std::min(255.f, r / n * k + 0.5f));
                q[1] = std::uint8_t(std::min(255.f, g / n * k + 0.5f));
                q[2] = std::uint8_t(std::min(255.f, b / n * k + 0.5f));
            }
            q[3] = std::uint8_t(std::min(255.f, alpha + 0.5f));
        }
}
}  // namespace

FontFace::~FontFace() {
    // Members are destroyed after this body, so bytes_ is still there while FreeType closes the
    // face.
    if (face_) FT_Done_Face(Ft(face_));
}

unsigned FontFace::GlyphIndex(char32_t code) const {
    if (!face_ || code > 0x10FFFF) return 0;
    return FT_Get_Char_Index(Ft(face_), FT_ULong(code));
}

bool FontFace::Advance(unsigned glyph, float& advance) const {
    FT_Face f = Ft(face_);
    if (!f || glyph >= unsigned(glyphCount_)) return false;
    if (scalable_) {
        // Unscaled font units: 600 units at 1000 per em and size 90 advance 54 pixels.
        FT_Fixed units = 0;
        if (FT_Get_Advance(f, glyph, FT_LOAD_NO_SCALE, &units) != 0) return false;
        advance = units * pointSize_ / f->units_per_EM;
    } else {
        if (FT_Load_Glyph(f, glyph, FT_LOAD_COLOR) != 0) return false;
        advance = f->glyph->advance.x / 64.f * scale_;
    }
    return std::isfinite(advance);
}

bool FontFace::Render(unsigned glyph, GlyphBitmap& out, int maxSide) const {
    FT_Face f = Ft(face_);
    if (!f || glyph >= unsigned(glyphCount_)) return false;
    FT_Int32 flags = scalable_ ? FT_LOAD_NO_HINTING : FT_LOAD_COLOR;
    if (color_) flags |= FT_LOAD_COLOR;
    if (FT_Load_Glyph(f, glyph, flags) != 0) return false;
    FT_GlyphSlot slot = f->glyph;
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
    const FT_Bitmap& bm = slot->bitmap;
    int w = int(bm.width), h = int(bm.rows);
    // Reset only once the glyph has loaded; a blank glyph leaves Width and Height at 0 and still
    // succeeds.
    out = {};
    if (w <= 0 || h <= 0) return true;  // a blank glyph (a space)
    // A coarse limit before allocating, four times maxSide because a large strike may still shrink
    // to fit. The exact limit is tested after scaling.
    if (w > maxSide * 4 || h > maxSide * 4) return false;
    std::vector<std::uint8_t> rgba(size_t(w) * h * 4, 0);
    bool color = bm.pixel_mode == FT_PIXEL_MODE_BGRA;
    for (int y = 0; y < h; ++y) {
        // Rows are stepped by pitch, in bytes, because they may be padded beyond w.
        const unsigned char* row = bm.buffer + std::ptrdiff_t(y) * bm.pitch;
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
            switch (bm.pixel_mode) {
            case FT_PIXEL_MODE_GRAY: p[0] = p[1] = p[2] = 255, p[3] = row[x]; break;
            // Eight pixels to a byte, highest bit first: x = 10 tests 0x20 in row[1].
            case FT_PIXEL_MODE_MONO: p[0] = p[1] = p[2] = 255, p[3] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0; break;
            case FT_PIXEL_MODE_BGRA: {
                // Premultiplied BGRA to straight RGBA.
                const unsigned char* q = row + x * 4;
                std::uint8_t a = q[3];
                // Fully transparent pixels stay zero, which also avoids dividing by zero.
                if (a) {
                    p[0] = std::uint8_t(std::min(255, (q[2] * 255 + a / 2) / a));
                    p[1] = std::uint8_t(std::min(255, (q[1] * 255 + a / 2) / a));
                    p[2] = std::uint8_t(std::min(255, (q[0] * 255 + a / 2) / a));
                }
                p[3] = a;
                break;
            }
            default: return false;
            }
        }
    }
    out.Color = color;
    if (scale_ != 1) {
        double sw = std::round(double(w) * scale_), sh = std::round(double(h) * scale_);
        // Checked before the scaled copy is made: a strike far below the point size grows a lot.
        if (sw > maxSide || sh > maxSide) return false;
        // A tiny glyph that rounds to 0 keeps one pixel, since Shrink divides by these sizes.
        out.Width = std::max(1, int(sw));
        out.Height = std::max(1, int(sh));
        out.Left = int(std::lround(slot->bitmap_left * scale_));
        out.Top = int(std::lround(slot->bitmap_top * scale_));
        Shrink(rgba, w, h, out);
    } else {
        out.Width = w;
        out.Height = h;
        out.Left = slot->bitmap_left;
        out.Top = slot->bitmap_top;
        out.Rgba = std::move(rgba);
    }
    // The out bitmap is already filled here, so callers must go by the result and not by its
    // contents.
    if (out.Width > maxSide || out.Height > maxSide) return false;
    return true;
}

}  // namespace Tavrel::Platform
