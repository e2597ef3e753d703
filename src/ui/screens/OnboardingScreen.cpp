/*
 * Takes a new user through a welcome, personal choices, starter tasks, reminders, permissions and
 * an account, then turns the answers into settings and tasks. Go sets the step, empties the root
 * and calls Build, which draws that one step; most choices that change what is drawn write a field
 * and call Again. Finish saves the fields in one edit, creates the picked tasks, and ends in
 * Leave, which hands over to the home screen a little later. Build takes the same exit when the
 * settings already say the user is onboarded.
 */
#include "ui/screens/OnboardingScreen.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Sync.h"
#include "core/Days.h"
#include "core/Db.h"
#include "core/Nudge.h"
#include "core/QuietRule.h"
#include "loc/Loc.h"
#include "rules/Engine.h"
#include "ui/Companion.h"
#include "ui/CompanionView.h"
#include "ui/Modal.h"
#include "ui/Shell.h"
#include "ui/Slide.h"
#include "ui/Theme.h"
#include "ui/Toast.h"
#include "ui/UIX.h"
#include "ui/screens/AccountScreen.h"
#include "ui/screens/NextFrame.h"
#include "ui/screens/Permissions.h"
#include "ui/screens/Typed.h"
#if __has_include("ui/screens/StarterTask.h")
#include "ui/screens/StarterTask.h"
// Set only where the starter list exists. Without it the step shows no tasks to pick and Finish
// creates none.
#define TAVREL_HAS_STARTERS 1
#endif

namespace Tavrel::UI {

using Core::Loc;
using Core::SettingsV;
using Platform::Object;

namespace {

// Both lists keep the same order, because the segment tapped among the names is used as the index
// into the codes.
const std::vector<std::string> kLangNames = {"\u0641\u0627\u0631\u0633\u06CC", "English", "\u65E5\u672C\u8A9E"};
const std::vector<std::string> kLangCodes = {"fa", "en", "ja"};

// Back and next point against and along the reading direction, so the two arrows swap for
// right-to-left text.
const char* BackIcon() { return UIX::Rtl() ? "arrow-right" : "arrow-left"; }
const char* NextIcon() { return UIX::Rtl() ? "arrow-left" : "arrow-right"; }

Object* StepCard(Object* c, float spacing, std::string_view head, std::string_view icon, Platform::Color color) {
    Object* card = &UIX::Card(c, 14, spacing)->Owner();
    UIX::CardHead(card, Loc::T(head), icon, color);
    return card;
}

// A flexible button of a row whose children share its width.
void RowButton(Object* row, std::string_view label, std::function<void()> tap, BtnStyle style, std::string_view icon,
               float height, float font) {
    Platform::Button* b = UIX::Button(row, label, std::move(tap), style, icon, height, font);
    UIX::Size(&b->Owner(), -1, height, 1);
}

}  // namespace

void OnboardingScreen::Language(Object* parent) {
    UIX::Label(parent, Loc::T("set.lang"), 13, Theme::Muted, true);
    std::string lang = App::Settings().Lang();
    // A saved language that is not in the list leaves the first segment selected.
    int selected = 0;
    for (std::size_t i = 0; i < kLangCodes.size(); ++i)
        if (kLangCodes[i] == lang) selected = static_cast<int>(i);
    UIX::Segmented(parent, kLangNames, selected, [lang](int i) {
        const std::string& code = kLangCodes[static_cast<std::size_t>(i)];
        // Tapping the current language neither saves nor redraws. The comparison uses the language
        // captured when the control was drawn.
        if (code == lang) return;
        App::SaveSettings([&code](SettingsV& s) { s.SetLang(code); });
        // Comes after the save, so that the rebuilt interface reads the new language.
        App::Relook();
    });
}

void OnboardingScreen::OnShow() {
    if (!App::I()) return;
    // Each call overwrites the name and the switch with the saved values. The other choices start
    // from the defaults in the class and are not read from the settings.
    SettingsV s = App::Settings();
    name_ = s.Name();
    vessa_ = s.VessaEnabled();
}

bool OnboardingScreen::OnBack() {
    // False on the first step leaves the back press to the caller; on a later step the press is
    // used up by going one step back.
    if (step_ <= 0) return false;
    Go(step_ - 1);
    return true;
}

void OnboardingScreen::Go(int step) {
    // Kept within 0 to 5: a step of 6 stays at 5 and one of -1 becomes 0.
    step_ = std::clamp(step, 0, Steps - 1);
    // Before there is a root only the step number changes, and the next build draws it.
    if (!Root) return;
    // Build adds to what it is given, so the old step has to be removed first or both would show.
    UIX::Clear(Root);
    Build(Root);
    Slide::In(Root, UIX::Rtl() ? -1 : 1);
}

void OnboardingScreen::Again() { Redraw(); }

void OnboardingScreen::Build(Object* body) {
    // The choices are the settings record's, which lives with the host.
    if (!App::I()) return;
    // Checked on every build, because the settings can become onboarded while the wizard is open.
    // Nothing is drawn then, and the user is told that the data was restored.
    if (App::Settings().Onboarded()) {
        Leave(true);
        return;
    }
    Platform::VerticalLayout* column = Body(body, false, 14);
    column->Padding = {16, 16, 18, 28};
    Object* c = &column->Owner();
    // The welcome is step 0 and has no bar; the steps after it count from 1 to 5.
    if (step_ >= 1) StepBar(c);
    switch (step_) {
    case 0: Welcome(c); break;
    case 1: You(c); break;
    case 2: Starters(c); break;
    case 3: Reminders(c); break;
    case 4: PermissionsStep(c); break;
    default: Account(c); break;
    }
}

void OnboardingScreen::StepBar(Object* c) {
    Object* row = &UIX::Row(c, 10)->Owner();
    // The cast matters: step 3 gives 3.0 / 5 = 0.6, while whole numbers would give 0 for every
    // step before the last.
    Platform::Image* bar = UIX::Bar(row, static_cast<double>(step_) / 5, Theme::Accent, 8);
    UIX::Size(&bar->Owner(), 0, 8, 1);
    UIX::Label(row, Loc::T("ob.step", "n", step_, "m", 5), 12.5f, Theme::Muted, true, std::nullopt, false);
}

void OnboardingScreen::Welcome(Object* c) {
    CompanionView* mascot = CompanionView::Create(c, 300, true);
    mascot->SetRest("hi1", "happy");
    // Coming back to the welcome draws it anew, and the flag keeps the spoken greeting to the
    // first time.
    if (!greeted_) {
        greeted_ = true;
        Companion::Say("hello_first", true);
    }
    Platform::VerticalLayout* card = UIX::Card(c, 18, 10);
    card->ChildAlignment = Platform::Align::UpperCenter;
    Object* o = &card->Owner();
    UIX::Label(o, Loc::T("ob.welcome"), 24, Theme::Ink, true, Platform::Align::MiddleCenter);
    UIX::Label(o, Loc::T("ob.welcomeText"), 14.5f, Theme::Muted, false, Platform::Align::MiddleCenter);
    Language(o);
    UIX::Button(c, Loc::T("ob.start"), [this] { Go(1); }, BtnStyle::Primary, "sparkles", 52, 17);
}

void OnboardingScreen::You(Object* c) {
    Object* card = &UIX::Card(c, 16, 10)->Owner();
    UIX::CardHead(card, Loc::T("ob.you"), "user", Theme::Accent);
    // The field shows the name through Plain, while the dialog is given the text as it is held.
    UIX::Field(card, Loc::T("set.name"), Sync::Plain(name_), [this] {
        Modal::AskText(Loc::T("set.namePrompt"), name_, [this](std::string text) {
            // An empty answer is accepted here; Finish then leaves the saved name as it was.
            name_ = Typed::Trim(text);
            Again();
        }, std::nullopt, false, 40);
    }, "pen-line");
    Language(card);
    // No redraw is asked for, as nothing else on this step depends on the switch.
    UIX::SwitchRow(card, Loc::T("vessa.enabled"), Loc::T("ob.firstVessa"), vessa_, [this](bool on) { vessa_ = on; });
    Nav(c, true);
}

void OnboardingScreen::Starters(Object* c) {
    Object* card = StepCard(c, 4, "ob.starter", "list-checks", Theme::Ok);
    UIX::Label(card, Loc::T("ob.starterHint"), 13, Theme::Muted);
#ifdef TAVREL_HAS_STARTERS
    const auto& all = StarterTask::All();
    // The position in the list is what starters_ remembers, and Finish looks the task up by it, so
    // both must use the same list in the same order.
    for (int i = 0; i < static_cast<int>(all.size()); ++i) {
        const StarterTask& t = all[static_cast<std::size_t>(i)];
        // Minutes win over a count: a task with both shows its minutes, and one with neither is
        // described as daily.
        std::string subtitle = t.Minutes > 0 ? Loc::T("minutesN", "n", t.Minutes)
                               : t.Count > 0 ? Loc::T("timesN", "n", t.Count)
                                             : Loc::T("everyDay");
        Object* row = &UIX::ListRow(card, t.Icon, Theme::Hex(t.Color), Loc::T(t.Key), subtitle, {}, {}, false)->Owner();
        bool picked = starters_.contains(i);
        UIX::Icon(row, picked ? "circle-check" : "circle", 24, picked ? Theme::Ok : Theme::Muted);
        UIX::Tap(row, [this, i] {
            // Erase returns 0 when the index was not picked, and only then is it inserted, so each
            // tap flips the choice. The redraw updates the mark and the hint below.
            if (!starters_.erase(i)) starters_.insert(i);
            Again();
        });
    }
#endif
    if (starters_.empty()) UIX::Label(card, Loc::T("ob.pick"), 12.5f, Theme::Muted);
    Nav(c, true);
}

void OnboardingScreen::Reminders(Object* c) {
    Object* card = StepCard(c, 10, "ob.reminders", "bell-ring", Theme::Gold);
    UIX::Label(card, Loc::T("ob.remindersHint"), 13, Theme::Muted);
    // Redraws because the times and the loud switch exist only while this is on; turning it off
    // hides the chosen times but keeps them in their fields.
    UIX::SwitchRow(card, Loc::T("ob.nudgesOn"), "", nudgesOn_, [this](bool on) {
        nudgesOn_ = on;
        Again();
    });
    if (nudgesOn_) {
        Object* row = &UIX::Row(card, 8)->Owner();
        for (std::size_t i = 0; i < nudgeTimes_.size(); ++i) {
            RowButton(row, Loc::Time(nudgeTimes_[i]), [this, i] {
                // A time is held as text such as "09:00"; it is parsed for the picker, and the
                // picked number is formatted back.
                Modal::PickTime(Loc::T("ae.time"), Core::Days::ParseTime(nudgeTimes_[i]), [this, i](int m) {
                    nudgeTimes_[i] = Core::Days::FormatTime(m);
                    Again();
                });
            }, BtnStyle::Soft, "clock", 40, 15);
        }
        UIX::SwitchRow(card, Loc::T("te.loud"), "", nudgesLoud_, [this](bool on) { nudgesLoud_ = on; });
    }

    Object* school = StepCard(c, 10, "rem.quietSchool", "graduation-cap", Theme::Sky);
    UIX::SwitchRow(school, Loc::T("ob.schoolOn"), Loc::T("rem.quietHint"), schoolOn_, [this](bool on) {
        schoolOn_ = on;
        Again();
    });
    if (schoolOn_) {
        Object* row = &UIX::Row(school, 8)->Owner();
        // Draws one label and time button for either end of the quiet hours. The pointer aims at a
        // field of this screen, so the picker's answer lands there directly, and the screen has to
        // be alive when it comes. The label is copied into a string because the callbacks run
        // after this call has ended.
        auto time = [this, row](std::string_view label, std::string* held) {
            UIX::Label(row, Loc::T(label), 13, Theme::Muted, true, std::nullopt, false);
            std::string key(label);
            UIX::Button(row, Loc::Time(*held), [this, key, held] {
                Modal::PickTime(Loc::T(key), Core::Days::ParseTime(*held), [this, held](int m) {
                    *held = Core::Days::FormatTime(m);
                    Again();
                });
            }, BtnStyle::Soft, {}, 38, 15);
        };
        time("rem.from", &schoolFrom_);
        time("rem.to", &schoolTo_);
        UIX::Label(school, Loc::T("ob.schoolCheck"), 13.5f, Theme::Warn, true);
        // The days are stored without a redraw. An empty selection is allowed and makes Finish
        // skip the quiet rule even with the switch on.
        UIX::Weekdays(school, schoolDays_, [this](std::vector<int> days) { schoolDays_ = std::move(days); });
    }
    Nav(c, true);
}

void OnboardingScreen::PermissionsStep(Object* c) {
    Object* card = StepCard(c, 8, "ob.permissions", "shield-check", Theme::Ok);
    UIX::Label(card, Loc::T("perm.hint"), 13, Theme::Muted);
    if (Permissions::AllGood()) UIX::Chip(card, Loc::T("perm.allSet"), Theme::Ok, false, 12.5f);
    // Drawn even when everything is allowed, so the step still lists the permissions under the
    // chip.
    Permissions::Card(c, true);
    Nav(c, true);
}

void OnboardingScreen::Account(Object* c) {
    StepCard(c, 6, "ob.account", "cloud", Theme::Sky);
    AccountScreen::Build(c, false);
    // Has its own row instead of Nav, since the forward button here ends the wizard. Signing in is
    // optional: it changes the button's label, not what the tap does.
    Object* row = &UIX::Row(c, 10)->Owner();
    RowButton(row, Loc::T("back"), [this] { Go(step_ - 1); }, BtnStyle::Ghost, BackIcon(), 48, 15);
    RowButton(row, Loc::T(App::SyncService().SignedIn() ? "ob.finish" : "ob.later"), [this] { Finish(); },
              BtnStyle::Primary, "rocket", 48, 16);
}

void OnboardingScreen::Nav(Object* c, bool back) {
    Object* row = &UIX::Row(c, 10)->Owner();
    if (back) RowButton(row, Loc::T("back"), [this] { Go(step_ - 1); }, BtnStyle::Ghost, BackIcon(), 48, 15);
    RowButton(row, Loc::T("next"), [this] { Go(step_ + 1); }, BtnStyle::Primary, NextIcon(), 48, 16);
}

void OnboardingScreen::Finish() {
    // A second tap while the handover is waiting does nothing.
    if (leaving_) return;
    // Settings that became onboarded in the meantime win: they are kept and the wizard's own
    // choices are not written.
    if (App::Settings().Onboarded()) {
        Leave(true);
        return;
    }
    std::int64_t now = App::Now();
    App::SaveSettings([this, now](SettingsV& s) {
        if (!name_.empty()) s.SetName(name_);
        s.SetVessaEnabled(vessa_);
        // A start that is already recorded is kept; only a missing one is set to now.
        if (s.StartedAt() <= 0) s.SetStartedAt(now);
        s.SetQuitsMigrated(true);
        if (nudgesOn_) {
            std::vector<Core::Nudge> nudges = s.Nudges();
            // Begins with the saved times, so the insert below refuses both those and repeats
            // among the three chosen. With 09:00 already saved and the defaults chosen, only 14:00
            // and 18:00 are added.
            std::set<std::string> times;
            for (const Core::Nudge& n : nudges) times.insert(n.Time());
            for (const std::string& t : nudgeTimes_) {
                if (!times.insert(t).second) continue;
                Core::Nudge n = Core::Nudge::Create(t);
                n.SetLoud(nudgesLoud_);
                nudges.push_back(std::move(n));
            }
            s.SetNudges(nudges);
        }
        if (schoolOn_ && !schoolDays_.empty()) {
            std::vector<Core::QuietRule> rules = s.Quiet();
            bool have = false;
            // A saved rule with the same two hours counts as present whatever its days are, and
            // the days chosen here are then not applied.
            for (const Core::QuietRule& r : rules) have = have || (r.From() == schoolFrom_ && r.To() == schoolTo_);
            if (!have) {
                Core::QuietRule rule = Core::QuietRule::Create(Loc::T("rem.quietSchool"), schoolFrom_, schoolTo_,
                                                               {schoolDays_.begin(), schoolDays_.end()});
                rule.SetAllowAlarms(true);
                rules.push_back(std::move(rule));
                s.SetQuiet(rules);
            }
        }
        s.SetOnboarded(true);
    });
#ifdef TAVREL_HAS_STARTERS
    // Holds the keys of the existing titles, so a starter whose title in the current language
    // matches a task is not created again. Each new title joins the set, which also stops two
    // starters with the same title.
    std::set<std::string> titles;
    for (const Core::TaskV& t : App::Db().Tasks(true)) titles.insert(Typed::Key(t.Title()));
    const auto& all = StarterTask::All();
    for (int i : starters_) {
        if (i < 0 || i >= static_cast<int>(all.size())) continue;
        const StarterTask& t = all[static_cast<std::size_t>(i)];
        if (titles.insert(Typed::Key(Loc::T(t.Key))).second) t.Create();
    }
#endif
    // The task number is how many starters were picked, not how many were created: three picks of
    // which one already existed are logged as 3.
    App::Engine().Log("onboarding.done",
                      Core::Engine::D({"tasks", static_cast<std::int64_t>(starters_.size()), "nudges", nudgesOn_,
                                       "school", schoolOn_, "lang", App::Settings().Lang()}));
    if (App* app = App::I()) {
        // Planning gets the shorter delay, ahead of the sync.
        app->PlanSoon(0.3f);
        app->SyncSoon(1.0f);
    }
    App::Sfx("sfx_level", 0.8f);
    App::Haptic(60, 160);
    Leave(false);
}

void OnboardingScreen::Leave(bool restored) {
    // Without a root nothing is marked, so a later call can still leave.
    if (leaving_ || !Root) return;
    leaving_ = true;
    // The request may come from Build or from a tap on this very screen, so the change of screen
    // waits until that work is over. The action captures only the flag and not the screen, which
    // may be gone when it runs.
    NextFrame::Run(Root, [restored] {
        if (UI::Shell* shell = UI::Shell::I) shell->ShowHome();
        if (restored)
            Toast::Show(Loc::T("ob.restored"), "cloud", Theme::Ok);
        else
            Companion::Say("mission_set", true);
    });
}

}  // namespace Tavrel::UI
