/*
 * Plays a finger and a clock against a scene. A gesture puts its input on the scene and then runs
 * a frame, so a press and its release land in separate frames. A frame is one step of the loop
 * followed by a fixed advance of the manual time. Elements are found by walking the loop's scene,
 * and gestures aimed at one start from its centre in device pixels.
 */
#include "platform/Driver.h"

#include <cmath>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/Space.h"
#include "platform/Textual.h"

namespace Tavrel::Platform {

Driver::Driver(int width, int height, double fps)
    : presenter_(width, height), loop_(presenter_, time_), step_(1.0 / (fps > 0 ? fps : 60)) {
    // The screen is known before the first frame, so scenes can be built against it.
    presenter_.Poll(loop_.Scene());
}

void Driver::Frames(int n) {
    for (int i = 0; i < n; ++i) {
        loop_.Step();
        time_.Advance(step_);
    }
}

// Half a second at 60 fps is 30 frames and 0.51 s is 31. The small subtraction keeps rounding in
// the division from adding a frame to a whole count.
void Driver::Seconds(double s) { Frames(static_cast<int>(std::ceil(s / step_ - 1e-9))); }

Object* Driver::Find(std::string_view path) const { return loop_.Scene().Find(path); }

Object* Driver::FindText(std::string_view text) const {
    auto& scene = loop_.Scene();
    std::vector<Object*> stack;
    for (int i = scene.RootCount() - 1; i >= 0; --i) stack.push_back(scene.Root(i));
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        // An inactive element is dropped with its whole subtree, since its children are not on the
        // stack yet.
        if (!o->ActiveInHierarchy()) continue;
        for (auto& c : o->Components())
            if (auto* t = dynamic_cast<Textual*>(c.get()); t && c->Live() && t->Text() == text) return o;
        for (int i = o->ChildCount() - 1; i >= 0; --i) stack.push_back(o->Child(i));
    }
    return nullptr;
}

Vec2 Driver::CenterOf(const Object& o) const {
    return Space::ToDevice(o).Apply(Space::RectOf(o).Center());
}

float Driver::Scale() const {
    auto& scene = loop_.Scene();
    for (int i = 0; i < scene.RootCount(); ++i)
        if (Canvas* c = scene.Root(i)->Get<Canvas>()) return c->ScaleFactor();
    return 1;
}

bool Driver::Tap(const Object& o) {
    Vec2 at = CenterOf(o);
    // Taken before the tap, whose two frames may move or hide what lies there.
    Object* hit = loop_.Events().HitAt(at);
    TapAt(at);
    return hit && (hit->IsUnder(&o) || o.IsUnder(hit));
}

bool Driver::Tap(std::string_view path) {
    Object* o = Find(path);
    return o && Tap(*o);
}

bool Driver::TapText(std::string_view text) {
    Object* o = FindText(text);
    return o && Tap(*o);
}

void Driver::TapAt(Vec2 device) {
    Scene().Input().PointerDown(device);
    Frames(1);
    Scene().Input().PointerUp(device);
    Frames(1);
}

void Driver::Back() {
    Scene().Input().PressBack();
    Frames(1);
}

bool Driver::Scroll(std::string_view path, float notches) {
    Object* o = Find(path);
    if (!o) return false;
    Scene().Input().Wheel(CenterOf(*o), {0, notches});
    Frames(1);
    return true;
}

bool Driver::Drag(std::string_view path, Vec2 by, int frames) {
    Object* o = Find(path);
    return o && Drag(*o, by, frames);
}

bool Driver::Drag(const Object& o, Vec2 by, int frames) {
    frames = std::max(1, frames);
    Vec2 start = CenterOf(o);
    float s = Scale();
    // Canvas y runs up and device y down: at scale 2, {10, 30} becomes {20, -60}.
    Vec2 px{by.X * s, -by.Y * s};
    Scene().Input().PointerDown(start);
    Frames(1);
    for (int i = 1; i <= frames; ++i) {
        // The last move covers the full distance, so the release adds no travel of its own.
        Scene().Input().PointerMove(start + px * (float(i) / frames));
        Frames(1);
    }
    Scene().Input().PointerUp(start + px);
    Frames(1);
    return true;
}

}  // namespace Tavrel::Platform
