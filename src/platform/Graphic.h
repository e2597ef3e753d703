#pragma once

#include "platform/Affine.h"
#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Rect.h"

namespace Tavrel::Platform {

class Painter;

// What a graphic needs to draw itself: its rectangle in its own units, the map to device pixels,
// the alpha of the fade groups above it and its canvas's reference pixels per unit.
struct DrawContext {
    Painter& P;
    Affine Xf;
    Rect R;
    float Alpha = 1;
    float ReferencePixelsPerUnit = 100;
    // Only the coverage is wanted (a mask's shape): drawn opaque white, colour and fades ignored.
    bool Shape = false;
};

// A component that draws into its element's rectangle and, when RaycastTarget is set, is a touch
// target there (also when fully transparent). Images, raw images and text draw this way.
class Graphic : public Component {
public:
    Platform::Color Color = Platform::Color::White();
    bool RaycastTarget = true;

    virtual void Draw(const DrawContext& ctx) const = 0;
};

}  // namespace Tavrel::Platform
