/*
 * Moves the running screen forward and decides when its session ends. Update refreshes the widgets
 * at intervals and finishes the session at zero, while OnPause and OnResume measure an absence and
 * may fail it. A null Screen, set when the screen hides, stops all three.
 */
#include "ui/screens/FocusTick.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/App.h"
#include "core/Days.h"
#include "loc/Loc.h"
#include "platform/Scene.h"
#include "ui/Companion.h"
#include "ui/Theme.h"
#include "ui/Toast.h"
#include "ui/UIX.h"
#include "ui/screens/FocusRunScreen.h"

namespace Tavrel::UI {

// Rounds down to whole seconds and does not turn minutes into hours: 61,999 ms give 01:01, 90
// minutes give 90:00, and a negative rest gives 00:00.
std::string FocusTick::Clock(std::int64_t leftMs) {
    std::int64_t s = std::max<std::int64_t>(0, leftMs) / 1000;
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld", static_cast<long long>(s / 60), static_cast<long long>(s % 60));
    return Core::Loc::DigitsOnly(text);
}

void FocusTick::Update() {
    if (!Screen) return;
    double now = Scene().Time().Now();
    if (now < next_) return;
    next_ = now + Every;
    const Core::FocusV& f = Screen->Session();
    std::int64_t total = std::int64_t{f.Minutes()} * Core::Days::MsPerMinute;
    std::int64_t left = std::max<std::int64_t>(0, FocusRunScreen::PlannedEnd(f) - App::Now());
    if (Left) Left->Value = Clock(left);
    // With 10 of 25 minutes left this is 1 - 10/25 = 0.6. The max avoids dividing by zero.
    double fraction = std::clamp(1 - static_cast<double>(left) / static_cast<double>(std::max<std::int64_t>(1, total)), 0.0, 1.0);
    if (Fill) Fill->FillAmount = static_cast<float>(fraction);
    if (Bar) UIX::SetBar(Bar, fraction);
    // Comes last, because Finish may destroy the screen.
    if (left == 0) Screen->Finish();
}

void FocusTick::OnPause() {
    if (!Screen) return;
    awayAt_ = App::Now();
}

void FocusTick::OnResume() {
    if (!Screen || awayAt_ <= 0) return;
    std::int64_t now = App::Now();
    std::int64_t away = now - awayAt_;
    awayAt_ = 0;
    // A session whose time ran out meanwhile is left for Update to finish. An absence of exactly
    // GraceMs is still allowed.
    if (now >= FocusRunScreen::PlannedEnd(Screen->Session()) || !App::Settings().FocusStrict() || away <= GraceMs) return;
    Screen->Fail("left");
    Toast::Show(Core::Loc::T("focus.leftApp"), "triangle-alert", Theme::Warn);
    Companion::Say("focus_fail", true);
}

}  // namespace Tavrel::UI
