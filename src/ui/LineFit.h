#pragma once

#include "platform/Component.h"
#include "platform/LayoutController.h"

namespace Tavrel::UI {

// Keeps a label on one line: its font shrinks from Max down to Min until the text fits the width
// the layout gave it. Unlike the label's own automatic sizing, only the width counts, so a label
// squeezed in height keeps its size.
class LineFit : public Platform::Component, public Platform::LayoutController {
public:
    float Max = 12;
    float Min = 9;

    void SetLayout(int axis) override;
    bool SelfController() const override { return true; }
};

}  // namespace Tavrel::UI
