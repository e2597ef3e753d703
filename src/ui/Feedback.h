#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>

namespace Tavrel::UI {

// The toolkit's way to the host's interface sounds and vibration (App.Sfx, App.Haptic). The host
// connects its own when it starts; until then nothing plays. Every request is kept (the latest
// ones), so tests can read what a control asked for.
class Feedback {
public:
    struct Cue {
        std::string Sound;  // empty for a vibration
        float Volume = 0;
        int Ms = 0;
        int Amplitude = 0;
        bool operator==(const Cue&) const = default;
    };
    static constexpr std::size_t Kept = 256;

    static inline std::function<void(std::string_view name, float volume)> OnSfx;
    static inline std::function<void(int ms, int amplitude)> OnHaptic;

    static void Sfx(std::string_view name, float volume);
    static void Haptic(int ms, int amplitude);

    static const std::deque<Cue>& Asked() { return asked_; }
    static void Clear() { asked_.clear(); }

private:
    static void Keep(Cue cue);
    static inline std::deque<Cue> asked_;
};

}  // namespace Tavrel::UI
