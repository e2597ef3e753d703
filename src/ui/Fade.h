#pragma once

#include "platform/Component.h"
#include "platform/FadeGroup.h"

namespace Tavrel::UI {

// Fades an overlay element in over 0.18 s, holds it, fades it out over the last 0.3 s of Life and
// then destroys it; the element never takes touches meanwhile.
class Fade : public Platform::Component {
public:
    static constexpr float In = 0.18f;
    static constexpr float Out = 0.3f;

    float Life = 2;

    // The alpha at t seconds of a fade living life seconds.
    static float AlphaAt(float t, float life);

protected:
    void Awake() override;
    void Update() override;

private:
    float t_ = 0;
    Platform::FadeGroup* cg_ = nullptr;
};

}  // namespace Tavrel::UI
