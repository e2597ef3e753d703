#pragma once

#include "platform/Component.h"

namespace Tavrel::UI {

// Pops an element in from 0.3 to 1.12 times its size, settles at 1 by 0.4 s, then pulses softly
// for as long as it lives.
class Pop : public Platform::Component {
public:
    static float ScaleAt(float t);

protected:
    void Awake() override;
    void Update() override;

private:
    float t_ = 0;
};

}  // namespace Tavrel::UI
