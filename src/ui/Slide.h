#pragma once

#include "platform/Component.h"
#include "platform/FadeGroup.h"
#include "platform/Handle.h"
#include "platform/Object.h"

namespace Tavrel::UI {

// Slides a newly shown element in sideways over 0.22 s of unscaled time while it fades in, then
// removes itself with its fade group.
class Slide : public Platform::Component {
public:
    static constexpr float Duration = 0.22f;
    static constexpr float Distance = 60;

    // side: +1 comes in from the right, -1 from the left.
    static Slide* In(Platform::Object* rt, int side);

    float Progress() const { return t_; }

protected:
    void Update() override;

private:
    float t_ = 0;
    float from_ = 0;
    Platform::Object* rt_ = nullptr;
    Platform::Handle<Platform::FadeGroup> cg_;
};

}  // namespace Tavrel::UI
