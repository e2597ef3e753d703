#pragma once

#include "platform/Vec2.h"

namespace Tavrel::Platform {

class Object;
class Scene;

// Layout sizes of elements and the layout pass. A pass runs in four sweeps: widths bottom-up,
// widths top-down, heights bottom-up, heights top-down, so heights may depend on widths.
class Layout {
public:
    static float Min(const Object& o, int axis);
    static float Preferred(const Object& o, int axis);
    static float Flexible(const Object& o, int axis);
    static Vec2 PreferredSize(const Object& o) { return {Preferred(o, 0), Preferred(o, 1)}; }

    // Lays out the subtree at once, from the root's current rectangle.
    static void Rebuild(Object& root);
    // Sizes every root canvas to the screen and lays it out.
    static void Canvases(Scene& scene);

private:
    static void Calc(Object& o, int axis);
    static void Set(Object& o, int axis);
};

}  // namespace Tavrel::Platform
