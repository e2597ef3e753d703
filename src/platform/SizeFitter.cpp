/*
 * Resizes an element along one axis to its minimum or preferred layout size, leaving an
 * unconstrained axis alone.
 */
#include "platform/SizeFitter.h"

#include "platform/Layout.h"
#include "platform/Object.h"
#include "platform/Space.h"

namespace Tavrel::Platform {

void SizeFitter::SetLayout(int axis) {
    Fit fit = axis == 0 ? Horizontal : Vertical;
    if (fit == Fit::Unconstrained) return;
    Object& o = Owner();
    float size = fit == Fit::Min ? Layout::Min(o, axis) : Layout::Preferred(o, axis);
    // A root has no parent, so its size is set against zero.
    Vec2 parent = o.Parent() ? Space::RectOf(*o.Parent()).Size() : Vec2{};
    o.Rt().SetSize(axis, size, parent);
}

}  // namespace Tavrel::Platform
