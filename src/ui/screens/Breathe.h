#pragma once

#include "platform/Component.h"
#include "platform/Label.h"
#include "platform/Object.h"

namespace Tavrel::UI {

// The breathing circle of the urge sheet: grows for 4 s, holds for 4 s and shrinks for 4 s, with
// the word of each phase and a short vibration when the phase changes.
class Breathe : public Platform::Component {
public:
    static constexpr float Cycle = 12;
    static constexpr float Closed = 96;
    static constexpr float Open = 170;
    static constexpr float GlowMore = 60;

    Platform::Object* Circle = nullptr;
    Platform::Object* Glow = nullptr;
    Platform::Label* Word = nullptr;

    // The circle's size and phase (0 in, 1 hold, 2 out) at seconds into the breath.
    static float SizeAt(double seconds);
    static int PhaseAt(double seconds);
    int Phase() const { return phase_; }

protected:
    void Update() override;

private:
    double t_ = 0;
    int phase_ = -1;
};

}  // namespace Tavrel::UI
