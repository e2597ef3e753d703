#pragma once

#include <functional>

#include "platform/Component.h"

namespace Tavrel::UI {

// Runs one action two frames after it was added, on an object that outlives whatever asked for
// it (the shell's own, when there is a shell).
class NextFrame : public Platform::Component {
public:
    explicit NextFrame(std::function<void()> action) : action_(std::move(action)) {}

    static void Run(Platform::Object* host, std::function<void()> action);

protected:
    void Update() override;

private:
    std::function<void()> action_;
    int frames_ = 1;
};

}  // namespace Tavrel::UI
