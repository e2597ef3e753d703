/*
 * Turns an image's settings into painter calls. Draw settles the tint, then sends sliced sprites
 * to DrawSliced as up to nine pieces, partial fills to a polygon, and everything else to one blit
 * or a flat fill. Sprite pixels become layout units through UnitsPerPixel, which drawing,
 * preferred size and OpaqueBetweenCorners share, so borders measure the same in all three.
 */
#include "platform/Image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "platform/Canvas.h"
#include "platform/Object.h"
#include "platform/Painter.h"
#include "platform/Space.h"
#include "platform/Texture.h"

namespace Tavrel::Platform {

// Needs a sprite. At 200 pixels per unit against a reference of 100, a pixel is 1 / 2 = 0.5 units;
// a multiplier of 2 makes it 0.25. The lower bounds keep a zero setting from dividing by zero.
float Image::UnitsPerPixel(float referencePpu, bool multiplied) const {
    float ppu = Sprite->PixelsPerUnit() / std::max(0.0001f, referencePpu);
    if (multiplied) ppu *= std::max(0.0001f, PixelsPerUnitMultiplier);
    return 1 / ppu;
}

float Image::PreferredSize(int axis) const {
    if (!Sprite) return 0;
    Canvas* c = Space::CanvasOf(Owner());
    float ref = c ? c->ReferencePixelsPerUnit : 100;
    // A sliced image can shrink until only its borders are left, so those alone are its preferred
    // size.
    if (Kind == Type::Sliced) {
        const auto& b = Sprite->Border();
        float px = axis == 0 ? b.Left + b.Right : b.Bottom + b.Top;
        return px * UnitsPerPixel(ref, true);
    }
    return Sprite->Region().Size()[axis] * UnitsPerPixel(ref, false);
}

Rect Image::Fitted(const Rect& r) const {
    if (!PreserveAspect || !Sprite) return r;
    Vec2 s = Sprite->Region().Size();
    if (s.X <= 0 || s.Y <= 0 || r.W <= 0 || r.H <= 0) return r;
    float aspect = s.X / s.Y;
    Rect out = r;
    // Shrink the long side; keep the point the pivot sits on where it is.
    Vec2 pivot = Owner().Rt().Pivot;
    // A square sprite in a 200 by 100 rectangle becomes 100 wide; with a pivot of 0.5 it moves
    // right by 100 * 0.5 = 50.
    if (r.W / r.H > aspect) {
        out.W = r.H * aspect;
        out.X = r.X + (r.W - out.W) * pivot.X;
    } else {
        out.H = r.W / aspect;
        out.Y = r.Y + (r.H - out.H) * pivot.Y;
    }
    return out;
}

void Image::Draw(const DrawContext& ctx) const {
    Platform::Color tint = ctx.Shape ? Platform::Color::White() : Color;
    if (!ctx.Shape) tint.A *= ctx.Alpha;
    if (tint.A <= 0 || ctx.R.Empty()) return;
    if (Kind == Type::Sliced && Sprite) {
        DrawSliced(ctx, tint);
        return;
    }
    Rect dst = Fitted(ctx.R);
    const Texture* tex = Sprite ? Sprite->Texture().get() : nullptr;
    Rect src = Sprite ? Sprite->Region() : Rect{};
    if (Kind == Type::Filled) {
        // A full fill falls through to the plain draw below; only shares between 0 and 1 need a
        // polygon.
        if (FillAmount <= 0) return;
        if (FillAmount < 1) {
            auto poly = Fill == FillMethod::Vertical ? VerticalPolygon(dst, FillAmount)
                                                     : RadialPolygon(dst, FillAmount, FillClockwise);
            ctx.P.BlitPolygon(ctx.Xf, poly, dst, tex, src, tint);
            return;
        }
    }
    if (tex) ctx.P.Blit(ctx.Xf, dst, *tex, src, tint);
    else ctx.P.Fill(ctx.Xf, dst, tint);
}

void Image::DrawSliced(const DrawContext& ctx, Platform::Color tint) const {
    const Rect& r = ctx.R;
    const Rect& s = Sprite->Region();
    const auto& b = Sprite->Border();
    float u = UnitsPerPixel(ctx.ReferencePixelsPerUnit, true);
    // Borders in units; when they do not fit, both sides of an axis shrink in proportion.
    float dl = b.Left * u, dr = b.Right * u, db = b.Bottom * u, dt = b.Top * u;
    // Borders of 30 and 10 in a width of 20 are scaled by 20 / 40 to 15 and 5, which leaves no
    // middle.
    if (dl + dr > r.W && dl + dr > 0) { float k = r.W / (dl + dr); dl *= k; dr *= k; }
    if (db + dt > r.H && db + dt > 0) { float k = r.H / (db + dt); db *= k; dt *= k; }
    float sx[4] = {s.X, s.X + b.Left, s.X + s.W - b.Right, s.X + s.W};
    float sy[4] = {s.Y, s.Y + b.Bottom, s.Y + s.H - b.Top, s.Y + s.H};
    // Borders that overlap in the sprite meet where their shares say; the edges and the centre
    // stretch the one pixel there, as the engine's slicing draws such sprites.
    for (float* v : {sx, sy}) {
        if (v[1] <= v[2]) continue;
        float lo = v[1] - v[0], hi = v[3] - v[2];
        // For a region from 0 to 10 with borders of 8 and 6, m is 10 * 8 / 14 = 5.71, so the cuts
        // move from 8 and 4 to 5.21 and 6.21. They are in order again, and one pixel is left to
        // stretch.
        float m = v[0] + (v[3] - v[0]) * lo / (lo + hi);
        v[1] = std::max(v[0], m - 0.5f);
        v[2] = std::min(v[3], m + 0.5f);
    }
    float dx[4] = {r.X, r.X + dl, r.X + r.W - dr, r.X + r.W};
    float dy[4] = {r.Y, r.Y + db, r.Y + r.H - dt, r.Y + r.H};
    const Texture& tex = *Sprite->Texture();
    // What covers a part of this image covers it only while it is drawn whole.
    std::vector<Rect> hidden;
    // Insets become boxes in the rectangle's own coordinates: 10 on every side of a 100 by 60
    // image at the origin gives {10, 10, 80, 40}. Insets that leave no width or height are
    // dropped.
    if (ctx.Alpha >= 1)
        for (const Insets& h : Hidden)
            if (h.Left + h.Right < r.W && h.Bottom + h.Top < r.H)
                hidden.push_back({r.X + h.Left, r.Y + h.Bottom, r.W - h.Left - h.Right, r.H - h.Bottom - h.Top});
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !FillCenter) continue;
            Rect d{dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]};
            Rect sr{sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]};
            // A border of 0 makes empty strips, which are skipped.
            if (d.W <= 0 || d.H <= 0 || sr.W <= 0 || sr.H <= 0) continue;
            ctx.P.BlitAround(ctx.Xf, d, tex, sr, tint, hidden);
        }
}

std::vector<Vec2> Image::VerticalPolygon(const Rect& r, float amount) {
    if (amount <= 0 || r.Empty()) return {};
    float top = r.Y + r.H * std::min(amount, 1.f);
    return {{r.X, r.Y}, {r.X + r.W, r.Y}, {r.X + r.W, top}, {r.X, top}};
}

// Tests two crossing bands that together cover all but the corners. Borders of 3 in a 10 by 10
// region at the origin give {0, 3, 10, 4} and {3, 0, 4, 10}. Outer edges round outwards and inner
// ones inwards, and without a whole texel in the middle the answer is nothing.
std::optional<Image::Insets> Image::OpaqueBetweenCorners(float referencePpu) const {
    if (Kind != Type::Sliced || !FillCenter || Color.A < 1 || !Enabled() || !Sprite || !Sprite->Texture())
        return std::nullopt;
    const Rect& s = Sprite->Region();
    const auto& b = Sprite->Border();
    const Texture& t = *Sprite->Texture();
    // The band across between the lower and upper borders and the band down between the side
    // ones, in whole texels.
    int x0 = int(std::floor(s.X)), y0 = int(std::floor(s.Y));
    int x1 = int(std::ceil(s.X + s.W)), y1 = int(std::ceil(s.Y + s.H));
    int bl = int(std::ceil(s.X + b.Left)), br = int(std::floor(s.X + s.W - b.Right));
    int bb = int(std::ceil(s.Y + b.Bottom)), bt = int(std::floor(s.Y + s.H - b.Top));
    if (br <= bl || bt <= bb) return std::nullopt;
    for (auto band : {std::array{x0, bb, x1 - x0, bt - bb}, std::array{bl, y0, br - bl, y1 - y0}}) {
        auto u = t.Uniform(band[0], band[1], band[2], band[3]);
        if (!u || u->A < 1) return std::nullopt;
    }
    float k = UnitsPerPixel(referencePpu, true);
    return Insets{b.Left * k, b.Bottom * k, b.Right * k, b.Top * k};
}

// Builds a fan from the centre: the top middle, the corners the sweep has passed, then the point
// where it stops. A clockwise quarter gives the centre, top middle, top right corner and right
// middle.
std::vector<Vec2> Image::RadialPolygon(const Rect& r, float amount, bool clockwise) {
    std::vector<Vec2> pts;
    if (amount <= 0 || r.Empty()) return pts;
    Vec2 c = r.Center();
    float hw = r.W / 2, hh = r.H / 2;
    constexpr float tau = 2 * std::numbers::pi_v<float>;
    float sweep = std::min(amount, 1.f) * tau;
    // Angles run from the top, in the fill's direction.
    auto dir = [&](float a) { return Vec2{clockwise ? std::sin(a) : -std::sin(a), std::cos(a)}; };
    auto edge = [&](float a) {
        Vec2 d = dir(a);
        float t = std::min(std::fabs(d.X) > 1e-6f ? hw / std::fabs(d.X) : 1e30f,
                           std::fabs(d.Y) > 1e-6f ? hh / std::fabs(d.Y) : 1e30f);
        return c + d * t;
    };
    struct Corner { float angle; Vec2 at; };
    std::vector<Corner> corners;
    for (Vec2 k : {Vec2{hw, hh}, Vec2{hw, -hh}, Vec2{-hw, -hh}, Vec2{-hw, hh}}) {
        float a = std::atan2(clockwise ? k.X : -k.X, k.Y);
        // atan2 gives the clockwise top left corner -45 degrees; as 315 it counts only once the
        // sweep gets there.
        if (a < 0) a += tau;
        if (a < sweep) corners.push_back({a, c + k});
    }
    // The corners are listed clockwise, so a counterclockwise fill finds them in reverse.
    std::sort(corners.begin(), corners.end(), [](auto& a, auto& b) { return a.angle < b.angle; });
    pts.push_back(c);
    pts.push_back(edge(0));
    for (auto& k : corners) pts.push_back(k.at);
    pts.push_back(edge(sweep));
    return pts;
}

}  // namespace Tavrel::Platform
