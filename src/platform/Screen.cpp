/*
 * Resizes the screen, testing the safe area against the old size before overwriting it.
 */
#include "platform/Screen.h"

namespace Tavrel::Platform {

void Screen::SetSize(int width, int height) {
    bool whole = safe_ == Rect{0, 0, float(width_), float(height_)};
    width_ = width;
    height_ = height;
    if (whole) safe_ = {0, 0, float(width), float(height)};
}

}  // namespace Tavrel::Platform
