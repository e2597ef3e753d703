#pragma once

#include "platform/Affine.h"
#include "platform/Component.h"
#include "platform/Vec2.h"

namespace Tavrel::Platform {

// A screen-space drawing surface on a root object. Its units are reference units: the surface is
// scaled so that the reference size meets the screen, by width (Match 0), by height (Match 1) or
// in between. Canvases draw in SortOrder, higher on top.
class Canvas : public Component {
public:
    Vec2 Reference{420, 900};
    float Match = 0;
    int SortOrder = 0;
    float ReferencePixelsPerUnit = 100;

    // Device pixels per canvas unit.
    float ScaleFactor() const;
    // The screen's size in canvas units.
    Vec2 Size() const;
    // Gives the owner the screen's rectangle (centred on its origin).
    void Apply();
    // Canvas space (origin at the centre, y up) to device pixels (origin top-left, y down).
    Affine ToDevice() const;
    // Device pixels to canvas space.
    Vec2 FromDevice(Vec2 px) const;
};

}  // namespace Tavrel::Platform
