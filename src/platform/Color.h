/*
 * A colour value whose channels multiply one by one, so tinting with White changes nothing and
 * tinting with Clear gives all zeros. Nothing here clamps, so channels above 1 stay above 1.
 */
#pragma once

namespace Tavrel::Platform {

// Straight (not premultiplied) red, green, blue and alpha in 0..1.
struct Color {
    float R = 1;
    float G = 1;
    float B = 1;
    float A = 1;

    constexpr Color operator*(const Color& o) const { return {R * o.R, G * o.G, B * o.B, A * o.A}; }
    constexpr Color WithAlpha(float a) const { return {R, G, B, a}; }
    constexpr bool operator==(const Color&) const = default;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

}  // namespace Tavrel::Platform
