/*
 * Shows a form for today's check-in and, below it, a list of the earlier ones. The form's state
 * lives in the screen's members: Build fills them from today's record the first time, the controls
 * change them, and the save button hands them to the engine. Text prompts cause a redraw, so Build
 * must keep what has been entered and not read the record over it. The list is read from the store
 * on each Build, and its rows open the day they belong to.
 */
#include "ui/screens/JournalScreen.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/App.h"
#include "core/CheckinV.h"
#include "core/Days.h"
#include "core/Db.h"
#include "core/Ids.h"
#include "loc/Loc.h"
#include "rules/Engine.h"
#include "ui/Companion.h"
#include "ui/Fx.h"
#include "ui/Modal.h"
#include "ui/Shell.h"
#include "ui/Theme.h"
#include "ui/UIX.h"
#include "ui/screens/DayScreen.h"

namespace Tavrel::UI {

using Core::CheckinV;
using Core::Loc;
using Platform::Object;

namespace {

struct Mood {
    const char* Icon;
    Platform::Color Color;
};

// 1 and 2 share an icon and differ by colour alone. The default takes 5 and any number outside the
// range.
Mood MoodOf(int m) {
    switch (m) {
        case 1: return {"frown", Theme::Bad};
        case 2: return {"frown", Theme::Warn};
        case 3: return {"meh", Theme::Muted};
        case 4: return {"smile", Theme::Ok};
        default: return {"laugh", Theme::Accent};
    }
}

void OpenDay(std::int32_t day) {
    if (Shell* shell = Shell::I) shell->Push(std::make_unique<DayScreen>(day), true);
}

}  // namespace

void JournalScreen::Build(Object* body) {
    Header(body, Loc::T("jr.title"), true);
    Object* column = &Body(body, true, 12)->Owner();
    if (!App::I()) return;
    std::int32_t today = App::Today();
    std::string todayKey = Core::Days::Key(today);
    Core::DocPtr record = App::Db().Get("checkin", Core::Ids::Checkin(today));
    // The store can return a record that is marked deleted; that counts as no check-in today.
    bool done = record && !record->Deleted;
    // A mood of 0 means the form has not been filled yet. Without this test, a redraw after
    // editing the note would put the stored values back over a mood just picked.
    if (done && _mood == 0) {
        CheckinV c(record);
        _mood = c.Mood();
        _energy = c.Energy();
        _note = c.Note();
        _grat = c.Gratitude();
    }
    // Must come after the record is read: once the mood is 3, the block above does not run again.
    if (_mood == 0) _mood = 3;
    if (_energy == 0) _energy = 3;

    Object* form = &UIX::Card(column, 16, 10)->Owner();
    UIX::Label(form, Loc::Date(today, true, true), 15, Theme::Ink, true);
    if (done) UIX::Chip(form, Loc::T("today.checkinDone"), Theme::Ok, false, 12.5f);
    UIX::Label(form, Loc::T("jr.mood"), 13, Theme::Muted, true);
    std::vector<std::string> moods, energies;
    for (int i = 1; i <= 5; ++i) {
        moods.push_back(Loc::T("mood." + std::to_string(i)));
        energies.push_back(Loc::DigitsOnly(std::to_string(i)));
    }
    // Segments count from 0 and moods from 1: mood 3 selects segment 2, and the handler adds the 1
    // back.
    UIX::Segmented(form, moods, std::max(0, _mood - 1), [this](int i) { _mood = i + 1; });
    UIX::Label(form, Loc::T("jr.energy"), 13, Theme::Muted, true);
    UIX::Segmented(form, energies, std::max(0, _energy - 1), [this](int i) { _energy = i + 1; });
    // A field whose prompt writes the answer (empty for none) into the form and redraws.
    auto field = [this, form](std::string_view key, std::string* text, int max, std::string_view icon) {
        // The handler outlives this call, so it copies the key and the pointer. The pointer leads
        // to a member of the screen, and so the answer is still there on the next Build.
        UIX::Field(form, Loc::T(key), *text, [this, key, text, max] {
            Modal::AskText(Loc::T(key), *text, [this, text](std::string answer) {
                *text = std::move(answer);
                Redraw();
            }, std::nullopt, true, max);
        }, icon);
    };
    field("jr.note", &_note, 2000, "notebook-pen");
    field("jr.gratitude", &_grat, 500, "heart");
    // today is the day the form was drawn for, so a press after midnight still saves to that day.
    UIX::Button(form, Loc::T("jr.save"), [this, today] {
        Fx::Show(App::Engine().Checkin(today, std::max(1, _mood), _energy, _note, _grat));
        Companion::Say("checkin");
    }, BtnStyle::Primary, "check", 46, 16);

    Object* history = &UIX::Card(column, 14, 4)->Owner();
    std::vector<CheckinV> earlier;
    for (const Core::DocPtr& doc : App::Db().All("checkin", false)) {
        CheckinV c(doc);
        // Today's entry is left out because the form above already shows it.
        if (c.DayKey() != todayKey) earlier.push_back(c);
    }
    // Newest first, by comparing the day keys as text.
    std::sort(earlier.begin(), earlier.end(),
              [](const CheckinV& a, const CheckinV& b) { return a.DayKey() > b.DayKey(); });
    if (earlier.empty()) {
        UIX::Empty(history, Loc::T("jr.empty"), "notebook-pen");
        return;
    }
    // Cut after sorting, so the 60 kept are the latest.
    if (earlier.size() > 60) earlier.erase(earlier.begin() + 60, earlier.end());
    for (const CheckinV& c : earlier) {
        // Brings a stored mood outside 1 to 5 to the nearest one that has a name: 0 becomes 1.
        int m = std::clamp(c.Mood(), 1, 5);
        Mood look = MoodOf(m);
        std::int32_t day = Core::Days::Parse(c.DayKey());
        // An entry whose key cannot be read as a day is still listed, under its raw key, but it
        // gets no handler to open it.
        bool valid = day != Core::Days::Invalid;
        std::string title = valid ? Loc::Date(day, true, true) : c.DayKey();
        std::string subtitle = Loc::T("mood." + std::to_string(m));
        if (!c.Note().empty()) subtitle += std::string(Loc::Sep()) + c.Note();
        std::function<void()> open;
        if (valid) open = [day] { OpenDay(day); };
        UIX::ListRow(history, look.Icon, look.Color, title, subtitle, open, {}, valid)->Owner().SetName("Entry");
    }
}

}  // namespace Tavrel::UI
