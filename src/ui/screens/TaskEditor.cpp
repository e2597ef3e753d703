/*
 * Edits one task through a draft document. The cards are built from the draft and their controls
 * write back into it through t_, calling Redraw where a change alters what the cards show. The
 * stored task stays untouched until Store has checked the draft, adjusted its start and end for
 * one-off kinds and handed it to the engine; it then pops the screen. Archiving goes through Store
 * as well, while deleting goes straight to the engine by id.
 */
#include "ui/screens/TaskEditor.h"

#include <algorithm>
#include <array>
#include <utility>

#include "app/App.h"
#include "core/DayPart.h"
#include "core/Days.h"
#include "core/GoalV.h"
#include "core/J.h"
#include "core/Kinds.h"
#include "ui/Art.h"
#include "loc/Loc.h"
#include "platform/Object.h"
#include "rules/Engine.h"
#include "ui/Feedback.h"
#include "ui/Modal.h"
#include "ui/Shell.h"
#include "ui/Theme.h"
#include "ui/Toast.h"
#include "ui/UIX.h"
#include "ui/screens/SoundLabel.h"
#include "ui/screens/Typed.h"

namespace Tavrel::UI {

using namespace Tavrel::Core;
using Platform::Align;

namespace {
// These ids are stored in the draft and also complete text keys such as "cat.study", so renaming
// one affects both. Pickers return a position that is turned back into an id, so the order here is
// simply the order shown.
constexpr std::array<std::string_view, 10> Categories = {"study", "language", "health", "fitness", "work",
                                                         "home",  "mind",     "social", "faith",   "other"};
constexpr std::array<std::string_view, 3> Types = {"check", "timer", "count"};
// SetKind, Card3 and Store compare against these exact strings; a new kind needs a look at all
// three.
constexpr std::array<std::string_view, 7> Kinds = {"daily", "weekdays", "interval", "perWeek",
                                                   "monthly", "once", "todo"};
// The empty id must stay first: Card3 replaces the text at position 0 and falls back to it for an
// unknown part.
constexpr std::array<std::string_view, 5> Parts = {"", "morning", "noon", "evening", "night"};
// TaskActions tests for these same words when a task is completed.
constexpr std::array<std::string_view, 3> PhotoRules = {"off", "bonus", "required"};
constexpr std::string_view Dash = "\u2014";

// Gives -1 for a value not in the list, which the controls receive as their selected position.
template <std::size_t N>
int IndexOf(const std::array<std::string_view, N>& list, std::string_view value) {
    auto it = std::find(list.begin(), list.end(), value);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// Keeps the order of ids, so a position picked among the texts is valid for the id array too.
template <std::size_t N>
std::vector<std::string> Texts(const std::array<std::string_view, N>& ids, std::string_view prefix) {
    std::vector<std::string> out;
    for (std::string_view id : ids) out.push_back(Loc::T(std::string(prefix) + std::string(id)));
    return out;
}

Platform::Label* Muted(Object* parent, std::string_view key) {
    return UIX::Label(parent, Loc::T(key), 13, Theme::Muted, true);
}

// Falls back to the given text whenever the key does not parse to a valid day, so callers can pass
// a stored date unchecked.
std::string DateOr(std::string_view key, bool withWeekday, std::string_view none) {
    std::int32_t day = Days::Parse(key);
    return Days::IsValid(day) ? Loc::Date(day, true, withWeekday) : std::string(none);
}

// Two columns sharing a row's width equally.
std::pair<Object*, Object*> Halves(Object* parent, float spacing) {
    Platform::HorizontalLayout* row = UIX::Row(parent, 10);
    row->ControlWidth = true;
    row->ExpandWidth = true;
    row->ChildAlignment = Align::UpperCenter;
    Platform::VerticalLayout* a = UIX::Column(&row->Owner(), spacing);
    Platform::VerticalLayout* b = UIX::Column(&row->Owner(), spacing);
    UIX::Size(&a->Owner(), 0, -1, 1);
    UIX::Size(&b->Owner(), 0, -1, 1);
    return {&a->Owner(), &b->Owner()};
}
}  // namespace

// An existing task is copied, so leaving without saving drops the edits and keeps the record. A
// new one starts from an engine document and gets the defaults below.
TaskEditor::TaskEditor(std::optional<TaskV> existing)
    : isNew_(!existing),
      draft_(existing ? existing->D->Copy() : App::Engine().NewDoc(Kinds::Task, "t")),
      t_(draft_) {
    if (!isNew_) {
        return;
    }
    // The task count serves twice: modulo the palette size it cycles the colours, so a count equal
    // to that size starts again at the first, and it is the new task's order value.
    std::size_t n = App::Db().Tasks(true).size();
    t_.SetIcon("square-check-big");
    t_.SetColor(Theme::Palette[n % Theme::Palette.size()]);
    t_.SetCategory("other");
    t_.SetType("check");
    t_.SetDifficulty(2);
    t_.SetStart(Days::Key(App::Today()));
    t_.SetScheduleKindValue("daily");
    t_.SetOrder(static_cast<double>(n));
}

std::string TaskEditor::SoundName(std::string_view sound) { return SoundLabel::Of(sound); }

void TaskEditor::Build(Object* body) {
    Platform::HorizontalLayout* head = Header(body, Loc::T(isNew_ ? "te.titleNew" : "te.titleEdit"), true);
    UIX::Button(&head->Owner(), Loc::T("save"), [this] { Save(); }, BtnStyle::Primary, "check", 38, 14);
    Object* col = &Body(body, true, 12)->Owner();
    Card1(col);
    Card2(col);
    Card3(col);
    Reminders(col);
    Card5(col);
    // Pausing, archiving and deleting make sense only for a task that is already stored.
    if (!isNew_) {
        Card6(col);
    }
    UIX::Button(col, Loc::T("save"), [this] { Save(); }, BtnStyle::Primary, "check", 46, 16);
}

// Name, look and category. Each picker's callback writes the draft and then redraws, because the
// field texts, badge and dot were built from the old values.
void TaskEditor::Card1(Object* col) {
    Object* card = &UIX::Card(col, 14, 10)->Owner();
    UIX::Field(card, Loc::T("te.name"), t_.Title(), [this] {
        Modal::AskText(Loc::T("te.namePrompt"), t_.Title(), [this](const std::string& text) {
            t_.SetTitle(Typed::Trim(text, 80));
            Redraw();
        }, {}, false, 80);
    }, "pen-line");

    // A colour that can't be parsed shows as the accent; the draft keeps its own value until
    // another colour is picked.
    Platform::Color color = Theme::Parse(t_.Color(), Theme::Accent);
    auto [left, right] = Halves(card, 4);
    Muted(left, "te.icon");
    Object* iconRow = &UIX::Row(left, 8)->Owner();
    UIX::Badge(iconRow, t_.Icon(), color, 44);
    // The captured colour can't go stale: picking a new one redraws the card and makes a new
    // closure.
    UIX::Button(iconRow, Loc::T("edit"), [this, color] {
        Modal::PickIcon(Loc::T("te.icon"), t_.Icon(), color, [this](const std::string& icon) {
            t_.SetIcon(icon);
            Redraw();
        });
    }, BtnStyle::Soft, {}, 36, 13);
    Muted(right, "te.color");
    Object* colorRow = &UIX::Row(right, 8)->Owner();
    UIX::Fixed(&UIX::Img(colorRow, Art::Circle(), color, "Dot")->Owner(), 36, 36);
    UIX::Button(colorRow, Loc::T("edit"), [this] {
        Modal::PickColor(Loc::T("te.color"), t_.Color(), [this](const std::string& hex) {
            t_.SetColor(hex);
            Redraw();
        });
    }, BtnStyle::Soft, {}, 36, 13);

    UIX::Field(card, Loc::T("te.category"), Loc::T("cat." + t_.Category()), [this] {
        Modal::Choose(Loc::T("te.category"), Texts(Categories, "cat."), IndexOf(Categories, t_.Category()),
                      [this](int i) {
                          // Ignores a position outside the list, which would otherwise index past
                          // the array.
                          if (i < 0 || i >= static_cast<int>(Categories.size())) return;
                          t_.SetCategory(Categories[i]);
                          Redraw();
                      });
    }, "tag");
}

void TaskEditor::Card2(Object* col) {
    Object* card = &UIX::Card(col, 14, 10)->Owner();
    std::string type = t_.Type();
    Muted(card, "te.type");
    UIX::Segmented(card, Texts(Types, "te.type."), IndexOf(Types, type), [this](int i) {
        if (i < 0 || i >= static_cast<int>(Types.size())) return;
        SetType(Types[i]);
    });
    // A check has no amount, so the target stepper is left out; its stored target stays in the
    // draft.
    if (type != "check") {
        bool timer = type == "timer";
        Muted(card, "te.target");
        std::string unit = t_.Unit();
        // Minutes run from 1 to 600 in steps of 5, counts from 1 to 999 in steps of 1. Changing
        // the target needs no redraw, and the copied unit stays right because editing it does
        // redraw.
        UIX::Stepper(card, t_.Target(), 1, timer ? 600 : 999, timer ? 5 : 1,
                     [timer, unit](int n) {
                         if (timer) return Loc::T("minutesN", "n", n);
                         return unit.empty() ? Loc::Num(n) : Loc::Num(n) + " " + unit;
                     },
                     [this](int n) { t_.SetTarget(n); });
    }
    if (type == "count") {
        UIX::Field(card, Loc::T("te.unit"), t_.Unit(), [this] {
            Modal::AskText(Loc::T("te.unit"), t_.Unit(), [this](const std::string& text) {
                t_.SetUnit(Typed::Trim(text, 20));
                Redraw();
            }, {}, false, 20);
        });
    }
    Muted(card, "te.difficulty");
    Platform::Handle<Platform::Label> hint;
    // The selector is built before the hint label exists, so its handler shares this empty handle,
    // which is filled once the label is made. That lets a tap change the hint's text without
    // redrawing the page.
    auto hintRef = std::make_shared<Platform::Handle<Platform::Label>>();
    UIX::Segmented(card, {Loc::T("diff.1"), Loc::T("diff.2"), Loc::T("diff.3"), Loc::T("diff.4")}, t_.Difficulty() - 1,
                   [this, hintRef](int i) {
                       // Positions run from 0 to 3 and difficulties from 1 to 4. Set this first,
                       // as BaseXp on the next line is read for the hint and has to reflect the
                       // new difficulty.
                       t_.SetDifficulty(i + 1);
                       if (Platform::Label* l = hintRef->Get()) l->SetText(Loc::T("te.xpHint", "n", t_.BaseXp()));
                   });
    *hintRef = Platform::Component::Ref(
        UIX::Label(card, Loc::T("te.xpHint", "n", t_.BaseXp()), 12.5f, Theme::Muted, false));
}

// Switches the type and replaces a target too small to be useful for it. A count of 3 turned into
// a timer becomes 30 minutes, and a timer of 1 turned into a count becomes 5; a timer of 45 turned
// into a count stays 45. The redraw then shows or hides the target and unit controls.
void TaskEditor::SetType(std::string_view type) {
    t_.SetType(type);
    // Reads the raw field with 0 as default, so a target never set also falls under both limits
    // and gets replaced.
    std::int32_t stored = draft_->I("target", 0);
    if (type == "timer" && stored <= 4) {
        t_.SetTarget(30);
    } else if (type == "count" && stored <= 1) {
        t_.SetTarget(5);
    }
    Redraw();
}

void TaskEditor::SetKind(std::string_view kind) {
    MapPtr s = t_.Schedule();
    s->Set("kind", Json(kind));
    if (kind == "weekdays" && t_.ScheduleDays().empty()) {
        std::vector<std::int32_t> days = {6, 0, 1, 2, 3};
        s->Set("days", Json(J::FromInts(days)));
    }
    if (kind == "monthly" && t_.ScheduleMonthDays().empty()) {
        std::vector<std::int32_t> days = {1};
        s->Set("monthDays", Json(J::FromInts(days)));
    }
    if (kind == "once" && t_.ScheduleDate().empty()) {
        s->Set("date", Json(std::string_view(Days::Key(App::Today()))));
    }
    // Day numbers mean different dates in the two calendars, so the one in use is recorded with
    // them. This is written each time monthly is chosen, even when the days were already there.
    if (kind == "monthly") {
        s->Set("calendar", Json(std::string_view(Loc::Jalali() ? "jalali" : "gregorian")));
    }
    Redraw();
}

// Shows one date and opens a picker for it, storing nothing itself. The shown text and the
// picker's opening day are separate, so a field can read "none" and still open on a useful day.
// With allowNone set, onPick must expect an invalid day meaning no date.
void TaskEditor::DateField(Object* parent, std::string_view label, std::string_view shown, std::string_view icon,
                           std::int32_t day, bool allowNone, bool calendar, std::function<void(std::int32_t)> onPick) {
    // Owned copy for the closure: the view may point to a temporary text that is gone by the time
    // the field is tapped.
    std::string title(label);
    UIX::Field(parent, title, shown, [title, day, allowNone, calendar, onPick] {
        Modal::PickDate(title, day, onPick, allowNone, Days::Invalid, calendar);
    }, icon);
}

// Schedule, part of the day and date range. Only the control belonging to the current kind is
// built, so a change of kind has to go through SetKind, which redraws.
void TaskEditor::Card3(Object* col) {
    Object* card = &UIX::Card(col, 14, 10)->Owner();
    std::string kind = t_.ScheduleKindValue();
    UIX::Field(card, Loc::T("te.schedule"), Loc::T("te.sch." + kind), [this, kind] {
        Modal::Choose(Loc::T("te.schedule"), Texts(Kinds, "te.sch."), IndexOf(Kinds, kind), [this](int i) {
            if (i < 0 || i >= static_cast<int>(Kinds.size())) return;
            SetKind(Kinds[i]);
        });
    }, "calendar");

    std::int32_t today = App::Today();
    if (kind == "weekdays") {
        std::vector<std::int32_t> stored = t_.ScheduleDays();
        std::vector<int> days(stored.begin(), stored.end());
        // Clearing every day is allowed here; Store refuses an empty selection when saving.
        UIX::Weekdays(card, days, [this](std::vector<int> picked) {
            std::vector<std::int32_t> v(picked.begin(), picked.end());
            t_.Schedule()->Set("days", Json(J::FromInts(v)));
        });
    } else if (kind == "interval") {
        UIX::Stepper(card, t_.ScheduleEvery(), 2, 60, 1, [](int n) { return Loc::T("te.every", "n", n); },
                     [this](int n) { t_.Schedule()->Set("every", Json(std::int64_t{n})); });
    } else if (kind == "perWeek") {
        UIX::Stepper(card, t_.SchedulePerWeek(), 1, 7, 1, [](int n) { return Loc::T("te.perWeek", "n", n); },
                     [this](int n) { t_.Schedule()->Set("perWeek", Json(std::int64_t{n})); });
    } else if (kind == "monthly") {
        MonthDays(card);
    } else if (kind == "once") {
        // An unreadable date shows a dash while the picker opens on today; nothing is written
        // until a day is picked.
        std::int32_t day = Days::Parse(t_.ScheduleDate());
        DateField(card, Loc::T("te.onDate"), DateOr(t_.ScheduleDate(), true, Dash), "calendar-days",
                  Days::IsValid(day) ? day : today, false, false, [this](std::int32_t picked) {
                      // This kind can't do without a date, so an invalid pick leaves the old one
                      // in place.
                      if (!Days::IsValid(picked)) return;
                      t_.Schedule()->Set("date", Json(std::string_view(Days::Key(picked))));
                      Redraw();
                  });
    } else if (kind == "todo") {
        UIX::Label(card, Loc::T("te.todoHint"), 12.5f, Theme::Muted, false);
        // The due date shares the "date" key with the once kind, so it survives a switch between
        // the two.
        std::int32_t due = Days::Parse(t_.ScheduleDate());
        DateField(card, Loc::T("te.dueDate"), DateOr(t_.ScheduleDate(), true, Loc::T("te.noDue")), "calendar-days",
                  Days::IsValid(due) ? due : today + 7, true, false, [this](std::int32_t picked) {
                      // An invalid pick means no due date here and is stored as an empty string,
                      // which the field then shows as the "no due" text.
                      std::string key = Days::IsValid(picked) ? Days::Key(picked) : std::string();
                      t_.Schedule()->Set("date", Json(std::string_view(key)));
                      Redraw();
                  });
    }

    Muted(card, "te.part");
    std::vector<std::string> partTexts = Texts(Parts, "part.");
    partTexts[0] = Loc::T("part.any");  // the empty part is any time of day
    // An unknown part gives -1, which is raised to 0 and shows as any time of day; the draft is
    // not changed by that.
    UIX::Segmented(card, partTexts, std::max(0, IndexOf(Parts, t_.Part())), [this](int i) {
        if (i < 0 || i >= static_cast<int>(Parts.size())) return;
        t_.SetPart(Parts[i]);
    });
    // With no part chosen, the one DayPart derives from the task is shown as a note only; it is
    // not written to the draft.
    if (t_.Part().empty()) {
        std::string fromReminder = DayPart::Of(t_);
        if (!fromReminder.empty()) {
            UIX::Label(card, Loc::T("te.partFromReminder", "part", Loc::T("part." + fromReminder)), 12, Theme::Muted,
                       false);
        }
    }

    // The one-off kinds get no range fields because Store sets their start and clears their end
    // itself.
    if (kind != "once" && kind != "todo") {
        auto [left, right] = Halves(card, 0);
        std::int32_t start = Days::Parse(t_.Start());
        DateField(left, Loc::T("te.start"), DateOr(t_.Start(), false, Dash), {}, Days::IsValid(start) ? start : today,
                  false, false, [this](std::int32_t picked) {
                      if (!Days::IsValid(picked)) return;
                      t_.SetStart(Days::Key(picked));
                      Redraw();
                  });
        // Unlike the start, the end may be cleared: an invalid pick stores an empty string.
        // Without an end the picker opens 30 days after today.
        std::int32_t end = Days::Parse(t_.End());
        DateField(right, Loc::T("te.end"), DateOr(t_.End(), false, Loc::T("te.noEnd")), {},
                  Days::IsValid(end) ? end : today + 30, true, false, [this](std::int32_t picked) {
                      t_.SetEnd(Days::IsValid(picked) ? Days::Key(picked) : std::string());
                      Redraw();
                  });
    }
}

// Draws the days of a month as toggles in rows of seven, marking those already chosen. A tap
// writes the new list to the draft and redraws to recolour the cells.
void TaskEditor::MonthDays(Object* parent) {
    std::vector<std::int32_t> chosen = t_.ScheduleMonthDays();
    UIX::Grid(parent, {44, 38}, {5, 5}, 7);
    // The grid was just added to the parent, so it is the last child; adding anything between
    // these two lines would pick the wrong object.
    Object* grid = parent->Child(parent->ChildCount() - 1);
    for (int i = 0; i < 32; ++i) {
        // 32 cells: positions 0 to 30 give days 1 to 31, and position 31 gives -1, which stands
        // for the last day of the month.
        std::int32_t value = i < 31 ? i + 1 : -1;
        bool on = std::find(chosen.begin(), chosen.end(), value) != chosen.end();
        Platform::Image* cell = UIX::Rounded(grid, on ? Theme::Accent : Theme::Track, 12, "D");
        Object* c = &cell->Owner();
        std::string text = value > 0 ? Loc::DigitsOnly(std::to_string(value)) : Loc::T("te.monthLast");
        Platform::Label* label = UIX::Label(c, text, value > 0 ? 14 : 10, on ? Theme::AccentInk : Theme::Ink, true,
                                            Align::MiddleCenter, false);
        UIX::Stretch(&label->Owner());
        UIX::Tap(c, [this, value] {
            // Takes the list from the draft at the time of the tap rather than from the copy used
            // for drawing.
            std::vector<std::int32_t> list = t_.ScheduleMonthDays();
            auto it = std::find(list.begin(), list.end(), value);
            if (it != list.end()) {
                list.erase(it);
            } else {
                // Appends without sorting: picking 15 and then 3 stores 15, 3. Code reading the
                // list can't count on ascending days.
                list.push_back(value);
            }
            t_.Schedule()->Set("monthDays", Json(J::FromInts(list)));
            Redraw();
        });
    }
}

// One inner card per reminder. The handlers keep a copy of the list and a position in it, which
// stay matched because adding, removing or changing a time goes through Commit, whose redraw
// builds new handlers.
void TaskEditor::Reminders(Object* col) {
    Object* card = &UIX::Card(col, 14, 8)->Owner();
    UIX::CardHead(card, Loc::T("te.reminders"), "bell", Theme::Accent);
    std::vector<Reminder> list = t_.Reminders();
    for (std::size_t i = 0; i < list.size(); ++i) {
        Reminder r = list[i];
        Object* inner = &UIX::Card(card, 10, 6, Theme::Dark ? Theme::Bg2 : Theme::Bg, false)->Owner();
        Object* row = &UIX::Row(inner, 8)->Owner();
        UIX::Button(row, Loc::Time(r.Time()), [this, list, i] {
            Modal::PickTime(Loc::T("ae.time"), Days::ParseTime(list[i].Time()), [this, list, i](int minute) {
                // The captured list is const, so the setter is called on a copy of the reminder.
                // This relies on copies sharing one record; were Reminder a plain value, the new
                // time would be lost before Commit.
                Reminder(list[i]).SetTime(Days::FormatTime(minute));
                Commit(list);
            });
        }, BtnStyle::Soft, "clock", 38, 15);
        UIX::Flex(row);
        UIX::IconButton(row, "trash-2", [this, list, i] {
            // Removes from a second copy, as the captured list is const inside the handler.
            std::vector<Reminder> rest = list;
            rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i));
            Commit(rest);
        }, Theme::Bad, 36);
        UIX::Field(inner, {}, SoundName(r.Sound()), [this, list, i] {
            const Reminder& it = list[i];
            Modal::PickSound(
                Loc::T("te.sound"), it.Sound(), it.Loud() || it.Alarm(),
                [this, list, i](const std::string& sound) {
                    Reminder(list[i]).SetSound(sound);
                    Commit(list);
                },
                true);
        }, "music");
        // Builds the handler for all three switches from a pointer to the setter. It stores the
        // list directly instead of calling Commit, because a flag changes neither the time order
        // nor the layout. Like the time handler, it relies on reminder copies sharing their
        // record.
        auto flag = [this, list](Reminder target, void (Reminder::*set)(bool)) {
            return [this, list, target, set](bool on) {
                Reminder view = target;
                (view.*set)(on);
                t_.SetReminders(list);
            };
        };
        UIX::SwitchRow(inner, Loc::T("te.loud"), {}, r.Loud(), flag(r, &Reminder::SetLoud));
        UIX::SwitchRow(inner, Loc::T("te.reminderAlarm"), {}, r.Alarm(), flag(r, &Reminder::SetAlarm));
        UIX::SwitchRow(inner, Loc::T("te.vibrate"), {}, r.Vibrate(), flag(r, &Reminder::SetVibrate));
    }
    UIX::Button(card, Loc::T("te.reminderAdd"), [this] {
        // The picker works in minutes of the day, so 540 opens it at 9:00.
        Modal::PickTime(Loc::T("ae.time"), 540, [this](int minute) {
            std::vector<Reminder> now = t_.Reminders();
            now.push_back(Reminder::Create(Days::FormatTime(minute)));
            Commit(now);
        });
    }, BtnStyle::Ghost, "bell-plus", 42, 14);
}

// The list arrives by value and is sorted by minutes of the day before it is stored: 14:00 (840)
// and 08:30 (510) come out as 08:30, 14:00. The sort is stable, so reminders at the same time keep
// their order.
void TaskEditor::Commit(std::vector<Reminder> reminders) {
    std::stable_sort(reminders.begin(), reminders.end(), [](const Reminder& a, const Reminder& b) {
        return Days::ParseTime(a.Time()) < Days::ParseTime(b.Time());
    });
    t_.SetReminders(reminders);
    Redraw();
}

void TaskEditor::Card5(Object* col) {
    Object* card = &UIX::Card(col, 14, 10)->Owner();
    Muted(card, "te.photo");
    UIX::Segmented(card, Texts(PhotoRules, "te.photo."), IndexOf(PhotoRules, t_.Photo()), [this](int i) {
        if (i < 0 || i >= static_cast<int>(PhotoRules.size())) return;
        t_.SetPhoto(PhotoRules[i]);
    });
    // Redraws because the XP stepper below exists only while the mission switch is on.
    UIX::SwitchRow(card, Loc::T("te.mission"), Loc::T("te.missionHint"), t_.Mission(), [this](bool on) {
        t_.SetMission(on);
        Redraw();
    });
    if (t_.Mission()) {
        UIX::Stepper(card, t_.MissionXp(), 10, 1000, 10, [](int n) { return Loc::Xp(n, true); },
                     [this](int n) { t_.SetMissionXp(n); });
    }

    std::vector<GoalV> goals;
    for (const DocPtr& d : App::Db().All(Kinds::Goal)) {
        GoalV g(d);
        // Only active goals that aren't deleted are offered. A task linked to another goal
        // therefore shows "none", yet keeps its link until the user picks something.
        if (!d->Deleted && g.Status() == "active") goals.push_back(g);
    }
    if (!goals.empty()) {
        // Stays -1 when no offered goal matches; the loop stops at the first match.
        int linked = -1;
        for (std::size_t i = 0; i < goals.size() && linked < 0; ++i) {
            if (goals[i].Id() == t_.GoalId()) linked = static_cast<int>(i);
        }
        std::string shown = linked >= 0 ? goals[linked].Title() : Loc::T("none");
        UIX::Field(card, Loc::T("te.goal"), shown, [this, goals, linked] {
            std::vector<std::string> options = {Loc::T("none")};
            for (const GoalV& g : goals) options.push_back(g.Title());
            // "None" takes position 0, so goals are shifted by one: linked -1 selects 0, and goal
            // 2 selects 3.
            Modal::Choose(Loc::T("te.goal"), options, linked + 1, [this, goals](int i) {
                // A position equal to the goal count is valid because of that shift: with three
                // goals, position 3 is goals[2].
                if (i < 0 || i > static_cast<int>(goals.size())) return;
                t_.SetGoalId(i == 0 ? std::string() : goals[i - 1].Id());
                Redraw();
            });
        }, "target");
    }

    UIX::Field(card, Loc::T("te.note"), t_.Note(), [this] {
        Modal::AskText(Loc::T("te.notePrompt"), t_.Note(), [this](const std::string& text) {
            t_.SetNote(Typed::Limit(text, 1000));
            Redraw();
        }, {}, true, 1000);
    }, "notebook-pen");
}

// Actions for a stored task. Pausing only changes the draft and waits for a save, while archiving
// and deleting take effect at once and leave the screen.
void TaskEditor::Card6(Object* col) {
    Object* card = &UIX::Card(col, 14, 8)->Owner();
    UIX::SwitchRow(card, Loc::T("te.paused"), {}, t_.Paused(), [this](bool on) { t_.SetPaused(on); });
    // Archiving saves the whole draft, other pending edits included, and has to pass the same
    // checks as the save button. If Store refuses, the flag is flipped back so that a later save
    // doesn't archive the task unasked. After a success nothing here touches the screen, which has
    // been popped.
    UIX::Button(card, Loc::T(t_.Archived() ? "te.unarchive" : "te.archive"), [this] {
        t_.SetArchived(!t_.Archived());
        if (!Store()) {
            t_.SetArchived(!t_.Archived());
        }
    }, BtnStyle::Ghost, "package-open", 42, 14);
    UIX::Button(
        card, Loc::T("delete"),
        [this] {
            Modal::Confirm(
                Loc::T("confirmDelete"), Loc::T("confirmDeleteText", "name", t_.Title()), Loc::T("delete"),
                [this] {
                    // Needs only the id, so unsaved edits don't matter; they go when the screen is
                    // popped.
                    App::Engine().Remove(Kinds::Task, draft_->Id);
                    if (Shell) Shell->Pop();
                },
                true);
        },
        BtnStyle::Danger, "trash-2", 42, 14);
}

// Drops the result because the screen closes on success and a toast explains a refusal.
void TaskEditor::Save() { Store(); }

// Checks the draft, adjusts it, saves it and closes the screen. Every check comes before the write
// it guards, so a refusal returns false with the draft unchanged and the editor still open.
bool TaskEditor::Store() {
    auto refuse = [](std::string_view key) {
        Toast::Show(Loc::T(key), "info", Theme::Warn);
        return false;
    };
    if (Typed::Blank(t_.Title())) {
        return refuse("te.needName");
    }
    std::string kind = t_.ScheduleKindValue();
    // Looks only at the chosen kind, so an empty day list left over from another kind doesn't
    // block the save.
    if ((kind == "weekdays" && t_.ScheduleDays().empty()) || (kind == "monthly" && t_.ScheduleMonthDays().empty())) {
        return refuse("te.needDays");
    }
    if (kind == "once") {
        std::string date = t_.ScheduleDate();
        if (!Days::IsValid(Days::Parse(date))) {
            return refuse("te.needDays");
        }
        // A once task starts on its own date and has no end, so a range left from an earlier kind
        // can't contradict it.
        t_.SetStart(date);
        t_.SetEnd("");
    }
    if (kind == "todo") {
        if (!Days::IsValid(Days::Parse(t_.Start())) || isNew_) {
            t_.SetStart(Days::Key(App::Today()));
        }
        t_.SetEnd("");
    }
    // Has to follow the adjustments above, which write into this same draft.
    App::Engine().Save(draft_);
    App::Sfx("sfx_done", 0.5f);
    Toast::Show(Loc::T("saved"), "check", Theme::Ok);
    // Last: popping ends this screen.
    if (Shell) Shell->Pop();
    return true;
}

}  // namespace Tavrel::UI
