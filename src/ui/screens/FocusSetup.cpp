// The setup sheet of a new focus session: its length, the building it raises, an optional task
// and an optional shared room.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/App.h"
#include "core/TaskType.h"
#include "loc/Loc.h"
#include "platform/Handle.h"
#include "platform/Prefs.h"
#include "rules/City.h"
#include "rules/Engine.h"
#include "rules/Progress.h"
#include "ui/Art.h"
#include "ui/Companion.h"
#include "ui/Group.h"
#include "ui/Modal.h"
#include "ui/Shell.h"
#include "ui/Theme.h"
#include "ui/Toast.h"
#include "ui/UIX.h"
#include "ui/screens/FocusRunScreen.h"
#include "ui/screens/FocusScreen.h"

namespace Tavrel::UI {

using namespace Platform;
using Core::Loc;

namespace {

// What the sheet and its callbacks share. They hold it by shared pointer because they run after
// Setup has returned. Widgets are kept as handles and tested before use, as a chooser or text
// prompt may answer when they no longer exist. The sheet is held weakly because its own callbacks
// hold this state, and a strong pointer would let the two keep each other alive.
struct SetupState {
    int Minutes = 25;
    std::string Building;
    std::optional<Core::TaskV> Task;
    std::string Room;
    // Filled once in Setup. The task chooser turns a row number into an index here, so the order
    // must not change while it is open.
    std::vector<Core::TaskV> Candidates;
    Handle<Label> Big, TaskText, RoomText;
    Handle<Object> Grid;
    std::weak_ptr<Modal> Sheet;
};

std::string MinutesText(int n) { return Loc::T("minutesN", "n", n); }

// Redraws all cells from the current minutes and building, so it has to run after either changes.
// It does nothing once the grid is gone.
void FillGrid(const std::shared_ptr<SetupState>& st) {
    Object* grid = st->Grid.Get();
    if (!grid) return;
    UIX::Clear(grid);
    for (const Core::BuildingDef& def : Core::City::Buildings) {
        std::string id(def.Id);
        // With 25 minutes set, a building that needs 40 is drawn faded and labelled with its 40
        // minutes instead of its name.
        bool longEnough = st->Minutes >= def.MinMinutes;
        bool chosen = id == st->Building;
        Image* cell = UIX::Rounded(grid, chosen ? Theme::Soft(Theme::Accent, 0.22f) : Color::Clear(), 14, "Cell");
        Object* o = &cell->Owner();
        Group<VerticalLayout>(o, Padding{2, 2, 4, 4}, 2, Align::UpperCenter, false);
        std::shared_ptr<Sprite> sprite = Art::Fx("city_" + id);
        Image* b = UIX::Img(o, sprite ? sprite : Art::Icon("building-2"), Color::White().WithAlpha(longEnough ? 1 : 0.35f),
                            "B");
        b->PreserveAspect = true;
        UIX::Fixed(&b->Owner(), 52, 64);
        if (longEnough)
            UIX::Label(o, Loc::T("bld." + id), 10.5f, Theme::Ink, false, Align::MiddleCenter);
        else
            UIX::Label(o, MinutesText(def.MinMinutes), 10.5f, Theme::Muted, false, Align::MiddleCenter);
        std::int32_t least = def.MinMinutes;
        // The flag is the one from the time of drawing. It stays right because SetMinutes refills
        // the grid, which gives each cell a new callback.
        UIX::Tap(o, [st, id, longEnough, least] {
            if (!longEnough) {
                Toast::Show(Loc::T("focus.needMinutes", "n", least), "timer", Theme::Info);
                return;
            }
            st->Building = id;
            // Refilling moves the highlight, but it also clears the cell whose tap is being
            // handled, so this stays the last step.
            FillGrid(st);
        });
    }
}

// A building that is still allowed at the new length is kept; otherwise the best one for that
// length replaces it. This happens before the grid is filled, so the highlight shows the building
// that would be started.
void SetMinutes(const std::shared_ptr<SetupState>& st, int minutes) {
    st->Minutes = minutes;
    if (Label* big = st->Big.Get()) big->Value = MinutesText(minutes);
    if (!Core::City::Allowed(st->Building, minutes)) st->Building = std::string(Core::City::BestFor(minutes));
    FillGrid(st);
}

// Row 0 is "none", so candidate i sits in row i + 1: the third one has index 2, appears in row 3
// and is read back as 3 - 1. A preselected task that is not among the candidates leaves "none"
// marked.
void ChooseTask(const std::shared_ptr<SetupState>& st) {
    std::vector<std::string> options{Loc::T("none")};
    int selected = 0;
    for (std::size_t i = 0; i < st->Candidates.size(); ++i) {
        options.push_back(st->Candidates[i].Title());
        if (st->Task && st->Candidates[i].Id() == st->Task->Id()) selected = static_cast<int>(i) + 1;
    }
    Modal::Choose(Loc::T("focus.forTask"), options, selected, [st](int row) {
        if (row <= 0 || row > static_cast<int>(st->Candidates.size()))
            st->Task.reset();
        else
            st->Task = st->Candidates[row - 1];
        if (Label* t = st->TaskText.Get()) t->Value = st->Task ? st->Task->Title() : Loc::T("none");
    });
}

void AskRoom(const std::shared_ptr<SetupState>& st) {
    Modal::AskText(Loc::T("focus.room"), st->Room,
                   [st](std::string text) {
                       // The typed text is cleaned first, so the state, the stored preference and
                       // the label all carry the same code. A text with fewer than 4 usable
                       // characters clears the remembered room as well.
                       st->Room = FocusScreen::RoomCode(text);
                       App::Prefs().Set(FocusScreen::RoomKey, st->Room);
                       if (Label* t = st->RoomText.Get())
                           t->Value = st->Room.empty() ? Loc::T("focus.roomNone") : st->Room;
                   },
                   std::string("ABC123"), false, 12);
}

// The order matters: the engine creates the session first, because both the start message and the
// new screen need it. The chosen length is saved too, as the default for the next setup.
void Go(const std::shared_ptr<SetupState>& st) {
    if (ModalPtr sheet = st->Sheet.lock()) sheet->Close();
    int minutes = st->Minutes;
    App::SaveSettings([minutes](Core::SettingsV& s) { s.SetFocusMinutes(minutes); });
    // Without a task both texts stay empty, and the running screen then leaves out its task line.
    std::string taskId = st->Task ? st->Task->Id() : std::string();
    std::string label = st->Task ? st->Task->Title() : std::string();
    Core::FocusV session = App::Engine().StartFocus(minutes, st->Building, taskId, label, st->Room);
    FocusRunScreen::PostStart(session);
    Companion::Say("focus_start");
    if (Shell* shell = Shell::I) shell->Push(std::make_unique<FocusRunScreen>(session), true);
}

}  // namespace

void FocusScreen::Setup(const std::optional<Core::TaskV>& task) {
    auto st = std::make_shared<SetupState>();
    // A timer task brings its own length, held to the stepper's range: a target of 5 becomes 10
    // and one of 240 becomes 180. Otherwise the saved length is used.
    st->Minutes = task && task->Type() == Core::TaskType::Timer ? std::clamp(task->Target(), 10, 180)
                                                                 : App::Settings().FocusMinutes();
    st->Building = std::string(Core::City::BestFor(st->Minutes));
    st->Room = App::Prefs().Get(RoomKey);
    Core::DayStatus today = Core::Progress::Evaluate(App::Db(), App::Today(), App::Settings());
    // Open tasks of the Count type are not offered; the to-dos below are added whatever their
    // type.
    for (const Core::TaskV& t : today.Open)
        if (t.Type() != Core::TaskType::Count) st->Candidates.push_back(t);
    for (const Core::TaskV& t : today.Todos) st->Candidates.push_back(t);
    st->Task = task;

    ModalPtr sheet = Modal::Sheet(Loc::T("focus.setup"), [st](VerticalLayout* body, const ModalPtr&) {
        Object* o = &body->Owner();
        Label* big = UIX::Label(o, MinutesText(st->Minutes), 34, Theme::Ink, true, Align::MiddleCenter, false, "Big");
        st->Big = Component::Ref(big);
        UIX::Stepper(o, st->Minutes, 10, 180, 5, MinutesText, [st](int v) { SetMinutes(st, v); });
        UIX::Label(o, Loc::T("focus.build"), 13, Theme::Muted, true);
        st->Grid = UIX::Grid(o, {84, 104}, {6, 6}, 4)->Owner().Ref();
        FillGrid(st);
        Label* taskText = UIX::Field(o, Loc::T("focus.forTask"), st->Task ? st->Task->Title() : Loc::T("none"),
                                     [st] { ChooseTask(st); }, "list-checks");
        st->TaskText = Component::Ref(taskText);
        Label* roomText = UIX::Field(o, Loc::T("focus.room"), st->Room.empty() ? Loc::T("focus.roomNone") : st->Room,
                                     [st] { AskRoom(st); }, "users", Loc::T("focus.roomHint"));
        st->RoomText = Component::Ref(roomText);
        UIX::Button(o, Loc::T("focus.go"), [st] { Go(st); }, BtnStyle::Primary, "play", 46, 16);
    });
    // Set once the sheet exists. Go reads it when the button is tapped and closes the sheet
    // through it.
    st->Sheet = sheet;
}

}  // namespace Tavrel::UI
