#pragma once

#include <cstdint>

#include "platform/TimeSource.h"

namespace Tavrel::Platform {

// Frame time, always unscaled: read once per frame from the source.
class Time {
public:
    explicit Time(TimeSource& source);

    // Seconds since the first frame, as of this frame.
    double Now() const { return now_; }
    // Seconds between the previous frame and this one (0 on the first).
    float Delta() const { return delta_; }
    std::int64_t Frame() const { return frame_; }
    // Seconds since the first frame right now, between frames too.
    double Realtime() const;

    void Tick();

private:
    TimeSource& source_;
    double start_;
    double now_ = 0;
    float delta_ = 0;
    std::int64_t frame_ = -1;
};

}  // namespace Tavrel::Platform
