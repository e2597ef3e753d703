#pragma once

namespace Tavrel::Platform {

// Where a layout group puts its children when they leave room over.
enum class Align {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

// Inner margins of a layout group, in whole units.
struct Padding {
    int Left = 0;
    int Right = 0;
    int Top = 0;
    int Bottom = 0;
    int Horizontal() const { return Left + Right; }
    int Vertical() const { return Top + Bottom; }
};

}  // namespace Tavrel::Platform
