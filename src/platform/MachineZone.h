#pragma once

#include <cstdint>
#include <string>

namespace Tavrel::Platform {

// The desktop's own time zone, the way a phone reports its zone: an id ("Asia/Tehran") and the
// offset of a named zone at an instant, from the system's zone rules (tzdata).
class MachineZone {
public:
    // TZ when set (":Europe/Paris" too), else /etc/timezone, else the zone /etc/localtime points
    // at; "UTC" when none of them names one.
    static std::string Id();
    // Minutes ahead of UTC in the zone at the instant; the machine's zone when zone is empty or
    // its own id. Throws std::invalid_argument for a name that is not a zone of the system.
    static std::int32_t OffsetMinutes(const std::string& zone, std::int64_t utcMs);
};

}  // namespace Tavrel::Platform
