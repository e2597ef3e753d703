/*
 * Moves the drawn scale toward the target at constant speed, landing on it exactly instead of
 * overshooting; disabling the component puts both back to full size.
 */
#include "ui/Press.h"

#include <cmath>

#include "platform/Object.h"
#include "platform/Scene.h"

namespace Tavrel::UI {

void Press::Update() {
    if (std::fabs(scale_ - target_) < 0.001f) return;
    float step = Speed * Scene().Time().Delta();
    if (std::fabs(target_ - scale_) <= step)
        scale_ = target_;
    else
        scale_ += target_ > scale_ ? step : -step;
    Owner().Rt().Scale = {scale_, scale_};
}

void Press::OnDisable() {
    target_ = scale_ = 1;
    Owner().Rt().Scale = {1, 1};
}

}  // namespace Tavrel::UI
