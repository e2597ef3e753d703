/*
 * Shows a ranking fetched from the service, with a choice between several kinds. Load sends the
 * request and returns at once; the reply later fills data_ or error_ and asks for a redraw. Build
 * picks what to show from that state: a sign-in card, a loading note, an error with a retry
 * button, or the rows drawn by Board. A reply counts only if the screen still exists and still
 * shows the kind that was asked for, so the values in data_ can be formatted by kind_.
 */
#include "ui/screens/LeaderboardScreen.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "app/App.h"
#include "app/Sync.h"
#include "core/J.h"
#include "loc/Loc.h"
#include "platform/Browser.h"
#include "ui/Avatar.h"
#include "ui/Shell.h"
#include "ui/Theme.h"
#include "ui/UIX.h"
#include "ui/screens/ProfileScreen.h"
#include "ui/screens/SignInCard.h"

namespace Tavrel::UI {

using Core::J;
using Core::Loc;
using Platform::Align;
using Platform::Object;
using Platform::Padding;

namespace {

Object* O(Platform::LayoutGroup* group) { return &group->Owner(); }

}  // namespace

// A kind that is not in Kinds_ leaves the screen on "week".
LeaderboardScreen::LeaderboardScreen(std::string_view kind) : kind_("week") {
    if (std::find(Kinds_.begin(), Kinds_.end(), kind) != Kinds_.end()) kind_ = std::string(kind);
}

std::string LeaderboardScreen::Title() const { return Loc::T("lb.title"); }

void LeaderboardScreen::Load() {
    if (!App::I()) return;
    Sync& sync = App::SyncService();
    // Nothing is requested until the account is approved; Build shows the sign-in card in that
    // state.
    if (sync.Status != Sync::State::Approved) return;
    error_.reset();
    loading_ = true;
    // The reply can arrive after the screen is gone. The weak pointer lets the callback notice
    // this without keeping the screen alive.
    std::weak_ptr<int> life = life_;
    std::string asked = kind_;
    sync.Call("GET", "/api/app/board?kind=" + asked + "&limit=" + std::to_string(Limit), nullptr,
              [this, life, asked](bool ok, const Core::MapPtr& json) {
                  // The lifetime test must come first, since kind_ is itself a member of the
                  // screen. The second test drops late answers: after a change from "week" to
                  // "city", the reply for "week" is ignored, and the one for "city" ends the
                  // loading.
                  if (life.expired() || kind_ != asked) return;
                  // A failed call also clears older rows, so Build has either data or an error to
                  // show.
                  data_ = ok ? json : nullptr;
                  loading_ = false;
                  if (ok) error_.reset();
                  else error_ = J::Str(json, "error");
                  // Without a root there is nothing on show to redraw; the result stays in the
                  // members for the next Build.
                  if (Root) Redraw();
              });
}

void LeaderboardScreen::Build(Object* body) {
    Header(body, Title(), true);
    Object* column = O(Body(body, true, 12));
    std::vector<std::string> names;
    for (std::string_view k : Kinds_) names.push_back(Loc::T("lb." + std::string(k)));
    int selected = int(std::find(Kinds_.begin(), Kinds_.end(), kind_) - Kinds_.begin());
    UIX::Segmented(column, names, selected, [this](int i) {
        if (i < 0 || i >= int(Kinds_.size())) return;
        kind_ = std::string(Kinds_[std::size_t(i)]);
        // The old rows go first, so they cannot appear under the newly chosen kind. Load runs
        // before Redraw because it sets loading_ and clears error_, which Build then reads.
        data_ = nullptr;
        Load();
        Redraw();
    });
    if (!App::I()) return;
    Sync& sync = App::SyncService();
    if (sync.Status != Sync::State::Approved) {
        SignInCard::Draw(column, Loc::T("lb.signIn"), "trophy");
        return;
    }
    // A missing profile adds an invitation to make one but does not stop the board below from
    // being shown.
    if (!sync.HasProfile()) {
        Object* card = O(UIX::Card(column, 14, 8, Theme::Soft(Theme::Gold, 0.14f), false));
        card->SetName("PickName");
        UIX::Label(card, Loc::T("lb.pickName"), 13.5f, Theme::Ink);
        UIX::Button(
            card, Loc::T("pf.title"),
            [this] {
                if (Shell) Shell->Push(std::make_unique<ProfileScreen>(), true);
            },
            BtnStyle::Gold, "user", 40, 14);
    }
    // The loading note appears only while there are no rows, so reloading with data present keeps
    // the board visible.
    if (loading_ && !data_) {
        UIX::Empty(column, Loc::T("loading"), "refresh-cw");
        return;
    }
    if (error_) {
        UIX::Empty(column, Loc::T("lb.offline"), "cloud-off");
        UIX::Button(column, Loc::T("retry"), [this] { Load(); }, BtnStyle::Ghost, "refresh-cw", 40, 14);
        return;
    }
    if (data_) Board(column);
}

void LeaderboardScreen::Board(Object* column) const {
    Core::MapPtr you = J::Map(data_, "you");
    // A rank of 0 stands for none, also when the reply has no entry for the user, and the card is
    // then left out.
    if (std::int64_t rank = J::Long(you, "rank", 0); rank > 0) {
        Object* card = O(UIX::Card(column, 14, 6, Theme::Soft(Theme::Accent, 0.12f), false));
        card->SetName("YourRank");
        UIX::Label(card, Loc::T("lb.yourRank", "n", rank) + std::string(Loc::Sep()) + Value(J::Num(you, "value", 0)),
                   15, Theme::Accent, true);
    }
    Object* list = O(UIX::Card(column, 10, 2, Theme::Card, true));
    list->SetName("Board");
    Core::ListPtr rows = J::List(data_, "rows");
    if (!rows || rows->empty()) {
        UIX::Empty(list, Loc::T("lb.empty"), "trophy");
        return;
    }
    for (const Core::Json& entry : *rows) {
        // Entries that are not maps are skipped, so one odd element does not cost the rest of the
        // list.
        if (!entry.IsMap()) continue;
        const Core::MapPtr& r = entry.AsMap();
        bool self = J::Bool(r, "you", false);
        Object* row = O(UIX::Row(list, 10, Padding{8, 8, 6, 6}, "Entry"));
        Platform::Image* back = row->Add<Platform::Image>();
        back->Color = self ? Theme::Soft(Theme::Accent, 0.14f) : Platform::Color::Clear();
        back->RaycastTarget = false;
        UIX::Radius(back, 14);

        std::int64_t rank = J::Long(r, "rank", 0);
        // Ranks below 4 get larger digits, in line with the three places that have their own
        // colour in RankColor.
        Platform::Label* number = UIX::Label(row, Loc::Num(rank), rank < 4 ? 18 : 15, RankColor(rank), true,
                                             Align::MiddleCenter, false, "Rank");
        UIX::Fixed(&number->Owner(), 34, 34);
        Avatar::Draw(row, J::Str(r, "avatar"), J::Str(r, "avatarUrl"), 40);
        Object* who = O(UIX::Column(row, 0, std::nullopt, "Who"));
        UIX::Size(who, 0, -1, 1, -1, 0);
        // Usernames are the service's: no tag may open in one.
        UIX::Label(who, Sync::Plain(J::Str(r, "username")), 15, Theme::Ink, true, std::nullopt, false, "Name");
        UIX::Label(who, Loc::T("levelN", "n", J::Long(r, "level", 0)), 12, Theme::Muted, false);
        UIX::Label(row, Value(J::Num(r, "value", 0)), 14, Theme::Ink, true, std::nullopt, false, "Value");
    }
    UIX::Button(
        column, Loc::T("lb.onWeb"), [] { Platform::Browser::Open(Sync::Page("/tavrel/leaderboard")); },
        BtnStyle::Plain, "globe", 40, 14);
}

// Writes a value in the unit of the current kind. For "focus" it is minutes: 135 gives floor(135 /
// 60) = 2 hours and 135 - 120 = 15 minutes. The other kinds drop any fraction.
std::string LeaderboardScreen::Value(double v) const {
    if (kind_ == "focus") {
        double hours = std::floor(v / 60);
        double rest = v - hours * 60;
        std::string text = Loc::T("hoursN", "n", static_cast<std::int64_t>(hours));
        // A rest under one minute is left out, so 120 reads as 2 hours alone.
        if (rest >= 1) text += " " + Loc::T("minutesN", "n", static_cast<std::int64_t>(rest));
        return text;
    }
    if (kind_ == "city") return Loc::T("city.count", "n", static_cast<std::int64_t>(v));
    return Loc::Xp(static_cast<std::int64_t>(v), false);
}

// Every rank other than 1 to 3, including the 0 used when a row has none, gets the muted colour.
Platform::Color LeaderboardScreen::RankColor(std::int64_t rank) {
    switch (rank) {
    case 1: return Theme::Gold;
    case 2: return Theme::Hex("#B8C2CC");
    case 3: return Theme::Hex("#D08B5B");
    default: return Theme::Muted;
    }
}

}  // namespace Tavrel::UI
