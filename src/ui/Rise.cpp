#include "ui/Rise.h"

#include <algorithm>

#include "platform/Object.h"
#include "platform/Scene.h"

namespace Tavrel::UI {

// The panel rises to where it was placed, which for a sheet lies a little below the screen's edge.
void Rise::Awake() {
    rest_ = Owner().Rt().Position;
    Owner().Rt().Position = {rest_.X, rest_.Y - Drop};
}

void Rise::Update() {
    t_ += Scene().Time().Delta() / Duration;
    float a = std::clamp(t_, 0.0f, 1.0f);
    float e = 1 - (1 - a) * (1 - a) * (1 - a);
    Owner().Rt().Position = {rest_.X, rest_.Y + Drop * e - Drop};
    if (t_ < 1) return;
    Owner().Rt().Position = rest_;
    Destroy();
}

}  // namespace Tavrel::UI
