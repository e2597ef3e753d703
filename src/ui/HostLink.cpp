#include "ui/HostLink.h"

#include "platform/Time.h"

namespace Tavrel::UI {

double HostLink::Now() { return Time ? Time->Now() : 0; }

void HostLink::Reset() {
    Db = nullptr;
    Engine = nullptr;
    Clock = nullptr;
    Sync = nullptr;
    Prefs = nullptr;
    Time = nullptr;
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
