/*
 * Sets the height and top anchoring of its element in the vertical layout pass, leaving the width
 * alone.
 */
#include "ui/BubbleFit.h"

#include <algorithm>

#include "platform/Layout.h"
#include "platform/Object.h"
#include "platform/Space.h"

namespace Tavrel::UI {

void BubbleFit::SetLayout(int axis) {
    if (axis != 1) return;
    Platform::Object& o = Owner();
    if (!o.Parent()) return;
    Platform::Vec2 parent = Platform::Space::RectOf(*o.Parent()).Size();
    // With a parent 200 high, room is 200 * 0.65 - 6 = 124, so content wanting 150 gets 124.
    float room = std::max(0.0f, parent.Y * (1 - Floor) - Top);
    float height = std::min(Platform::Layout::Preferred(o, 1), room);
    Platform::RectTransform& rt = o.Rt();
    rt.AnchorMin.Y = rt.AnchorMax.Y = 1;
    rt.Pivot.Y = 1;
    rt.Position.Y = -Top;
    rt.SetSize(1, height, parent);
}

}  // namespace Tavrel::UI
