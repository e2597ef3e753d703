/*
 * Runs one frame at a time in a fixed order, with layout done twice: once so that input meets
 * current rectangles, and again so that drawing sees what the updates changed.
 */
#include "platform/Loop.h"

#include "platform/Layout.h"
#include "platform/Presenter.h"

namespace Tavrel::Platform {

// Members are built in declaration order: scene_ must stay ahead of events_, and painter_ ahead of
// renderer_.
Loop::Loop(Presenter& presenter, TimeSource& time)
    : presenter_(presenter), scene_(time), events_(scene_), renderer_(painter_) {}

bool Loop::Step() {
    if (quit_) return false;
    if (!presenter_.Poll(scene_)) {
        // Set first, so later steps return at once and Quit runs a single time.
        quit_ = true;
        scene_.Quit();
        return false;
    }
    if (scene_.Paused()) {
        // Input that arrived during a pause is closed off here, and the last frame is shown again
        // without ticking time.
        scene_.Input().EndFrame();
        presenter_.Show(frame_);
        return true;
    }
    scene_.Time().Tick();
    scene_.RunStarts();
    // Rectangles must be current for touches on what was built since the last frame.
    Layout::Canvases(scene_);
    events_.Process();
    scene_.RunUpdates();
    scene_.Routines().Step();
    scene_.RunLateUpdates();
    Layout::Canvases(scene_);
    Screen& s = scene_.Screen();
    frame_.Resize(s.Width(), s.Height());
    renderer_.Draw(scene_, frame_, Clear);
    presenter_.Show(frame_);
    scene_.Input().EndFrame();
    scene_.Flush();
    return true;
}

void Loop::Run(long maxFrames) {
    for (long n = 0; maxFrames < 0 || n < maxFrames; ++n)
        if (!Step()) break;
}

}  // namespace Tavrel::Platform
