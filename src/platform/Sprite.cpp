/*
 * Builds sprites over a shared texture, from a given region or the whole image.
 */
#include "platform/Sprite.h"

#include <algorithm>

namespace Tavrel::Platform {

// A null texture gives an empty name; a zero or negative pixelsPerUnit becomes 0.0001.
Sprite::Sprite(std::shared_ptr<Platform::Texture> texture, const Rect& region, float pixelsPerUnit, Borders borders)
    : Name(texture ? texture->Name : std::string()), texture_(std::move(texture)), region_(region),
      pixelsPerUnit_(std::max(0.0001f, pixelsPerUnit)), borders_(borders) {}

std::shared_ptr<Sprite> Sprite::Whole(std::shared_ptr<Platform::Texture> texture, float pixelsPerUnit, Borders borders) {
    // Reads the size before the pointer is moved away, so the texture must not be null.
    Rect r{0, 0, float(texture->Width()), float(texture->Height())};
    return std::make_shared<Sprite>(std::move(texture), r, pixelsPerUnit, borders);
}

}  // namespace Tavrel::Platform
