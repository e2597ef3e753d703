/*
 * Turns font bytes into a FontFace that FreeType can draw from, with its metrics in pixels at the
 * requested point size, y up. The path overload reads the whole file and passes the bytes to the
 * other overload, which checks them, opens the face, sizes it and fills in the fields. Outline
 * faces take their metrics from font units, bitmap faces from the strike nearest the point size.
 * Failures return null and leave a reason in why.
 */
#include "platform/FontEngine.h"

#include <cmath>
#include <fstream>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

namespace Tavrel::Platform {

namespace {
// One library for the process; FreeType libraries are not shared across threads and all text
// work happens on the main thread.
FT_Library Library() {
    // Started by the first call. A failed start is kept as null, so later loads fail with the same
    // reason and do not retry.
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) l = nullptr;
        return l;
    }();
    return lib;
}

void Say(std::string* why, std::string text) {
    if (why) *why = std::move(text);
}
}  // namespace

std::shared_ptr<std::vector<std::uint8_t>> FontEngine::ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return nullptr;
    std::streamoff size = in.tellg();
    if (size < 0) return nullptr;
    // An empty file gives an empty vector, not null, so LoadFace reports "no font bytes" and not
    // "cannot read".
    auto bytes = std::make_shared<std::vector<std::uint8_t>>(size_t(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes->data()), size)) return nullptr;
    return bytes;
}

std::shared_ptr<FontFace> FontEngine::LoadFace(const std::filesystem::path& file, float pointSize, std::string* why) {
    auto bytes = ReadFile(file);
    if (!bytes) {
        Say(why, "cannot read " + file.string());
        return nullptr;
    }
    return LoadFace(std::move(bytes), pointSize, why);
}

std::shared_ptr<FontFace> FontEngine::LoadFace(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                               float pointSize, std::string* why) {
    if (!bytes || bytes->empty()) {
        Say(why, "no font bytes");
        return nullptr;
    }
    // Written as a negated test so that NaN is refused too.
    if (!(pointSize > 0) || pointSize > 1000) {
        Say(why, "point size out of range");
        return nullptr;
    }
    FT_Library lib = Library();
    if (!lib) {
        Say(why, "the font engine did not start");
        return nullptr;
    }
    FT_Face face = nullptr;
    // FreeType does not copy the buffer, so the bytes must outlive the face; bytes_ below holds
    // them.
    if (FT_New_Memory_Face(lib, bytes->data(), FT_Long(bytes->size()), 0, &face) != 0 || !face) {
        Say(why, "not a font file FreeType can open");
        return nullptr;
    }
    std::shared_ptr<FontFace> f(new FontFace());
    // From here the FontFace owns the FT_Face, so the early returns below release it through the
    // destructor.
    f->face_ = face;
    f->bytes_ = std::move(bytes);
    f->pointSize_ = pointSize;
    f->family_ = face->family_name ? face->family_name : "";
    f->style_ = face->style_name ? face->style_name : "";
    f->bold_ = face->style_flags & FT_STYLE_FLAG_BOLD;
    f->italic_ = face->style_flags & FT_STYLE_FLAG_ITALIC;
    f->color_ = FT_HAS_COLOR(face);
    f->glyphCount_ = int(face->num_glyphs);
    f->scalable_ = FT_IS_SCALABLE(face);
    if (f->scalable_) {
        // Sizes are 26.6 fixed point, and at 72 dpi a point is a pixel: 90 becomes 5760, or 90
        // pixels per em. The zero test also guards the division for k.
        if (face->units_per_EM == 0 || FT_Set_Char_Size(face, 0, FT_F26Dot6(std::lround(pointSize * 64)), 72, 72) != 0) {
            Say(why, "the face cannot be sized");
            return nullptr;
        }
        // From the unscaled values, so that metrics do not carry hinting's rounding.
        float k = pointSize / face->units_per_EM;
        f->ascender_ = face->ascender * k;
        f->descender_ = face->descender * k;
        f->lineHeight_ = face->height * k;
        f->underlinePosition_ = face->underline_position * k;
        f->underlineThickness_ = face->underline_thickness * k;
    } else {
        // A bitmap font: the strike nearest the point size, scaled to it when drawn.
        if (face->num_fixed_sizes <= 0 || !face->available_sizes) {
            Say(why, "the face has neither outlines nor bitmaps");
            return nullptr;
        }
        // The comparison is strict, so a tie keeps the earlier strike: with strikes of 20 and 40,
        // size 30 picks 20 when it comes first.
        int best = 0;
        for (int i = 1; i < face->num_fixed_sizes; ++i)
            if (std::fabs(face->available_sizes[i].y_ppem / 64.f - pointSize) <
                std::fabs(face->available_sizes[best].y_ppem / 64.f - pointSize))
                best = i;
        float ppem = face->available_sizes[best].y_ppem / 64.f;
        if (!(ppem > 0) || FT_Select_Size(face, best) != 0) {
            Say(why, "the face's bitmaps cannot be selected");
            return nullptr;
        }
        // A 120-pixel strike at point size 90 gives 0.75, which also scales the metrics below.
        f->scale_ = pointSize / ppem;
        const FT_Size_Metrics& m = face->size->metrics;
        f->ascender_ = m.ascender / 64.f * f->scale_;
        f->descender_ = m.descender / 64.f * f->scale_;
        f->lineHeight_ = m.height / 64.f * f->scale_;
        f->underlinePosition_ = -0.1f * pointSize;
        f->underlineThickness_ = 0.05f * pointSize;
    }
    if (f->lineHeight_ <= 0) f->lineHeight_ = f->ascender_ - f->descender_;
    // Last resort when ascender and descender give no height either: size 90 gets 108.
    if (f->lineHeight_ <= 0 || !std::isfinite(f->lineHeight_)) f->lineHeight_ = pointSize * 1.2f;
    if (f->underlineThickness_ <= 0) f->underlineThickness_ = 0.05f * pointSize;
    return f;
}

}  // namespace Tavrel::Platform
