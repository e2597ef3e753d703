#include "core/TaskV.h"

#include <algorithm>
#include <array>

namespace Tavrel::Core {

std::int32_t TaskV::Target() const {
    if (Type() == TaskType::Check) return 1;
    return std::max(1, TargetField.Get(Data()));
}

std::string TaskV::Part() const {
    std::string part = PartField.Get(Data());
    return DayPart::IsValid(part) ? part : std::string(DayPart::Any);
}

// The one setter that checks: the screens and the day order rely on "part" holding a part.
void TaskV::SetPart(std::string_view part) {
    PartField.Set(Data(), DayPart::IsValid(part) ? part : DayPart::Any);
}

std::int32_t TaskV::BaseXp() const {
    static constexpr std::array<std::int32_t, 4> kXp = {10, 20, 35, 60};
    return kXp[static_cast<std::size_t>(Difficulty() - 1)];
}

}  // namespace Tavrel::Core
