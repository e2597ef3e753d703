#pragma once

#include "platform/Component.h"
#include "platform/Vec2.h"

namespace Tavrel::UI {

// Slides a sheet's panel up from 400 units below its place over 0.24 s of unscaled time (cubic
// ease-out), then removes itself and leaves the panel in place.
class Rise : public Platform::Component {
public:
    static constexpr float Duration = 0.24f;
    static constexpr float Drop = 400;

protected:
    void Awake() override;
    void Update() override;

private:
    float t_ = 0;
    Platform::Vec2 rest_;
};

}  // namespace Tavrel::UI
