/*
 * Turns font bytes into glyph pictures packed in atlas textures, rasterising each glyph when it is
 * first needed. A character code leads to a glyph index and that to a cached glyph; codes and
 * glyphs that failed are remembered too, so they are not tried again. Place finds room on a page,
 * AddGlyph copies the pixels there and marks the page dirty, and Flush applies the dirty pages.
 * Flush therefore has to follow any lookup that may have added glyphs. A search that finds nothing
 * here goes on through the fallback assets.
 */
#include "platform/FontAsset.h"

#include <algorithm>
#include <cmath>

#include "platform/FontEngine.h"
#include "platform/FontFace.h"
#include "platform/Log.h"

namespace Tavrel::Platform {

namespace {
std::int64_t& Total() {
    static std::int64_t total = 0;
    return total;
}

std::shared_ptr<FontAsset>& DefaultAsset() {
    static std::shared_ptr<FontAsset> asset;
    return asset;
}

// Settings outside what an atlas can hold are brought back to the defaults, with a note.
FontAsset::Settings Checked(FontAsset::Settings s, std::string& problem) {
    FontAsset::Settings d;
    // Written as a negated range so that NaN fails it too and gets the default.
    if (!(s.SamplingPointSize >= 4 && s.SamplingPointSize <= 512)) {
        problem = "sampling point size out of range, " + std::to_string(int(d.SamplingPointSize)) + " used";
        s.SamplingPointSize = d.SamplingPointSize;
    }
    // Width and height are reset together, even when just one is out of range.
    if (s.AtlasWidth < 64 || s.AtlasWidth > 8192 || s.AtlasHeight < 64 || s.AtlasHeight > 8192) {
        problem = "atlas size out of range, the default used";
        s.AtlasWidth = d.AtlasWidth;
        s.AtlasHeight = d.AtlasHeight;
    }
    s.Padding = std::clamp(s.Padding, 1, 64);
    return s;
}

std::string Stem(const std::filesystem::path& file) { return file.stem().string(); }
}  // namespace

// Construction goes through even without a usable font: the face stays null, the reason is kept
// and logged, and lookups pass on to the fallbacks.
FontAsset::FontAsset(std::string name, std::filesystem::path path,
                     std::shared_ptr<const std::vector<std::uint8_t>> bytes, const Settings& settings)
    : Name(std::move(name)), path_(std::move(path)), bytes_(std::move(bytes)) {
    std::string note;
    settings_ = Checked(settings, note);
    if (bytes_ && !bytes_->empty()) {
        std::string why;
        face_ = FontEngine::LoadFace(bytes_, settings_.SamplingPointSize, &why);
        if (!face_) problem_ = why;
    } else if (problem_.empty()) {
        problem_ = path_.empty() ? "no font bytes" : "cannot read " + path_.string();
    }
    if (face_) {
        ascender_ = face_->Ascender();
        descender_ = face_->Descender();
        lineHeight_ = face_->LineHeight();
        underlinePosition_ = face_->UnderlinePosition();
        underlineThickness_ = face_->UnderlineThickness();
        boldFace_ = face_->Bold();
    } else {
        // Texts still need line metrics to lay out their fallback glyphs.
        float p = settings_.SamplingPointSize;
        // Rough proportions of the point size: at 100 the ascender is 80, the descender -20 and
        // the line height 120.
        ascender_ = 0.8f * p;
        descender_ = -0.2f * p;
        lineHeight_ = 1.2f * p;
        underlinePosition_ = -0.1f * p;
        underlineThickness_ = 0.05f * p;
        Log::Warning("font '" + Name + "': " + problem_ + "; it has no characters, so its texts fall back");
    } 
    if (!note.empty()) Log::Warning("font '" + Name + "': " + note);
}

FontAsset::~FontAsset() = default;

std::shared_ptr<FontAsset> FontAsset::FromFile(const std::filesystem::path& file) { return FromFile(file, Settings{}); }

std::shared_ptr<FontAsset> FontAsset::FromFile(const std::filesystem::path& file, const Settings& settings) {
    auto bytes = FontEngine::ReadFile(file);
    return std::make_shared<FontAsset>(Stem(file), file, std::move(bytes), settings);
}

std::shared_ptr<FontAsset> FontAsset::FromBytes(std::vector<std::uint8_t> bytes, std::string name) {
    return FromBytes(std::move(bytes), std::move(name), Settings{});
}

std::shared_ptr<FontAsset> FontAsset::FromBytes(std::vector<std::uint8_t> bytes, std::string name,
                                                const Settings& settings) {
    auto shared = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    return std::make_shared<FontAsset>(std::move(name), std::filesystem::path(), std::move(shared), settings);
}

std::shared_ptr<FontAsset> FontAsset::FromFont(const FontFile& font) {
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(font.Bytes);
    std::string name = font.Name.empty() ? Stem(font.File) : font.Name;
    return std::make_shared<FontAsset>(std::move(name), font.File, std::move(bytes), Settings{});
}

std::shared_ptr<FontAsset> FontAsset::Default() { return DefaultAsset(); }
void FontAsset::SetDefault(std::shared_ptr<FontAsset> asset) { DefaultAsset() = std::move(asset); }

std::int64_t FontAsset::RasterisedTotal() { return Total(); }

// With add false, a miss is not recorded as absent, so a later call that may add can still
// succeed.
const FontAsset::Character* FontAsset::LookUp(char32_t code, bool add) {
    if (auto it = characters_.find(code); it != characters_.end()) return &it->second;
    if (!face_ || !add || absent_.count(code)) return nullptr;
    unsigned index = face_->GlyphIndex(code);
    // Index 0 is a font's glyph for missing characters, so it counts as not found and the search
    // can reach a fallback.
    if (index == 0 || !AddGlyph(index)) {
        absent_[code] = true;
        return nullptr;
    }
    return &(characters_[code] = Character{code, index});
}

const FontAsset::Character* FontAsset::AddCharacter(char32_t code) { return LookUp(code, true); }

// Asking can change the asset: when it is dynamic, a character not seen before is rasterised to
// get the answer.
bool FontAsset::HasCharacter(char32_t code, bool searchFallbacks) {
    if (!searchFallbacks) return LookUp(code, settings_.Dynamic) != nullptr;
    return Find(code) != nullptr;
}

// Adds characters whether or not the asset is dynamic, and carries on past failures. Missing codes
// are appended to what the caller's string already holds, once per occurrence.
bool FontAsset::TryAddCharacters(std::u32string_view codes, std::u32string* missing) {
    bool all = true;
    for (char32_t c : codes)
        if (!LookUp(c, true)) {
            all = false;
            if (missing) missing->push_back(c);
        }
    return all;
}

// Replaces any mapping the code had. The glyph is added first, so a failure leaves the old mapping
// in place.
bool FontAsset::SetCharacter(char32_t code, unsigned glyphIndex) {
    if (!AddGlyph(glyphIndex)) return false;
    characters_[code] = Character{code, glyphIndex};
    absent_.erase(code);
    return true;
}

const FontAsset::Glyph* FontAsset::Find(char32_t code, const FontAsset** owner) {
    std::vector<const FontAsset*> seen;
    return FindIn(code, owner, seen);
}

const FontAsset::Glyph* FontAsset::FindIn(char32_t code, const FontAsset** owner,
                                          std::vector<const FontAsset*>& seen) {
    // Fallbacks may refer back to each other. An asset already visited has nothing more to offer,
    // and stopping here ends the cycle.
    if (std::find(seen.begin(), seen.end(), this) != seen.end()) return nullptr;
    seen.push_back(this);
    if (const Character* c = LookUp(code, settings_.Dynamic)) {
        if (auto it = glyphs_.find(c->Glyph); it != glyphs_.end()) {
            // The glyph's atlas number counts within the asset that holds it, so the caller needs
            // to know which one that is.
            if (owner) *owner = this;
            return &it->second;
        }
    }
    for (auto& f : Fallbacks)
        if (f)
            if (const Glyph* g = f->FindIn(code, owner, seen)) return g;
    return nullptr;
}

// Packs rectangles on shelves, keeping colour and plain glyphs on separate pages. With padding 5,
// a first 20 by 30 glyph goes to (5, 5); its shelf continues at x 30 and the next shelf would
// start at y 40. A glyph 20 high accepts that shelf, as 20 + 6 + 4 is 30, but one 19 high stops at
// 29 and opens its own.
bool FontAsset::Place(int w, int h, bool color, int& atlas, int& x, int& y) {
    const int pad = settings_.Padding, W = settings_.AtlasWidth, H = settings_.AtlasHeight;
    // Checked before a page is opened, or a glyph too big for any page would leave an empty one
    // behind.
    if (w + 2 * pad > W || h + 2 * pad > H) return false;
    for (size_t i = 0; i < packers_.size(); ++i) {
        Packer& p = packers_[i];
        if (p.Color != color) continue;
        // The lowest shelf that is tall enough without wasting much of its height.
        for (Shelf& s : p.Shelves)
            if (s.Height >= h && s.Height <= h + h / 3 + 4 && s.X + w + pad <= W) {
                atlas = int(i), x = s.X, y = s.Y;
                s.X += w + pad;
                return true;
            }
        if (p.Top + h + pad <= H) {
            p.Shelves.push_back({p.Top, h, pad + w + pad});
            atlas = int(i), x = pad, y = p.Top;
            p.Top += h + pad;
            return true;
        }
    }
    // A single atlas means one page for each kind, so the first glyph of the other kind still
    // opens a page.
    if (!settings_.MultiAtlas && !packers_.empty()) {
        bool kind = std::any_of(packers_.begin(), packers_.end(), [&](const Packer& p) { return p.Color == color; });
        if (kind) return false;
    }
    auto tex = std::make_shared<Texture>(W, H, Name + " atlas " + std::to_string(atlases_.size()));
    // Atlases and packers grow together; the same index must mean the same page in both.
    atlases_.push_back(tex);
    Packer p;
    p.Color = color;
    p.Top = pad;
    p.Shelves.push_back({pad, h, pad + w + pad});
    p.Top += h + pad;
    packers_.push_back(p);
    atlas = int(atlases_.size()) - 1, x = pad, y = pad;
    return true;
}

const FontAsset::Glyph* FontAsset::AddGlyph(unsigned index) {
    if (auto it = glyphs_.find(index); it != glyphs_.end()) return &it->second;
    if (!face_ || failed_.count(index)) return nullptr;
    Glyph g;
    g.Index = index;
    GlyphBitmap bm;
    // Leaves room for the padding and the clear border: a 512 page with padding 5 allows 500,
    // which becomes 502 with the border and exactly 512 with the padding.
    int limit = std::min(settings_.AtlasWidth, settings_.AtlasHeight) - 2 * settings_.Padding - 2;
    if (!face_->Advance(index, g.Advance) || !face_->Render(index, bm, limit)) {
        failed_[index] = true;
        return nullptr;
    }
    // Counts renderings, so a glyph that then finds no room is included.
    ++rasterised_;
    ++Total();
    // A glyph without pixels, such as a space, keeps just its advance and takes no atlas room.
    if (bm.Width > 0 && bm.Height > 0) {
        // One clear pixel around the bitmap keeps filtering at its edges inside the glyph's region.
        int w = bm.Width + 2, h = bm.Height + 2, x = 0, y = 0, atlas = 0;
        if (!Place(w, h, bm.Color, atlas, x, y)) {
            failed_[index] = true;
            return nullptr;
        }
        Texture& t = *atlases_[atlas];
        auto& px = t.MutableBytes();
        for (int r = 0; r < bm.Height; ++r) {
            // For y 5 and a bitmap 10 high, h is 12: rows 0 to 9 go to texture rows 15 down to 6,
            // leaving 5 and 16 clear.
            int ty = y + h - 2 - r;  // the bitmap's top row is the highest texture row
            std::copy_n(&bm.Rgba[size_t(r) * bm.Width * 4], size_t(bm.Width) * 4,
                        &px[(size_t(ty) * t.Width() + x + 1) * 4]);
        }
        packers_[atlas].Dirty = true;
        g.Atlas = atlas;
        g.Region = {float(x), float(y), float(w), float(h)};
        // The region starts one pixel outside the bitmap, so the offsets move out with it and the
        // picture stays in place.
        g.Left = float(bm.Left - 1);
        g.Top = float(bm.Top + 1);
        g.Width = w;
        g.Height = h;
        g.Color = bm.Color;
    }
    return &(glyphs_[index] = g);
}

// Applying here, and not per glyph, lets glyphs added together share one update of their page.
void FontAsset::Flush() const {
    for (size_t i = 0; i < packers_.size(); ++i)
        if (packers_[i].Dirty) {
            packers_[i].Dirty = false;
            atlases_[i]->Apply();
        }
}

}  // namespace Tavrel::Platform
