/*
 * Holds the steps layout groups share. The calculation pass gathers children and stores totals for
 * the size getters; the set pass must call BeginSet before it asks for offsets. Positions count
 * right and down from the top-left corner and become pivot positions with y growing upward.
 */
#include "platform/LayoutGroup.h"

#include "platform/Layout.h"
#include "platform/Object.h"
#include "platform/Space.h"

namespace Tavrel::Platform {

void LayoutGroup::GatherChildren() {
    children_.clear();
    Object& o = Owner();
    for (int i = 0; i < o.ChildCount(); ++i) {
        Object* c = o.Child(i);
        if (!c->ActiveInHierarchy()) continue;
        bool ignore = false;
        if (c->Kinds() & Object::LayoutSourceKind)
            for (auto& comp : c->Components())
                if (comp->Live() && comp->AsLayoutSource() && comp->AsLayoutSource()->IgnoresLayout()) ignore = true;
        if (!ignore) children_.push_back(c);
    }
}

void LayoutGroup::SetTotals(int axis, float min, float preferred, float flexible) {
    min_[axis] = min;
    preferred_[axis] = preferred;
    flexible_[axis] = flexible;
}

void LayoutGroup::BeginSet() { size_ = Space::RectOf(Owner()).Size(); }

float LayoutGroup::AlignmentOn(int axis) const {
    // Reads the enum as rows of three: value 5 gives 5 % 3 = 2, so 1.0 across, and 5 / 3 = 1, so
    // 0.5 down.
    int a = static_cast<int>(ChildAlignment);
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float required) const {
    // Can be negative: size 100, padding 10 + 10 and 120 required give -40, so centred children
    // start at -10.
    float surplus = OwnSize()[axis] - (required + PaddingOn(axis));
    float start = axis == 0 ? Padding.Left : Padding.Top;
    return start + surplus * AlignmentOn(axis);
}

void LayoutGroup::SetChild(Object& child, int axis, float pos, float size) {
    RectTransform& rt = child.Rt();
    // A placed child hangs from the group's top-left corner.
    rt.AnchorMin[axis] = rt.AnchorMax[axis] = axis == 0 ? 0.f : 1.f;
    rt.SizeDelta[axis] = size;
    // Must follow the SizeDelta write, which SetChildPos reads back.
    SetChildPos(child, axis, pos);
}

void LayoutGroup::SetChildPos(Object& child, int axis, float pos) {
    RectTransform& rt = child.Rt();
    rt.AnchorMin[axis] = rt.AnchorMax[axis] = axis == 0 ? 0.f : 1.f;
    float size = rt.SizeDelta[axis];
    // On y, pos 10 with size 40 and pivot 0.5 gives -10 - 20 = -30.
    rt.Position[axis] = axis == 0 ? pos + size * rt.Pivot.X : -pos - size * (1 - rt.Pivot.Y);
}

}  // namespace Tavrel::Platform
