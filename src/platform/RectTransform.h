#pragma once

#include "platform/Affine.h"
#include "platform/Rect.h"
#include "platform/Vec2.h"

namespace Tavrel::Platform {

// Where an element sits in its parent's rectangle. Anchors are fractions of the parent's rectangle;
// the pivot is a fraction of the element's own; Position moves the pivot away from the point the
// anchors give it, and SizeDelta is what the size adds to the distance between the anchors.
// Units are canvas units with y up.
class RectTransform {
public:
    Vec2 AnchorMin{0.5f, 0.5f};
    Vec2 AnchorMax{0.5f, 0.5f};
    Vec2 Pivot{0.5f, 0.5f};
    Vec2 Position;
    Vec2 SizeDelta{100, 100};
    Vec2 Scale{1, 1};
    float Rotation = 0;  // degrees, counter-clockwise on screen

    // Offsets of the lower-left and upper-right corners from their anchors.
    Vec2 OffsetMin() const { return Position - SizeDelta * Pivot; }
    Vec2 OffsetMax() const { return Position + SizeDelta * (Vec2{1, 1} - Pivot); }
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max) { AnchorMin = min; AnchorMax = max; }

    Vec2 Size(Vec2 parentSize) const { return (AnchorMax - AnchorMin) * parentSize + SizeDelta; }
    // The element's rectangle in its own space (the pivot at the origin).
    Rect Local(Vec2 parentSize) const;
    // Maps the element's space into its parent's, given the parent's own rectangle.
    Affine ToParent(const Rect& parentRect) const;
    // Sets the size along one axis keeping the anchors (what a size fitter does).
    void SetSize(int axis, float size, Vec2 parentSize);
};

}  // namespace Tavrel::Platform
