/*
 * Pixels live in one row-major byte vector, four bytes each, and every access computes its offset
 * as (y * width + x) * 4. Writes change only those bytes. Apply then raises the version, forgets
 * the cached block colours and works out whether all pixels are white, so Uniform and White can be
 * trusted to match the pixels only after Apply has followed the last change.
 */
#include "platform/Texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace Tavrel::Platform {

namespace {
// The clamp comes first so that the cast stays within a byte; 0.5 gives 127.5, which rounds to the
// even 128.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::nearbyint(std::clamp(v, 0.f, 1.f) * 255.f)); }
std::atomic<std::uint64_t> nextId{1};
}  // namespace

// Sizes below 1 become 1, so there is always a pixel for the clamped reads to land on.
Texture::Texture(int width, int height, std::string name)
    : Name(std::move(name)), width_(std::max(1, width)), height_(std::max(1, height)),
      rgba_(size_t(width_) * height_ * 4, 0), id_(nextId++) {}

void Texture::SetPixel(int x, int y, Color c) { SetPixel32(x, y, Byte(c.R), Byte(c.G), Byte(c.B), Byte(c.A)); }

void Texture::SetPixel32(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    // Writes outside the image are dropped, while GetPixel clamps to the nearest edge pixel.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* p = &rgba_[(size_t(y) * width_ + x) * 4];
    p[0] = r; p[1] = g; p[2] = b; p[3] = a;
}

Color Texture::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const std::uint8_t* p = &rgba_[(size_t(y) * width_ + x) * 4];
    return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

void Texture::Fill(Color c) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) SetPixel(x, y, c);
}

void Texture::Apply() {
    ++version_;
    uniform_.clear();
    white_ = true;
    for (size_t i = 0; i < rgba_.size() && white_; i += 4)
        white_ = rgba_[i] == 255 && rgba_[i + 1] == 255 && rgba_[i + 2] == 255;
}

std::optional<Color> Texture::Uniform(int x, int y, int w, int h) const {
    int x0 = std::clamp(x, 0, width_ - 1), y0 = std::clamp(y, 0, height_ - 1);
    // The end is kept at least one past the start, so an empty block still covers one pixel.
    int x1 = std::clamp(x + w, x0 + 1, width_), y1 = std::clamp(y + h, y0 + 1, height_);
    // Four edges of 16 bits each make the key; they stay distinct while edges are below 65536.
    std::uint64_t key = (std::uint64_t(x0) << 48) | (std::uint64_t(y0) << 32) | (std::uint64_t(x1) << 16) | y1;
    auto it = uniform_.find(key);
    if (it == uniform_.end()) {
        std::uint32_t first;
        std::memcpy(&first, &rgba_[(size_t(y0) * width_ + x0) * 4], 4);
        bool same = true;
        for (int yy = y0; yy < y1 && same; ++yy)
            for (int xx = x0; xx < x1 && same; ++xx) {
                std::uint32_t v;
                std::memcpy(&v, &rgba_[(size_t(yy) * width_ + xx) * 4], 4);
                same = v == first;
            }
        // A mixed block is stored as an empty value, so it is not scanned again either.
        it = uniform_.emplace(key, same ? std::optional<std::uint32_t>(first) : std::nullopt).first;
    }
    if (!it->second) return std::nullopt;
    std::uint8_t b[4];
    std::memcpy(b, &*it->second, 4);
    return Color{b[0] / 255.f, b[1] / 255.f, b[2] / 255.f, b[3] / 255.f};
}

}  // namespace Tavrel::Platform
