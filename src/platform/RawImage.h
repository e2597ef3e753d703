#pragma once

#include <memory>

#include "platform/Graphic.h"
#include "platform/LayoutSource.h"
#include "platform/Rect.h"
#include "platform/Texture.h"

namespace Tavrel::Platform {

// Draws a texture (or the part UvRect selects, in fractions) stretched over the rectangle,
// tinted by Color; without a texture, the colour. Preferred size: the texture's pixels.
class RawImage : public Graphic, public LayoutSource {
public:
    std::shared_ptr<Platform::Texture> Texture;
    Rect UvRect{0, 0, 1, 1};

    void Draw(const DrawContext& ctx) const override;
    float MinSize(int) const override { return 0; }
    float PreferredSize(int axis) const override;
};

}  // namespace Tavrel::Platform
