#pragma once

#include <cstdint>

#include "core/ITimeZone.h"

namespace Tavrel::Core {

// One offset for every instant: the case runner's zone and the tests'.
class FixedTimeZone : public ITimeZone {
public:
    explicit FixedTimeZone(std::int32_t offsetMinutes) : offset_(offsetMinutes) {}
    std::int32_t OffsetMinutesAt(std::int64_t) override { return offset_; }

private:
    std::int32_t offset_;
};

}  // namespace Tavrel::Core
