#pragma once

#include "platform/Component.h"
#include "platform/PointerHandler.h"

namespace Tavrel::UI {

// The press feedback of a tappable element: it shrinks to 96 % while held and springs back when
// the finger lifts or leaves, at 1.6 scale units per second of unscaled time.
class Press : public Platform::Component, public Platform::PointerHandler {
public:
    static constexpr float Pressed = 0.96f;
    static constexpr float Speed = 1.6f;

    float Target() const { return target_; }
    float Current() const { return scale_; }

    unsigned PointerKinds() const override { return Down | Up | Exit; }
    void OnPointerDown(Platform::PointerEvent&) override { target_ = Pressed; }
    void OnPointerUp(Platform::PointerEvent&) override { target_ = 1; }
    void OnPointerExit(Platform::PointerEvent&) override { target_ = 1; }

protected:
    void Update() override;
    void OnDisable() override;

private:
    float target_ = 1;
    float scale_ = 1;
};

}  // namespace Tavrel::UI
