/*
 * Paints a rectangle with either a flat colour or the chosen part of a texture, and reports that
 * part's size in pixels to layout.
 */
#include "platform/RawImage.h"

#include "platform/Painter.h"

namespace Tavrel::Platform {

void RawImage::Draw(const DrawContext& ctx) const {
    // Color and ctx.Alpha are left out of a shape pass, so neither can weaken the mask.
    Platform::Color tint = ctx.Shape ? Platform::Color::White() : Color;
    if (!ctx.Shape) tint.A *= ctx.Alpha;
    if (tint.A <= 0 || ctx.R.Empty()) return;
    if (!Texture) {
        ctx.P.Fill(ctx.Xf, ctx.R, tint);
        return;
    }
    float w = float(Texture->Width()), h = float(Texture->Height());
    Rect src{UvRect.X * w, UvRect.Y * h, UvRect.W * w, UvRect.H * h};
    ctx.P.Blit(ctx.Xf, ctx.R, *Texture, src, tint);
}

float RawImage::PreferredSize(int axis) const {
    if (!Texture) return 0;
    return axis == 0 ? Texture->Width() * UvRect.W : Texture->Height() * UvRect.H;
}

}  // namespace Tavrel::Platform
