/*
 * Poses a reward text purely by its age: At works out height, scale and alpha, Apply puts them on
 * the element, and Update adds the frame time until the life is over.
 */
#include "ui/FloatUp.h"

#include <algorithm>

#include "platform/Object.h"
#include "platform/Scene.h"

namespace Tavrel::UI {

namespace {
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

FloatUp::Pose FloatUp::At(float t) {
    float p = Clamp01(t / Life);
    float q = 1 - p;
    Pose pose{};
    // The rise slows towards the end: halfway through, q is 0.5 and Y is already 145.
    pose.Y = 40 + 140 * (1 - q * q);
    // Grows from 0.6 to 1.15 in 0.15 seconds, then settles to 1 by 0.35.
    pose.Scale = t < 0.15f ? 0.6f + 0.55f * Clamp01(t / 0.15f) : 1.15f - 0.15f * Clamp01((t - 0.15f) / 0.2f);
    pose.Alpha = p <= 0.7f ? 1 : Clamp01(q / 0.3f);
    return pose;
}

// Posed at once, so the text never shows a frame at its full size.
void FloatUp::Awake() {
    text_ = Owner().Get<Platform::Label>();
    // The label's own alpha is kept as the factor for the fade.
    if (text_) alpha_ = text_->Color.A;
    Apply();
}

void FloatUp::Update() {
    t_ += Scene().Time().Delta();
    Apply();
    if (t_ >= Life) Owner().Destroy();
}

void FloatUp::Apply() {
    Pose pose = At(t_);
    Platform::RectTransform& rt = Owner().Rt();
    rt.Position = {0, pose.Y};
    rt.Scale = {pose.Scale, pose.Scale};
    if (text_) text_->Color.A = alpha_ * pose.Alpha;
}

}  // namespace Tavrel::UI
