/*
 * Draws the reminder settings as a column of cards and writes each change back at once. Build
 * passes the stored nudge and quiet lists to their sections; a control in a row goes through
 * EntryAt to EditNudges or EditQuiet, which take the list from the settings being saved, change
 * it, put it back whole and redraw. The morning and evening notices and the default sound are
 * saved straight through App::SaveSettings, while alarms are separate documents saved by the
 * engine. Rows know their entry only by index, so a list edit has to be followed by a redraw.
 */
#include "ui/screens/RemindersScreen.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "app/App.h"
#include "app/Native.h"
#include "core/AlarmV.h"
#include "core/Clock.h"
#include "core/Days.h"
#include "core/Db.h"
#include "core/Ids.h"
#include "core/J.h"
#include "core/Json.h"
#include "loc/Loc.h"
#include "rules/Engine.h"
#include "ui/Modal.h"
#include "ui/Shell.h"
#include "ui/Theme.h"
#include "ui/Toast.h"
#include "ui/UIX.h"
#include "ui/screens/AlarmEditor.h"
#include "ui/screens/Permissions.h"
#include "ui/screens/SoundLabel.h"
#include "ui/screens/Typed.h"

namespace Tavrel::UI {

using Core::Days;
using Core::Json;
using Core::Loc;
using Platform::Object;

namespace {

// The planner reads the horizon it fills; the screen only names it.
constexpr std::int64_t PlannedDays = 21;

// Worked out on each call and not kept in a constant, so every build takes the shade from the
// theme in force at that moment.
Platform::Color InnerColor() { return Theme::Dark ? Theme::Bg2 : Theme::Bg; }

// A stored list without "days" reads as every day, which is how a new entry starts.
Core::Nudge NewNudge(int minute) {
    // The view is only a wrapper round this map, so the keys written here have to match the ones
    // its getters read.
    Core::MapPtr m = Json::NewMap();
    m->Set("id", Json(Core::Ids::New("n")));
    m->Set("time", Json(Days::FormatTime(minute)));
    m->Set("enabled", Json(true));
    m->Set("loud", Json(false));
    m->Set("sound", Json(""));
    return Core::Nudge(m);
}

// The default window crosses midnight: 23:00 to 07:00 is eight hours, yet its end is the smaller
// time of day. Code that reads rules therefore cannot assume that "from" comes before "to".
Core::QuietRule NewRule() {
    Core::MapPtr m = Json::NewMap();
    m->Set("id", Json(Core::Ids::New("q")));
    // The translated name is stored as plain text, so it stays in the language that was in use
    // when the rule was added.
    m->Set("name", Json(Loc::T("rem.quietSleep")));
    m->Set("from", Json("23:00"));
    m->Set("to", Json("07:00"));
    m->Set("enabled", Json(true));
    m->Set("alarms", Json(true));
    m->Set("mode", Json("skip"));
    return Core::QuietRule(m);
}

// Shows a stored time and lets the user pick another. The text is turned into minutes for the
// picker and the picked minutes back into text for store: "07:30" opens the picker at 7 * 60 + 30
// = 450, and picking 480 stores "08:00".
Platform::Button* TimeButton(Object* parent, std::string_view hhmm, std::string_view icon, float height,
                             std::string_view title, std::function<void(std::string)> store) {
    // The title arrives as a view, but the click comes long after this call has returned, so the
    // action needs a string of its own.
    std::string t(title);
    int minute = Days::ParseTime(hhmm);
    return UIX::Button(
        parent, Loc::Time(hhmm),
        [t, minute, store = std::move(store)] {
            // The dialog gets its own copy of store, because the button that opened it may be gone
            // by the time a minute is picked.
            Modal::PickTime(t, minute, [store](int m) { store(Days::FormatTime(m)); });
        },
        BtnStyle::Soft, icon, height, 15);
}

// What a row's controls call: a change of entry i, or its removal, through the list's edit;
// the index is looked up again when the action runs.
template <class V, class Edit>
std::function<void(std::function<void(V&)>)> EntryAt(Edit edit, std::size_t i) {
    // The change runs on the list that edit supplies, not on the copy the row was drawn from. An
    // index past the end changes nothing: with two entries left, an action for i = 2 is dropped,
    // though edit still saves and redraws.
    return [edit, i](std::function<void(V&)> change) {
        edit([i, change = std::move(change)](std::vector<V>& list) {
            if (i < list.size()) change(list[i]);
        });
    };
}

// Takes the list edit and not the single-entry helper, since an entry cannot erase itself from its
// list.
template <class V, class Edit>
void TrashButton(Object* row, Edit edit, std::size_t i) {
    UIX::IconButton(
        row, "trash-2",
        [edit, i] {
            edit([i](std::vector<V>& list) {
                // Erasing moves each later entry down by one, so the rows below hold outdated
                // indexes until the redraw that ends the edit.
                if (i < list.size()) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            });
        },
        Theme::Bad, 34, Platform::Color{0, 0, 0, 0});
}

}  // namespace

// Every nudge change on this screen ends up here. The list is taken from the settings that
// SaveSettings hands over, so an edit does not write back the older list the rows were drawn from.
void RemindersScreen::EditNudges(const std::function<void(std::vector<Core::Nudge>&)>& edit) {
    App::SaveSettings([&](Core::SettingsV& s) {
        std::vector<Core::Nudge> list = s.Nudges();
        edit(list);
        // The edit worked on a local list, so an added or removed entry reaches the settings only
        // through this call.
        s.SetNudges(list);
    });
    // The edit may have added, removed or reordered entries, and the rows' actions carry indexes,
    // so the rows must be built again.
    Redraw();
}

// Same cycle as EditNudges, for the quiet rules: take the list, edit it, put it back whole, then
// redraw so that the row indexes match again.
void RemindersScreen::EditQuiet(const std::function<void(std::vector<Core::QuietRule>&)>& edit) {
    App::SaveSettings([&](Core::SettingsV& s) {
        std::vector<Core::QuietRule> list = s.Quiet();
        edit(list);
        s.SetQuiet(list);
    });
    Redraw();
}

void RemindersScreen::Build(Object* body) {
    Core::SettingsV s = App::Settings();
    Header(body, Loc::T("rem.title"), true);
    Object* column = &Body(body, true, 12)->Owner();
    Permissions::Card(column, false);
    // The order of these two lists sets the indexes that the rows' actions use later, so they must
    // be passed in stored order, without sorting or filtering them for display.
    Nudges(column, s.Nudges());
    Quiet(column, s.Quiet());
    Daily(column);
    Alarms(column);
    Plan(column);
}

// Each row works through two helpers: edit changes the whole list and serves the trash button, at
// changes the one entry at the row's index and serves the other controls.
void RemindersScreen::Nudges(Object* column, const std::vector<Core::Nudge>& nudges) {
    Object* card = &UIX::Card(column, 14, 8, Theme::Card, true)->Owner();
    UIX::CardHead(card, Loc::T("rem.nudges"), "bell-ring", Theme::Accent);
    UIX::Label(card, Loc::T("rem.nudgesHint"), 12.5f, Theme::Muted);
    for (std::size_t i = 0; i < nudges.size(); ++i) {
        // This reference is good only while the cards are being built, so the actions below
        // capture copies of the values they need and never n itself.
        const Core::Nudge& n = nudges[i];
        auto edit = [this](const std::function<void(std::vector<Core::Nudge>&)>& e) { EditNudges(e); };
        auto at = EntryAt<Core::Nudge>(edit, i);
        Object* inner = &UIX::Card(card, 10, 6, InnerColor(), false)->Owner();
        Object* row = &UIX::Row(inner, 8)->Owner();
        TimeButton(row, n.Time(), "clock", 38, Loc::T("ae.time"),
                   [at](std::string t) { at([t](Core::Nudge& x) { x.SetTime(t); }); });
        UIX::Flex(row);
        UIX::Switch(row, n.Enabled(), [at](bool on) { at([on](Core::Nudge& x) { x.SetEnabled(on); }); });
        TrashButton<Core::Nudge>(row, edit, i);
        std::vector<int> days = n.DaysOfWeek();
        UIX::Weekdays(inner, days, [at](std::vector<int> d) {
            // The weekdays are written straight into the entry's map, as a list of ints under the
            // same "days" key whose absence means every day.
            at([d](Core::Nudge& x) { x.Data()->Set("days", Json(Core::J::FromInts(d))); });
        });
        UIX::Label(inner, Loc::DaysText(days), 11.5f, Theme::Muted);
        // The picker opens with the sound and loudness the row was built with; the redraw after
        // each edit replaces the action, so these copies stay in step with the row.
        std::string sound = n.Sound();
        bool loud = n.Loud();
        UIX::Field(
            inner, {}, SoundLabel::Of(sound),
            [at, sound, loud] {
                Modal::PickSound(Loc::T("te.sound"), sound, loud,
                                 [at](std::string picked) { at([picked](Core::Nudge& x) { x.SetSound(picked); }); });
            },
            "music");
        UIX::SwitchRow(inner, Loc::T("te.loud"), {}, loud,
                       [at](bool on) { at([on](Core::Nudge& x) { x.SetLoud(on); }); });
    }
    UIX::Button(
        card, Loc::T("rem.nudgeAdd"),
        [this] {
            // The picker starts at minute 720, which is 12 * 60, or noon.
            Modal::PickTime(Loc::T("ae.time"), 720, [this](int minute) {
                EditNudges([minute](std::vector<Core::Nudge>& list) {
                    list.push_back(NewNudge(minute));
                    // Compares minutes, not text. The sort is stable, so a second nudge at 08:00
                    // lands after the 08:00 one already there. Only adding sorts the list;
                    // changing a row's time leaves the row in its place.
                    std::stable_sort(list.begin(), list.end(), [](const Core::Nudge& a, const Core::Nudge& b) {
                        return Days::ParseTime(a.Time()) < Days::ParseTime(b.Time());
                    });
                });
            });
        },
        BtnStyle::Ghost, "bell-plus", 42, 14);
}

// Rows are built as in Nudges, with one helper for the whole list and one for the entry at the
// row's index. New rules go to the end, since this list is kept unsorted.
void RemindersScreen::Quiet(Object* column, const std::vector<Core::QuietRule>& rules) {
    Object* card = &UIX::Card(column, 14, 8, Theme::Card, true)->Owner();
    UIX::CardHead(card, Loc::T("rem.quiet"), "moon-star", Theme::Violet);
    UIX::Label(card, Loc::T("rem.quietHint"), 12.5f, Theme::Muted);
    for (std::size_t i = 0; i < rules.size(); ++i) {
        const Core::QuietRule& q = rules[i];
        auto edit = [this](const std::function<void(std::vector<Core::QuietRule>&)>& e) { EditQuiet(e); };
        auto at = EntryAt<Core::QuietRule>(edit, i);
        Object* inner = &UIX::Card(card, 10, 6, InnerColor(), false)->Owner();
        Object* head = &UIX::Row(inner, 8)->Owner();
        std::string name = q.Name();
        Platform::Label* title =
            UIX::FlexLabel(head, name.empty() ? Loc::T("rem.quietName") : name, 15, Theme::Ink, true);
        UIX::Tap(&title->Owner(), [at, name] {
            Modal::AskText(
                Loc::T("rem.quietName"), name,
                [at](std::string answer) {
                    std::string trimmed = Typed::Trim(answer);
                    at([trimmed](Core::QuietRule& x) { x.SetName(trimmed); });
                },
                std::nullopt, false, 40);
        });
        UIX::Switch(head, q.Enabled(), [at](bool on) { at([on](Core::QuietRule& x) { x.SetEnabled(on); }); });
        TrashButton<Core::QuietRule>(head, edit, i);
        Object* hours = &UIX::Row(inner, 8)->Owner();
        UIX::Label(hours, Loc::T("rem.from"), 13, Theme::Muted, false, std::nullopt, false);
        TimeButton(hours, q.From(), {}, 36, Loc::T("rem.from"),
                   [at](std::string t) { at([t](Core::QuietRule& x) { x.SetFrom(t); }); });
        UIX::Label(hours, Loc::T("rem.to"), 13, Theme::Muted, false, std::nullopt, false);
        TimeButton(hours, q.To(), {}, 36, Loc::T("rem.to"),
                   [at](std::string t) { at([t](Core::QuietRule& x) { x.SetTo(t); }); });
        std::vector<int> days = q.DaysOfWeek();
        UIX::Weekdays(inner, days, [at](std::vector<int> d) {
            at([d](Core::QuietRule& x) { x.Data()->Set("days", Json(Core::J::FromInts(d))); });
        });
        UIX::Label(inner, Loc::DaysText(days), 11.5f, Theme::Muted);
        UIX::SwitchRow(inner, Loc::T("rem.allowAlarms"), {}, q.AllowAlarms(),
                       [at](bool on) { at([on](Core::QuietRule& x) { x.SetAllowAlarms(on); }); });
        UIX::Label(inner, Loc::T("rem.mode"), 12.5f, Theme::Muted, true);
        // Any stored mode other than "delay" selects the first segment. The action maps back the
        // same way, so the order of the two labels must match the 0 and 1 used here.
        UIX::Segmented(inner, {Loc::T("rem.mode.skip"), Loc::T("rem.mode.delay")}, q.Mode() == "delay" ? 1 : 0,
                       [at](int k) {
                           std::string mode = k == 1 ? "delay" : "skip";
                           at([mode](Core::QuietRule& x) { x.SetMode(mode); });
                       });
    }
    UIX::Button(
        card, Loc::T("rem.quietAdd"),
        [this] { EditQuiet([](std::vector<Core::QuietRule>& list) { list.push_back(NewRule()); }); },
        BtnStyle::Ghost, "plus", 42, 14);
}

// Handles the two fixed notices and the default sound, which are single settings and not list
// entries, so no index or list rewrite is involved.
void RemindersScreen::Daily(Object* column) {
    Core::SettingsV s = App::Settings();
    Object* card = &UIX::Card(column, 14, 8, Theme::Card, true)->Owner();
    UIX::CardHead(card, Loc::T("rem.daily"), "sunrise", Theme::Gold);
    // These saves redraw through the change event that follows them.
    struct Notice {
        const char* Key;
        std::string Time;
        bool On;
        // Pointers to the setters let one loop serve both notices; another one would need only a
        // row in the table below.
        void (Core::SettingsV::*SetTime)(std::string_view);
        void (Core::SettingsV::*SetOn)(bool);
    };
    const Notice notices[] = {
        {"rem.briefing", s.BriefingTime(), s.BriefingEnabled(), &Core::SettingsV::SetBriefingTime,
         &Core::SettingsV::SetBriefingEnabled},
        {"rem.review", s.ReviewTime(), s.ReviewEnabled(), &Core::SettingsV::SetReviewTime,
         &Core::SettingsV::SetReviewEnabled},
    };
    for (const Notice& n : notices) {
        Object* row = &UIX::Row(card, 8)->Owner();
        UIX::FlexLabel(row, Loc::T(n.Key), 15, Theme::Ink, false);
        // The table is a local array that is gone when the action runs, so the setter pointer is
        // copied out and captured by value.
        auto setTime = n.SetTime;
        TimeButton(row, n.Time, {}, 36, Loc::T(n.Key), [setTime](std::string t) {
            App::SaveSettings([&](Core::SettingsV& v) { (v.*setTime)(t); });
        });
        auto setOn = n.SetOn;
        UIX::Switch(row, n.On, [setOn](bool on) { App::SaveSettings([&](Core::SettingsV& v) { (v.*setOn)(on); }); });
    }
    std::string sound = s.DefaultSound();
    UIX::Field(
        card, Loc::T("rem.defaultSound"), SoundLabel::Of(sound),
        [sound] {
            Modal::PickSound(
                Loc::T("rem.defaultSound"), sound, false,
                [](std::string picked) {
                    // An empty pick is replaced by a named sound, so this screen never stores an
                    // empty default; a nudge's own sound, in contrast, is stored just as picked.
                    std::string stored = picked.empty() ? "tav_chime" : picked;
                    App::SaveSettings([&](Core::SettingsV& v) { v.SetDefaultSound(stored); });
                },
                false);
        },
        "music");
}

// Lists the alarm documents in the order the database gives them. An alarm is edited in its own
// screen, and only its switch saves from here.
void RemindersScreen::Alarms(Object* column) {
    Object* card = &UIX::Card(column, 14, 6, Theme::Card, true)->Owner();
    UIX::CardHead(card, Loc::T("rem.alarms"), "alarm-clock", Theme::Accent, Loc::T("rem.alarmAdd"), [this] {
        if (Shell) Shell->Push(std::make_unique<AlarmEditor>(std::nullopt), true);
    });
    std::vector<Core::DocPtr> alarms;
    for (const Core::DocPtr& doc : App::Db().All("alarm")) alarms.push_back(doc);
    for (const Core::DocPtr& doc : alarms) {
        Core::AlarmV a(doc);
        Object* row = &UIX::Row(card, 10, Platform::Padding{4, 4, 8, 8})->Owner();
        Platform::VerticalLayout* info = UIX::Column(row, 2);
        UIX::Size(&info->Owner(), 0, -1, 1);
        UIX::Label(&info->Owner(), Loc::Time(a.Time()), 26, a.Enabled() ? Theme::Ink : Theme::Muted, true,
                   std::nullopt, false);
        // Weekdays win over a date: an alarm that has both shows its days. The date is used only
        // when it parses to a valid day, and an alarm with neither gets the one-time text.
        std::string when;
        std::vector<int> days = a.DaysOfWeek();
        std::int32_t date = Days::Parse(a.Date());
        if (!days.empty())
            when = Loc::DaysText(days);
        else if (Days::IsValid(date))
            when = Loc::Date(date, true, false);
        else
            when = Loc::T("ae.once");
        std::string label = a.Label().empty() ? Loc::T("notif.alarm.title") : a.Label();
        UIX::Label(&info->Owner(), label + std::string(Loc::Sep()) + when, 12.5f, Theme::Muted);
        UIX::Tap(&info->Owner(), [this, doc] {
            if (Shell) Shell->Push(std::make_unique<AlarmEditor>(Core::AlarmV(doc)), true);
        });
        UIX::Switch(row, a.Enabled(), [doc](bool on) {
            // The switch changes a copy and saves that, so the document the list was drawn from is
            // not altered behind the engine's back.
            Core::DocPtr copy = doc->Copy();
            Core::AlarmV(copy).SetEnabled(on);
            App::Engine().Save(copy);
        });
    }
    if (alarms.empty()) UIX::Empty(card, Loc::T("rem.noAlarms"), "alarm-clock");
}

// Reports what the native side says it holds, not what the settings above would suggest, so it
// shows the plan as last handed over.
void RemindersScreen::Plan(Object* column) {
    Object* card = &UIX::Card(column, 14, 8, Theme::Card, true)->Owner();
    Core::MapPtr map = Native::Summary();
    // A missing "nextAt" reads as 0, and anything below 1 counts as no coming notification.
    std::int64_t next = Core::J::Long(map, "nextAt", 0);
    UIX::Label(card,
               next < 1 ? Loc::T("rem.nothingNext") : Loc::T("rem.next", "when", Loc::DateTime(next, App::Clock())),
               13.5f, Theme::Ink, true);
    UIX::Label(card, Loc::T("rem.planned", "n", Core::J::Long(map, "count", 0), "days", PlannedDays), 12.5f,
               Theme::Muted);
    UIX::Button(
        card, Loc::T("rem.test"),
        [] {
            // The default sound is read at the tap, so the test uses the current choice and not
            // the one from the last build.
            Native::TestNotification(Loc::T("ns.test.title"), Loc::T("ns.test.body"), App::Settings().DefaultSound(),
                                     false);
            Toast::Show(Loc::T("rem.testSent"), "bell", Theme::Accent);
        },
        BtnStyle::Ghost, "bell", 40, 14);
}

}  // namespace Tavrel::UI
