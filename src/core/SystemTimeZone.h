#pragma once

#include <cstdint>

#include "core/ITimeZone.h"

namespace Tavrel::Core {

// The C library's local zone (TZ or /etc/localtime), read at each instant, so daylight-saving
// rules and historic offsets apply. A time the library cannot convert answers 0.
class SystemTimeZone : public ITimeZone {
public:
    std::int32_t OffsetMinutesAt(std::int64_t utcMs) override;
};

}  // namespace Tavrel::Core
