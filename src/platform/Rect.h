/*
 * Rectangle arithmetic on a corner and a size, for clipping and placement.
 */
#pragma once

#include <algorithm>

#include "platform/Vec2.h"

namespace Tavrel::Platform {

// An axis-aligned rectangle: X, Y is the corner with the smallest coordinates.
struct Rect {
    float X = 0;
    float Y = 0;
    float W = 0;
    float H = 0;

    constexpr Vec2 Min() const { return {X, Y}; }
    constexpr Vec2 Max() const { return {X + W, Y + H}; }
    constexpr Vec2 Size() const { return {W, H}; }
    constexpr Vec2 Center() const { return {X + W / 2, Y + H / 2}; }
    // All four edges count as inside, so a point on a border shared by two rectangles is in both.
    constexpr bool Contains(Vec2 p) const { return p.X >= X && p.X <= X + W && p.Y >= Y && p.Y <= Y + H; }
    constexpr bool Empty() const { return W <= 0 || H <= 0; }
    // The comparisons are strict: rectangles that merely touch do not overlap.
    constexpr bool Overlaps(const Rect& o) const {
        return X < o.X + o.W && o.X < X + W && Y < o.Y + o.H && o.Y < Y + H;
    }
    Rect Intersect(const Rect& o) const {
        float x0 = std::max(X, o.X), y0 = std::max(Y, o.Y);
        float x1 = std::min(X + W, o.X + o.W), y1 = std::min(Y + H, o.Y + o.H);
        // Rectangles that lie apart give a zero size, not a negative one: spans 0 to 10 and 20 to
        // 30 give X 20 and W 0, which Empty reports.
        return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
    }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace Tavrel::Platform
