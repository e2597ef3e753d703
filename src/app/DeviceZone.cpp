/*
 * Answers offsets from a per-hour cache and asks the plugin only on a miss.
 */
#include "app/DeviceZone.h"

#include <cmath>

#include "app/Native.h"

namespace Tavrel {

namespace {
constexpr std::int64_t kHour = 3600000;
}

DeviceZone::DeviceZone() : Id(Native::TimeZoneId()) {}

void DeviceZone::Refresh() {
    Id = Native::TimeZoneId();
    cache_.clear();
}

std::int32_t DeviceZone::OffsetMinutesAt(std::int64_t utcMs) {
    // Rounds down before 1970 too: -1 ms falls in hour -1, where integer division would give 0.
    auto key = static_cast<std::int64_t>(std::floor(static_cast<double>(utcMs) / static_cast<double>(kHour)));
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    std::int32_t offset = Native::OffsetMinutes(Id, key * kHour + kHour / 2);
    if (cache_.size() > MaxCached) cache_.clear();
    cache_.emplace(key, offset);
    return offset;
}

}  // namespace Tavrel
