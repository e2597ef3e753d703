#pragma once

#include "platform/Component.h"

namespace Tavrel::UI {

// Every 1.6 s a half-second wobble whose swing dies away; upright again once removed.
class Shake : public Platform::Component {
public:
    static float AngleAt(float t);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    float t_ = 0;
};

}  // namespace Tavrel::UI
