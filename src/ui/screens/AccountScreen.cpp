/*
 * Draws one card whose content follows the sync service's Status, with any last error below it.
 * The one-argument Build adds the header and scroll column and hands over to the static one, which
 * needs no screen object and can draw under any parent. The card keeps no state: its buttons hold
 * a pointer to the service and call it directly, so that service must outlive them.
 */
#include "ui/screens/AccountScreen.h"

#include <string>
#include <string_view>

#include "app/App.h"
#include "app/Sync.h"
#include "loc/Loc.h"
#include "ui/Modal.h"
#include "ui/Theme.h"
#include "ui/UIX.h"

namespace Tavrel::UI {

using Core::Loc;
using Platform::Object;
using State = Sync::State;

namespace {

// An error text keeps its length, but no part of it (a service's words among them) can open a tag.
std::string Untagged(std::string_view text) {
    std::string out;
    for (char ch : text) {
        // Each bracket becomes a single look-alike character, three bytes in UTF-8. Going byte by
        // byte is sound here, since no byte of a multi-byte UTF-8 character equals '<' or '>'.
        if (ch == '<')
            out += "\u2039";
        else if (ch == '>')
            out += "\u203A";
        else
            out += ch;
    }
    return out;
}

// Signing out waits for the confirmation; dismissing the dialog leaves the account as it is.
void SignOutButton(Object* card, Sync* sync) {
    UIX::Button(
        card, Loc::T("acc.signOut"),
        [sync] {
            Modal::Confirm(Loc::T("acc.signOut"), Loc::T("acc.signOutConfirm"), Loc::T("acc.signOut"),
                           [sync] { sync->SignOut(); }, true);
        },
        BtnStyle::Plain, "log-out", 40, 14);
}

void SignInButton(Object* card, Sync* sync) {
    UIX::Button(card, Loc::T("acc.signIn"), [sync] { sync->StartSignIn(); }, BtnStyle::Primary, "log-in", 46, 16);
}

// The e-mail comes from the service: it is shown with no tag of its own.
void SignedInAs(Object* card, const Sync& sync) {
    UIX::Label(card, Loc::T("acc.signedInAs", "email", Sync::Plain(sync.Email)), 14.5f, Theme::Ink, true);
}

void Approved(Object* card, Sync* sync, bool full) {
    SignedInAs(card, *sync);
    int waiting = sync->Waiting();
    // Busy comes first: with 3 records waiting the card says syncing during a run, and shows the 3
    // once the run is over. The colour below follows the same two conditions.
    std::string status = sync->Busy        ? Loc::T("acc.syncing")
                         : waiting > 0     ? Loc::T("acc.waiting", "n", waiting)
                                           : Loc::T("acc.synced");
    UIX::Label(card, status, 13.5f, sync->Busy || waiting > 0 ? Theme::Info : Theme::Ok, true);
    UIX::Label(card, Loc::T("acc.lastSync", "when", Loc::Ago(sync->LastSyncAt, App::Now())), 12.5f, Theme::Muted);
    // Photos are counted apart from the records and do not change the status line above.
    if (int photos = sync->PhotosWaiting(); photos > 0)
        UIX::Label(card, Loc::T("acc.photosWaiting", "n", photos), 12.5f, Theme::Muted);
    UIX::Button(card, Loc::T("acc.syncNow"), [sync] { sync->SyncNow(); }, BtnStyle::Primary, "refresh-cw", 46, 16);
    if (!full) return;
    UIX::Button(card, Loc::T("acc.web"), [sync] { sync->OpenSignedIn("/tavrel/app"); }, BtnStyle::Soft, "globe", 42,
                14);
    SignOutButton(card, sync);
}

}  // namespace

void AccountScreen::Build(Object* body) {
    Header(body, Loc::T("acc.title"), true);
    Build(&Body(body, true, 12)->Owner(), true);
}

// Shared by this screen and callers that want the card alone; full matters only in the approved
// state.
void AccountScreen::Build(Object* c, bool full) {
    // Everything the card shows is the service client's, which lives with the host.
    if (!App::I()) return;
    Sync* sync = &App::SyncService();
    Object* card = &UIX::Card(c, 16, 10, Theme::Card, true)->Owner();
    UIX::Label(card, Loc::T("acc.lede"), 13.5f, Theme::Muted);
    switch (sync->Status) {
    case State::SignedOut:
        SignInButton(card, sync);
        break;
    // The sign-in button stays while a sign-in is under way, so it can be started again.
    case State::SigningIn:
        UIX::Label(card, Loc::T("acc.signingIn"), 13.5f, Theme::Info, true);
        SignInButton(card, sync);
        break;
    case State::Pending:
        SignedInAs(card, *sync);
        UIX::Chip(card, Loc::T("acc.pending"), Theme::Warn, false, 12.5f);
        UIX::Label(card, Loc::T("acc.pendingPublic"), 13, Theme::Muted);
        UIX::Button(card, Loc::T("acc.checkAgain"), [sync] { sync->Refresh(); }, BtnStyle::Primary, "refresh-cw", 42,
                    14);
        SignOutButton(card, sync);
        break;
    // Here signing out happens at once, without the confirmation that SignOutButton asks for.
    case State::Blocked:
        UIX::Label(card, Loc::T("acc.blocked"), 14.5f, Theme::Bad, true);
        UIX::Button(card, Loc::T("acc.signOut"), [sync] { sync->SignOut(); }, BtnStyle::Ghost, "log-out", 42, 14);
        break;
    // Any state not named above is drawn as approved, so a new state needs its own case.
    default:
        Approved(card, sync, full);
        break;
    }
    if (!sync->LastError.empty()) UIX::Label(card, Untagged(sync->LastError), 12.5f, Theme::Bad);
}

}  // namespace Tavrel::UI
