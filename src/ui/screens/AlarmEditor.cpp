/*
 * Edits one alarm through a draft document: DraftOf copies the stored alarm or fills a new one,
 * and the controls write into it through _a. An empty day list means a one-off alarm, which needs
 * a date; Repeat keeps days and date in step when the mode is switched. Changes that alter other
 * parts of the screen call Redraw, which reads everything from the draft again, since data changes
 * elsewhere do not redraw this screen. Save checks a one-off date, stores the draft and closes.
 */
#include "ui/screens/AlarmEditor.h"

#include <string>
#include <utility>
#include <vector>

#include "app/App.h"
#include "app/Native.h"
#include "core/Clock.h"
#include "core/Days.h"
#include "core/Db.h"
#include "core/J.h"
#include "core/Json.h"
#include "core/TaskV.h"
#include "loc/Loc.h"
#include "rules/Engine.h"
#include "ui/Modal.h"
#include "ui/Shell.h"
#include "ui/Theme.h"
#include "ui/Toast.h"
#include "ui/UIX.h"
#include "ui/screens/SoundLabel.h"
#include "ui/screens/Typed.h"

namespace Tavrel::UI {

using Core::Days;
using Core::Json;
using Core::Loc;
using Platform::Object;

namespace {

// In bytes or characters as Typed::Trim counts them; the label prompt gets the same limit.
constexpr std::size_t MaxLabel = 60;

Core::DocPtr DraftOf(const std::optional<Core::AlarmV>& existing) {
    if (existing) return existing->D->Copy();
    Core::DocPtr doc = App::Engine().NewDoc("alarm", "a");
    // The view writes into doc itself, so returning doc returns all the values set below.
    Core::AlarmV a(doc);
    a.SetTime("06:30");
    a.SetEnabled(true);
    a.SetSound("tav_alarm_rise");
    a.SetSnooze(9);
    a.SetRingMinutes(5);
    a.SetBoostVolume(true);
    a.SetVoice(true);
    // A day list that is not empty makes a new alarm a repeating one from the start.
    a.SetDays(std::vector<std::int32_t>(std::begin(AlarmEditor::WorkWeek), std::end(AlarmEditor::WorkWeek)));
    return doc;
}

void Muted(Object* parent, std::string_view key) { UIX::Label(parent, Loc::T(key), 13, Theme::Muted, true); }

}  // namespace

// _a is a view on _draft, so what the setters change is what Save stores. _draft is declared
// before _a and must stay so, because _a is built from it.
AlarmEditor::AlarmEditor(std::optional<Core::AlarmV> existing)
    : _isNew(!existing), _draft(DraftOf(existing)), _a(_draft) {}

// At 07:00 the next "06:30" is tomorrow, at 06:00 it is today. The exact minute counts as due and
// gives tomorrow, in line with Save, which refuses a time equal to now.
std::int32_t AlarmEditor::NextDateFor(std::string_view time) {
    const Core::Clock& clock = App::Clock();
    std::int64_t now = clock.NowMs();
    std::int32_t today = clock.CalendarDay(now);
    return now >= clock.UtcOf(today, Days::ParseTime(time)) ? today + 1 : today;
}

void AlarmEditor::Build(Object* body) {
    Platform::HorizontalLayout* head = Header(body, Loc::T(_isNew ? "ae.titleNew" : "ae.titleEdit"), true);
    UIX::Button(&head->Owner(), Loc::T("save"), [this] { Save(); }, BtnStyle::Primary, "check", 38, 14);
    Object* column = &Body(body, true, 12)->Owner();

    Object* card = &UIX::Card(column, 14, 10)->Owner();
    Platform::Label* time =
        UIX::Label(card, Loc::Time(_a.Time()), 54, Theme::Ink, true, Platform::Align::MiddleCenter, false, "Time");
    UIX::Tap(&time->Owner(), [this] {
        // The picker works with a number of minutes, the draft with text, so the value is
        // converted both ways.
        Modal::PickTime(Loc::T("ae.time"), Days::ParseTime(_a.Time()), [this](int minute) {
            _a.SetTime(Days::FormatTime(minute));
            // A one-off alarm follows its time to the next day it can still ring.
            if (OneOff()) _a.SetDate(Days::Key(NextDateFor(_a.Time())));
            Redraw();
        });
    });
    UIX::Field(
        card, Loc::T("ae.label"), _a.Label(),
        [this] {
            Modal::AskText(Loc::T("ae.labelPrompt"), _a.Label(), [this](std::string answer) {
                _a.SetLabel(Typed::Trim(answer, MaxLabel));
                Redraw();
            }, std::nullopt, false, static_cast<int>(MaxLabel));
        },
        "tag");

    Repeat(column);
    Sound(column);
    Task(column);

    // A new alarm has nothing stored to delete.
    if (!_isNew) {
        UIX::Button(
            column, Loc::T("delete"),
            [this] {
                // An alarm without a label is named by its time in the question.
                std::string name = _a.Label().empty() ? Loc::Time(_a.Time()) : _a.Label();
                // The id is copied so that the confirmation removes this record whatever happens
                // to the draft meanwhile.
                std::string id = _draft->Id;
                Modal::Confirm(
                    Loc::T("confirmDelete"), Loc::T("confirmDeleteText", "name", name), Loc::T("delete"),
                    [this, id] {
                        App::Engine().Remove("alarm", id);
                        // Popping can end this screen's life, so it comes last.
                        if (Shell) Shell->Pop();
                    },
                    true);
            },
            BtnStyle::Danger, "trash-2", 42, 14);
    }
    UIX::Button(column, Loc::T("save"), [this] { Save(); }, BtnStyle::Primary, "check", 46, 16);
}

void AlarmEditor::Repeat(Object* column) {
    Object* card = &UIX::Card(column, 14, 8)->Owner();
    Muted(card, "ae.repeat");
    UIX::Segmented(card, {Loc::T("te.sch.weekdays"), Loc::T("ae.once")}, OneOff() ? 1 : 0, [this](int k) {
        if (k == 1) {
            _a.SetDays({});
            // A date that is already valid is kept; otherwise the next day the time comes round is
            // filled in.
            if (!Days::IsValid(Days::Parse(_a.Date()))) _a.SetDate(Days::Key(NextDateFor(_a.Time())));
        } else {
            // Going back to weekdays starts from the work week again; days picked before the
            // switch to once are not remembered.
            _a.SetDays(std::vector<std::int32_t>(std::begin(WorkWeek), std::end(WorkWeek)));
            // With the date cleared, a row of weekdays that is later emptied cannot pass Save as a
            // one-off alarm on a forgotten day.
            _a.SetDate("");
        }
        Redraw();
    });
    if (!OneOff()) {
        // No Redraw here, so the weekday row stays even when its last day is switched off. The
        // draft then counts as one-off, and without a date Save asks for days.
        UIX::Weekdays(card, _a.DaysOfWeek(), [this](std::vector<int> days) {
            _a.Data()->Set("days", Json(Core::J::FromInts(days)));
        });
        return;
    }
    // date and valid are captured by the tap below; they stay current because picking a day
    // redraws the card.
    std::int32_t date = Days::Parse(_a.Date());
    bool valid = Days::IsValid(date);
    UIX::Field(
        card, Loc::T("te.onDate"), valid ? Loc::Date(date, true, true) : "\u2014",
        [this, date, valid] {
            std::int32_t today = App::Clock().CalendarDay(App::Now());
            Modal::PickDate(
                Loc::T("te.onDate"), valid ? date : today,
                [this](std::int32_t day) {
                    _a.SetDate(Days::Key(day));
                    Redraw();
                },
                false, today, true);
        },
        "calendar-days");
}

void AlarmEditor::Sound(Object* column) {
    Object* card = &UIX::Card(column, 14, 8)->Owner();
    UIX::Field(
        card, Loc::T("te.sound"), SoundLabel::Of(_a.Sound()),
        [this] {
            Modal::PickSound(
                Loc::T("te.sound"), _a.Sound(), true,
                [this](std::string picked) {
                    // An empty pick falls back to the same sound a new alarm starts with.
                    _a.SetSound(picked.empty() ? "tav_alarm_rise" : picked);
                    Redraw();
                },
                false);
        },
        "music");
    // The switches and steppers show their own new value, so their callbacks write to the draft
    // without a Redraw.
    UIX::SwitchRow(card, Loc::T("ae.voice"), {}, _a.Voice(), [this](bool on) { _a.SetVoice(on); });
    UIX::SwitchRow(card, Loc::T("te.vibrate"), {}, _a.Vibrate(), [this](bool on) { _a.SetVibrate(on); });
    UIX::SwitchRow(card, Loc::T("ae.boost"), {}, _a.BoostVolume(), [this](bool on) { _a.SetBoostVolume(on); });
    Muted(card, "ae.snooze");
    // Snooze may be 0, shown as off; the ringing time further down starts at 1 minute.
    UIX::Stepper(
        card, _a.Snooze(), 0, 60, 1, [](int n) { return n == 0 ? Loc::T("off") : Loc::T("minutesN", "n", n); },
        [this](int n) { _a.SetSnooze(n); });
    Muted(card, "ae.ring");
    UIX::Stepper(
        card, _a.RingMinutes(), 1, 30, 1, [](int n) { return Loc::T("minutesN", "n", n); },
        [this](int n) { _a.SetRingMinutes(n); });
}

// Without tasks the field is left out, and a link already in the draft stays untouched.
void AlarmEditor::Task(Object* column) {
    std::vector<Core::TaskV> tasks = App::Db().Tasks(false);
    if (tasks.empty()) return;
    std::optional<Core::TaskV> linked = App::Db().Task(_a.TaskId());
    int selected = 0;
    std::vector<std::string> options{Loc::T("none")};
    std::vector<std::string> ids;
    for (const Core::TaskV& t : tasks) {
        // Row 0 is "none", so a task's row is its index plus one: the first task is found while
        // ids is empty and gets row 1. A linked task missing from the list still shows its title
        // in the field, with row 0 selected.
        if (linked && t.Id() == linked->Id()) selected = static_cast<int>(ids.size()) + 1;
        options.push_back(t.Title());
        ids.push_back(t.Id());
    }
    UIX::Field(
        column, Loc::T("ae.task"), linked ? linked->Title() : Loc::T("none"),
        [this, options, ids, selected] {
            Modal::Choose(Loc::T("ae.task"), options, selected, [this, ids](int row) {
                // Row 2 means ids[1]; row 0 or a row outside the list clears the link.
                _a.SetTaskId(row <= 0 || row > static_cast<int>(ids.size()) ? "" : ids[row - 1]);
                Redraw();
            });
        },
        "link");
}

void AlarmEditor::Save() {
    // Repeating alarms skip both checks, as they have no single date that could be missing or
    // past.
    if (OneOff()) {
        std::int32_t date = Days::Parse(_a.Date());
        if (!Days::IsValid(date)) {
            Toast::Show(Loc::T("te.needDays"), "info", Theme::Warn);
            return;
        }
        if (App::Clock().UtcOf(date, Days::ParseTime(_a.Time())) <= App::Now()) {
            Toast::Show(Loc::T("ae.inPast"), "info", Theme::Warn);
            return;
        }
    }
    // An existing alarm keeps its own on or off state.
    if (_isNew) _a.SetEnabled(true);
    App::Engine().Save(_draft);
    Toast::Show(Loc::T("saved"), "alarm-clock", Theme::Ok);
    // Missing permissions do not stop the save; they only warn that the alarm may come late.
    if (!Native::CanScheduleExact() || !Native::CanFullScreen())
        Toast::Show(Loc::T("perm.hint"), "shield-alert", Theme::Warn);
    // Last, because the shell's stack owns this screen and popping it may destroy it.
    if (Shell) Shell->Pop();
}

}  // namespace Tavrel::UI
