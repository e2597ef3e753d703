/*
 * Puts a one-shot component on the shell's object, or on the given host when there is no shell,
 * and runs its action from a later update. With neither object the action is dropped.
 */
#include "ui/screens/NextFrame.h"

#include <exception>

#include "platform/Log.h"
#include "platform/Object.h"
#include "ui/Shell.h"

namespace Tavrel::UI {

void NextFrame::Run(Platform::Object* host, std::function<void()> action) {
    Platform::Object* on = Shell::I ? &Shell::I->Owner() : host;
    if (on) on->Add<NextFrame>(std::move(action));
}

void NextFrame::Update() {
    // Starting from 1, the first update lowers the counter to 0 and returns; the second goes on.
    if (frames_-- > 0) return;
    std::function<void()> action = std::move(action_);
    action_ = nullptr;
    Destroy();
    // An exception from the action ends in the log and does not reach the update loop.
    try {
        if (action) action();
    } catch (const std::exception& e) {
        Platform::Log::Exception("NextFrame", e);
    }
}

}  // namespace Tavrel::UI
