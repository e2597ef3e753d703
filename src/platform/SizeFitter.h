#pragma once

#include "platform/Component.h"
#include "platform/LayoutController.h"

namespace Tavrel::Platform {

// Sets its own element's size to the element's minimum or preferred layout size, per axis.
class SizeFitter : public Component, public LayoutController {
public:
    enum class Fit { Unconstrained, Min, Preferred };
    Fit Horizontal = Fit::Unconstrained;
    Fit Vertical = Fit::Unconstrained;

    void SetLayout(int axis) override;
    bool SelfController() const override { return true; }
};

}  // namespace Tavrel::Platform
