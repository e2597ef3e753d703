#pragma once

#include "platform/TimeSource.h"

namespace Tavrel::Platform {

// Time that moves only when told to, so that tests and scripted runs are exact.
class ManualTime : public TimeSource {
public:
    double Seconds() override { return now_; }
    void Advance(double seconds) { now_ += seconds; }
    void Set(double seconds) { now_ = seconds; }

private:
    double now_ = 0;
};

}  // namespace Tavrel::Platform
