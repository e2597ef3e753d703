/*
 * Times are measured from construction, and one Tick per frame moves the time, delta and frame
 * number on together.
 */
#include "platform/Time.h"

#include <algorithm>

namespace Tavrel::Platform {

Time::Time(TimeSource& source) : source_(source), start_(source.Seconds()) {}

double Time::Realtime() const { return source_.Seconds() - start_; }

void Time::Tick() {
    double now = Realtime();
    // A clock that steps back gives 0.
    delta_ = frame_ < 0 ? 0.f : static_cast<float>(std::max(0.0, now - now_));
    now_ = now;
    ++frame_;
}

}  // namespace Tavrel::Platform
