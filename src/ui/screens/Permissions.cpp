/*
 * Shows four system permissions as rows, each with a state and, where it is missing, a button that
 * opens the matching prompt or settings page. AllGood asks for the same four and decides whether
 * the card can be left out.
 */
#include "ui/screens/Permissions.h"

#include <utility>

#include "app/App.h"
#include "app/Native.h"
#include "loc/Loc.h"
#include "ui/Theme.h"
#include "ui/UIX.h"

namespace Tavrel::UI {

using Core::Loc;

bool Permissions::AllGood() {
    return Native::NotificationsEnabled() && Native::CanScheduleExact() && Native::IgnoringBattery() &&
           Native::CanFullScreen();
}

void Permissions::Card(Platform::Object* parent, bool always) {
    // The states are read again for the rows below, so a row does not rely on this check.
    if (!always && AllGood()) return;
    Platform::Object* card = &UIX::Card(parent, 14, 8, Theme::Soft(Theme::Warn, 0.12f), false)->Owner();
    UIX::CardHead(card, Loc::T("perm.title"), "shield-alert", Theme::Warn);
    UIX::Label(card, Loc::T("perm.hint"), 12.5f, Theme::Muted);
    // The prompt answers later; whatever it says, the redraw then shows the new state.
    Row(card, Loc::T("perm.notify"), Native::NotificationsEnabled(),
        [] { Native::RequestNotifications([](bool) { App::MarkChanged(); }); });
    // These three only open a system page or request and pass no callback, unlike the notification
    // prompt above; their new state appears when the card is next drawn.
    Row(card, Loc::T("perm.exact"), Native::CanScheduleExact(), [] { Native::OpenExactAlarmSettings(); });
    Row(card, Loc::T("perm.battery"), Native::IgnoringBattery(), [] { Native::RequestIgnoreBattery(); });
    Row(card, Loc::T("perm.fullscreen"), Native::CanFullScreen(), [] { Native::OpenFullScreenSettings(); });
}

// The action is handed to the button only when the permission is missing; a granted one drops it
// and shows a short text instead.
void Permissions::Row(Platform::Object* parent, std::string_view title, bool ok, std::function<void()> fix) {
    Platform::Object* row = &UIX::Row(parent, 8, Platform::Padding{2, 2, 4, 4})->Owner();
    UIX::Icon(row, ok ? "circle-check" : "triangle-alert", 20, ok ? Theme::Ok : Theme::Warn);
    UIX::FlexLabel(row, title, 14.5f, Theme::Ink, false);
    if (ok)
        UIX::Label(row, Loc::T("perm.ok"), 12.5f, Theme::Ok, true, std::nullopt, false);
    else
        UIX::Button(row, Loc::T("perm.fix"), std::move(fix), BtnStyle::Primary, {}, 34, 13);
}

}  // namespace Tavrel::UI
