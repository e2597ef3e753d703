#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "core/ITimeZone.h"

namespace Tavrel {

// The clock's zone on the device: offsets asked of the plugin for the zone it reports, cached
// per UTC hour because the clock asks very often. Each hour takes the offset at its half past.
class DeviceZone : public Core::ITimeZone {
public:
    static constexpr std::size_t MaxCached = 20000;
    DeviceZone();
    // A new zone id from the plugin and no cached offsets: the zone may have changed while the
    // app was in the background.
    void Refresh();
    std::int32_t OffsetMinutesAt(std::int64_t utcMs) override;
    std::string Id;
    std::size_t Cached() const { return cache_.size(); }

private:
    std::unordered_map<std::int64_t, std::int32_t> cache_;
};

}  // namespace Tavrel
