#pragma once

#include <memory>

#include "platform/Painter.h"

namespace Tavrel::Platform {

// Draws with cairo into a frame's pixels. Keeps a copy of every texture it has drawn, in cairo's
// pixel format, until the texture changes or has gone unused for a while.
class CairoPainter : public Painter {
public:
    CairoPainter();
    ~CairoPainter() override;

    void Begin(Frame& target, Color clear) override;
    void End() override;
    void PushClip(const Rect& device) override;
    void PopClip() override;
    void PushMask() override;
    void MaskShape() override;
    void PopMask() override;
    void Fill(const Affine& xf, const Rect& dst, Color color) override;
    void Blit(const Affine& xf, const Rect& dst, const Texture& texture, const Rect& src, Color tint) override;
    void BlitAround(const Affine& xf, const Rect& dst, const Texture& texture, const Rect& src, Color tint,
                    std::span<const Rect> hidden) override;
    void BlitPolygon(const Affine& xf, std::span<const Vec2> polygon, const Rect& dst, const Texture* texture,
                     const Rect& src, Color tint) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Tavrel::Platform
