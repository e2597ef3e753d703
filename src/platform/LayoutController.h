#pragma once

namespace Tavrel::Platform {

// A component that sets rectangles during layout, top-down: its own (a self controller such as a
// size fitter, run first) or its children's (a layout group).
class LayoutController {
public:
    virtual ~LayoutController() = default;
    virtual void SetLayout(int axis) = 0;
    virtual bool SelfController() const { return false; }
};

}  // namespace Tavrel::Platform
