/*
 * Drives an element's alpha by its age through a fade group added in Awake, and destroys the
 * element when the age reaches Life.
 */
#include "ui/Fade.h"

#include <algorithm>

#include "platform/Object.h"
#include "platform/Scene.h"

namespace Tavrel::UI {

// With a life of 2, alpha is 0.5 at 0.09 seconds, 1 until 1.7 and 0.5 again at 1.85.
float Fade::AlphaAt(float t, float life) {
    if (t < In) return t / In;
    if (t <= life - Out) return 1;
    return std::clamp((life - t) / Out, 0.0f, 1.0f);
}

void Fade::Awake() {
    cg_ = Owner().Add<Platform::FadeGroup>();
    cg_->Alpha = 0;
    cg_->BlocksTouches = false;
}

void Fade::Update() {
    t_ += Scene().Time().Delta();
    cg_->Alpha = AlphaAt(t_, Life);
    if (t_ >= Life) Owner().Destroy();
}

}  // namespace Tavrel::UI
