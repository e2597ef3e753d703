#pragma once

#include <memory>

#include "platform/CairoPainter.h"
#include "platform/Color.h"
#include "platform/EventSystem.h"
#include "platform/Frame.h"
#include "platform/Renderer.h"
#include "platform/Scene.h"

namespace Tavrel::Platform {

class Presenter;
class TimeSource;

// The frame loop: poll the presenter, tick time, start new components, lay out, hand input to the
// elements, run Update, step routines, LateUpdate, lay out again, draw, show, and free what was
// destroyed. While paused only the presenter is polled.
class Loop {
public:
    Loop(Presenter& presenter, TimeSource& time);

    Platform::Scene& Scene() { return scene_; }
    EventSystem& Events() { return events_; }
    const Frame& LastFrame() const { return frame_; }
    Platform::Renderer& Renderer() { return renderer_; }
    Color Clear = Color::Black();

    // One frame; false once the presenter reports quit (the components have had OnQuit then).
    bool Step();
    // Frames until quit, or at most maxFrames when that is not negative.
    void Run(long maxFrames = -1);

private:
    Presenter& presenter_;
    Platform::Scene scene_;
    EventSystem events_;
    CairoPainter painter_;
    Platform::Renderer renderer_;
    Frame frame_;
    bool quit_ = false;
};

}  // namespace Tavrel::Platform
