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

// Stand-ins for the running host's parts (tests); null ones come from App.
struct HostParts {
    Core::Db* Db = nullptr;
    Core::Engine* Engine = nullptr;
    Core::Clock* Clock = nullptr;
    Tavrel::Sync* Sync = nullptr;
    Platform::Prefs* Prefs = nullptr;
    const Platform::Time* Time = nullptr;  // unscaled frame time
};

// What the mascot, the reaction presenter and the photo service reach of the app host and of the
// shell's overlays. The host's parts come from the running App unless a stand-in is set; the
// overlays are hooks the shell fills with its own while it exists (Shell.FxLayer, Toast,
// Confetti, FloatUp, Spin, Pop, Fade and Modal.Sheet). Tests put stand-ins in both. Whatever is
// missing counts as absent: without a host or a shell these services do nothing.
class HostLink {
public:
    static inline HostParts Use;

    static Core::Db* Db();
    static Core::Engine* Engine();
    static Core::Clock* Clock();
    static Tavrel::Sync* Sync();
    static Platform::Prefs* Prefs();
    static bool HasApp() { return Db() && Clock(); }
    // Unscaled seconds of the frame; 0 without a host.
    static double Now();

    using Element = std::function<void(Platform::Object* element)>;
    // A bottom sheet: build fills its body and gets the sheet's close; an empty title shows none.
    using Build = std::function<void(Platform::Object* body, std::function<void()> close)>;

    // The shell: its effects layer (null while there is no shell) and the overlays drawn on it.
    static std::function<Platform::Object*()> FxLayer;
    static std::function<void(std::string_view text, std::string_view icon, Platform::Color color)> Toast;
    static std::function<void(int count)> Confetti;
    // Animators put on an element: rise, pop and fade, then destroy (1.3 s); turn slowly; pop in;
    // fade in and out over life seconds, then destroy.
    static Element FloatUp;
    static Element Spin;
    static Element Pop;
    static std::function<void(Platform::Object* element, float life)> Fade;
    static std::function<void(std::string_view title, bool scroll, Build build)> Sheet;

    static bool HasShell() { return FxLayer && FxLayer() != nullptr; }
    // No stand-ins and no overlays (between tests).
    static void Reset();
};

}  // namespace Tavrel::UI
