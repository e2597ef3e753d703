#pragma once

#include <cstdint>

namespace Tavrel::Core {

// The one source of chance the rules draw from: the crit roll, chest rolls and focus seeds. The
// engine owns one and passes it in, so a test can force every draw.
class Random {
public:
    virtual ~Random() = default;

    // Uniform in [0, 1).
    virtual double Double() = 0;
    // Uniform in [min, max); min when max <= min.
    virtual std::int32_t Int(std::int32_t min, std::int32_t max) = 0;
};

}  // namespace Tavrel::Core
