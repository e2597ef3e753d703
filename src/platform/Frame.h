#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Tavrel::Platform {

// A drawn frame: 32-bit pixels, premultiplied alpha, 0xAARRGGBB in native order, rows top first.
class Frame {
public:
    struct Rgba {
        std::uint8_t R = 0, G = 0, B = 0, A = 0;
        bool operator==(const Rgba&) const = default;
    };

    Frame(int width = 1, int height = 1) { Resize(width, height); }
    void Resize(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Stride() const { return width_ * 4; }
    std::uint32_t* Data() { return pixels_.data(); }
    const std::uint32_t* Data() const { return pixels_.data(); }
    // The straight-alpha colour at a pixel (x from the left, y from the top); zero outside.
    Rgba Pixel(int x, int y) const;
    // False when the file could not be written.
    bool SavePng(const std::string& path) const;
    // Reads a PNG file into out; false when it cannot be read.
    static bool LoadPng(const std::string& path, Frame& out);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

}  // namespace Tavrel::Platform
