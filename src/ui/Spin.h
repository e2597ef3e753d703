#pragma once

#include "platform/Component.h"

namespace Tavrel::UI {

// Endless slow rotation, counter-clockwise for a positive speed.
class Spin : public Platform::Component {
public:
    float Speed = 18;  // degrees per second

protected:
    void Update() override;
};

}  // namespace Tavrel::UI
