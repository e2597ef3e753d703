/*
 * Draws the hub of links to the other screens as three cards, each row carrying a callback that
 * pushes its target onto the shell. Most targets are made from a class name through the screen
 * registry, with a plain titled screen standing in for a name it does not know. The build first
 * reads the sync service, if there is a host, and the username and account lines are chosen from
 * that state; the chest line comes from the engine.
 */
#include "ui/screens/MoreScreen.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/App.h"
#include "app/AppInfo.h"
#include "app/Sync.h"
#include "loc/Loc.h"
#include "rules/Engine.h"
#include "ui/Shell.h"
#include "ui/Theme.h"
#include "ui/UIX.h"
#include "ui/screens/AboutScreen.h"
#include "ui/screens/PlainScreen.h"
#include "ui/screens/Screens.h"

namespace Tavrel::UI {

using Core::Loc;
using Platform::Color;
using Platform::Object;

namespace {

void Push(std::unique_ptr<View> screen) {
    // Without a shell the screen is not shown and is freed when this returns.
    if (Shell* shell = Shell::I) shell->Push(std::move(screen), true);
}

// A screen of the hub by class name; one that is not in the app yet shows its title.
void PushNamed(std::string_view name, std::string_view titleKey) {
    std::unique_ptr<View> screen = Screens::Make(name);
    Push(screen ? std::move(screen) : std::make_unique<PlainScreen>(std::string(titleKey), true));
}

// A row of this screen: an icon, two lines of text and the action, with the remaining list row
// options fixed so that the rows look alike.
void Row(Object* card, std::string_view icon, Color color, const std::string& title, const std::string& subtitle,
         std::function<void()> open) {
    UIX::ListRow(card, icon, color, title, subtitle, std::move(open), {}, true);
}

}  // namespace

std::optional<std::string> MoreScreen::ChestHint() {
    if (!App::I()) return std::nullopt;
    // The engine is asked only after the host check above, since it is reached through the app.
    auto n = static_cast<long long>(App::Engine().UnopenedChests().size());
    // None rather than a text saying 0; Build turns it into an empty subtitle.
    if (n <= 0) return std::nullopt;
    return Loc::T("today.chests", "n", n);
}

void MoreScreen::Build(Object* body) {
    Header(body, Loc::T("more.title"), false);
    Object* column = &Body(body, true, 12)->Owner();
    // Without a host (the toolkit's own tests) the rows show no live state.
    Sync* sync = App::I() ? &App::SyncService() : nullptr;
    // Without a host the state counts as signed out, so the account line below takes its last
    // branch and the null pointer is not read.
    Sync::State state = sync ? sync->Status : Sync::State::SignedOut;

    Object* social = &UIX::Card(column, 10, 0, Theme::Soft(Theme::Violet, 0.08f), false)->Owner();
    // False for a null service as well, which is what keeps the username from being read through
    // it.
    bool profile = sync && sync->HasProfile();
    // The username is the service's text: no tag may open in it.
    Row(social, "user", Theme::Accent, profile ? Sync::Plain(sync->Username()) : Loc::T("pf.title"),
        Loc::T(profile ? "pf.editHint" : "pf.pickHint"), [] { PushNamed("ProfileScreen", "pf.title"); });
    Row(social, "trophy", Theme::Gold, Loc::T("lb.title"), {}, [] { PushNamed("LeaderboardScreen", "lb.title"); });

    Object* tools = &UIX::Card(column, 10, 0)->Owner();
    Row(tools, "chart-column", Theme::Accent, Loc::T("tab.stats"), {}, [] { PushNamed("StatsScreen", "tab.stats"); });
    Row(tools, "target", Theme::Sky, Loc::T("more.goals"), {}, [] { PushNamed("GoalsScreen", "more.goals"); });
    Row(tools, "gift", Theme::Accent, Loc::T("more.rewards"), ChestHint().value_or(""),
        [] { PushNamed("RewardsScreen", "more.rewards"); });
    Row(tools, "alarm-clock", Theme::Gold, Loc::T("more.reminders"), {},
        [] { PushNamed("RemindersScreen", "more.reminders"); });
    Row(tools, "smile", Theme::Ok, Loc::T("more.journal"), {}, [] { PushNamed("JournalScreen", "more.journal"); });
    Row(tools, "camera", Theme::Violet, Loc::T("more.photos"), {}, [] { PushNamed("PhotosScreen", "more.photos"); });
    Row(tools, "history", Theme::Muted, Loc::T("more.log"), {}, [] { PushNamed("LogScreen", "more.log"); });

    Object* app = &UIX::Card(column, 10, 0)->Owner();
    // The email is read only in the approved state, which can come only from a real service;
    // pending has a line of its own, and what remains is shown as offline.
    std::string account;
    if (state == Sync::State::Pending)
        account = Loc::T("acc.pending");
    else if (state == Sync::State::Approved)
        account = Loc::T("acc.signedInAs", "email", sync->Email);
    else
        account = Loc::T("acc.offlineOnly");
    Row(app, state == Sync::State::Approved ? "cloud" : "cloud-off", Theme::Sky, Loc::T("more.account"), account,
        [] { PushNamed("AccountScreen", "more.account"); });
    Row(app, "settings", Theme::Muted, Loc::T("more.settings"), {},
        [] { PushNamed("SettingsScreen", "more.settings"); });
    // About is built directly instead of by name, so this row does not depend on the registry.
    Row(app, "info", Theme::Muted, Loc::T("more.about"), Loc::T("set.version", "v", Loc::DigitsOnly(AppInfo::Version)),
        [] { Push(std::make_unique<AboutScreen>()); });
}

}  // namespace Tavrel::UI
