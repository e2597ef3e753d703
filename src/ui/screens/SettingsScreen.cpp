/*
 * Draws the settings cards from one copy of the settings record and writes each change back
 * through Save. Build reads the record once and passes it to the card functions, which set up
 * controls whose callbacks run later, after that copy is gone; they therefore capture plain values
 * and edit the record that App::SaveSettings hands them. Where a setting affects more than the
 * record, the callback saves first and then calls Relook, ApplyLook or the shell's Rebuild.
 * Without a host only the header and an empty body are drawn.
 */
#include "ui/screens/SettingsScreen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "app/App.h"
#include "app/Native.h"
#include "app/Sync.h"
#include "core/Days.h"
#include "core/Store.h"
#include "loc/Loc.h"
#include "ui/Companion.h"
#include "ui/Modal.h"
#include "ui/Shell.h"
#include "ui/Theme.h"
#include "ui/Toast.h"
#include "ui/UIX.h"
#include "ui/screens/AccountScreen.h"
#include "ui/screens/OnboardingScreen.h"
#include "ui/screens/Permissions.h"
#include "ui/screens/Typed.h"

namespace Tavrel::UI {

using Core::Loc;
using Core::SettingsV;
using Platform::Object;

namespace {

// Stored values in the order of the theme labels in Profile: the segment index picks the value to
// save, so the two lists must be reordered together.
constexpr std::array<std::string_view, 3> kThemes = {"light", "dark", "auto"};
// Weekday numbers in the same order as the three WeekdayName labels in Day. Tapping the second
// segment, index 1, stores 0.
constexpr std::array<int, 3> kWeekStarts = {6, 0, 1};

// A value that is not in the list selects the first segment without changing the record. In
// kWeekStarts, 1 gives position 2, while 3 is not found and gives 0.
template <class List, class V>
int Position(const List& list, const V& value) {
    auto it = std::find(list.begin(), list.end(), value);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

Object* NewCard(Object* column, std::string_view title, std::string_view icon, Platform::Color color) {
    Object* card = &UIX::Card(column, 14, 10, Theme::Card, true)->Owner();
    UIX::CardHead(card, Loc::T(title), icon, color);
    return card;
}

void FieldLabel(Object* card, std::string_view key) { UIX::Label(card, Loc::T(key), 13, Theme::Muted, true); }
void Hint(Object* card, std::string_view key) { UIX::Label(card, Loc::T(key), 12, Theme::Muted); }

void Save(const std::function<void(SettingsV&)>& edit) { App::SaveSettings(edit); }

// A switch row over one boolean property; then is run after the save.
template <class Set>
void Switch(Object* card, std::string_view title, std::string_view hint, bool value, Set set,
            std::function<void(bool)> then = {}) {
    // The callback holds copies of set and then because it runs long after this call has returned.
    // The save comes before then, so the follow-up works with the setting already written.
    UIX::SwitchRow(card, Loc::T(title), hint.empty() ? std::string() : Loc::T(hint), value,
                   [set, then](bool on) {
                       Save([&](SettingsV& s) { set(s, on); });
                       if (then) then(on);
                   });
}

void Profile(Object* column, const SettingsV& s) {
    Object* card = NewCard(column, "set.profile", "user", Theme::Accent);
    std::string name = s.Name();
    // The row shows the name passed through Sync::Plain, but the dialog starts from the stored
    // text, so editing does not write the display form back. The name is captured by value because
    // s does not outlive Build.
    UIX::Field(card, Loc::T("set.name"), Sync::Plain(name), [name] {
        Modal::AskText(Loc::T("set.namePrompt"), name, [](std::string text) {
            std::string trimmed = Typed::Trim(text);
            Save([&](SettingsV& v) { v.SetName(trimmed); });
        }, std::nullopt, false, 40);
    }, "pen-line");
    OnboardingScreen::Language(card);
    FieldLabel(card, "set.theme");
    UIX::Segmented(card, {Loc::T("set.theme.light"), Loc::T("set.theme.dark"), Loc::T("set.theme.auto")},
                   Position(kThemes, s.Theme()), [](int i) {
                       Save([i](SettingsV& v) { v.SetTheme(kThemes[static_cast<std::size_t>(i)]); });
                       App::Relook();
                   });
}

void Day(Object* column, const SettingsV& s) {
    Object* card = NewCard(column, "set.day", "sunrise", Theme::Gold);
    FieldLabel(card, "set.dayStart");
    // The setting is a whole hour from 0 to 8, while Loc::Time is given minutes: 5 is shown as the
    // time at minute 300.
    UIX::Stepper(card, s.DayStart(), 0, 8, 1, [](int v) { return Loc::Time(v * 60); }, [](int v) {
        Save([v](SettingsV& x) { x.SetDayStart(v); });
        App::ApplyLook();
    });
    Hint(card, "set.dayStartHint");
    FieldLabel(card, "set.weekStart");
    UIX::Segmented(card, {Loc::WeekdayName(6), Loc::WeekdayName(0), Loc::WeekdayName(1)},
                   Position(kWeekStarts, s.WeekStart()), [](int i) {
                       Save([i](SettingsV& v) { v.SetWeekStart(kWeekStarts[static_cast<std::size_t>(i)]); });
                   });
    FieldLabel(card, "set.goodDay");
    // Moves in tens from 10 to 100, so a good day can't be set to need nothing at all.
    UIX::Stepper(card, s.GoodDayPercent(), 10, 100, 10, [](int v) { return Loc::T("percentN", "n", v); }, [](int v) {
        Save([v](SettingsV& x) { x.SetGoodDayPercent(v); });
    });
    Hint(card, "set.goodDayHint");
    Switch(card, "set.freezes", "set.freezesHint", s.Freezes(), [](SettingsV& v, bool on) { v.SetFreezes(on); });
    Switch(card, "set.celebrate", "", s.CelebrateAllDone(),
           [](SettingsV& v, bool on) { v.SetCelebrateAllDone(on); });
    Switch(card, "vessa.enabled", "", s.VessaEnabled(), [](SettingsV& v, bool on) { v.SetVessaEnabled(on); },
           [](bool) {
               // This switch rebuilds the whole shell after the save, not just this screen;
               // without a shell the setting is still stored.
               if (Shell* shell = App::Screens()) shell->Rebuild();
           });
}

// The stored volume in tenths, half to even (0.35 is 4, 0.25 is 2).
int VolumeStep(double volume) { return static_cast<int>(std::nearbyint(volume * 10)); }

void CompanionCard(Object* column, const SettingsV& s) {
    Object* card = NewCard(column, "set.companion", "heart", Theme::Accent);
    Switch(card, "set.character", "", s.Character(), [](SettingsV& v, bool on) { v.SetCharacter(on); });
    // The spoken sample is played only when the voice is turned on, and after ApplyLook, so that
    // the new setting is in force first.
    Switch(card, "set.voice", "", s.Voice(), [](SettingsV& v, bool on) { v.SetVoice(on); }, [](bool on) {
        App::ApplyLook();
        if (on) Companion::Say("tap_4", true);
    });
    FieldLabel(card, "set.voiceVolume");
    // The stepper works in tenths while the record holds a fraction: step 7 is shown as 70 percent
    // and stored as 0.7. The lowest step is 1, so silence comes from the voice switch and not from
    // the volume.
    UIX::Stepper(card, VolumeStep(s.VoiceVolume()), 1, 10, 1, [](int v) { return Loc::T("percentN", "n", v * 10); },
                 [](int v) {
                     Save([v](SettingsV& x) { x.SetVoiceVolume(v / 10.0); });
                     App::ApplyLook();
                     Companion::Say("tap_1", true);
                 });
    Switch(card, "set.sfx", "", s.Sfx(), [](SettingsV& v, bool on) { v.SetSfx(on); }, [](bool) { App::ApplyLook(); });
    Switch(card, "set.haptics", "", s.Haptics(), [](SettingsV& v, bool on) { v.SetHaptics(on); });
}

void Data(Object* column, Shell* shell) {
    Object* card = NewCard(column, "set.data", "download", Theme::Sky);
    UIX::Button(card, Loc::T("set.export"), [] { SettingsScreen::Export(); }, BtnStyle::Soft, "download", 42, 14);
    UIX::Button(card, Loc::T("more.account"), [shell] {
        if (shell) shell->Push(std::make_unique<AccountScreen>(), true);
    }, BtnStyle::Ghost, "cloud", 42, 14);
}

}  // namespace

std::string SettingsScreen::BackupName(std::int32_t day) { return "tavrel-" + Core::Days::Key(day) + ".json"; }

void SettingsScreen::Export() {
    // An empty path is the sign that the backup was not saved; any other result is shown to the
    // user as the place it went to.
    std::string where = Native::SaveBackup(BackupName(App::Today()), App::Store().ExportJson());
    if (where.empty())
        Toast::Show(Loc::T("error"), "download", Theme::Bad);
    else
        Toast::Show(Loc::T("set.exported", "path", Sync::Plain(where)), "download", Theme::Ok);
}

void SettingsScreen::Build(Object* body) {
    Header(body, Loc::T("set.title"), true);
    Object* column = &Body(body, true, 12)->Owner();
    if (!App::I()) return;  // the record lives with the host
    SettingsV s = App::Settings();
    Profile(column, s);
    Day(column, s);
    CompanionCard(column, s);
    // Inside this member function Shell names the view's own shell pointer, not the class. It may
    // be null, which the account button checks at the tap.
    Data(column, Shell);
    Permissions::Card(column, true);
}

}  // namespace Tavrel::UI
