#pragma once

#include "platform/Rect.h"
#include "platform/Vec2.h"

namespace Tavrel::Platform {

// A 2D affine map: x' = A x + C y + Tx, y' = B x + D y + Ty.
struct Affine {
    float A = 1, B = 0, C = 0, D = 1, Tx = 0, Ty = 0;

    Vec2 Apply(Vec2 p) const { return {A * p.X + C * p.Y + Tx, B * p.X + D * p.Y + Ty}; }
    // this after o: (this * o)(p) = this(o(p)).
    Affine operator*(const Affine& o) const;
    // False when the map is singular (a zero scale); out is left unchanged then.
    bool Invert(Affine& out) const;
    // The axis-aligned box around the mapped rectangle.
    Rect Bounds(const Rect& r) const;

    static Affine Translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Affine Scale(float x, float y) { return {x, 0, 0, y, 0, 0}; }
    static Affine Rotate(float degrees);
};

}  // namespace Tavrel::Platform
