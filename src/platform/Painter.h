#pragma once

#include <span>

#include "platform/Affine.h"
#include "platform/Color.h"
#include "platform/Rect.h"
#include "platform/Vec2.h"

namespace Tavrel::Platform {

class Frame;
class Texture;

// The narrow drawing interface the renderer talks to. Geometry comes in an element's own units
// with the map (xf) from those units to device pixels; texture regions are in texture pixels
// from the lower-left corner; colours are straight alpha.
class Painter {
public:
    virtual ~Painter() = default;
    virtual void Begin(Frame& target, Color clear) = 0;
    virtual void End() = 0;
    // Clips everything until the matching PopClip to a box in device pixels (within the current clip).
    virtual void PushClip(const Rect& device) = 0;
    virtual void PopClip() = 0;
    // A shape mask, in three steps: what is drawn after PushMask is held back; after MaskShape
    // what is drawn is the shape; PopMask shows the held drawing where the shape has alpha.
    virtual void PushMask() = 0;
    virtual void MaskShape() = 0;
    virtual void PopMask() = 0;
    virtual void Fill(const Affine& xf, const Rect& dst, Color color) = 0;
    // Draws the texture region src stretched over dst, multiplied by tint.
    virtual void Blit(const Affine& xf, const Rect& dst, const Texture& texture, const Rect& src, Color tint) = 0;
    // As Blit, where the parts of dst in hidden (same units) are covered by something opaque
    // drawn next: the painter may leave them out.
    virtual void BlitAround(const Affine& xf, const Rect& dst, const Texture& texture, const Rect& src, Color tint,
                            std::span<const Rect> hidden) {
        (void)hidden;
        Blit(xf, dst, texture, src, tint);
    }
    // As Fill or Blit (texture may be null), limited to a polygon in the same units.
    virtual void BlitPolygon(const Affine& xf, std::span<const Vec2> polygon, const Rect& dst,
                             const Texture* texture, const Rect& src, Color tint) = 0;
};

}  // namespace Tavrel::Platform
