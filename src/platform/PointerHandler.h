#pragma once

#include "platform/PointerEvent.h"

namespace Tavrel::Platform {

// A component that takes pointer events. An event goes to the nearest element, from the touch
// target up through its ancestors, with a handler for that kind, and there to every such handler.
class PointerHandler {
public:
    enum Kind : unsigned {
        Down = 1, Up = 2, Enter = 4, Exit = 8, Click = 16,
        PotentialDrag = 32, BeginDrag = 64, Drag = 128, EndDrag = 256, Scroll = 512,
    };
    virtual ~PointerHandler() = default;
    // The kinds this handler takes (a mask of Kind).
    virtual unsigned PointerKinds() const = 0;

    virtual void OnPointerDown(PointerEvent&) {}
    virtual void OnPointerUp(PointerEvent&) {}
    virtual void OnPointerEnter(PointerEvent&) {}
    virtual void OnPointerExit(PointerEvent&) {}
    // Down and up on the same click handler, with no drag in between.
    virtual void OnPointerClick(PointerEvent&) {}
    // The pointer went down where this handler could be dragged.
    virtual void OnPotentialDrag(PointerEvent&) {}
    virtual void OnBeginDrag(PointerEvent&) {}
    virtual void OnDrag(PointerEvent&) {}
    virtual void OnEndDrag(PointerEvent&) {}
    virtual void OnScroll(PointerEvent&) {}
};

}  // namespace Tavrel::Platform
