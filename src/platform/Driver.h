#pragma once

#include <string>
#include <string_view>

#include "platform/Headless.h"
#include "platform/Loop.h"
#include "platform/ManualTime.h"
#include "platform/Vec2.h"

namespace Tavrel::Platform {

class Object;

// Runs a scene headless on fixed frame time for tests and scripted runs: advance by frames, tap
// elements found by their name path ("Canvas/Body/Ok") or by the text they show, press back,
// scroll, drag, and take screenshots. Gestures take frames of their own, as a finger would.
class Driver {
public:
    explicit Driver(int width = 420, int height = 900, double fps = 60);

    Platform::Scene& Scene() { return loop_.Scene(); }
    Platform::Loop& Loop() { return loop_; }
    Headless& Screen() { return presenter_; }
    double FrameTime() const { return step_; }

    void Frames(int n = 1);
    // At least the given time, in whole frames.
    void Seconds(double s);

    Object* Find(std::string_view path) const;
    // The first active element in drawing order whose text equals text.
    Object* FindText(std::string_view text) const;
    // The element's centre in device pixels.
    Vec2 CenterOf(const Object& o) const;

    // Down and up at the element's centre, a frame each. True when the topmost touch target there
    // was the element, something in it or something it is in; the tap happens either way.
    bool Tap(const Object& o);
    bool Tap(std::string_view path);
    bool TapText(std::string_view text);
    void TapAt(Vec2 device);
    void Back();
    // Mouse wheel notches at the element's centre (y > 0 towards the top of the content).
    bool Scroll(std::string_view path, float notches);
    // A finger put down at the element's centre, moved by `by` canvas units (y up) over `frames`
    // frames and lifted in the next; false when there is no such element.
    bool Drag(std::string_view path, Vec2 by, int frames = 10);
    bool Drag(const Object& o, Vec2 by, int frames = 10);

    bool Screenshot(const std::string& path) const { return presenter_.Save(path); }
    const Frame& LastFrame() const { return presenter_.Last(); }

private:
    float Scale() const;

    ManualTime time_;
    Headless presenter_;
    mutable Platform::Loop loop_;
    double step_;
};

}  // namespace Tavrel::Platform
