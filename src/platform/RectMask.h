#pragma once

#include "platform/Component.h"

namespace Tavrel::Platform {

// Clips the element's subtree, in drawing and in touches, to the element's rectangle. Drawing
// rounds the rectangle's corners by Radius units; touches keep the whole rectangle.
class RectMask : public Component {
public:
    float Radius = 0;
};

}  // namespace Tavrel::Platform
