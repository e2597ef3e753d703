/*
 * Derives rectangles and transforms by walking up the parent chain on every call, storing nothing,
 * so results follow the tree as it stands.
 */
#include "platform/Space.h"

#include "platform/Canvas.h"
#include "platform/Object.h"

namespace Tavrel::Platform {

Rect Space::RectOf(const Object& o) {
    Vec2 parent = o.Parent() ? RectOf(*o.Parent()).Size() : Vec2{};
    return o.Rt().Local(parent);
}

Affine Space::ToCanvas(const Object& o) {
    if (!o.Parent()) return {};
    const Object& p = *o.Parent();
    // The right-hand map applies first: element to parent, then parent to canvas.
    return ToCanvas(p) * o.Rt().ToParent(RectOf(p));
}

Canvas* Space::CanvasOf(const Object& o) {
    const Object* r = &o;
    while (r->Parent()) r = r->Parent();
    return r->Get<Canvas>();
}

Affine Space::ToDevice(const Object& o) {
    Canvas* c = CanvasOf(o);
    return c ? c->ToDevice() * ToCanvas(o) : ToCanvas(o);
}

Rect Space::DeviceRect(const Object& o) { return ToDevice(o).Bounds(RectOf(o)); }

Rect Space::TopLeft(const Object& o) {
    const Object* r = &o;
    while (r->Parent()) r = r->Parent();
    Rect root = RectOf(*r);
    Rect b = ToCanvas(o).Bounds(RectOf(o));
    // Flips y: with the root's top at 50 and the box's top at 40, the result is 10.
    return {b.X - root.X, root.Y + root.H - (b.Y + b.H), b.W, b.H};
}

}  // namespace Tavrel::Platform
