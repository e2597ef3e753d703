#pragma once

#include <functional>
#include <string_view>

#include "platform/Color.h"
#include "platform/Object.h"

namespace Tavrel {
class Sync;
}
namespace Tavrel::Core {
class Clock;
class Db;
class Engine;
}  // namespace Tavrel::Core
namespace Tavrel::Platform {
class Prefs;
class Time;
}  // namespace Tavrel::Platform

namespace Tavrel::UI {

// What the mascot, the reaction presenter and the photo service reach of the app host and of the
// shell's overlays. The host fills it when it starts (and the shell's part when the shell is
// made); tests fill what they need. Whatever is empty counts as absent: without a host or shell
// these services do nothing, as they would before start-up.
class HostLink {
public:
    // The host's parts.
    static inline Core::Db* Db = nullptr;
    static inline Core::Engine* Engine = nullptr;
    static inline Core::Clock* Clock = nullptr;
    static inline Tavrel::Sync* Sync = nullptr;
    static inline Platform::Prefs* Prefs = nullptr;
    // Unscaled frame time (the scene's).
    static inline const Platform::Time* Time = nullptr;

    // The shell: its effects layer (null while there is no shell) and the overlays drawn on it.
    static inline std::function<Platform::Object*()> FxLayer;
    static inline std::function<void(std::string_view text, std::string_view icon, Platform::Color color)> Toast;
    static inline std::function<void(int count)> Confetti;
    // Animators put on an element: rise, pop and fade, then destroy (1.3 s); turn slowly; pop in;
    // fade in and out over life seconds, then destroy.
    static inline std::function<void(Platform::Object* element)> FloatUp;
    static inline std::function<void(Platform::Object* element)> Spin;
    static inline std::function<void(Platform::Object* element)> Pop;
    static inline std::function<void(Platform::Object* element, float life)> Fade;
    // A bottom sheet: build fills its body and gets the sheet's close; an empty title shows none.
    using Build = std::function<void(Platform::Object* body, std::function<void()> close)>;
    static inline std::function<void(std::string_view title, bool scroll, Build build)> Sheet;

    static bool HasApp() { return Db && Clock; }
    static bool HasShell() { return FxLayer && FxLayer() != nullptr; }
    static double Now();  // unscaled seconds; 0 without a clock
    // Empties every link (host stopped, or between tests).
    static void Reset();
};

}  // namespace Tavrel::UI
