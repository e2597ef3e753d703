/*
 * Maps between a reference-sized surface and the real screen. The scale factor is worked out
 * afresh from the screen on each call, so sizes and conversions follow a resize, but the owner's
 * rectangle changes only when Apply runs.
 */
#include "platform/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/Object.h"
#include "platform/Scene.h"

namespace Tavrel::Platform {

float Canvas::ScaleFactor() const {
    Screen& s = Scene().Screen();
    double w = std::max(1, s.Width()), h = std::max(1, s.Height());
    double byW = std::log2(w / std::max(1.f, Reference.X));
    double byH = std::log2(h / std::max(1.f, Reference.Y));
    return static_cast<float>(std::exp2(byW + (byH - byW) * std::clamp(Match, 0.f, 1.f)));
}

Vec2 Canvas::Size() const {
    Screen& s = Scene().Screen();
    float f = ScaleFactor();
    return {std::max(1, s.Width()) / f, std::max(1, s.Height()) / f};
}

void Canvas::Apply() {
    RectTransform& rt = Owner().Rt();
    rt.AnchorMin = rt.AnchorMax = rt.Pivot = {0.5f, 0.5f};
    rt.Position = {};
    rt.Scale = {1, 1};
    rt.Rotation = 0;
    rt.SizeDelta = Size();
}

Affine Canvas::ToDevice() const {
    float f = ScaleFactor();
    Vec2 size = Size();
    return {f, 0, 0, -f, size.X / 2 * f, size.Y / 2 * f};
}

Vec2 Canvas::FromDevice(Vec2 px) const {
    float f = ScaleFactor();
    Vec2 size = Size();
    return {px.X / f - size.X / 2, size.Y / 2 - px.Y / f};
}

}  // namespace Tavrel::Platform
