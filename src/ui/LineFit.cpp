#include "ui/LineFit.h"

#include <algorithm>
#include <cmath>

#include "platform/Label.h"
#include "platform/Object.h"
#include "platform/Space.h"

namespace Tavrel::UI {

void LineFit::SetLayout(int axis) {
    // The width is settled by the time the heights are laid out.
    if (axis != 1) return;
    auto* label = Owner().Get<Platform::Label>();
    if (!label || label->FontSize <= 0) return;
    label->Wrap = false;
    float room = Platform::Space::RectOf(Owner()).W;
    // A line's width grows with the font size; a little slack keeps rounding from overflowing.
    float atMax = label->GetPreferredValues(label->Value).X * Max / label->FontSize;
    float size = atMax > room && atMax > 0 ? std::max(Min, Max * room / atMax * 0.98f) : Max;
    if (std::abs(label->FontSize - size) > 0.01f) label->FontSize = size;
}

}  // namespace Tavrel::UI
