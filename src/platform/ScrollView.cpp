/*
 * Moves a content object under a viewport by drag, wheel and inertia. Bounds brings both
 * rectangles into the viewport's space, and Offset derives from them the correction that closes a
 * gap at an end. The drag handlers place the content from the pointer, while LateUpdate measures
 * the speed during a drag and afterwards lets the content glide or spring back.
 */
#include "platform/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/Affine.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/Space.h"

namespace Tavrel::Platform {

namespace {
// How far a pull of `over` units past an end shows: less and less the farther one pulls.
float Rubber(float over, float viewSize) {
    if (viewSize <= 0) return over;
    // The result approaches viewSize but does not pass it: in a view of 100, a pull of 100 shows
    // as about 35.
    return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.f : 1.f);
}

// A critically damped spring towards target that takes about `time` seconds.
float Spring(float current, float target, float& velocity, float time, float dt) {
    time = std::max(0.0001f, time);
    float omega = 2 / time;
    float x = omega * dt;
    // Approximates exp(-x), which keeps the spring stable on long frames; at x = 1 both are about
    // 0.368.
    float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // True when the step has reached or crossed the target, so the spring stops there instead of
    // swinging past.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = 0;
    }
    return out;
}
}  // namespace

Object& ScrollView::View() const {
    Object* v = Viewport.Get();
    return v ? *v : Owner();
}

bool ScrollView::Bounds(Rect& view, Rect& content) const {
    Object* c = Content.Get();
    if (!c) return false;
    Object& v = View();
    view = Space::RectOf(v);
    Affine toCanvas = Space::ToCanvas(v), inv;
    // A viewport scaled to zero has no inverse, so there is nothing to measure against.
    if (!toCanvas.Invert(inv)) return false;
    content = (inv * Space::ToCanvas(*c)).Bounds(Space::RectOf(*c));
    Vec2 pivot = c->Rt().Pivot;
    for (int axis = 0; axis < 2; ++axis) {
        // Content smaller than the view is padded to its size, split by the pivot. With height 60
        // in a view of 100 and pivot 1, all 40 go below, so the content rests at the top.
        float excess = view.Size()[axis] - content.Size()[axis];
        if (excess <= 0) continue;
        if (axis == 0) {
            content.X -= excess * pivot.X;
            content.W = view.W;
        } else {
            content.Y -= excess * pivot.Y;
            content.H = view.H;
        }
    }
    return true;
}

Vec2 ScrollView::Offset(Vec2 delta) const {
    Vec2 offset;
    Rect view, content;
    if (Motion == Movement::Unrestricted || !Bounds(view, content)) return offset;
    Vec2 min = content.Min(), max = content.Max();
    if (Horizontal) {
        min.X += delta.X;
        max.X += delta.X;
        // Content starting at 10 in a view starting at 0 leaves a gap of 10, so the offset is -10.
        // After the padding in Bounds, normally only one end of an axis can have a gap.
        if (min.X > view.X) offset.X = view.X - min.X;
        else if (max.X < view.X + view.W) offset.X = view.X + view.W - max.X;
    }
    if (Vertical) {
        min.Y += delta.Y;
        max.Y += delta.Y;
        if (max.Y < view.Y + view.H) offset.Y = view.Y + view.H - max.Y;
        else if (min.Y > view.Y) offset.Y = view.Y - min.Y;
    }
    return offset;
}

Vec2 ScrollView::ToView(Vec2 canvasPoint) const {
    Affine inv;
    if (!Space::ToCanvas(View()).Invert(inv)) return canvasPoint;
    return inv.Apply(canvasPoint);
}

void ScrollView::SetContentPosition(Vec2 p) {
    Object* c = Content.Get();
    if (!c) return;
    if (Horizontal) c->Rt().Position.X = p.X;
    if (Vertical) c->Rt().Position.Y = p.Y;
}

// Pressing on gliding content stops it, even if no drag follows.
void ScrollView::OnPotentialDrag(PointerEvent&) { Velocity = {}; }

void ScrollView::OnBeginDrag(PointerEvent& e) {
    Object* c = Content.Get();
    if (!c) return;
    dragging_ = true;
    pointerStart_ = ToView(e.Position);
    contentStart_ = c->Rt().Position;
}

void ScrollView::OnDrag(PointerEvent& e) {
    Object* c = Content.Get();
    if (!dragging_ || !c) return;
    // Worked out from the start of the drag rather than the last event, so corrections do not add
    // up.
    Vec2 pos = contentStart_ + (ToView(e.Position) - pointerStart_);
    Vec2 offset = Offset(pos - c->Rt().Position);
    pos += offset;
    if (Motion == Movement::Elastic) {
        Rect view, content;
        Bounds(view, content);
        // pos now sits at the limit, and this gives back part of the pull. For 50 past the end in
        // a view of 100, offset is -50 and the content shows about 21.6 past it.
        for (int axis = 0; axis < 2; ++axis)
            if (offset[axis] != 0) pos[axis] -= Rubber(offset[axis], view.Size()[axis]);
    }
    SetContentPosition(pos);
}

void ScrollView::OnEndDrag(PointerEvent&) { dragging_ = false; }

void ScrollView::OnScroll(PointerEvent& e) {
    Object* c = Content.Get();
    if (!c) return;
    Vec2 d = e.Scroll;
    if (Vertical && !Horizontal) {
        // With one axis enabled, the stronger wheel direction drives it, so a sideways wheel also
        // scrolls a vertical list.
        if (std::fabs(d.X) > std::fabs(d.Y)) d.Y = d.X;
        d.X = 0;
    }
    if (Horizontal && !Vertical) {
        if (std::fabs(d.Y) > std::fabs(d.X)) d.X = d.Y;
        d.Y = 0;
    }
    // Rolling towards the top shows what lies above: the content moves down.
    Vec2 pos = c->Rt().Position + Vec2{d.X, -d.Y} * Sensitivity;
    if (Motion == Movement::Clamped) pos += Offset(pos - c->Rt().Position);
    SetContentPosition(pos);
}

void ScrollView::LateUpdate() {
    Object* c = Content.Get();
    if (!c) return;
    float dt = Scene().Time().Delta();
    Vec2 offset = Offset({});
    if (!dragging_ && (offset != Vec2{} || Velocity != Vec2{})) {
        Vec2 pos = c->Rt().Position;
        for (int axis = 0; axis < 2; ++axis) {
            if (!Along(axis)) {
                Velocity[axis] = 0;
                continue;
            }
            // Past an end the spring takes over from inertia, starting with the speed the content
            // already has.
            if (Motion == Movement::Elastic && offset[axis] != 0) {
                float v = Velocity[axis];
                pos[axis] = Spring(pos[axis], pos[axis] + offset[axis], v, Elasticity, dt);
                if (std::fabs(v) < 1) v = 0;
                Velocity[axis] = v;
            } else if (Inertia) {
                // The rate is the share of speed left after one second, whatever the frame length:
                // 0.25 leaves half after half a second.
                Velocity[axis] *= std::pow(DecelerationRate, dt);
                if (std::fabs(Velocity[axis]) < 1) Velocity[axis] = 0;
                pos[axis] += Velocity[axis] * dt;
            } else {
                Velocity[axis] = 0;
            }
        }
        if (Motion == Movement::Clamped) pos += Offset(pos - c->Rt().Position);
        SetContentPosition(pos);
    }
    if (dragging_ && Inertia && dt > 0) {
        Vec2 now = (c->Rt().Position - previous_) * (1 / dt);
        // Blends the new speed in, so one jerky frame does not decide the glide: a frame of 0.02 s
        // counts for a fifth.
        float k = std::min(1.f, dt * 10);
        Velocity = Velocity + (now - Velocity) * k;
    }
    // Kept up outside drags too, so a new drag's first speed is measured from the last frame.
    previous_ = c->Rt().Position;
}

void ScrollView::OnDisable() {
    dragging_ = false;
    Velocity = {};
}

float ScrollView::VerticalPosition() const {
    Rect view, content;
    if (!Bounds(view, content) || content.H <= view.H) return 1;
    // 1 is the top and 0 the bottom. With content 300 high in a view of 100 at 0, a content.Y of
    // -200 gives 200 / 200 = 1.
    return (view.Y - content.Y) / (content.H - view.H);
}

void ScrollView::SetVerticalPosition(float value) {
    Rect view, content;
    Object* c = Content.Get();
    if (!c || !Bounds(view, content)) return;
    float hidden = content.H - view.H;
    // The inverse of VerticalPosition: with 200 hidden and the view at 0, a value of 0.5 puts the
    // content's lower edge at -100.
    float wanted = view.Y - value * hidden;
    c->Rt().Position.Y += wanted - content.Y;
}

}  // namespace Tavrel::Platform
