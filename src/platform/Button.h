#pragma once

#include <functional>
#include <vector>

#include "platform/Component.h"
#include "platform/PointerHandler.h"

namespace Tavrel::Platform {

// Runs its listeners on a click while interactable. A listener's exception is logged and the
// remaining listeners still run.
class Button : public Component, public PointerHandler {
public:
    bool Interactable = true;

    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    int ListenerCount() const { return static_cast<int>(listeners_.size()); }
    void Invoke();

    unsigned PointerKinds() const override { return Click; }
    void OnPointerClick(PointerEvent&) override;

private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace Tavrel::Platform
