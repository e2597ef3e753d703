#pragma once

#include "platform/Affine.h"
#include "platform/Rect.h"

namespace Tavrel::Platform {

class Canvas;
class Object;

// Where elements are: their rectangles and the maps between their space, their canvas and the
// screen's pixels. Computed from the current rectangle values up the tree.
class Space {
public:
    // The element's rectangle in its own space (pivot at the origin).
    static Rect RectOf(const Object& o);
    // The element's space to the space of its root (the canvas).
    static Affine ToCanvas(const Object& o);
    // The canvas on the element's root, if any.
    static Canvas* CanvasOf(const Object& o);
    // The element's space to device pixels (identity scale when there is no canvas).
    static Affine ToDevice(const Object& o);
    // The box around the element in device pixels.
    static Rect DeviceRect(const Object& o);
    // The element's rectangle in canvas units measured from the canvas's top-left corner, y down:
    // the way layouts are written down by hand.
    static Rect TopLeft(const Object& o);
};

}  // namespace Tavrel::Platform
