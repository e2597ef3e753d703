/*
 * Turns anchors, pivot and size delta into a rectangle and a map to the parent, and solves them
 * back from wanted corners or sizes.
 */
#include "platform/RectTransform.h"

namespace Tavrel::Platform {

void RectTransform::SetOffsetMin(Vec2 v) {
    Vec2 d = v - OffsetMin();
    SizeDelta -= d;
    // Keeps the opposite corner in place: with pivot 0.5 and d 10, the size shrinks by 10 and the
    // pivot moves by 5.
    Position += d * (Vec2{1, 1} - Pivot);
}

void RectTransform::SetOffsetMax(Vec2 v) {
    Vec2 d = v - OffsetMax();
    SizeDelta += d;
    Position += d * Pivot;
}

Rect RectTransform::Local(Vec2 parentSize) const {
    Vec2 s = Size(parentSize);
    return {-Pivot.X * s.X, -Pivot.Y * s.Y, s.X, s.Y};
}

Affine RectTransform::ToParent(const Rect& parentRect) const {
    Vec2 anchor = AnchorMin + (AnchorMax - AnchorMin) * Pivot;
    Vec2 at = parentRect.Min() + anchor * parentRect.Size() + Position;
    Affine m = Affine::Translate(at.X, at.Y);
    // Points are scaled first, then rotated, then moved, so both turn and scale act about the
    // pivot, which Local puts at the origin.
    if (Rotation != 0) m = m * Affine::Rotate(Rotation);
    if (Scale.X != 1 || Scale.Y != 1) m = m * Affine::Scale(Scale.X, Scale.Y);
    return m;
}

void RectTransform::SetSize(int axis, float size, Vec2 parentSize) {
    SizeDelta[axis] = size - (AnchorMax[axis] - AnchorMin[axis]) * parentSize[axis];
}

}  // namespace Tavrel::Platform
