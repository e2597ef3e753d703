/*
 * Lays children out in a line in two passes. CalcLayout turns the children's sizes into the
 * group's totals, and SetLayout later compares those totals with the real size to decide how far
 * each child shrinks or grows. Along the line sizes add up; across it the largest child counts and
 * each child is placed on its own. Both passes get sizes from ChildSizes, so they must see the
 * same children and settings.
 */
#include "platform/LinearLayout.h"

#include <algorithm>

#include "platform/Layout.h"
#include "platform/Object.h"

namespace Tavrel::Platform {

LinearLayout::Sizes LinearLayout::ChildSizes(Object& child, int axis) const {
    Sizes s;
    if (Control(axis)) {
        s.Min = Layout::Min(child, axis);
        s.Preferred = Layout::Preferred(child, axis);
        s.Flexible = Layout::Flexible(child, axis);
    } else {
        // An uncontrolled child neither shrinks nor grows: its current size is both minimum and
        // preferred. Expand can still widen the cell around it.
        s.Min = s.Preferred = child.Rt().SizeDelta[axis];
        s.Flexible = 0;
    }
    if (Expand(axis)) s.Flexible = std::max(s.Flexible, 1.f);
    return s;
}

void LinearLayout::CalcLayout(int axis) {
    // The list is built on the width pass only; the height pass and both SetLayout calls reuse it,
    // so axis 0 has to come first.
    if (axis == 0) GatherChildren();
    float pad = PaddingOn(axis);
    float totalMin = pad, totalPreferred = pad, totalFlexible = 0;
    bool across = vertical_ != (axis == 1);
    for (Object* c : Children()) {
        Sizes s = ChildSizes(*c, axis);
        if (across) {
            totalMin = std::max(s.Min + pad, totalMin);
            totalPreferred = std::max(s.Preferred + pad, totalPreferred);
            totalFlexible = std::max(s.Flexible, totalFlexible);
        } else {
            totalMin += s.Min + Spacing;
            totalPreferred += s.Preferred + Spacing;
            totalFlexible += s.Flexible;
        }
    }
    // The loop added a gap after every child, one too many. Sizes 30 and 50 with spacing 10 and
    // padding 8 give 8 + 40 + 60 - 10 = 98.
    if (!across && !Children().empty()) {
        totalMin -= Spacing;
        totalPreferred -= Spacing;
    }
    SetTotals(axis, totalMin, std::max(totalMin, totalPreferred), totalFlexible);
}

void LinearLayout::SetLayout(int axis) {
    BeginSet();
    float size = OwnSize()[axis];
    bool across = vertical_ != (axis == 1);
    const auto& children = Children();
    if (across) {
        float inner = size - PaddingOn(axis);
        for (Object* c : children) {
            Sizes s = ChildSizes(*c, axis);
            // With size 200 and padding 20, a child of minimum 50 and preferred 120 gets 120, or
            // the full 180 if it is flexible.
            float room = std::clamp(inner, s.Min, s.Flexible > 0 ? size : s.Preferred);
            float start = StartOffset(axis, room);
            if (Control(axis)) {
                SetChild(*c, axis, start, room);
            } else {
                float inCell = (room - c->Rt().SizeDelta[axis]) * AlignmentOn(axis);
                SetChildPos(*c, axis, start + inCell);
            }
        }
        return;
    }
    float pos = axis == 0 ? Padding.Left : Padding.Top;
    float totalMin = MinSize(axis), totalPreferred = PreferredSize(axis), totalFlexible = FlexibleSize(axis);
    float flexShare = 0;
    float surplus = size - totalPreferred;
    if (surplus > 0) {
        // StartOffset adds the padding itself, so it is taken out of the total here. When
        // something is flexible, the surplus goes into sizes instead: 100 spare over a total of 4
        // adds 25 per unit.
        if (totalFlexible == 0) pos = StartOffset(axis, totalPreferred - PaddingOn(axis));
        else flexShare = surplus / totalFlexible;
    }
    float minToPreferred = 0;
    // Size 150 between minimum 100 and preferred 200 gives 0.5, so each child goes halfway. Equal
    // totals would divide by zero; below the minimum the factor stays 0 and children overflow.
    if (totalMin != totalPreferred) minToPreferred = std::clamp((size - totalMin) / (totalPreferred - totalMin), 0.f, 1.f);
    size_t n = children.size();
    for (size_t k = 0; k < n; ++k) {
        Object* c = children[Reverse ? n - 1 - k : k];
        Sizes s = ChildSizes(*c, axis);
        float childSize = s.Min + (s.Preferred - s.Min) * minToPreferred + s.Flexible * flexShare;
        if (Control(axis)) {
            SetChild(*c, axis, pos, childSize);
        } else {
            float inCell = (childSize - c->Rt().SizeDelta[axis]) * AlignmentOn(axis);
            SetChildPos(*c, axis, pos + inCell);
        }
        // Advances by the cell, not by the child's own size, so an uncontrolled child keeps the
        // room reserved for it.
        pos += childSize + Spacing;
    }
}

}  // namespace Tavrel::Platform
