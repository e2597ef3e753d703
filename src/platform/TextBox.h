#pragma once

#include <string>
#include <string_view>

#include "platform/Align.h"
#include "platform/Graphic.h"
#include "platform/LayoutSource.h"
#include "platform/Textual.h"

namespace Tavrel::Platform {

// Stands in for a text component: holds the text, reports a size for it (one line, every character
// Advance x Size wide, LineHeight x Size high) and draws a box of that size where the text would
// stand, by Alignment. Not a touch target unless asked.
class TextBox : public Graphic, public LayoutSource, public Textual {
public:
    TextBox() { RaycastTarget = false; }

    std::string Value;
    float Size = 15;
    Platform::Align Alignment = Align::MiddleLeft;
    static constexpr float Advance = 0.5f;
    static constexpr float LineHeight = 1.25f;

    std::string_view Text() const override { return Value; }
    void Draw(const DrawContext& ctx) const override;
    float MinSize(int) const override { return 0; }
    float PreferredSize(int axis) const override;
    // The text's width on one line, in units.
    float TextWidth() const;
};

}  // namespace Tavrel::Platform
