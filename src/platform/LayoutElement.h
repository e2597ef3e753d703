#pragma once

#include "platform/Component.h"
#include "platform/LayoutSource.h"

namespace Tavrel::Platform {

// Layout sizes set by hand; a negative value leaves that size to the element's other components.
// IgnoreLayout takes the element out of its parent's layout group.
class LayoutElement : public Component, public LayoutSource {
public:
    float MinWidth = -1;
    float MinHeight = -1;
    float PreferredWidth = -1;
    float PreferredHeight = -1;
    float FlexibleWidth = -1;
    float FlexibleHeight = -1;
    bool IgnoreLayout = false;

    float MinSize(int axis) const override { return axis == 0 ? MinWidth : MinHeight; }
    float PreferredSize(int axis) const override { return axis == 0 ? PreferredWidth : PreferredHeight; }
    float FlexibleSize(int axis) const override { return axis == 0 ? FlexibleWidth : FlexibleHeight; }
    int LayoutPriority() const override { return 1; }
    bool IgnoresLayout() const override { return IgnoreLayout; }
};

}  // namespace Tavrel::Platform
