#pragma once

#include <random>

#include "platform/Component.h"
#include "platform/Vec2.h"

namespace Tavrel::UI {

// Gentle endless vertical bobbing about the element's position when added.
class Bob : public Platform::Component {
public:
    float Amount = 4;
    float Speed = 2.2f;

    // Draws of the phase; tests seed it.
    static inline std::mt19937 Rng{77u};

    float Phase() const { return phase_; }

protected:
    void Awake() override;
    void Update() override;

private:
    Platform::Vec2 base_;
    float phase_ = 0;
    double start_ = 0;
};

}  // namespace Tavrel::UI
