/*
 * Tests a kind by exact, case-sensitive comparison with each entry of All.
 */
#include "core/Kinds.h"

#include <algorithm>

namespace Tavrel::Core {

bool Kinds::IsKnown(std::string_view kind) { return std::find(All.begin(), All.end(), kind) != All.end(); }

}  // namespace Tavrel::Core
