#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Image.h"
#include "platform/LayoutController.h"
#include "platform/Object.h"

namespace Tavrel::UI {

// Keeps a shadow, drawn as the sibling just before its panel so that it lies under the panel's
// fill, on the panel's rectangle grown by the spread and dropped: during layout (the parent has
// placed the panel by then) and every frame. It hides with the panel and goes with it, and leaves
// out of its drawing what the panel's opaque face covers.
class ShadowFit : public Platform::Component, public Platform::LayoutController {
public:
    Platform::Handle<Platform::Object> Panel;
    float Spread = 10;
    float Drop = 4;

    void SetLayout(int axis) override;
    bool SelfController() const override { return true; }

protected:
    void LateUpdate() override;

private:
    void Cover(Platform::Image& img, Platform::Object& panel) const;
};

}  // namespace Tavrel::UI
