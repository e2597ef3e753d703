/*
 * Turns a tap on a task into an engine call, a sheet or a pushed screen. Primary and Open are the
 * guarded entrances: both reload the task, then stop if it is gone or the day lies ahead. Primary
 * picks one action from the task's state and type, while Open builds a sheet whose buttons lead
 * into the other methods. Those work with the task they are handed, so the reload and the day
 * check must come before them.
 */
#include "ui/screens/TaskActions.h"

#include <algorithm>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "app/App.h"
#include "core/CompletionV.h"
#include "core/Db.h"
#include "core/TaskType.h"
#include "loc/Loc.h"
#include "rules/Engine.h"
#include "ui/Fx.h"
#include "ui/Modal.h"
#include "ui/Photos.h"
#include "ui/Shell.h"
#include "ui/Theme.h"
#include "ui/Toast.h"
#include "ui/UIX.h"
#include "ui/screens/TimerScreen.h"
#include "ui/screens/Typed.h"

// The task editor and the timer screen's task constructor arrive with their own screens; until
// then the editor opens nothing and the timer screen is made from the task's id.
#if __has_include("ui/screens/TaskEditor.h")
#include "ui/screens/TaskEditor.h"
// Decides at build time whether Edit has a body; without the header the pencil button still shows
// but Edit does nothing.
#define TAVREL_HAS_TASK_EDITOR 1
#endif

namespace Tavrel::UI {

using Core::CompletionV;
using Core::Loc;
using Core::TaskV;
using Core::TaskType;

namespace {

// The task as stored now; none once it was deleted (a notification can outlive its task).
std::optional<TaskV> Live(const TaskV& task) { return App::Db().Task(task.Id()); }

// The null document of a day without a record becomes nullopt here, so callers test the optional
// and never wrap a null.
std::optional<CompletionV> CompletionOf(const TaskV& task, std::int32_t day) {
    Core::DocPtr doc = App::Db().CompletionFor(task.Id(), day);
    if (!doc) return std::nullopt;
    return CompletionV(doc);
}

// A record alone is not enough: a skipped or partly logged day has one too.
bool IsDone(const TaskV& task, std::int32_t day) {
    auto c = CompletionOf(task, day);
    return c && c->Done();
}

// With no shell or no screen this does nothing, and the unused screen is destroyed with the
// pointer.
void Push(std::unique_ptr<View> screen) {
    if (Shell* shell = Shell::I; shell && screen) shell->Push(std::move(screen), true);
}

// A template only so that the constructor branch that does not fit is discarded uncompiled; in a
// plain function both branches would have to compile.
template <class S = TimerScreen>
std::unique_ptr<View> TimerFor(const TaskV& task, std::int32_t day) {
    if constexpr (std::is_constructible_v<S, std::optional<TaskV>, std::int32_t>)
        return std::make_unique<S>(std::optional<TaskV>(task), day);
    else
        return std::make_unique<S>(task.Id(), day);
}

}  // namespace

// A guard to be used as "if NotYet, return". Today and past days pass, so a forgotten day can
// still be filled in.
bool TaskActions::NotYet(std::int32_t day) {
    if (day <= App::Today()) return false;
    Toast::Show(Loc::T("task.notYet"), "calendar-days", Theme::Muted);
    return true;
}

void TaskActions::Primary(const TaskV& task, std::int32_t day) {
    std::optional<TaskV> t = Live(task);
    if (!t || NotYet(day)) return;
    // Sends a finished task to its sheet, so a second tap on the tick neither completes it again
    // nor adds to its count.
    if (IsDone(*t, day)) {
        Open(*t, day);
        return;
    }
    // A count gains 1 per tap. A timer runs only for today; for an earlier day the minutes are
    // asked instead, since that time can't be measured any more. Everything else is completed
    // outright.
    std::string type = t->Type();
    if (type == TaskType::Count)
        Fx::Show(App::Engine().AddProgress(t, day, 1, "app"));
    else if (type == TaskType::Timer && day == App::Today())
        StartTimer(*t, day);
    else if (type == TaskType::Timer)
        LogAmount(*t, day);
    else
        Done(*t, day);
}

// With "required", nothing is recorded until a photo id arrives, so backing out leaves the day as
// it was. With "bonus", the task completes at once and the toast about the photo follows.
void TaskActions::Done(const TaskV& task, std::int32_t day) {
    if (task.Photo() == "required") {
        Photos::Ask(task, day, [task, day](std::optional<std::string> photoId) {
            if (photoId) Fx::Show(App::Engine().Complete(task, day, "app", *photoId, -1));
        });
        return;
    }
    Fx::Show(App::Engine().Complete(task, day, "app", {}, -1));
    if (task.Photo() == "bonus") Toast::Show(Loc::T("task.photoBonus"), "camera", Theme::Sky);
}

void TaskActions::DoneWithPhoto(const TaskV& task, std::int32_t day) {
    // Read before the photo is asked, so the choice between attaching and completing rests on the
    // state at the tap.
    bool wasDone = IsDone(task, day);
    Photos::Ask(task, day, [task, day, wasDone](std::optional<std::string> photoId) {
        if (!photoId) return;
        if (wasDone)
            Fx::Show(App::Engine().AttachPhoto(task, day, *photoId));
        else
            Fx::Show(App::Engine().Complete(task, day, "app", *photoId, -1));
    });
}

// Keeps the target within 5 to 30: a target of 45 starts at 30, 20 stays 20, and 3 becomes 5.
int TaskActions::StartMinutes(const TaskV& task) { return std::max(5, std::min(task.Target(), 30)); }

void TaskActions::LogAmount(const TaskV& task, std::int32_t day) {
    // Holds its own copies of task and day, because the number sheet calls it after this method
    // has returned.
    auto log = [task, day](int v) { Fx::Show(App::Engine().AddProgress(task, day, v, "app")); };
    if (task.Type() == TaskType::Timer) {
        Modal::PickNumber(Loc::T("task.logMinutes"), StartMinutes(task), 1, 600, 5,
                          [](int v) { return Loc::T("minutesN", "n", v); }, log);
        return;
    }
    std::string unit = task.Unit();
    Modal::PickNumber(Loc::T("task.logCount"), 1, 1, 999, 1,
                      [unit](int v) { return unit.empty() ? Loc::Num(v) : Loc::Num(v) + " " + unit; }, log);
}

void TaskActions::StartTimer(const TaskV& task, std::int32_t day) { Push(TimerFor(task, day)); }

void TaskActions::Edit([[maybe_unused]] const std::optional<TaskV>& task) {
#ifdef TAVREL_HAS_TASK_EDITOR
    Push(std::make_unique<TaskEditor>(task));
#endif
}

void TaskActions::Open(const TaskV& task, std::int32_t day) {
    std::optional<TaskV> live = Live(task);
    if (!live || NotYet(day)) return;
    TaskV t = *live;
    std::optional<CompletionV> c = CompletionOf(t, day);
    // Read once: the sheet shows the day as it was when it opened.
    bool done = c && c->Done();
    // Skipped, in progress and done are read separately because each opens a different set of
    // buttons below.
    bool skipped = c && c->Skipped();
    bool progress = c && c->InProgress();
    bool noPhoto = !c || c->PhotoId().empty();
    std::string type = t.Type();
    std::int32_t today = App::Today();

    Modal::Sheet(t.Title(), [=](Platform::VerticalLayout* body, const ModalPtr& modal) {
        Object* b = &body->Owner();
        // Closes this sheet before running the action, as several actions open a sheet or push a
        // screen of their own.
        auto button = [b, modal](std::string_view key, BtnStyle style, std::string_view icon,
                                 std::function<void()> then) {
            UIX::Button(b, Loc::T(key), [modal, then = std::move(then)] {
                modal->Close();
                then();
            }, style, icon, 46, 16);
        };

        std::string when = Loc::RelativeDay(day, today);
        if (done)
            when += std::string(Loc::Sep()) + Loc::T("done");
        else if (skipped)
            when += std::string(Loc::Sep()) + Loc::T("fx.skipped");
        UIX::Label(b, when, 13, Theme::Muted);
        // Testing done first also protects the dereference: done is true only if c holds a record.
        if (done && c->Xp() > 0) {
            std::string xp = Loc::Xp(c->Xp(), true);
            if (c->Crit()) xp += std::string(Loc::Sep()) + Loc::T("fx.crit");
            UIX::Label(b, xp, 15, Theme::Gold, true);
        }

        // A check gets only "mark done". A count gets logging and "mark done", and a timer adds
        // "start" when the day is today.
        if (!done) {
            if (type == TaskType::Check)
                button("task.markDone", BtnStyle::Primary, "check", [t, day] { Done(t, day); });
            if (type == TaskType::Timer && day == today)
                button("task.startTimer", BtnStyle::Primary, "timer", [t, day] { StartTimer(t, day); });
            if (type == TaskType::Count || type == TaskType::Timer) {
                button(type == TaskType::Timer ? "task.logMinutes" : "task.logCount", BtnStyle::Soft, "plus",
                       [t, day] { LogAmount(t, day); });
                button("task.markDone", BtnStyle::Ghost, "check", [t, day] { Done(t, day); });
            }
        }
        // A finished day offers a photo even where the task's rule is "off", but the button goes
        // once a photo is attached.
        if ((t.Photo() != "off" || done) && noPhoto)
            button("task.addPhoto", BtnStyle::Soft, "camera", [t, day] { DoneWithPhoto(t, day); });
        if (!done && !skipped)
            button("skip", BtnStyle::Ghost, "skip-forward", [t, day] {
                Modal::AskText(Loc::T("task.skipReason"), "", [t, day](std::string reason) {
                    Fx::Show(App::Engine().Skip(t, day, Typed::Trim(reason, 200)));
                }, Loc::T("optional"), false, 200);
            });
        // Progress counts too, so a partly logged amount can be taken back before the task is
        // done.
        if (done || skipped || progress)
            button("undo", BtnStyle::Ghost, "undo-2", [t, day] { Fx::Show(App::Engine().Undo(t, day)); });
        button("task.openEditor", BtnStyle::Plain, "pencil", [t] { Edit(t); });
    });
}

}  // namespace Tavrel::UI
