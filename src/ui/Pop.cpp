#include "ui/Pop.h"

#include <algorithm>
#include <cmath>

#include "platform/Object.h"
#include "platform/Scene.h"

namespace Tavrel::UI {

float Pop::ScaleAt(float t) {
    if (t < 0.25f) return 0.3f + 0.82f * std::clamp(t / 0.25f, 0.0f, 1.0f);
    if (t < 0.4f) return 1.12f - 0.12f * std::clamp((t - 0.25f) / 0.15f, 0.0f, 1.0f);
    return 1 + 0.03f * std::sin(3 * t);
}

// Small at once, so the element never shows a frame at its full size.
void Pop::Awake() { Owner().Rt().Scale = {ScaleAt(0), ScaleAt(0)}; }

void Pop::Update() {
    t_ += Scene().Time().Delta();
    float s = ScaleAt(t_);
    Owner().Rt().Scale = {s, s};
}

}  // namespace Tavrel::UI
