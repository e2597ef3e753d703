/*
 * Turns a day's counts into a completed share and a verdict against a percentage, guarding the
 * division when no task counts.
 */
#include "rules/DayStatus.h"

namespace Tavrel::Core {

double DayStatus::Ratio() const {
    std::int32_t counted = Counted();
    return counted <= 0 ? 0.0 : static_cast<double>(Done) / counted;
}

bool DayStatus::IsGood(double percent) const {
    std::int32_t counted = Counted();
    // A frozen day is not good even with everything done.
    if (Frozen || counted <= 0) return false;
    return static_cast<double>(Done) / counted * 100.0 + 1e-9 >= percent;
}

}  // namespace Tavrel::Core
