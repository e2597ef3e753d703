#pragma once

#include <vector>

#include "platform/Vec2.h"

namespace Tavrel::Platform {

// What the user did since the last frame, as the presenter or the test driver reports it. One
// pointer (a touch, or the mouse standing in for one); positions in pixels from the top-left.
class Input {
public:
    enum class Action { Down, Move, Up, Wheel };
    struct Event {
        Action What;
        Vec2 At;
        Vec2 Wheel;  // notches; y > 0 rolls towards the top of the content
    };

    void PointerDown(Vec2 at) { events_.push_back({Action::Down, at, {}}); }
    void PointerMove(Vec2 at) { events_.push_back({Action::Move, at, {}}); }
    void PointerUp(Vec2 at) { events_.push_back({Action::Up, at, {}}); }
    void Wheel(Vec2 at, Vec2 notches) { events_.push_back({Action::Wheel, at, notches}); }
    void PressBack() { back_ = true; }

    const std::vector<Event>& Events() const { return events_; }
    // True during the frame in which the back key (Escape on a desktop) went down.
    bool BackPressed() const { return back_; }
    // Called after each frame.
    void EndFrame() { events_.clear(); back_ = false; }

private:
    std::vector<Event> events_;
    bool back_ = false;
};

}  // namespace Tavrel::Platform
