#include "platform/CairoPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <cairo.h>

#include "platform/Frame.h"
#include "platform/Texture.h"

namespace Tavrel::Platform {

namespace {
constexpr std::int64_t Unused = 300;  // frames before an unused texture copy is dropped

std::uint32_t Premultiply(const std::uint8_t* p, const Color& tint, float alpha) {
    float a = p[3] * alpha;
    auto ch = [a](std::uint8_t c, float k) { return static_cast<std::uint32_t>(std::lround(c * k * a / 255.0f)); };
    return (std::uint32_t(std::lround(a)) << 24) | (ch(p[0], tint.R) << 16) | (ch(p[1], tint.G) << 8) | ch(p[2], tint.B);
}

// A texture in cairo's format, rows flipped so that cairo's row 0 is the texture's top row, with
// its colour channels multiplied by a tint's. Drawing a tinted copy takes cairo's fast paths,
// where a tint applied while drawing (a mask) would not. The tint's alpha is applied when drawing,
// so that fades do not make a copy per step.
cairo_surface_t* MakeSurface(const Texture& t, const Color& tint, float alpha = 1) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, t.Width(), t.Height());
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    const auto& bytes = t.Bytes();
    for (int y = 0; y < t.Height(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + size_t(t.Height() - 1 - y) * stride);
        for (int x = 0; x < t.Width(); ++x) {
            const std::uint8_t* p = &bytes[(size_t(y) * t.Width() + x) * 4];
            // Clear pixels stay zero; glyph atlases are mostly clear.
            row[x] = p[3] ? Premultiply(p, tint, alpha) : 0;
        }
    }
    cairo_surface_mark_dirty(s);
    return s;
}

// Half the size, each pixel the mean of four (premultiplied, so the mean is exact).
cairo_surface_t* Half(cairo_surface_t* src) {
    int w = cairo_image_surface_get_width(src), h = cairo_image_surface_get_height(src);
    int hw = std::max(1, w / 2), hh = std::max(1, h / 2);
    cairo_surface_t* dst = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, hw, hh);
    cairo_surface_flush(dst);
    const unsigned char* sd = cairo_image_surface_get_data(src);
    unsigned char* dd = cairo_image_surface_get_data(dst);
    int ss = cairo_image_surface_get_stride(src), ds = cairo_image_surface_get_stride(dst);
    for (int y = 0; y < hh; ++y) {
        const auto* r0 = reinterpret_cast<const std::uint32_t*>(sd + size_t(std::min(2 * y, h - 1)) * ss);
        const auto* r1 = reinterpret_cast<const std::uint32_t*>(sd + size_t(std::min(2 * y + 1, h - 1)) * ss);
        auto* out = reinterpret_cast<std::uint32_t*>(dd + size_t(y) * ds);
        for (int x = 0; x < hw; ++x) {
            int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
            std::uint32_t p[4] = {r0[x0], r0[x1], r1[x0], r1[x1]}, v = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                std::uint32_t sum = 2;
                for (std::uint32_t q : p) sum += (q >> shift) & 255;
                v |= (sum / 4) << shift;
            }
            out[x] = v;
        }
    }
    cairo_surface_mark_dirty(dst);
    return dst;
}

// A texture's copy in cairo's format and its halvings, made as needed: small draws of big
// textures sample a level near their size, which bilinear sampling handles without aliasing.
struct Cached {
    std::uint64_t version = 0;
    std::uint64_t serial = 0;   // new for every fresh copy, so that equal serials mean equal pixels
    std::uint64_t texture = 0;  // the texture's id, for copies with a baked alpha
    std::vector<cairo_surface_t*> levels;
    std::int64_t used = 0;

    void Clear() {
        for (auto* l : levels) cairo_surface_destroy(l);
        levels.clear();
    }
    cairo_surface_t* Level(size_t k) {
        while (levels.size() <= k) levels.push_back(Half(levels.back()));
        return levels[k];
    }
};

std::uint64_t TintKey(std::uint64_t id, const Color& c) {
    auto q = [](float v) { return std::uint64_t(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
    return (id << 24) ^ (q(c.R) << 16) ^ (q(c.G) << 8) ^ q(c.B);
}

// For maps without rotation, the device rectangle with its edges rounded to whole pixels: such
// boxes take cairo's fast path and neighbouring slices meet without seams.
bool Snap(const Affine& xf, const Rect& dst, Rect& device) {
    if (std::fabs(xf.B) > 1e-6f || std::fabs(xf.C) > 1e-6f) return false;
    Rect b = xf.Bounds(dst);
    float x0 = std::round(b.X), y0 = std::round(b.Y), x1 = std::round(b.X + b.W), y1 = std::round(b.Y + b.H);
    device = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

void SetMatrix(cairo_t* cr, const Affine& xf) {
    cairo_matrix_t m;
    cairo_matrix_init(&m, xf.A, xf.B, xf.C, xf.D, xf.Tx, xf.Ty);
    cairo_set_matrix(cr, &m);
}

// Sets the path of a box: in device pixels, snapped, when the map allows (then snapped is true
// and the user space is the device's), else in the element's units. False when it is empty.
bool BoxPath(cairo_t* cr, const Affine& xf, const Rect& dst, bool& snapped) {
    Rect d;
    snapped = Snap(xf, dst, d);
    if (snapped) {
        if (d.Empty()) return false;
        cairo_identity_matrix(cr);
        cairo_rectangle(cr, d.X, d.Y, d.W, d.H);
    } else {
        SetMatrix(cr, xf);
        cairo_rectangle(cr, dst.X, dst.Y, dst.W, dst.H);
    }
    return true;
}
// Whether, over the texels a bilinear draw through m (device to surface) reads for the device box
// d, every row is one colour across (axis 0) or every column one colour down (axis 1).
bool Flat(cairo_surface_t* s, const cairo_matrix_t& m, const Rect& d, int axis) {
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    auto span = [](double a, double b, int n, int& lo, int& hi) {
        if (a > b) std::swap(a, b);
        lo = std::clamp(int(std::floor(a - 0.5)), 0, n - 1);
        hi = std::clamp(int(std::floor(b - 0.5)) + 1, 0, n - 1);
    };
    int x0, x1, y0, y1;
    span(m.xx * (d.X + 0.5) + m.x0, m.xx * (d.X + d.W - 0.5) + m.x0, w, x0, x1);
    span(m.yy * (d.Y + 0.5) + m.y0, m.yy * (d.Y + d.H - 0.5) + m.y0, h, y0, y1);
    const unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    auto at = [&](int x, int y) { return reinterpret_cast<const std::uint32_t*>(data + size_t(y) * stride)[x]; };
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (axis == 0 ? at(x, y) != at(x0, y) : at(x, y) != at(x, y0)) return false;
    return true;
}
// A slice drawn from a texture copy's level through a device-space pattern matrix into a device box.
struct SliceKey {
    std::uint64_t serial = 0;
    std::size_t level = 0;
    int x = 0, y = 0, w = 0, h = 0;
    double m[6] = {};
    bool operator==(const SliceKey&) const = default;
};

struct SliceHash {
    std::size_t operator()(const SliceKey& k) const {
        std::size_t v = std::hash<std::uint64_t>{}(k.serial);
        auto mix = [&v](std::size_t x) { v ^= x + 0x9e3779b97f4a7c15ull + (v << 6) + (v >> 2); };
        for (int i : {int(k.level), k.x, k.y, k.w, k.h}) mix(std::size_t(i));
        for (double d : k.m) mix(std::hash<double>{}(d));
        return v;
    }
};

// The slice's pixels, ready to lay over the box.
struct Slice {
    cairo_surface_t* pixels = nullptr;
    std::int64_t used = 0;
};

// A pattern drawing the surface's pixels one to one at the device box.
cairo_pattern_t* Placed(cairo_surface_t* pixels, const Rect& device) {
    cairo_pattern_t* p = cairo_pattern_create_for_surface(pixels);
    cairo_matrix_t back;
    cairo_matrix_init_translate(&back, -device.X, -device.Y);
    cairo_pattern_set_matrix(p, &back);
    cairo_pattern_set_filter(p, CAIRO_FILTER_NEAREST);
    return p;
}
}  // namespace

struct CairoPainter::Impl {
    cairo_surface_t* target = nullptr;
    cairo_t* cr = nullptr;
    std::int64_t frame = 0;
    // The frame's clear waits for the first drawing: when that is an opaque fill over the whole
    // target, as a screen's background is, clearing first would only be painted over.
    std::optional<Color> clear;
    // A stretched slice's pixels, made afresh for each (the context's source may still point at
    // the last ones, but nothing draws from them again).
    std::vector<std::uint32_t> slab;
    // Big resampled slices are the costly part of a redraw that puts the same panels in the same
    // places again: a slice drawn in the frame before at the same place from the same copy keeps
    // its pixels while every frame draws it. Only slices wholly inside the frame and the clip are
    // kept, since cutting a slice changes how the filter places its samples.
    static constexpr float SlicePixels = 4096;
    static constexpr std::size_t MaxSliceBytes = std::size_t(48) << 20;
    std::unordered_map<SliceKey, Slice, SliceHash> slices;
    std::unordered_set<SliceKey, SliceHash> seen, seenNow;
    std::size_t sliceBytes = 0;
    std::vector<Rect> clips;  // the device clips in force, innermost last
    std::vector<std::uint32_t> wide;
    std::uint64_t serials = 0;
    std::unordered_map<std::uint64_t, Cached> plain;
    std::unordered_map<std::uint64_t, Cached> tinted;
    // Drawing with a translucent tint goes through a mask, several times the cost of a plain copy
    // over big slices such as a card's shadow. A small texture drawn at a few steady alphas keeps
    // copies with the alpha baked in; a fade, whose alpha moves every frame, takes the mask once
    // the texture holds MaxBaked of them.
    static constexpr int MaxBaked = 4;
    static constexpr int BakedPixels = 256 * 256;
    std::unordered_map<std::uint64_t, Cached> baked;
    std::unordered_map<std::uint64_t, int> bakes;  // baked copies per texture id

    ~Impl() {
        Release();
        for (auto* m : {&plain, &tinted, &baked})
            for (auto& [k, v] : *m) v.Clear();
        for (auto& [k, v] : slices) cairo_surface_destroy(v.pixels);
    }
    // Drops the slices this frame did not draw; what it drew unkept may be kept next frame.
    void EndSlices() {
        for (auto it = slices.begin(); it != slices.end();) {
            if (it->second.used != frame) {
                sliceBytes -= std::size_t(cairo_image_surface_get_stride(it->second.pixels)) *
                              cairo_image_surface_get_height(it->second.pixels);
                cairo_surface_destroy(it->second.pixels);
                it = slices.erase(it);
            } else {
                ++it;
            }
        }
        std::swap(seen, seenNow);
        seenNow.clear();
    }
    bool Unclipped(const Rect& device) const {
        auto inside = [&](const Rect& c) {
            return device.X >= c.X && device.Y >= c.Y && device.X + device.W <= c.X + c.W &&
                   device.Y + device.H <= c.Y + c.H;
        };
        Rect whole{0, 0, float(cairo_image_surface_get_width(target)), float(cairo_image_surface_get_height(target))};
        return inside(whole) && (clips.empty() || inside(clips.back()));
    }
    // The line's pixels (see PaintTexture) repeated over a box of w x h pixels at data.
    static void Spread(cairo_surface_t* line, int axis, std::uint32_t* data, int stride, int w, int h) {
        const unsigned char* ld = cairo_image_surface_get_data(line);
        int ls = cairo_image_surface_get_stride(line);
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(reinterpret_cast<unsigned char*>(data) + size_t(y) * stride);
            if (axis == 0) std::fill_n(row, w, reinterpret_cast<const std::uint32_t*>(ld + size_t(y) * ls)[0]);
            else std::memcpy(row, ld, size_t(w) * 4);
        }
    }
    // The box's pixels as the pattern draws them there, into a surface of the box's size. They
    // are drawn at the box's own device place, so that the filter samples exactly as it does in
    // the frame: into rows laid out as the frame's would be, of which only the box's are stored.
    cairo_surface_t* Resample(cairo_pattern_t* p, const Rect& device) {
        int x = int(device.X), y = int(device.Y), w = int(device.W), h = int(device.H);
        int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, x + w);
        wide.resize(size_t(stride / 4) * h);
        auto base = reinterpret_cast<unsigned char*>(
            reinterpret_cast<std::uintptr_t>(wide.data()) - std::uintptr_t(y) * std::uintptr_t(stride));
        cairo_surface_t* rows = cairo_image_surface_create_for_data(base, CAIRO_FORMAT_ARGB32, x + w, y + h, stride);
        cairo_t* rc = cairo_create(rows);
        cairo_set_operator(rc, CAIRO_OPERATOR_SOURCE);
        cairo_rectangle(rc, x, y, w, h);
        cairo_set_source(rc, p);
        cairo_fill(rc);
        cairo_destroy(rc);
        cairo_surface_destroy(rows);
        cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_surface_flush(out);
        unsigned char* od = cairo_image_surface_get_data(out);
        int os = cairo_image_surface_get_stride(out);
        for (int r = 0; r < h; ++r)
            std::memcpy(od + size_t(r) * os, reinterpret_cast<unsigned char*>(wide.data()) + size_t(r) * stride + size_t(x) * 4,
                        size_t(w) * 4);
        cairo_surface_mark_dirty(out);
        return out;
    }
    void Settle() {
        if (!clear) return;
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgba(cr, clear->R, clear->G, clear->B, clear->A);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        clear.reset();
    }
    // Whether an opaque fill of the device box leaves nothing of what was under it in the frame
    // (a clip settles the clear first, so none is in force while the clear waits).
    bool Covers(const Rect& device) const {
        int w = cairo_image_surface_get_width(target), h = cairo_image_surface_get_height(target);
        return device.X <= 0 && device.Y <= 0 && device.X + device.W >= w && device.Y + device.H >= h;
    }
    void Release() {
        if (cr) cairo_destroy(cr);
        if (target) cairo_surface_destroy(target);
        cr = nullptr;
        target = nullptr;
    }
    Cached& Get(std::unordered_map<std::uint64_t, Cached>& map, std::uint64_t key, const Texture& t,
                const Color& tint) {
        Cached& c = map[key];
        if (c.levels.empty() || c.version != t.Version()) {
            c.Clear();
            c.levels.push_back(MakeSurface(t, tint));
            c.version = t.Version();
            c.serial = ++serials;
        }
        c.used = frame;
        return c;
    }
    // The copy with the tint's alpha baked in, or null when the mask must apply it.
    Cached* Baked(const Texture& t, const Color& tint) {
        if (tint.A >= 1 || tint.A <= 0 || t.Width() * t.Height() > BakedPixels) return nullptr;
        std::uint64_t key = TintKey(t.Id(), tint) ^ (std::uint64_t(std::lround(tint.A * 255)) << 56);
        auto it = baked.find(key);
        if (it == baked.end()) {
            if (bakes[t.Id()] >= MaxBaked) return nullptr;
            ++bakes[t.Id()];
            it = baked.emplace(key, Cached{}).first;
            it->second.texture = t.Id();
        }
        Cached& c = it->second;
        if (c.levels.empty() || c.version != t.Version()) {
            c.Clear();
            c.levels.push_back(MakeSurface(t, tint, tint.A));
            c.version = t.Version();
            c.serial = ++serials;
        }
        c.used = frame;
        return &c;
    }
    void Evict(std::unordered_map<std::uint64_t, Cached>& map) {
        for (auto it = map.begin(); it != map.end();) {
            if (frame - it->second.used > Unused) {
                if (&map == &baked && --bakes[it->second.texture] <= 0) bakes.erase(it->second.texture);
                it->second.Clear();
                it = map.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Makes the path the device box less the whole pixels of the hidden parts, kept a pixel
    // clear of their edges so that rounding never uncovers one.
    void Around(const Affine& xf, const Rect& device, std::span<const Rect> hidden) {
        if (hidden.empty()) return;
        std::vector<Rect> pieces{device}, next;
        for (const Rect& h : hidden) {
            Rect b = xf.Bounds(h);
            float x0 = std::ceil(b.X) + 1, y0 = std::ceil(b.Y) + 1;
            float x1 = std::floor(b.X + b.W) - 1, y1 = std::floor(b.Y + b.H) - 1;
            if (x1 <= x0 || y1 <= y0) continue;
            next.clear();
            for (const Rect& r : pieces) {
                float rx1 = r.X + r.W, ry1 = r.Y + r.H;
                if (x0 >= rx1 || x1 <= r.X || y0 >= ry1 || y1 <= r.Y) {
                    next.push_back(r);
                    continue;
                }
                float cy0 = std::max(r.Y, y0), cy1 = std::min(ry1, y1);
                if (r.Y < cy0) next.push_back({r.X, r.Y, r.W, cy0 - r.Y});
                if (cy1 < ry1) next.push_back({r.X, cy1, r.W, ry1 - cy1});
                if (r.X < x0) next.push_back({r.X, cy0, x0 - r.X, cy1 - cy0});
                if (x1 < rx1) next.push_back({x1, cy0, rx1 - x1, cy1 - cy0});
            }
            pieces.swap(next);
        }
        cairo_new_path(cr);
        cairo_identity_matrix(cr);
        for (const Rect& r : pieces) cairo_rectangle(cr, r.X, r.Y, r.W, r.H);
    }

    // One column (axis 0) or row (axis 1) of the box as the pattern draws it: the device's middle
    // one. The pattern's matrix is left moved to the line.
    static cairo_surface_t* Line(cairo_pattern_t* p, const cairo_matrix_t& m, const Rect& device, int axis) {
        int lw = axis == 0 ? 1 : int(device.W), lh = axis == 0 ? int(device.H) : 1;
        cairo_surface_t* line = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, lw, lh);
        cairo_t* lc = cairo_create(line);
        double ox = axis == 0 ? device.X + std::floor(device.W / 2) : device.X;
        double oy = axis == 0 ? device.Y : device.Y + std::floor(device.H / 2);
        cairo_matrix_t shift, lm;
        cairo_matrix_init_translate(&shift, ox, oy);
        cairo_matrix_multiply(&lm, &shift, &m);
        cairo_pattern_set_matrix(p, &lm);
        cairo_set_operator(lc, CAIRO_OPERATOR_SOURCE);
        cairo_set_source(lc, p);
        cairo_paint(lc);
        cairo_destroy(lc);
        cairo_surface_flush(line);
        return line;
    }

    // Paints the texture region over the current path (already set up by the caller). The user
    // space is the element's (xf maps it to the device) or, when deviceSpace, the device's.
    // device is the snapped device box when the path is one, else null. Where the box's pixels
    // are laid one to one, the whole device pixels inside hidden (in the element's units) are
    // left out.
    void PaintTexture(const Affine& xf, bool deviceSpace, const Rect& dst, const Texture& t, const Rect& src,
                      Color tint, const Rect* device = nullptr, std::span<const Rect> hidden = {}) {
        Cached* copy = Baked(t, tint);
        if (copy) tint.A = 1;
        bool plainTint = tint.R >= 1 && tint.G >= 1 && tint.B >= 1;
        if (!copy) copy = plainTint ? &Get(plain, t.Id(), t, Color::White()) : &Get(tinted, TintKey(t.Id(), tint), t, tint);
        Cached& c = *copy;
        float sx = src.W / dst.W, sy = src.H / dst.H;
        cairo_matrix_t m;
        cairo_matrix_init(&m, sx, 0, 0, -sy, src.X - dst.X * sx, t.Height() - src.Y + dst.Y * sy);
        if (deviceSpace) {
            Affine inv;
            if (xf.Invert(inv)) {
                cairo_matrix_t toLocal;
                cairo_matrix_init(&toLocal, inv.A, inv.B, inv.C, inv.D, inv.Tx, inv.Ty);
                cairo_matrix_multiply(&m, &toLocal, &m);
            }
        }
        // Texture pixels per device pixel: halve the texture while that stays at 2 or more.
        double shrink = std::max(sx, sy) / std::max(1e-6, double(std::hypot(xf.A, xf.B)));
        size_t level = 0;
        int w = t.Width(), h = t.Height();
        while (shrink >= 2 && w > 1 && h > 1) {
            shrink /= 2;
            w /= 2;
            h /= 2;
            ++level;
        }
        if (level > 0) {
            cairo_matrix_t half;
            cairo_matrix_init_scale(&half, std::ldexp(1.0, -int(level)), std::ldexp(1.0, -int(level)));
            cairo_matrix_multiply(&m, &m, &half);
        }
        cairo_surface_t* surface = c.Level(level);
        cairo_pattern_t* p = cairo_pattern_create_for_surface(surface);
        cairo_pattern_set_matrix(p, &m);
        cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
        cairo_pattern_set_filter(p, CAIRO_FILTER_BILINEAR);
        bool straight = device && std::fabs(m.xy) < 1e-9 && std::fabs(m.yx) < 1e-9;
        // Making the line costs about as much as filtering this many pixels.
        constexpr float LinePixels = 16384;
        int axis = straight && device->W >= device->H ? 0 : 1;
        bool flat = straight && device->W * device->H >= LinePixels && Flat(surface, m, *device, axis);
        if (straight && tint.A >= 1 && device->W * device->H >= SlicePixels && Unclipped(*device)) {
            SliceKey key{c.serial, level, int(device->X), int(device->Y), int(device->W), int(device->H),
                         {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0}};
            auto it = slices.find(key);
            std::size_t bytes = std::size_t(key.w) * key.h * 4;
            if (it == slices.end() && seen.count(key) && sliceBytes + bytes <= MaxSliceBytes) {
                cairo_surface_t* pixels;
                if (flat) {
                    pixels = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, key.w, key.h);
                    cairo_surface_flush(pixels);
                    cairo_surface_t* line = Line(p, m, *device, axis);
                    Spread(line, axis, reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(pixels)),
                           cairo_image_surface_get_stride(pixels), key.w, key.h);
                    cairo_surface_destroy(line);
                    cairo_surface_mark_dirty(pixels);
                } else {
                    pixels = Resample(p, *device);
                }
                sliceBytes += std::size_t(cairo_image_surface_get_stride(pixels)) * key.h;
                it = slices.emplace(key, Slice{pixels, frame}).first;
            }
            if (it != slices.end()) {
                it->second.used = frame;
                cairo_pattern_destroy(p);
                p = Placed(it->second.pixels, *device);
                Around(xf, *device, hidden);
                cairo_set_source(cr, p);
                cairo_fill(cr);
                cairo_pattern_destroy(p);
                return;
            }
            seenNow.insert(key);
        }
        {
            // A slice stretched from texels that do not change along the stretch, such as a
            // shadow's edge, is the same line of pixels over and over: resample one line and
            // repeat it, which skips the filter for all the other pixels.
            if (flat) {
                cairo_surface_t* line = Line(p, m, *device, axis);
                cairo_pattern_destroy(p);
                // Repeated out to the whole box: a repeating source is drawn a short run at a
                // time, a plain one in a single pass.
                int bw = int(device->W), bh = int(device->H);
                slab.resize(size_t(bw) * bh);
                Spread(line, axis, slab.data(), bw * 4, bw, bh);
                cairo_surface_destroy(line);
                cairo_surface_t* whole = cairo_image_surface_create_for_data(
                    reinterpret_cast<unsigned char*>(slab.data()), CAIRO_FORMAT_ARGB32, bw, bh, bw * 4);
                p = Placed(whole, *device);
                cairo_surface_destroy(whole);
                Around(xf, *device, hidden);
            }
        }
        cairo_set_source(cr, p);
        if (tint.A >= 1) {
            cairo_fill(cr);
        } else {
            cairo_save(cr);
            cairo_clip(cr);
            cairo_paint_with_alpha(cr, tint.A);
            cairo_restore(cr);
        }
        cairo_pattern_destroy(p);
    }
};

CairoPainter::CairoPainter() : impl_(std::make_unique<Impl>()) {}
CairoPainter::~CairoPainter() = default;

void CairoPainter::Begin(Frame& target, Color clear) {
    impl_->Release();
    ++impl_->frame;
    impl_->target = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(target.Data()),
                                                        CAIRO_FORMAT_ARGB32, target.Width(), target.Height(),
                                                        target.Stride());
    impl_->cr = cairo_create(impl_->target);
    impl_->clear = clear;
    impl_->clips.clear();
}

void CairoPainter::End() {
    if (!impl_->cr) return;
    impl_->Settle();
    cairo_surface_flush(impl_->target);
    impl_->Release();
    impl_->EndSlices();
    if (impl_->frame % 60 == 0) {
        impl_->Evict(impl_->plain);
        impl_->Evict(impl_->tinted);
        impl_->Evict(impl_->baked);
    }
}

void CairoPainter::PushClip(const Rect& device) {
    cairo_t* cr = impl_->cr;
    impl_->Settle();
    impl_->clips.push_back(impl_->clips.empty() ? device : impl_->clips.back().Intersect(device));
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_rectangle(cr, device.X, device.Y, device.W, device.H);
    cairo_clip(cr);
}

void CairoPainter::PopClip() {
    if (!impl_->clips.empty()) impl_->clips.pop_back();
    cairo_restore(impl_->cr);
}

// Both groups are opened under the identity map, so their patterns line up with each other and
// with the map in force when they are composed, whatever maps the drawing inside them set.
void CairoPainter::PushMask() {
    cairo_t* cr = impl_->cr;
    impl_->Settle();
    cairo_identity_matrix(cr);
    cairo_push_group(cr);
}

void CairoPainter::MaskShape() {
    cairo_t* cr = impl_->cr;
    cairo_identity_matrix(cr);
    cairo_push_group(cr);
}

void CairoPainter::PopMask() {
    cairo_t* cr = impl_->cr;
    cairo_identity_matrix(cr);
    cairo_pattern_t* shape = cairo_pop_group(cr);
    cairo_pattern_t* content = cairo_pop_group(cr);
    cairo_set_source(cr, content);
    cairo_mask(cr, shape);
    cairo_pattern_destroy(content);
    cairo_pattern_destroy(shape);
}

void CairoPainter::Fill(const Affine& xf, const Rect& dst, Color color) {
    if (color.A <= 0 || dst.Empty()) return;
    cairo_t* cr = impl_->cr;
    if (impl_->clear) {
        Rect device;
        if (color.A >= 1 && Snap(xf, dst, device) && impl_->Covers(device)) impl_->clear.reset();
        else impl_->Settle();
    }
    // Boxes set their own map, path and source, and leave no clip: nothing to save and restore.
    bool snapped;
    if (!BoxPath(cr, xf, dst, snapped)) return;
    cairo_set_source_rgba(cr, color.R, color.G, color.B, color.A);
    cairo_fill(cr);
}

void CairoPainter::Blit(const Affine& xf, const Rect& dst, const Texture& texture, const Rect& src, Color tint) {
    BlitAround(xf, dst, texture, src, tint, {});
}

void CairoPainter::BlitAround(const Affine& xf, const Rect& dst, const Texture& texture, const Rect& src, Color tint,
                              std::span<const Rect> hidden) {
    if (tint.A <= 0 || dst.Empty() || src.Empty()) return;
    int x0 = int(std::floor(src.X)), y0 = int(std::floor(src.Y));
    int x1 = int(std::ceil(src.X + src.W)), y1 = int(std::ceil(src.Y + src.H));
    if (auto u = texture.Uniform(x0, y0, x1 - x0, y1 - y0)) {
        Fill(xf, dst, *u * tint);
        return;
    }
    cairo_t* cr = impl_->cr;
    impl_->Settle();
    Rect device;
    bool snapped = Snap(xf, dst, device);
    if (!BoxPath(cr, xf, dst, snapped)) return;
    impl_->PaintTexture(xf, snapped, dst, texture, src, tint, snapped ? &device : nullptr, hidden);
}

void CairoPainter::BlitPolygon(const Affine& xf, std::span<const Vec2> polygon, const Rect& dst,
                               const Texture* texture, const Rect& src, Color tint) {
    if (tint.A <= 0 || dst.Empty() || polygon.size() < 3) return;
    cairo_t* cr = impl_->cr;
    impl_->Settle();
    cairo_save(cr);
    SetMatrix(cr, xf);
    cairo_move_to(cr, polygon[0].X, polygon[0].Y);
    for (size_t i = 1; i < polygon.size(); ++i) cairo_line_to(cr, polygon[i].X, polygon[i].Y);
    cairo_close_path(cr);
    if (!texture || src.Empty()) {
        cairo_set_source_rgba(cr, tint.R, tint.G, tint.B, tint.A);
        cairo_fill(cr);
    } else {
        cairo_clip(cr);
        cairo_rectangle(cr, dst.X, dst.Y, dst.W, dst.H);
        impl_->PaintTexture(xf, false, dst, *texture, src, tint);
    }
    cairo_restore(cr);
}

}  // namespace Tavrel::Platform
