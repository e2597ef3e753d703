/*
 * Writes the time passed since a start stamp onto the label of the same object, at most once per
 * half second, and leaves the label alone without a host or a start.
 */
#include "ui/screens/LiveClock.h"

#include <algorithm>
#include <cstdio>

#include "app/App.h"
#include "loc/Loc.h"
#include "platform/Object.h"
#include "platform/Scene.h"

namespace Tavrel::UI {

std::string LiveClock::Text(std::int64_t elapsedMs) {
    std::int64_t e = std::max<std::int64_t>(0, elapsedMs);
    char buf[16];
    // The hours wrap at 24: 90061000 ms is 25 h 1 min 1 s and prints as 01:01:01.
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", static_cast<int>(e / 3600000 % 24),
                  static_cast<int>(e / 60000 % 60), static_cast<int>(e / 1000 % 60));
    return Core::Loc::DigitsOnly(buf);
}

// May find no label, so Update tests the pointer before writing.
void LiveClock::Awake() { t_ = Owner().Get<Platform::Label>(); }

void LiveClock::Update() {
    double now = Scene().Time().Now();
    if (now < next_ || Since <= 0 || !App::I()) return;
    next_ = now + 0.5;
    if (t_) t_->SetText(Text(App::Now() - Since));
}

}  // namespace Tavrel::UI
