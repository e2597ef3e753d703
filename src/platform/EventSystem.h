#pragma once

#include <vector>

#include "platform/Affine.h"
#include "platform/Handle.h"
#include "platform/PointerEvent.h"
#include "platform/Rect.h"
#include "platform/Vec2.h"

namespace Tavrel::Platform {

class Object;
class Scene;

// Turns the frame's input into pointer events on the scene's elements. The touch target under
// the pointer is the topmost one (highest canvas, last drawn). Moving farther than DragThreshold
// starts a drag on the nearest drag handler, which cancels the click and sends the pressed
// element its pointer up at once.
class EventSystem {
public:
    explicit EventSystem(Scene& scene) : scene_(scene) {}

    float DragThreshold = 8;  // canvas units

    // Handles every input event of this frame, in order.
    void Process();
    // The topmost touch target at a point in device pixels, or none.
    Object* HitAt(Vec2 device) const;
    bool Pressed() const { return down_; }

private:
    void PointerDown(Vec2 at);
    void PointerMove(Vec2 at);
    void PointerUp(Vec2 at);
    void Wheel(Vec2 at, Vec2 notches);
    void Hover(Object* hit, Vec2 at);
    PointerEvent Event(Vec2 at, Object* hit) const;
    void Send(Object* target, unsigned kind, PointerEvent e);
    static Object* Nearest(Object* from, unsigned kind);
    bool HitIn(Object& o, const Affine& parentXf, const Rect& parentRect, Vec2 p, Rect clip, bool touchable,
               Object*& hit) const;

    Scene& scene_;
    bool down_ = false;
    bool dragging_ = false;
    bool eligibleForClick_ = false;
    Vec2 pressAt_;
    Vec2 lastAt_;
    Handle<Object> press_;
    Handle<Object> click_;
    Handle<Object> drag_;
    std::vector<Handle<Object>> hovered_;
};

}  // namespace Tavrel::Platform
