#include <gtest/gtest.h>

#include <cstdint>

#include "platform/MachineZone.h"

namespace Tavrel::Platform {
namespace {

// Offsets of named zones from the system's rules, in whole minutes: the mean-time offsets of the
// nineteenth and twentieth centuries, which have seconds, go to the nearest minute, halves to even.
TEST(MachineZoneTest, OffsetsRoundToTheMinuteWithHalvesToEven) {
    struct Case {
        const char* zone;
        std::int64_t utcMs;
        std::int32_t minutes;
    } cases[] = {
        {"Europe/London", 1717200000000, 60},          // 2024-06-01: summer time
        {"Asia/Tehran", 1717200000000, 210},           // 2024-06-01: +3:30
        {"Africa/Monrovia", -315619200000, -44},       // 1960-01-01: -0:44:30, -44 even
        {"Europe/Brussels", -3155673600000, 18},       // 1870-01-01: +0:17:30, +18 even
    };
    for (const Case& c : cases) EXPECT_EQ(MachineZone::OffsetMinutes(c.zone, c.utcMs), c.minutes) << c.zone;
}

TEST(MachineZoneTest, ANameOutsideTheZoneFolderIsRefused) {
    for (const char* zone : {"../etc/passwd", "/etc/localtime", "No/Such_Zone"})
        EXPECT_THROW(MachineZone::OffsetMinutes(zone, 0), std::invalid_argument) << zone;
}

}  // namespace
}  // namespace Tavrel::Platform
