#pragma once

namespace Tavrel::Platform {

// Where unscaled time comes from: seconds on a monotonic clock with an arbitrary origin.
class TimeSource {
public:
    virtual ~TimeSource() = default;
    virtual double Seconds() = 0;
};

}  // namespace Tavrel::Platform
