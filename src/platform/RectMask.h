#pragma once

#include "platform/Component.h"

namespace Tavrel::Platform {

// Clips the element's subtree, in drawing and in touches, to the element's rectangle.
class RectMask : public Component {};

}  // namespace Tavrel::Platform
