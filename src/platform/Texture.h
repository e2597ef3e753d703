#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Color.h"

namespace Tavrel::Platform {

// An RGBA image made pixel by pixel (or decoded into), 8 bits per channel, straight alpha. Row 0
// is the bottom row, as everywhere in canvas space. Apply after changing pixels.
class Texture {
public:
    Texture(int width, int height, std::string name = {});

    int Width() const { return width_; }
    int Height() const { return height_; }
    std::string Name;

    // Channels rounded half to even to bytes.
    void SetPixel(int x, int y, Color c);
    void SetPixel32(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
    Color GetPixel(int x, int y) const;
    void Fill(Color c);
    const std::vector<std::uint8_t>& Bytes() const { return rgba_; }
    std::vector<std::uint8_t>& MutableBytes() { return rgba_; }
    // Hands changed pixels to the renderer.
    void Apply();

    std::uint64_t Id() const { return id_; }
    std::uint64_t Version() const { return version_; }
    // The colour of a block of pixels (clamped to the texture) when all of them are the same; a
    // painter then fills instead of sampling, which keeps big sliced panels cheap.
    std::optional<Color> Uniform(int x, int y, int w, int h) const;
    // Every pixel is white (alpha may vary), so a tint multiplies exactly as a mask.
    bool White() const { return white_; }

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> rgba_;
    std::uint64_t id_;
    std::uint64_t version_ = 1;
    bool white_ = false;
    mutable std::unordered_map<std::uint64_t, std::optional<std::uint32_t>> uniform_;
};

}  // namespace Tavrel::Platform
