#pragma once

// Shared by the photo benchmarks: a photograph-like picture, smooth gradients with fine noise, so
// the codec has real work.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/Texture.h"

namespace TavrelBench {

inline std::shared_ptr<Tavrel::Platform::Texture> Scene(int w, int h) {
    auto t = std::make_shared<Tavrel::Platform::Texture>(w, h);
    auto& px = t->MutableBytes();
    std::uint32_t noise = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            noise = noise * 1664525u + 1013904223u;
            std::uint8_t* p = px.data() + (static_cast<std::size_t>(y) * w + x) * 4;
            p[0] = static_cast<std::uint8_t>((x * 255 / w + (noise >> 30)) & 0xFF);
            p[1] = static_cast<std::uint8_t>((y * 255 / h + (noise >> 30)) & 0xFF);
            p[2] = static_cast<std::uint8_t>(((x + y) * 127 / (w + h) + 64) & 0xFF);
            p[3] = 255;
        }
    return t;
}

}  // namespace TavrelBench
