#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/PointerHandler.h"
#include "platform/Rect.h"
#include "platform/Vec2.h"

namespace Tavrel::Platform {

class Object;

// Moves its content (a direct child of the viewport) by drags and the mouse wheel. Elastic
// movement lets the content be pulled past its ends and springs it back (Elasticity is the spring's
// time in seconds); with inertia a released drag glides on, its speed falling by DecelerationRate
// per second. Sensitivity is units per wheel notch.
class ScrollView : public Component, public PointerHandler {
public:
    enum class Movement { Unrestricted, Elastic, Clamped };

    Handle<Object> Content;
    Handle<Object> Viewport;  // none: the scroll view's own element
    bool Horizontal = false;
    bool Vertical = true;
    ScrollView::Movement Motion = Movement::Elastic;
    float Elasticity = 0.1f;
    bool Inertia = true;
    float DecelerationRate = 0.135f;
    float Sensitivity = 1;
    Vec2 Velocity;

    bool Dragging() const { return dragging_; }
    void StopMovement() { Velocity = {}; }
    // 1 with the content's top at the viewport's top, 0 with its bottom at the viewport's bottom.
    float VerticalPosition() const;
    void SetVerticalPosition(float value);

    unsigned PointerKinds() const override { return PotentialDrag | BeginDrag | Drag | EndDrag | Scroll; }
    void OnPotentialDrag(PointerEvent& e) override;
    void OnBeginDrag(PointerEvent& e) override;
    void OnDrag(PointerEvent& e) override;
    void OnEndDrag(PointerEvent& e) override;
    void OnScroll(PointerEvent& e) override;

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    Object& View() const;
    // The viewport's rectangle and the content's bounds in the viewport's space; content smaller
    // than the viewport counts as the viewport's size, grown around the content's pivot.
    bool Bounds(Rect& view, Rect& content) const;
    // How far the content must move to stand within its limits after moving by delta.
    Vec2 Offset(Vec2 delta) const;
    Vec2 ToView(Vec2 canvasPoint) const;
    void SetContentPosition(Vec2 p);
    bool Along(int axis) const { return axis == 0 ? Horizontal : Vertical; }

    bool dragging_ = false;
    Vec2 pointerStart_;
    Vec2 contentStart_;
    Vec2 previous_;
};

}  // namespace Tavrel::Platform
