#pragma once

#include <vector>

#include "platform/Align.h"
#include "platform/Component.h"
#include "platform/LayoutController.h"
#include "platform/LayoutSource.h"
#include "platform/Vec2.h"

namespace Tavrel::Platform {

class Object;

// What horizontal, vertical and grid groups share: padding, alignment, the list of children that
// take part (active, not ignoring layout) and the sizes the group reports for itself.
class LayoutGroup : public Component, public LayoutSource, public LayoutController {
public:
    Platform::Padding Padding;
    Align ChildAlignment = Align::UpperLeft;

    float MinSize(int axis) const override { return min_[axis]; }
    float PreferredSize(int axis) const override { return preferred_[axis]; }
    float FlexibleSize(int axis) const override { return flexible_[axis]; }

protected:
    void GatherChildren();
    const std::vector<Object*>& Children() const { return children_; }
    void SetTotals(int axis, float min, float preferred, float flexible);
    // The group's size, read once per SetLayout (BeginSet) rather than up the tree per child.
    Vec2 OwnSize() const { return size_; }
    void BeginSet();
    // 0 at the start of the axis (left, top), 1 at its end.
    float AlignmentOn(int axis) const;
    // Where children that need this much room (padding left out) start, by the alignment.
    float StartOffset(int axis, float required) const;
    // Places a child from the top-left corner of the group: pos along the axis, and its size.
    static void SetChild(Object& child, int axis, float pos, float size);
    static void SetChildPos(Object& child, int axis, float pos);
    float PaddingOn(int axis) const { return axis == 0 ? Padding.Horizontal() : Padding.Vertical(); }

private:
    std::vector<Object*> children_;
    Vec2 size_;
    float min_[2] = {0, 0};
    float preferred_[2] = {0, 0};
    float flexible_[2] = {-1, -1};
};

}  // namespace Tavrel::Platform
