/*
 * Adds each frame's time to a clock and derives size and phase from it through Openness; the size
 * is set on each update, the word and vibration on a phase change.
 */
#include "ui/screens/Breathe.h"

#include <algorithm>
#include <cmath>

#include "app/App.h"
#include "loc/Loc.h"
#include "platform/Scene.h"

namespace Tavrel::UI {

namespace {

// Openness 0..1 and phase at b seconds into one cycle.
double Openness(double b, int& phase) {
    if (b < 4) {
        phase = 0;
        return b / 4;
    }
    if (b < 8) {
        phase = 1;
        return 1;
    }
    phase = 2;
    return 1 - (b - 8) / 4;
}

}  // namespace

int Breathe::PhaseAt(double seconds) {
    int phase = 0;
    Openness(std::fmod(seconds, Cycle), phase);
    return phase;
}

float Breathe::SizeAt(double seconds) {
    int phase = 0;
    double c = Openness(std::fmod(seconds, Cycle), phase);
    // Eases both ends: at 1 s c is 0.25, s is about 0.156 and the size about 107.6.
    double s = std::clamp(c * c * (3 - 2 * c), 0.0, 1.0);
    return static_cast<float>(Closed + (Open - Closed) * s);
}

void Breathe::Update() {
    t_ += Scene().Time().Delta();
    float size = SizeAt(t_);
    if (Circle) Circle->Rt().SizeDelta = {size, size};
    if (Glow) Glow->Rt().SizeDelta = {size + GlowMore, size + GlowMore};
    int phase = PhaseAt(t_);
    // phase_ starts at -1, so the first update sets the word.
    if (phase == phase_) return;
    phase_ = phase;
    if (Word) Word->SetText(Core::Loc::T(phase == 0 ? "sos.in" : phase == 1 ? "sos.hold" : "sos.out"));
    App::Haptic(phase == 1 ? 10 : 25, 60);
}

}  // namespace Tavrel::UI
