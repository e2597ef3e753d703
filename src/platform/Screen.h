#pragma once

#include "platform/Rect.h"

namespace Tavrel::Platform {

// The device's screen as the presenter last reported it: its size in pixels and the safe area
// (the part free of cut-outs and system bars) in pixels, measured from the lower-left corner.
class Screen {
public:
    // Sleep time-outs: the screen stays on, or goes dark after the system's own time.
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
    // What the app asks of the device's screen sleep.
    int SleepTimeout = SystemSetting;

    int Width() const { return width_; }
    int Height() const { return height_; }
    const Rect& SafeArea() const { return safe_; }
    // Sets the size; a safe area that covered the whole old screen follows the new size.
    void SetSize(int width, int height);
    void SetSafeArea(const Rect& safe) { safe_ = safe; }

private:
    int width_ = 420;
    int height_ = 900;
    Rect safe_{0, 0, 420, 900};
};

}  // namespace Tavrel::Platform
