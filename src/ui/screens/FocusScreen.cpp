/*
 * Builds the focus tab from stored sessions and settings, and keeps the count of people focusing
 * now. Build computes statistics and city lots first and draws the rest from them, offering resume
 * when a session runs and setup when none does. It also calls RefreshLive, whose answer lands in a
 * static and redraws the screen if the number changed. That redraw runs Build and RefreshLive
 * again, and the time limit between requests is what keeps this from going round in circles.
 */
#include "ui/screens/FocusScreen.h"

#include <algorithm>
#include <memory>
#include <cctype>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Sync.h"
#include "core/Clock.h"
#include "core/Days.h"
#include "core/J.h"
#include "loc/Loc.h"
#include "platform/Align.h"
#include "platform/Browser.h"
#include "platform/Scene.h"
#include "platform/Uri.h"
#include "rules/City.h"
#include "ui/Modal.h"
#include "ui/Shell.h"
#include "ui/Theme.h"
#include "ui/UIX.h"
#include "ui/screens/CityView.h"
#include "ui/screens/FocusRunScreen.h"
#include "ui/screens/LeaderboardScreen.h"

namespace Tavrel::UI {

using namespace Platform;
using Core::Loc;

namespace {

// Gives 0 without a shell. LiveAt starts at -999, so even then the first request passes the limit:
// 0 minus -999 is 999, well over 60.
double Seconds() {
    UI::Shell* shell = UI::Shell::I;
    return shell ? shell->Scene().Time().Now() : 0;
}

// Works byte by byte. The cast to unsigned char is needed because std::tolower is undefined for
// negative values, which a plain char can hold.
std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The name the user chose wins, then one made from the profile's username, then a general text, so
// the title is not left without a name.
std::string CityName() {
    std::string own = App::Settings().CityName();
    if (!own.empty()) return own;
    Sync& sync = App::SyncService();
    if (sync.HasProfile()) return Loc::T("city.of", "name", Sync::Plain(sync.Username()));
    return Loc::T("city.mine");
}

// The latest sessions, newest first, running ones left out.
void Recent(Object* column) {
    std::vector<Core::FocusV> sessions = Core::City::Sessions(App::Db());
    if (sessions.empty()) return;
    Object* card = &UIX::Card(column, 14, 4)->Owner();
    UIX::CardHead(card, Loc::T("focus.recent"), "history", Theme::Muted);
    int shown = 0;
    // The list is walked from its back to get the newest first. The limit of 8 counts rows drawn,
    // so a running session that is skipped does not use one up.
    for (auto it = sessions.rbegin(); it != sessions.rend() && shown < 8; ++it) {
        const Core::FocusV& s = *it;
        if (s.Status() == Core::FocusStatus::Running) continue;
        ++shown;
        bool failed = s.Failed();
        std::string sub = Loc::T("minutesN", "n", s.Minutes()) + std::string(Loc::Sep()) +
                          Loc::DateTime(s.StartedAt(), App::Clock());
        if (!s.Label().empty()) sub += std::string(Loc::Sep()) + s.Label();
        // A failed session appears as a ruin in a muted colour instead of under its building's
        // name, and XP is shown only for a done one.
        UIX::ListRow(card, failed ? "triangle-alert" : "building-2", failed ? Theme::Muted : Theme::Violet,
                     failed ? Loc::T("focus.ruin") : Loc::T("bld." + s.Building()), sub, {},
                     s.Done() ? Loc::Xp(s.Xp(), true) : std::string(), false);
    }
}

}  // namespace

std::string FocusScreen::Title() const { return Loc::T("focus.title"); }

// Rounds to the nearest hour, with an exact half going to the even one: 90 minutes give 2, 150
// also give 2, and 151 give 3. Expects minutes that are not negative.
std::int64_t FocusScreen::WeekHours(std::int64_t minutes) {
    std::int64_t whole = minutes / 60, rest = minutes % 60;
    if (rest > 30 || (rest == 30 && whole % 2 == 1)) ++whole;
    return whole;
}

void FocusScreen::Build(Object* body) {
    HorizontalLayout* head = Header(body, Title(), false);
    UIX::IconButton(
        &head->Owner(), "trophy",
        [this] {
            if (Shell) Shell->Push(std::make_unique<LeaderboardScreen>("focus"), true);
        },
        Theme::Gold, 40, Theme::Soft(Theme::Gold, 0.14f));
    Object* column = &Body(body, true, 12)->Owner();
    // Stands after the header and body, so the tab has its title and button even before the host
    // runs, and before the first read of the database.
    if (!App::I()) return;  // nothing to show before the host runs

    Core::FocusStats stats = Core::City::Stats(App::Db(), App::Clock());
    std::vector<Core::CityLot> lots = Core::City::Layout(App::Db());
    Core::SettingsV settings = App::Settings();

    // The city.
    Object* card = &UIX::Card(column, 10, 8)->Owner();
    Object* title = &UIX::Row(card, 6, Padding{4, 4, 2, 2})->Owner();
    UIX::Icon(title, "building-2", 20, Theme::Accent);
    UIX::FlexLabel(title, CityName(), 16, Theme::Ink, true);
    UIX::IconButton(title, "palette", [] { PickTheme(); }, Theme::Violet, 36);
    CityView::Draw(card, lots, settings.CityTheme(), 300);
    if (!lots.empty()) {
        std::string count = Loc::T("city.count", "n", stats.Buildings);
        if (stats.Ruins >= 1) count += std::string(Loc::Sep()) + Loc::T("city.ruins", "n", stats.Ruins);
        UIX::Label(card, count, 12.5f, Theme::Muted, false, Align::MiddleCenter);
    } else {
        UIX::Label(card, Loc::T("city.empty"), 13, Theme::Muted, false, Align::MiddleCenter);
    }
    Sync& sync = App::SyncService();
    if (sync.HasProfile()) {
        // The username is lower-cased and then escaped, so characters with a meaning in an address
        // cannot change the path.
        std::string page = Sync::Page("/tavrel/city/" + Uri::Escape(Lower(sync.Username())));
        UIX::Button(card, Loc::T("city.onWeb"), [page] { Browser::Open(page); }, BtnStyle::Soft, "globe", 40, 14);
    }

    // Start, or go back to the session that runs.
    if (std::optional<Core::FocusV> running = Core::City::Running(App::Db())) {
        // The session is copied into the callback because running ends with this block, long
        // before the button is tapped.
        UIX::Button(
            column, Loc::T("focus.resume"),
            [this, session = *running] {
                if (Shell) Shell->Push(std::make_unique<FocusRunScreen>(session), true);
            },
            BtnStyle::Primary, "play", 56, 18);
    } else {
        UIX::Button(column, Loc::T("focus.start"), [] { Setup(std::nullopt); }, BtnStyle::Primary, "timer", 56, 18);
    }
    // Hides the line both for 0 and for -1, the value before a first reply.
    if (LiveCount > 0)
        UIX::Label(column, Loc::T("focus.liveNow", "n", LiveCount), 13, Theme::Ok, true, Align::MiddleCenter);
    // The line above shows the last known number; a different answer brings a redraw later, so
    // drawing does not wait for the network.
    RefreshLive(this);

    Object* grid = &UIX::Grid(column, {186, 78}, {10, 10}, 2)->Owner();
    UIX::Stat(grid, "timer", Theme::Accent, Loc::T("minutesN", "n", stats.MinutesToday), Loc::T("focus.today"));
    UIX::Stat(grid, "calendar-days", Theme::Sky, Loc::T("hoursN", "n", WeekHours(stats.MinutesWeek)),
              Loc::T("focus.week"));
    UIX::Stat(grid, "building-2", Theme::Violet, Loc::Num(stats.Buildings), Loc::T("focus.buildings"));
    UIX::Stat(grid, "flame", Theme::Gold, Loc::T("daysN", "n", stats.StreakDays), Loc::T("focus.streak"));

    // The last 14 days; every other bar is labelled, ending with today.
    Object* trend = &UIX::Card(column, 14, 8)->Owner();
    UIX::CardHead(trend, Loc::T("focus.trend"), "chart-column", Theme::Accent);
    std::vector<double> values(stats.Last14.begin(), stats.Last14.end());
    std::vector<std::string> labels(values.size());
    std::int32_t today = App::Today();
    // Bar k stands for the day today - 13 + k, so k = 1 is twelve days ago and k = 13 is today.
    // Starting at 1 in steps of 2 is what makes the last label fall on today.
    for (std::size_t k = 1; k < labels.size(); k += 2)
        labels[k] = Loc::WeekdayLetter(Core::Days::DayOfWeek(today - 14 + static_cast<std::int32_t>(k) + 1));
    UIX::Chart(trend, values, labels, Theme::Accent, 90);
    UIX::Label(trend, Loc::T("focus.best", "n", stats.BestDayMinutes), 12.5f, Theme::Muted);

    Recent(column);

    Object* how = &UIX::Card(column, 14, 6, Theme::Soft(Theme::Info, 0.08f), false)->Owner();
    UIX::CardHead(how, Loc::T("focus.how"), "info", Theme::Info);
    UIX::Label(how, Loc::T("focus.howText", "s", Core::City::GraceSeconds), 13, Theme::Ink);
    UIX::SwitchRow(how, Loc::T("focus.strict"), Loc::T("focus.strictHint"), settings.FocusStrict(), [](bool on) {
        App::SaveSettings([on](Core::SettingsV& s) { s.SetFocusStrict(on); });
    });
}

void FocusScreen::RefreshLive(FocusScreen* screen) {
    double now = Seconds();
    if (now - LiveAt < LiveEvery) return;
    Sync& sync = App::SyncService();
    // Tested before LiveAt is set, so an account that is not yet approved does not use up the
    // minute and can ask as soon as it is.
    if (sync.Status != Sync::State::Approved) return;
    // Set when the request is sent and not when it is answered, so a failed or slow one also holds
    // back the next for a minute.
    LiveAt = now;
    // The screen may be gone when the answer comes; only a screen still on the stack redraws.
    sync.Call("GET", "/api/app/focus/live", nullptr, [screen](bool ok, const Core::MapPtr& json) {
        if (!ok) return;
        auto n = static_cast<std::int32_t>(Core::J::Long(json, "now", 0));
        // An unchanged count needs no redraw. A new one is stored even if the screen has gone, and
        // the next build shows it.
        if (n == LiveCount) return;
        LiveCount = n;
        UI::Shell* shell = UI::Shell::I;
        if (!shell) return;
        // The captured pointer may dangle, so it is only compared with the stack's entries and
        // used once one of them matches.
        for (const auto& s : shell->Stack())
            if (s.get() == screen && screen->Root) screen->Redraw();
    });
}

// The names are listed in the order of Themes, so the chosen row is also the index of the theme's
// id. A stored theme that is not in the list selects the first row.
void FocusScreen::PickTheme() {
    std::vector<std::string> names;
    for (std::string_view id : Core::City::Themes) names.push_back(Loc::T("theme." + std::string(id)));
    std::string current = App::Settings().CityTheme();
    auto at = std::find(Core::City::Themes.begin(), Core::City::Themes.end(), current);
    int selected = at == Core::City::Themes.end() ? 0 : static_cast<int>(at - Core::City::Themes.begin());
    Modal::Choose(Loc::T("city.theme"), names, selected, [](int i) {
        // Guards the array access against an index outside the list, in which case the setting
        // stays as it was.
        if (i < 0 || i >= static_cast<int>(Core::City::Themes.size())) return;
        std::string id(Core::City::Themes[i]);
        App::SaveSettings([id](Core::SettingsV& s) { s.SetCityTheme(id); });
    });
}

// "ab-12 c" becomes "AB12C", while "a-1" keeps only two characters and gives the empty text.
// Separators do not count towards the limit of 12, and what follows the twelfth kept character is
// ignored.
std::string FocusScreen::RoomCode(std::string_view text) {
    std::string code;
    for (char c : text) {
        if (code.size() == 12) break;
        char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // Explicit ranges admit only ASCII letters and digits, so an accented letter is dropped
        // and not converted.
        if ((u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')) code += u;
    }
    return code.size() < 4 ? std::string() : code;
}

}  // namespace Tavrel::UI
