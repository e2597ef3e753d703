#pragma once

#include "platform/LayoutGroup.h"

namespace Tavrel::Platform {

// Children in one line, along x (horizontal) or down y (vertical). With Control the group sets
// the children's sizes from their layout sizes on that axis; with Expand children share spare room
// as if each had a flexible size of at least 1. Reverse lays them out last child first.
class LinearLayout : public LayoutGroup {
public:
    float Spacing = 0;
    bool ControlWidth = true;
    bool ControlHeight = true;
    bool ExpandWidth = true;
    bool ExpandHeight = true;
    bool Reverse = false;

    void CalcLayout(int axis) override;
    void SetLayout(int axis) override;

protected:
    explicit LinearLayout(bool vertical) : vertical_(vertical) {}

private:
    struct Sizes {
        float Min, Preferred, Flexible;
    };
    Sizes ChildSizes(Object& child, int axis) const;
    bool Control(int axis) const { return axis == 0 ? ControlWidth : ControlHeight; }
    bool Expand(int axis) const { return axis == 0 ? ExpandWidth : ExpandHeight; }

    bool vertical_;
};

class HorizontalLayout : public LinearLayout {
public:
    HorizontalLayout() : LinearLayout(false) {}
};

class VerticalLayout : public LinearLayout {
public:
    VerticalLayout() : LinearLayout(true) {}
};

}  // namespace Tavrel::Platform
