#include "core/SystemTimeZone.h"

#include <ctime>

namespace Tavrel::Core {

std::int32_t SystemTimeZone::OffsetMinutesAt(std::int64_t utcMs) {
    std::int64_t seconds = utcMs / 1000 - (utcMs % 1000 < 0 ? 1 : 0);
    auto t = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) return 0;
    // Historic mean-time offsets are not whole minutes (Monrovia's -0:44:30): halves go to even.
    long offset = local.tm_gmtoff;
    long q = offset / 60, r = offset % 60;
    if (r < 0) {
        q -= 1;
        r += 60;
    }
    if (r > 30 || (r == 30 && q % 2 != 0)) q += 1;
    return static_cast<std::int32_t>(q);
}

}  // namespace Tavrel::Core
