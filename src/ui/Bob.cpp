/*
 * Moves the element along a sine about its position at Awake, recomputed from that base each
 * update, so the motion cannot drift.
 */
#include "ui/Bob.h"

#include <cmath>

#include "platform/Object.h"
#include "platform/Scene.h"

namespace Tavrel::UI {

void Bob::Awake() {
    base_ = Owner().Rt().Position;
    phase_ = std::uniform_real_distribution<float>(0, 6)(Rng);
    start_ = Scene().Time().Now();
}

void Bob::Update() {
    double t = Scene().Time().Now() - start_;
    Owner().Rt().Position = {base_.X, base_.Y + Amount * static_cast<float>(std::sin(t * Speed + phase_))};
}

}  // namespace Tavrel::UI
