#pragma once

#include "platform/TimeSource.h"

namespace Tavrel::Platform {

// The machine's monotonic clock.
class SteadyTime : public TimeSource {
public:
    double Seconds() override;
};

}  // namespace Tavrel::Platform
