/*
 * Composes, inverts and builds 2D affine maps and finds the box around a mapped rectangle.
 */
#include "platform/Affine.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Tavrel::Platform {

Affine Affine::operator*(const Affine& o) const {
    return {A * o.A + C * o.B, B * o.A + D * o.B, A * o.C + C * o.D, B * o.C + D * o.D,
            A * o.Tx + C * o.Ty + Tx, B * o.Tx + D * o.Ty + Ty};
}

bool Affine::Invert(Affine& out) const {
    float det = A * D - B * C;
    if (std::fabs(det) < 1e-12f) return false;
    float ia = D / det, ib = -B / det, ic = -C / det, id = A / det;
    // The translation is undone after passing through the inverted linear part: with scale 2 and
    // Tx 6, ia is 0.5 and the new Tx is -3, so 6 maps back to 0.
    out = {ia, ib, ic, id, -(ia * Tx + ic * Ty), -(ib * Tx + id * Ty)};
    return true;
}

Rect Affine::Bounds(const Rect& r) const {
    // Rotation or a negative scale can make any corner the extreme one, so all four are mapped.
    Vec2 p[4] = {Apply({r.X, r.Y}), Apply({r.X + r.W, r.Y}), Apply({r.X, r.Y + r.H}),
                 Apply({r.X + r.W, r.Y + r.H})};
    float x0 = p[0].X, x1 = p[0].X, y0 = p[0].Y, y1 = p[0].Y;
    for (const Vec2& q : p) {
        x0 = std::min(x0, q.X); x1 = std::max(x1, q.X);
        y0 = std::min(y0, q.Y); y1 = std::max(y1, q.Y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Affine Affine::Rotate(float degrees) {
    if (degrees == 0) return {};
    double r = degrees * std::numbers::pi / 180.0;
    float c = static_cast<float>(std::cos(r)), s = static_cast<float>(std::sin(r));
    return {c, s, -s, c, 0, 0};
}

}  // namespace Tavrel::Platform
