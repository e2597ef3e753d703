#pragma once

#include "platform/Component.h"
#include "platform/LayoutController.h"

namespace Tavrel::UI {

// Sizes a speech bubble hung from the top of its parent to its words: as tall as its content
// wants, but never lower than Floor of the parent's height, where the words shrink to fit instead.
// A short line gets a short bubble rather than a tall one with empty space under it.
class BubbleFit : public Platform::Component, public Platform::LayoutController {
public:
    float Floor = 0.35f;  // fraction of the parent's height, from its bottom
    float Top = 6;        // units between the parent's top and the bubble's

    void SetLayout(int axis) override;
    bool SelfController() const override { return true; }
};

}  // namespace Tavrel::UI
