/*
 * Shows the coin, gem and level totals, the unopened chests, the reward shop, past redemptions and
 * the badges. Build computes the totals once and calls one free function for each section, which
 * reads its own records. Redeeming and opening a chest go through the engine, and the reactions it
 * returns are passed to Fx::Show. A chest opens in a sheet whose first tap opens it and whose next
 * tap closes the sheet, with the state between the taps held in a shared object.
 */
#include "ui/screens/RewardsScreen.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/App.h"
#include "core/Db.h"
#include "core/RedeemV.h"
#include "core/RewardV.h"
#include "loc/Loc.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "rules/Engine.h"
#include "rules/Rewards.h"
#include "rules/Stats.h"
#include "ui/Art.h"
#include "ui/Bob.h"
#include "ui/Fx.h"
#include "ui/Modal.h"
#include "ui/Shake.h"
#include "ui/Shell.h"
#include "ui/Spin.h"
#include "ui/Theme.h"
#include "ui/UIX.h"
#include "ui/screens/RewardEditor.h"

namespace Tavrel::UI {

using Core::Loc;
using Core::Rewards;
using Core::RewardV;
using Platform::Color;
using Platform::Image;
using Platform::Object;

namespace {

// Applied after the sort in History, so the cut drops the oldest redemptions.
constexpr std::size_t HistoryRows = 20;

// An empty optional opens the editor on a new reward. Without a running shell the call does
// nothing.
void OpenEditor(std::optional<RewardV> reward) {
    if (Shell* shell = Shell::I) shell->Push(std::make_unique<RewardEditor>(std::move(reward)), true);
}

// The balance is computed afresh at the tap, since the one the shop was drawn with may be out of
// date. A balance equal to the cost is enough: 200 coins against a cost of 200 goes on to the
// confirmation.
void Redeem(const RewardV& reward) {
    if (Rewards::Compute(App::Db()).Coins() < reward.Cost()) {
        // The engine answers with the coins still missing, which the presenter tells.
        Fx::Show(App::Engine().Redeem(reward));
        return;
    }
    Modal::Confirm(Loc::T("rw.redeem"),
                   Loc::T("rw.redeemConfirm", "name", reward.Title(), "coins", reward.Cost()), Loc::T("rw.redeem"),
                   [reward] { Fx::Show(App::Engine().Redeem(reward)); }, false);
}

// An image centred in its parent, which lays out nothing.
Image* Centred(Object* parent, std::shared_ptr<Platform::Sprite> sprite, Color color, float w, float h,
               std::string_view name) {
    Image* image = UIX::Img(parent, std::move(sprite), color, name);
    Platform::RectTransform& rt = image->Owner().Rt();
    // With both anchors and the pivot at the middle, position zero is the exact centre and
    // SizeDelta is the plain width and height, whatever the size of the parent.
    rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt.Pivot = {0.5f, 0.5f};
    rt.Position = {0, 0};
    rt.SizeDelta = {w, h};
    return image;
}

void Balance(Object* column, const Rewards::Totals& totals) {
    Platform::HorizontalLayout* row = UIX::Row(column, 10, std::nullopt, "Balance");
    row->ExpandWidth = true;
    Object* r = &row->Owner();
    // All three tiles get the same size settings, so that they share the row evenly.
    auto equal = [](Platform::VerticalLayout* tile) { UIX::Size(&tile->Owner(), 0, -1, 1, -1, 0); };
    equal(UIX::Stat(r, "coins", Theme::Gold, Loc::Num(totals.Coins()), Loc::T("stats.coins")));
    equal(UIX::Stat(r, "gem", Theme::Violet, Loc::Num(totals.Gems), Loc::T("stats.gems")));
    equal(UIX::Stat(r, "crown", Theme::Accent, Loc::T("levelN", "n", totals.Level), Loc::Xp(totals.Xp, false)));
}

void Chests(Object* column) {
    Object* card = &UIX::Card(column, 14, 8, Theme::Soft(Theme::Gold, 0.16f), false)->Owner();
    UIX::CardHead(card, Loc::T("rw.chests"), "gift", Theme::Gold);
    UIX::Label(card, Loc::T("rw.chestsHint"), 13, Theme::Muted);
    std::vector<std::int32_t> days = App::Engine().UnopenedChests();
    // The empty text stands in for the tiles; the grid below is still created but stays without
    // children.
    if (days.empty()) UIX::Empty(card, Loc::T("rw.noChests"), "gift");
    // Tall enough for a day name that wraps to a second line above the tap hint.
    Object* grid = &UIX::Grid(card, {108, 144}, {10, 10}, 3, "Chests")->Owner();
    // Read once, so that every tile's day name is relative to the same day.
    std::int32_t today = App::Today();
    for (std::int32_t day : days) {
        Platform::VerticalLayout* tile = UIX::Column(grid, 2, std::nullopt, "ChestTile");
        tile->ChildAlignment = Platform::Align::MiddleCenter;
        tile->ExpandWidth = false;
        Object* t = &tile->Owner();
        // The action captures only the day number and calls a static method, so it does not depend
        // on this screen object still being there.
        UIX::Tap(t, [day] { RewardsScreen::OpenChest(day); });
        Image* chest = UIX::Img(t, Art::Fx("chest_closed"), Color::White(), "Chest");
        chest->PreserveAspect = true;
        UIX::Fixed(&chest->Owner(), 96, 88);
        chest->Owner().Add<Bob>();
        UIX::Label(t, Loc::T("rw.chestFrom", "day", Loc::RelativeDay(day, today)), 11.5f, Theme::Muted, false,
                   Platform::Align::MiddleCenter, true);
        UIX::Label(t, Loc::T("rw.tapToOpen"), 11.5f, Theme::Accent, true, Platform::Align::MiddleCenter, false);
    }
}

// Takes the balance already computed by Build, which serves only to style the buttons; whether a
// reward can be paid for is settled in Redeem.
void Shop(Object* column, std::int64_t coins) {
    Object* card = &UIX::Card(column, 14, 6)->Owner();
    UIX::CardHead(card, Loc::T("rw.shop"), "store", Theme::Accent, Loc::T("rw.new"), [] { OpenEditor(std::nullopt); });
    UIX::Label(card, Loc::T("rw.shopHint"), 12.5f, Theme::Muted);
    int listed = 0;
    for (const Core::DocPtr& d : App::Db().All("reward")) {
        RewardV reward(d);
        // Skipped before the count, so a shop that holds only archived rewards shows the empty
        // text.
        if (reward.Archived()) continue;
        Object* row = &UIX::Row(card, 10, Platform::Padding{4, 4, 8, 8}, "Reward")->Owner();
        UIX::Badge(row, reward.Icon(), Theme::Accent, 40);
        Object* words = &UIX::Column(row, 2)->Owner();
        UIX::Size(words, 0, -1, 1, -1, 0);
        // Only the text column opens the editor, which leaves the button beside it free for
        // redeeming.
        UIX::Tap(words, [reward] { OpenEditor(reward); });
        UIX::Label(words, reward.Title(), 15, Theme::Ink, true);
        UIX::Label(words, Loc::T("coinsN", "n", reward.Cost()), 12.5f, Theme::Gold, true);
        // The button works even when the coins fall short: the paler style is a hint, and the tap
        // then leads to the engine's answer about the missing coins.
        UIX::Button(row, Loc::T("rw.redeem"), [reward] { Redeem(reward); },
                    coins >= reward.Cost() ? BtnStyle::Gold : BtnStyle::Ghost, "coins", 36, 13);
        ++listed;
    }
    if (listed == 0) UIX::Empty(card, Loc::T("rw.empty"), "store");
}

void History(Object* column) {
    std::vector<Core::RedeemV> redeems;
    for (const Core::DocPtr& d : App::Db().All("redeem")) redeems.emplace_back(d);
    // Without redemptions there is no card at all, unlike the chests and the shop, which show an
    // empty text.
    if (redeems.empty()) return;
    // Newest first; redemptions with the same time keep the order the database gave them.
    std::stable_sort(redeems.begin(), redeems.end(),
                     [](const Core::RedeemV& a, const Core::RedeemV& b) { return a.At() > b.At(); });
    Object* card = &UIX::Card(column, 14, 4)->Owner();
    UIX::CardHead(card, Loc::T("rw.history"), "history", Theme::Muted);
    for (std::size_t i = 0; i < redeems.size() && i < HistoryRows; ++i) {
        const Core::RedeemV& r = redeems[i];
        // A record without a usable time, one below 1, falls back to its day key.
        std::string when = r.At() >= 1 ? Loc::DateTime(r.At(), App::Clock()) : r.DayKey();
        // The minus sign is joined to the amount before Iso is applied, so the two are treated as
        // one piece within the line.
        std::string subtitle = when + std::string(Loc::Sep()) + Loc::Iso("\u2212" + Loc::T("coinsN", "n", r.Cost()));
        UIX::ListRow(card, "gift", Theme::Accent, r.Title(), subtitle, {}, {}, false);
    }
}

void Badges(Object* column) {
    // Taken once and shared by all the progress functions below, so the records are not gathered
    // again for each badge.
    Core::Rewards::Snapshot snapshot = Core::Stats::Snapshot(App::Db(), App::Clock());
    // Def points into the list that Rewards::Badges() gives, so that list has to outlive the loop
    // that fills the entries.
    struct Entry {
        const Rewards::BadgeDef* Def;
        bool Held;
    };
    std::vector<Entry> badges;
    int held = 0;
    for (const Rewards::BadgeDef& b : Rewards::Badges()) {
        bool has = Rewards::HasBadge(App::Db(), b.Code);
        held += has ? 1 : 0;
        badges.push_back({&b, has});
    }
    // Held badges move to the front, and each group keeps its defined order: with B and D held out
    // of A, B, C, D, the grid shows B, D, A, C.
    std::stable_sort(badges.begin(), badges.end(), [](const Entry& a, const Entry& b) { return a.Held && !b.Held; });

    Object* card = &UIX::Card(column, 14, 8)->Owner();
    UIX::CardHead(card,
                  Loc::T("rw.badges") + std::string(Loc::Sep()) +
                      Loc::T("rw.badgesN", "n", held, "total", static_cast<std::int64_t>(badges.size())),
                  "medal", Theme::Violet);
    Object* grid = &UIX::Grid(card, {84, 112}, {6, 8}, 4, "Badges")->Owner();
    for (const Entry& e : badges) {
        Platform::VerticalLayout* cell = UIX::Column(grid, 4, std::nullopt, "BadgeCell");
        cell->ExpandWidth = false;
        Object* c = &cell->Owner();
        Image* disc = UIX::Img(c, Art::Circle(), e.Held ? Theme::Violet : Theme::Track, "Disc");
        UIX::Fixed(&disc->Owner(), 52, 52);
        Centred(&disc->Owner(), Art::Icon(e.Def->Icon.empty() ? "medal" : e.Def->Icon),
                e.Held ? Color::White() : Theme::Muted, 26, 26, "Icon");
        UIX::Label(c, Loc::T("badge." + e.Def->Code), 10.5f, e.Held ? Theme::Ink : Theme::Muted, e.Held,
                   Platform::Align::UpperCenter, true);
        // Only a badge not yet held, and with a progress function, can have a bar. The result is
        // limited to 0..1, so 1.3 draws as full, and at 0 the bar is left out.
        if (!e.Held && e.Def->Progress) {
            double fraction = std::clamp(e.Def->Progress(snapshot), 0.0, 1.0);
            if (fraction > 0) UIX::Bar(c, fraction, Theme::Violet, 4);
        }
    }
}

}  // namespace

void RewardsScreen::Build(Object* body) {
    Header(body, Loc::T("rw.title"), true);
    Object* column = &Body(body, true, 12)->Owner();
    if (!App::I()) return;  // a shell running without the host has no records to show
    // One result feeds both the balance tiles and the shop's button styles, so the two agree
    // within a build.
    Rewards::Totals totals = Rewards::Compute(App::Db());
    Balance(column, totals);
    Chests(column);
    Shop(column, totals.Coins());
    History(column);
    Badges(column);
}

// Shows the chest of one day in a sheet. Nothing is claimed by opening the sheet; the engine is
// called only at the first tap on the chest, so closing the sheet before that leaves the chest
// unopened.
void RewardsScreen::OpenChest(std::int32_t day) {
    std::string title = Loc::T("rw.chestFrom", "day", Loc::RelativeDay(day, App::Today()));
    Modal::Sheet(
        title,
        [day](Platform::VerticalLayout* body, const ModalPtr& modal) {
            Platform::VerticalLayout* column = UIX::Column(&body->Owner(), 10, std::nullopt, "ChestSheet");
            column->ChildAlignment = Platform::Align::MiddleCenter;
            Object* col = &column->Owner();
            Object* stage = UIX::New("Stage", col);
            UIX::Size(stage, -1, 200, 1, 0, -1, 200);
            std::shared_ptr<Platform::Sprite> burst = Art::Fx("sunburst");
            // The burst art may be missing, in which case the plain glow takes its place.
            Image* glow = Centred(stage, burst ? burst : Art::Glow(), Theme::Soft(Theme::Gold, 0.5f), 240, 240, "Burst");
            glow->Owner().Add<Spin>();
            Image* chest = Centred(stage, Art::Fx("chest_closed"), Color::White(), 170, 160, "Chest");
            chest->PreserveAspect = true;
            Shake* shake = chest->Owner().Add<Shake>();
            Platform::Label* hint = UIX::Label(col, Loc::T("rw.tapToOpen"), 16, Theme::Accent, true,
                                               Platform::Align::MiddleCenter, true);

            // Lives on between taps, after the building function has returned. The handles are
            // asked for their component at each use, because it may have been destroyed by then.
            // The sheet is held weakly, so that a tap handler inside it does not keep it alive.
            struct State {
                bool Opened = false;
                Platform::Handle<Shake> Wobble;
                Platform::Handle<Image> Chest;
                Platform::Handle<Platform::Label> Hint;
                std::weak_ptr<Modal> Sheet;
            };
            auto s = std::make_shared<State>();
            s->Wobble = Platform::Component::Ref(shake);
            s->Chest = Platform::Component::Ref(chest);
            s->Hint = Platform::Component::Ref(hint);
            s->Sheet = modal;
            UIX::Tap(&chest->Owner(), [s, day] {
                // Once opened, the chest acts as a close button; the engine is not called a second
                // time.
                if (s->Opened) {
                    if (ModalPtr m = s->Sheet.lock()) m->Close();
                    return;
                }
                // Set before the engine is called, so a further tap cannot claim the same chest
                // again from this sheet.
                s->Opened = true;
                if (Shake* w = s->Wobble.Get()) w->Destroy();
                // If the open picture is missing, the closed one stays and the chest is still
                // claimed below.
                if (std::shared_ptr<Platform::Sprite> open = Art::Fx("chest_open"))
                    if (Image* c = s->Chest.Get()) c->Sprite = open;
                std::vector<Core::Reaction> reactions = App::Engine().OpenChest(day);
                Fx::Show(reactions);
                // Fx::Show gets all the reactions, while the hint uses only the one of type
                // "chest". With no such reaction the hint keeps its tap text; a gem adds its words
                // after the coins, two spaces apart.
                for (const Core::Reaction& r : reactions) {
                    if (r.Type != "chest") continue;
                    if (Platform::Label* h = s->Hint.Get()) {
                        std::string got = Loc::T("rw.chestGot", "coins", r.Coins);
                        if (r.Gem) got += "  " + Loc::T("rw.chestGem");
                        h->Value = got;
                        h->Color = Theme::Gold;
                    }
                }
            });
        },
        {}, false);
}

}  // namespace Tavrel::UI
