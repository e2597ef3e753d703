#pragma once

#include "platform/Component.h"

namespace Tavrel::Platform {

// On a canvas's object: makes the canvas's graphics touch targets.
class Raycaster : public Component {};

}  // namespace Tavrel::Platform
