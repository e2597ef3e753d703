#include "ui/Feedback.h"

#include "core/Sink.h"

namespace Tavrel::UI {

void Feedback::Keep(Cue cue) {
    asked_.push_back(std::move(cue));
    if (asked_.size() > Kept) asked_.pop_front();
}

// A failing sound or vibration must not keep the tap's action from running.
void Feedback::Sfx(std::string_view name, float volume) {
    Keep({std::string(name), volume, 0, 0});
    if (!OnSfx) return;
    try {
        OnSfx(name, volume);
    } catch (...) {
        Core::Sink::Swallowed("UI.Sfx");
    }
}

void Feedback::Haptic(int ms, int amplitude) {
    Keep({"", 0, ms, amplitude});
    if (!OnHaptic) return;
    try {
        OnHaptic(ms, amplitude);
    } catch (...) {
        Core::Sink::Swallowed("UI.Haptic");
    }
}

}  // namespace Tavrel::UI
