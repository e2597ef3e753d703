/*
 * Starts an element off to one side with a transparent fade group, so it does not show at rest
 * before Update first eases both to their end values.
 */
#include "ui/Slide.h"

#include <algorithm>

#include "platform/Scene.h"

namespace Tavrel::UI {

Slide* Slide::In(Platform::Object* rt, int side) {
    if (!rt) return nullptr;
    // A slide still in progress goes together with its group, so the element does not end up with
    // two of each.
    if (auto* running = rt->Get<Slide>()) {
        if (auto* group = running->cg_.Get()) group->Destroy();
        running->Destroy();
    }
    auto* slide = rt->Add<Slide>();
    slide->rt_ = rt;
    slide->from_ = static_cast<float>(side) * Distance;
    auto* group = rt->Add<Platform::FadeGroup>();
    group->Alpha = 0;
    slide->cg_ = Component::Ref(group);
    rt->Rt().Position = {slide->from_, 0};
    return slide;
}

void Slide::Update() {
    t_ += Scene().Time().Delta() / Duration;
    float a = std::clamp(t_, 0.0f, 1.0f);
    // Cubic ease-out: at half time e is 1 - 0.125 = 0.875, so an offset of 60 is down to 7.5.
    float e = 1 - (1 - a) * (1 - a) * (1 - a);
    rt_->Rt().Position = {from_ * (1 - e), 0};
    if (auto* group = cg_.Get()) group->Alpha = e;
    if (t_ < 1) return;
    rt_->Rt().Position = {0, 0};
    if (auto* group = cg_.Get()) group->Destroy();
    Destroy();
}

}  // namespace Tavrel::UI
