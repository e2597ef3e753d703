#pragma once

#include "platform/Component.h"

namespace Tavrel::Platform {

// Multiplies the alpha of everything in the element's subtree. With BlocksTouches off, nothing in
// the subtree is a touch target.
class FadeGroup : public Component {
public:
    float Alpha = 1;
    bool BlocksTouches = true;
};

}  // namespace Tavrel::Platform
