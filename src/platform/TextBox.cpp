/*
 * Draws a tinted box in place of text and reports a preferred size, with the width estimated from
 * the character count.
 */
#include "platform/TextBox.h"

#include <algorithm>

#include "platform/Painter.h"

namespace Tavrel::Platform {

float TextBox::TextWidth() const {
    size_t chars = 0;
    for (unsigned char ch : Value)
        if ((ch & 0xC0) != 0x80) ++chars;  // count code points, not bytes
    // At size 15, four characters give 4 * 0.5 * 15 = 30 units.
    return chars * Advance * Size;
}

float TextBox::PreferredSize(int axis) const { return axis == 0 ? TextWidth() : LineHeight * Size; }

void TextBox::Draw(const DrawContext& ctx) const {
    Platform::Color tint = Color;
    tint.A *= ctx.Alpha;
    if (tint.A <= 0 || Value.empty() || ctx.R.Empty()) return;
    const Rect& r = ctx.R;
    // The box covers the letters' body, not the whole line.
    float w = std::min(r.W, TextWidth()), h = std::min(r.H, 0.7f * Size);
    int a = static_cast<int>(Alignment);
    // Treats the alignment as a 3 by 3 grid, row by row from the top: value 3 gives fx 0 and fy
    // 0.5, halfway up the left edge.
    float fx = (a % 3) * 0.5f, fy = 1 - (a / 3) * 0.5f;
    ctx.P.Fill(ctx.Xf, {r.X + (r.W - w) * fx, r.Y + (r.H - h) * fy, w, h}, tint);
}

}  // namespace Tavrel::Platform
