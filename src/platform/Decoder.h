#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Texture.h"

namespace Tavrel::Platform {

// JPEG (TurboJPEG) and PNG (libpng) files into textures, and textures into JPEG files. Data from
// outside is measured from its header first, so a file that claims a huge picture is refused
// before a pixel is allocated.
class Decoder {
public:
    struct Size {
        int W = 0;
        int H = 0;
    };
    struct Limits {
        std::size_t MaxBytes = 0;
        int MaxSide = 0;  // in pixels, for width and height alike
        // A JPEG is decoded at the smallest of the codec's scales (1/8 steps) whose longer side
        // still reaches this; 0 decodes at full size.
        int ScaleTo = 0;
        // Pixels of the decoded picture, after scaling; 0 bounds only the sides.
        std::size_t MaxPixels = 0;
    };

    // The picture's size as its header states it; nothing for data that is neither format.
    static std::optional<Size> Measure(std::string_view bytes);
    // Whether the data is within the limits in bytes and, by its header, in pixels.
    static bool Fits(std::string_view bytes, const Limits& limits);
    // Null for data outside the limits or that does not decode.
    static std::shared_ptr<Texture> Decode(std::string_view bytes, const Limits& limits);
    // A baseline JPEG (4:2:0) of the picture, alpha dropped; empty when the codec fails.
    static std::string EncodeJpeg(const Texture& picture, int quality);

private:
    static std::shared_ptr<Texture> Jpeg(std::string_view bytes, Size size, const Limits& limits);
    static std::shared_ptr<Texture> Png(std::string_view bytes, Size size, const Limits& limits);
    static bool IsPng(std::string_view bytes);
};

}  // namespace Tavrel::Platform
