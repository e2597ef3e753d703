/*
 * Turns elapsed time into an angle, at most 6 either way and fading to zero within each wobble,
 * and applies it every frame.
 */
#include "ui/Shake.h"

#include <cmath>

#include "platform/Object.h"
#include "platform/Scene.h"

namespace Tavrel::UI {

float Shake::AngleAt(float t) {
    float phase = std::fmod(t, 1.6f);
    if (phase >= 0.5f) return 0;
    return (1 - 2 * phase) * std::sin(40 * phase) * 6;
}

void Shake::Update() {
    t_ += Scene().Time().Delta();
    Owner().Rt().Rotation = AngleAt(t_);
}

void Shake::OnDestroy() { Owner().Rt().Rotation = 0; }

}  // namespace Tavrel::UI
