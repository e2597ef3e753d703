/*
 * Turns a list of reactions into effects in two passes. Present plays what belongs to a single
 * reaction at once and gathers in a Tally what must be summed or chosen once for the list. Show
 * then plays one sound for finished work, floats the sum and ends with either a celebration sheet
 * or a mascot line. The chance lines are drawn from Fx::Rng, so a seeded one makes them
 * repeatable.
 */
#include "ui/Fx.h"

#include <optional>

#include "core/ReactionTypes.h"
#include "loc/Loc.h"
#include "platform/Label.h"
#include "platform/LinearLayout.h"
#include "rules/Rewards.h"
#include "rules/SeededRandom.h"
#include "ui/Art.h"
#include "ui/Companion.h"
#include "ui/Confetti.h"
#include "ui/Feedback.h"
#include "ui/FloatUp.h"
#include "ui/Modal.h"
#include "ui/Pop.h"
#include "ui/Shell.h"
#include "ui/Spin.h"
#include "ui/Toast.h"
#include "ui/Theme.h"
#include "ui/UIX.h"

namespace Tavrel::UI {

using Core::Loc;
using Core::Reaction;
using T = Core::ReactionTypes;
using Platform::Color;

// Must not be set to null: the chance lines draw from it without a test.
std::shared_ptr<Core::Random> Fx::Rng = std::make_shared<Core::SeededRandom>();

namespace {

void Sfx(std::string_view name) { Feedback::Sfx(name, Fx::Volume); }

// What one list adds up to while it is presented.
struct Tally {
    std::int64_t Xp = 0;
    std::int64_t Coins = 0;
    // Set by done, progress and mission reactions; it makes Show play the finishing sound and
    // vibration once, however many of them the list holds.
    bool Done = false;
    bool Crit = false;
    bool Mission = false;
    // One celebration wins per list. A level-up replaces whatever is there, a badge replaces only
    // a perfect day, and a perfect day or a finished goal takes only an empty place. So perfect,
    // badge, level-up ends as the level-up, while goal then badge stays the goal.
    std::optional<Reaction> Celebration;
    std::optional<std::string> Line;

    // Set overrules, so the last one in the list wins; Offer only fills an empty place, so an
    // offered line gives way to a later Set but not the other way round.
    void Set(std::string line) { Line = std::move(line); }
    void Offer(std::string line) {
        if (!Line) Line = std::move(line);
    }
    void Add(const Reaction& r) {
        Xp += r.Xp;
        Coins += r.Coins;
    }
};

// Runs once per reaction in list order, so toasts and sounds are asked for in that order. A type
// without a branch here has no effect.
void Present(const Reaction& r, Tally& s) {
    const std::string& type = r.Type;
    if (type == T::Done || type == T::Progress || type == T::Mission) {
        s.Add(r);
        s.Done = true;
        if (type == T::Mission) s.Mission = true;
        if (type == T::Done && r.Code == "todo") s.Offer("todo_done");
    } else if (type == T::Crit) {
        // Only a flag: Show reads it when something was done, so a crit alone in a list shows
        // nothing.
        s.Crit = true;
    } else if (type == T::PhotoBonus) {
        s.Offer("done_photo");
    } else if (type == T::PhotoNeeded) {
        Toast::Show(Loc::T("task.photoRequired"), "camera", Theme::Warn);
        s.Set("photo_need");
    } else if (type == T::Undo) {
        Sfx("sfx_undo");
        Toast::Show(Loc::T("fx.undo"), "undo-2", Theme::Muted);
        // The number is drawn only when no line is chosen yet, so how many draws a list uses
        // depends on what came before. The line comes in 30 % of the cases.
        if (!s.Line && Fx::Rng->Double() < 0.3) s.Line = "undo";
    } else if (type == T::Skip) {
        Toast::Show(Loc::T("fx.skipped"), "skip-forward", Theme::Muted);
    } else if (type == T::Perfect) {
        s.Add(r);
        if (!s.Celebration) s.Celebration = r;
    } else if (type == T::PerfectLost) {
        Toast::Show(Loc::T("fx.perfectLost"), "info", Theme::Muted);
    } else if (type == T::ChestReady) {
        Toast::Show(Loc::T("fx.chestReady"), "gift", Theme::Gold);
        s.Offer("chest");
    } else if (type == T::Chest) {
        Sfx("sfx_chest");
        std::string text = Loc::T("rw.chestGot", "coins", r.Coins);
        if (r.Gem) text += " " + Loc::T("rw.chestGem");
        Toast::Show(text, "gift", Theme::Gold);
        Confetti::Burst(40);
        s.Set("chest");
    } else if (type == T::Badge) {
        // Only the experience is counted here; coins on a badge reaction are not floated.
        s.Xp += r.Xp;
        if (!s.Celebration || s.Celebration->Type == T::Perfect) s.Celebration = r;
    } else if (type == T::LevelUp) {
        s.Celebration = r;
    } else if (type == T::Slip) {
        s.Set("vessa_slip");
    } else if (type == T::Urge) {
        Sfx("sfx_coin");
        // The texts hold the plus sign themselves.
        Toast::Show(r.Xp < 1 ? Loc::T("vessa.urgeCap") : Loc::T("vessa.urgeLogged", "xp", Loc::Xp(r.Xp)), "swords",
              Theme::Sky);
        // The toast already states the experience, so it stays out of the tally and is not floated
        // a second time; the check-in below does the same.
        s.Set("vessa_proud");
    } else if (type == T::Checkin) {
        Sfx("sfx_coin");
        Toast::Show(Loc::T("fx.checkin", "xp", Loc::Xp(r.Xp)), "smile", Theme::Gold);
    } else if (type == T::Redeem) {
        Sfx("sfx_chest");
        Toast::Show(Loc::T("fx.redeem", "name", r.Title), "gift", Theme::Accent);
        Confetti::Burst(30);
        s.Set("reward_redeem");
    } else if (type == T::CoinsLow) {
        Sfx("sfx_error");
        Toast::Show(Loc::T("rw.notEnough", "n", r.Coins), "coins", Theme::Warn);
        s.Set("coins_low");
    } else if (type == T::GoalDone) {
        s.Add(r);
        if (!s.Celebration) s.Celebration = r;
    } else if (type == T::Milestone) {
        Sfx("sfx_coin");
        Toast::Show(Loc::T("fx.milestone", "title", r.Title), "flag", Theme::Ok);
    } else if (type == T::VessaMilestone) {
        // Without a title the text names only the days; with one it names the title as well.
        Toast::Show(r.Title.empty() ? Loc::T("fx.vessaMilestone", "n", r.Days)
                              : Loc::T("fx.quitMilestone", "n", r.Days, "name", r.Title),
              "shield-check", Theme::Sky);
        Confetti::Burst(50);
        s.Xp += r.Xp;
        s.Set("vessa_milestone");
    } else if (type == T::Streak) {
        Sfx("sfx_streak");
        Toast::Show(Loc::T("fx.streak", "n", r.Days), "flame", Theme::Gold);
        // From 30 days on the longer streak's line is used; 29 still gets streak_7.
        s.Set(r.Days > 29 ? "streak_30" : "streak_7");
    } else if (type == T::FocusDone) {
        Sfx("sfx_level");
        Toast::Show(Loc::T("fx.building", "name", Loc::T("bld." + r.Code), "n", r.Days), "building-2", Theme::Violet);
        Confetti::Burst(60);
        // Adds to the sum without marking the list as done, so Show floats the experience but
        // leaves out the finishing sound.
        s.Add(r);
        s.Set(Fx::Rng->Double() < 0.5 ? "focus_done" : "focus_done_2");
    } else if (type == T::FocusFailed) {
        Sfx("sfx_error");
        Toast::Show(Loc::T("fx.ruin"), "triangle-alert", Theme::Muted);
        s.Offer("focus_fail");
    }
}

}  // namespace

void Fx::Show(const std::vector<Reaction>& reactions) {
    // Without a shell the list is dropped, not kept for later.
    if (reactions.empty() || !Shell::I || !Shell::I->FxLayer) return;
    Tally s;
    // The whole list must be tallied first: a crit or a mission may come after the done reaction
    // whose sound and line it changes.
    for (const Reaction& r : reactions) Present(r, s);

    if (s.Done) {
        if (s.Crit) {
            Sfx("sfx_crit");
            Feedback::Haptic(60, 255);
            Toast::Show(Loc::T("fx.crit"), "zap", Theme::Gold);
        } else {
            Sfx("sfx_done");
            Feedback::Haptic(25, 120);
        }
        std::string text = Loc::Xp(s.Xp, true);
        // Coins join the text only from 1 up, so a reward without them floats the experience
        // alone.
        if (s.Coins >= 1) text += std::string(Loc::Sep()) + Loc::Iso("+" + Loc::T("coinsN", "n", s.Coins));
        Float(text);
        // A line chosen by a reaction goes first, then mission, then crit. Plain finished work
        // gets one of the numbered done lines in 45 % of the cases and is otherwise silent.
        if (!s.Line) {
            if (s.Mission)
                s.Line = "mission_done";
            else if (s.Crit)
                s.Line = "crit";
            else if (Rng->Double() < 0.45)
                s.Line = "done_" + std::to_string(Rng->Int(1, 8));
        }
    } else if (s.Xp >= 1 && !s.Celebration) {
        Float(Loc::Xp(s.Xp, true));
    }

    // The sheet speaks its own line, so a line from the tally is dropped when there is a
    // celebration.
    if (s.Celebration)
        Celebrate(*s.Celebration);
    else if (s.Line)
        Companion::Say(*s.Line);
}

void Fx::Float(std::string_view text) {
    if (text.empty() || !Shell::I || !Shell::I->FxLayer) return;
    Platform::Label* label = UIX::Label(Shell::I->FxLayer, text, 26, Theme::Gold, true, Platform::Align::MiddleCenter,
                                        false, "Float");
    label->OutlineWidth = 0.18f;
    label->OutlineColor = Theme::Brown;
    auto& rt = label->Owner().Rt();
    rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt.Pivot = {0.5f, 0.5f};
    rt.SizeDelta = {380, 50};
    // The same height at which FloatUp starts; it sets the position itself from then on and
    // destroys the label at the end.
    rt.Position = {0, 40};
    label->Owner().Add<FloatUp>();
}

namespace {

// Sound and Line are views, filled from string literals in ContentOf, so they stay valid in each
// copy of the sheet. The built texts are owned strings.
struct Sheet {
    std::string Title, Text, Icon;
    Color Colour;
    std::string_view Sound, Line;
};

Sheet ContentOf(const Reaction& r) {
    if (r.Type == T::LevelUp)
        return {Loc::T("fx.levelUp", "n", r.Level), Loc::T("fx.levelUpText"), "crown", Theme::Gold, "sfx_level",
                "level_up"};
    if (r.Type == T::Badge)
        return {Loc::T("fx.badge"), Loc::T("badge." + r.Code), Fx::BadgeIcon(r.Code), Theme::Violet, "sfx_badge",
                "badge"};
    if (r.Type == T::GoalDone)
        return {Loc::T("fx.goalDone", "goal", r.Title), Loc::Xp(r.Xp, true), "trophy", Theme::Gold, "sfx_level",
                "goal_done"};
    // The text holds the sign and the unit around the number.
    return {Loc::T("today.perfect"), Loc::T("fx.perfect", "xp", Loc::Num(r.Xp)), "star", Theme::Accent, "sfx_level",
            "perfect_day"};
}

// Anchors and pivot are both in the middle, so a piece that turns or changes scale stays centred
// on its parent.
Platform::Image* Centred(Platform::Object* parent, std::shared_ptr<Platform::Sprite> sprite, Color color,
                         std::string_view name, float side) {
    Platform::Image* img = UIX::Img(parent, std::move(sprite), color, name);
    auto& rt = img->Owner().Rt();
    rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt.Pivot = {0.5f, 0.5f};
    rt.SizeDelta = {side, side};
    rt.Position = {0, 0};
    return img;
}

}  // namespace

void Fx::Celebrate(const Reaction& r) {
    Sheet c = ContentOf(r);
    Sfx(c.Sound);
    Feedback::Haptic(80, 200);
    Confetti::Burst(90);
    // The builder holds its own copy of c, so it does not depend on the locals of this call.
    Modal::Sheet(
        "",
        [c](Platform::VerticalLayout* layout, const ModalPtr& sheet) {
            Platform::Object* body = &layout->Owner();
            auto close = [sheet] { sheet->Close(); };
            auto* column = UIX::Column(body, 10, Platform::Padding{0, 0, 12, 4}, "Celebration");
            column->ChildAlignment = Platform::Align::UpperCenter;
            Platform::Object* stage = UIX::New("Stage", &column->Owner());
            // The stage takes 150 units of the column, while the burst is 230 wide and high and so
            // reaches 40 units beyond it above and below without pushing the title down.
            UIX::Size(stage, -1, 150, 1, 0, -1, 150);
            auto burstArt = Art::Fx("sunburst");
            // A missing sunburst picture falls back to the plain glow.
            Platform::Image* burst =
                Centred(stage, burstArt ? burstArt : Art::Glow(), Theme::Soft(c.Colour, 0.55f), "Burst", 230);
            burst->Owner().Add<Spin>();
            Platform::Image* disc = Centred(stage, Art::Circle(), c.Colour, "Disc", 104);
            disc->Owner().Add<Pop>();
            // The icon is a child of the disc and so scales with it as it pops; the burst is a
            // sibling, so its turning leaves both upright.
            Platform::Image* icon = Centred(&disc->Owner(), Art::Icon(c.Icon), Theme::On(c.Colour), "Icon", 56);
            icon->PreserveAspect = true;
            UIX::Label(&column->Owner(), c.Title, 24, Theme::Ink, true, Platform::Align::MiddleCenter, true, "Title");
            if (!c.Text.empty())
                UIX::Label(&column->Owner(), c.Text, 15, Theme::Muted, false, Platform::Align::MiddleCenter, true,
                           "Text");
            UIX::Space(&column->Owner(), 4);
            UIX::Button(&column->Owner(), Loc::T("fx.great"), [close] { close(); }, BtnStyle::Primary, "sparkles");
        },
        {}, false);
    Companion::Say(c.Line);
}

// An unknown code and a badge without an icon both give the medal, so the result is never empty.
std::string Fx::BadgeIcon(std::string_view code) {
    const Core::Rewards::BadgeDef* badge = Core::Rewards::BadgeByCode(code);
    return badge && !badge->Icon.empty() ? badge->Icon : "medal";
}

}  // namespace Tavrel::UI
