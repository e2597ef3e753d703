/*
 * Throws paper pieces up from just above the middle of the effects layer and lets them fall. Burst
 * creates one element with all pieces as its children and records their speed, spin and life;
 * Update then moves them by the frame time and removes the whole burst at the end.
 */
#include "ui/Confetti.h"

#include <algorithm>
#include <array>

#include "platform/Canvas.h"
#include "platform/Scene.h"
#include "ui/Shell.h"
#include "ui/Theme.h"
#include "ui/UIX.h"

namespace Tavrel::UI {

namespace {

// Both helpers draw from the shared Rng, so for a given seed the order of the draws in Burst
// decides how each piece looks.
float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(Confetti::Rng); }
int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(Confetti::Rng); }

}  // namespace

Confetti* Confetti::Burst(int count) {
    Shell* shell = Shell::I;
    if (!shell || !shell->FxLayer) return nullptr;
    Platform::Object* burst = UIX::Stretch(UIX::New("Confetti", shell->FxLayer));
    auto* confetti = burst->Add<Confetti>();
    // The effects layer covers the whole canvas.
    auto* surface = shell->Canvas->Get<Platform::Canvas>();
    Platform::Vec2 size = surface ? surface->Size() : Platform::Vec2{420, 900};
    // The least sizes keep the throw wide and high on a tiny canvas.
    float h = std::max(size.Y, 600.0f);
    float w = std::max(size.X, 300.0f);
    const std::array<Platform::Color, 6> colors = {Theme::Accent, Theme::Gold, Theme::Sky,
                                                   Theme::Violet, Theme::Ok,   Platform::Color::White()};
    for (int i = 0; i < count; ++i) {
        Platform::Image* piece = UIX::Rounded(burst, colors[Pick(0, 5)], 2, "Bit");
        Platform::RectTransform& rt = piece->Owner().Rt();
        rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt.SizeDelta = {Uniform(6, 11), Uniform(9, 16)};
        rt.Position = {Uniform(-0.2f * w, 0.2f * w), 0.05f * h};
        rt.Rotation = static_cast<float>(Pick(0, 359));
        Bit bit;
        bit.Rt = &piece->Owner();
        // On a canvas 900 high a piece starts upwards at 315 to 765 units a second, so gravity
        // turns the fastest after about half a second.
        bit.V = {Uniform(-0.7f * w, 0.7f * w), Uniform(0.35f * h, 0.85f * h)};
        bit.Spin = Uniform(-540, 540);
        bit.Life = Uniform(1.6f, 2.6f);
        bit.Img = piece;
        confetti->bits_.push_back(bit);
    }
    return confetti;
}

void Confetti::Update() {
    float dt = Scene().Time().Delta();
    t_ += dt;
    for (Bit& b : bits_) {
        // Drag slows only the sideways speed; the fall keeps gaining.
        b.V.Y -= Gravity * dt;
        b.V.X *= 1 - Drag * dt;
        Platform::RectTransform& rt = b.Rt->Rt();
        rt.Position = rt.Position + b.V * dt;
        rt.Rotation += b.Spin * dt;
        // Fades over the piece's last half second: with 0.25 seconds left the alpha is 0.5. Pieces
        // live 2.6 seconds at most, so they are clear before the burst goes.
        b.Img->Color.A = std::clamp((b.Life - t_) * 2, 0.0f, 1.0f);
    }
    if (t_ > Life) Owner().Destroy();
}

}  // namespace Tavrel::UI
