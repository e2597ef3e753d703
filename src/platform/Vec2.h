/*
 * A plain pair of floats whose arithmetic works component by component, including the product of
 * two vectors. Indexing by axis lets the same code serve both directions.
 */
#pragma once

#include <cmath>

namespace Tavrel::Platform {

// A 2D value in canvas units or pixels; y points up in canvas space.
struct Vec2 {
    float X = 0;
    float Y = 0;

    // Axis 0 is X and every other value is Y; there is no range check.
    constexpr float operator[](int axis) const { return axis == 0 ? X : Y; }
    constexpr float& operator[](int axis) { return axis == 0 ? X : Y; }
    constexpr Vec2 operator+(Vec2 o) const { return {X + o.X, Y + o.Y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {X - o.X, Y - o.Y}; }
    constexpr Vec2 operator*(float s) const { return {X * s, Y * s}; }
    constexpr Vec2 operator*(Vec2 o) const { return {X * o.X, Y * o.Y}; }
    constexpr Vec2& operator+=(Vec2 o) { X += o.X; Y += o.Y; return *this; }
    constexpr Vec2& operator-=(Vec2 o) { X -= o.X; Y -= o.Y; return *this; }
    // Compares exactly, without a tolerance for rounding.
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(X * X + Y * Y); }
};

}  // namespace Tavrel::Platform
