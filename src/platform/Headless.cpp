/*
 * Stands in for a display: each Poll pushes the stored size and safe area into the scene, and Show
 * keeps the latest frame and counts it.
 */
#include "platform/Headless.h"

#include <algorithm>

#include "platform/Scene.h"

namespace Tavrel::Platform {

Headless::Headless(int width, int height) : width_(std::max(1, width)), height_(std::max(1, height)) {}

void Headless::SetSize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

void Headless::SetSafeArea(const Rect& safe) {
    safe_ = safe;
    customSafe_ = true;
}

bool Headless::Poll(Scene& scene) {
    scene.Screen().SetSize(width_, height_);
    // Until SetSafeArea is called, the safe area is the whole screen and follows each resize.
    scene.Screen().SetSafeArea(customSafe_ ? safe_ : Rect{0, 0, float(width_), float(height_)});
    return !quit_;
}

void Headless::Show(const Frame& frame) {
    last_ = frame;
    ++shown_;
}

}  // namespace Tavrel::Platform
