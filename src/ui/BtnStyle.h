#pragma once

#include <cstdint>

namespace Tavrel::UI {

// The looks of a pill button; any value outside these draws as Plain.
enum class BtnStyle : std::int32_t { Primary = 0, Soft = 1, Ghost = 2, Danger = 3, Plain = 4, Gold = 5 };

}  // namespace Tavrel::UI
