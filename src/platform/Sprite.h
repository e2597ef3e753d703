#pragma once

#include <memory>
#include <string>

#include "platform/Rect.h"
#include "platform/Texture.h"

namespace Tavrel::Platform {

// The edges of a sprite, in pixels, that slicing keeps unstretched.
struct Borders {
    float Left = 0, Bottom = 0, Right = 0, Top = 0;
};

// A region of a texture to draw, with its slicing borders.
class Sprite {
public:
    // region in texture pixels (from the lower-left corner); borders in pixels.
    Sprite(std::shared_ptr<Platform::Texture> texture, const Rect& region, float pixelsPerUnit = 100,
           Borders borders = {});
    // The whole texture.
    static std::shared_ptr<Sprite> Whole(std::shared_ptr<Platform::Texture> texture, float pixelsPerUnit = 100,
                                         Borders borders = {});

    const std::shared_ptr<Platform::Texture>& Texture() const { return texture_; }
    const Rect& Region() const { return region_; }
    float PixelsPerUnit() const { return pixelsPerUnit_; }
    const Borders& Border() const { return borders_; }
    std::string Name;

private:
    std::shared_ptr<Platform::Texture> texture_;
    Rect region_;
    float pixelsPerUnit_;
    Borders borders_;
};

}  // namespace Tavrel::Platform
