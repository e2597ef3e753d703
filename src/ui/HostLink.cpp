#include "ui/HostLink.h"

#include "app/App.h"
#include "platform/Scene.h"
#include "platform/Time.h"

namespace Tavrel::UI {

// The hooks start empty, and calling an empty std::function throws, so test each one before use.
std::function<Platform::Object*()> HostLink::FxLayer;
std::function<void(std::string_view, std::string_view, Platform::Color)> HostLink::Toast;
std::function<void(int)> HostLink::Confetti;
HostLink::Element HostLink::FloatUp;
HostLink::Element HostLink::Spin;
HostLink::Element HostLink::Pop;
std::function<void(Platform::Object*, float)> HostLink::Fade;
std::function<void(std::string_view, bool, HostLink::Build)> HostLink::Sheet;

// App::I() is tested before App::Db() is reached, so asking without a host gives null; the other
// parts follow the same order.
Core::Db* HostLink::Db() { return Use.Db ? Use.Db : App::I() ? &App::Db() : nullptr; }
Core::Engine* HostLink::Engine() { return Use.Engine ? Use.Engine : App::I() ? &App::Engine() : nullptr; }
Core::Clock* HostLink::Clock() { return Use.Clock ? Use.Clock : App::I() ? &App::Clock() : nullptr; }
Tavrel::Sync* HostLink::Sync() { return Use.Sync ? Use.Sync : App::I() ? &App::SyncService() : nullptr; }
Platform::Prefs* HostLink::Prefs() { return Use.Prefs ? Use.Prefs : App::I() ? &App::Prefs() : nullptr; }

double HostLink::Now() {
    if (Use.Time) return Use.Time->Now();
    return App::I() ? App::I()->Scene().Time().Now() : 0;
}

void HostLink::Reset() {
    Use = {};
    FxLayer = nullptr;
    Toast = nullptr;
    Confetti = nullptr;
    FloatUp = nullptr;
    Spin = nullptr;
    Pop = nullptr;
    Fade = nullptr;
    Sheet = nullptr;
}

}  // namespace Tavrel::UI
