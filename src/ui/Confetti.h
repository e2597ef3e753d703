#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "platform/Component.h"
#include "platform/Image.h"
#include "platform/Vec2.h"

namespace Tavrel::UI {

// A burst of falling, spinning paper pieces over the effects layer; gone after 2.8 s.
class Confetti : public Platform::Component {
public:
    static constexpr float Life = 2.8f;
    static constexpr float Gravity = 1500;
    static constexpr float Drag = 1.2f;

    struct Bit {
        Platform::Object* Rt = nullptr;
        Platform::Vec2 V;
        float Spin = 0;
        float Life = 0;
        Platform::Image* Img = nullptr;  // the piece's image, faded by the burst
    };

    // Draws of every burst; tests seed it.
    static inline std::mt19937 Rng{20240321u};

    // Nothing without a shell; no pieces for a count of 0 or less.
    static Confetti* Burst(int count);

    const std::vector<Bit>& Bits() const { return bits_; }

protected:
    void Update() override;

private:
    std::vector<Bit> bits_;
    float t_ = 0;
};

}  // namespace Tavrel::UI
