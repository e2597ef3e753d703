#pragma once

#include "platform/Vec2.h"

namespace Tavrel::Platform {

class Object;

// One pointer event as a handler sees it. Positions are in the receiving element's canvas
// (units, origin at the centre, y up), except Device (pixels from the top-left).
struct PointerEvent {
    Vec2 Device;
    Vec2 Position;
    Vec2 Press;   // where the pointer went down
    Vec2 Delta;   // since the previous event of this pointer
    Vec2 Scroll;  // wheel notches; y > 0 rolls towards the top of the content
    Object* Hit = nullptr;  // the touch target under the pointer, if any
    bool Dragging = false;
};

}  // namespace Tavrel::Platform
