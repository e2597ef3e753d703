#pragma once

namespace Tavrel::Platform {

// A component that has a say in its element's layout sizes. Per axis (0 width, 1 height) a
// negative value means no say; among the components of one element the highest priority with a
// say wins, and equal priorities take the largest value.
class LayoutSource {
public:
    virtual ~LayoutSource() = default;
    // Called bottom-up, children first, before the sizes are read; width before height.
    virtual void CalcLayout(int /*axis*/) {}
    virtual float MinSize(int /*axis*/) const { return -1; }
    virtual float PreferredSize(int /*axis*/) const { return -1; }
    virtual float FlexibleSize(int /*axis*/) const { return -1; }
    virtual int LayoutPriority() const { return 0; }
    // True takes the element out of its parent's layout group.
    virtual bool IgnoresLayout() const { return false; }
};

}  // namespace Tavrel::Platform
