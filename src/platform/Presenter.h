#pragma once

namespace Tavrel::Platform {

class Frame;
class Scene;

// Where frames go and input comes from: a desktop window, or nothing at all (headless).
class Presenter {
public:
    virtual ~Presenter() = default;
    // Before each frame: passes the device's events into the scene's input and screen (and its
    // pause state); false once the user has asked to quit.
    virtual bool Poll(Scene& scene) = 0;
    // After each frame: shows it.
    virtual void Show(const Frame& frame) = 0;
};

}  // namespace Tavrel::Platform
