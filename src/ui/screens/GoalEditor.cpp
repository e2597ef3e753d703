/*
 * Edits one goal through a form laid over a draft record. The draft is a copy of a stored goal or
 * a freshly made one, and g_ is the view through which the controls read and write it. Most
 * controls change the draft and then ask for a redraw, so Build shows the new state. A link
 * between a goal and a task can be kept on either side, in the goal's id list or in the task's own
 * goal id; Linked merges the two, and LinkTasks edits the result. Save writes the changed tasks
 * first, then the draft, and then lets the engine evaluate the goals.
 */
#include "ui/screens/GoalEditor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "app/App.h"
#include "core/Db.h"
#include "core/Days.h"
#include "core/Milestone.h"
#include "core/TaskV.h"
#include "loc/Loc.h"
#include "rules/Engine.h"
#include "ui/Fx.h"
#include "ui/Modal.h"
#include "ui/Shell.h"
#include "ui/Theme.h"
#include "ui/Toast.h"
#include "ui/UIX.h"
#include "ui/screens/Typed.h"

namespace Tavrel::UI {

using Core::Days;
using Core::Loc;
using Platform::Object;

namespace {

// For an existing goal the setters must work on a copy, or an edit would show in the store before
// Save. For a new one, g is a view on doc: what is set through g is what the returned record
// holds.
Core::DocPtr DraftOf(const std::optional<Core::GoalV>& existing) {
    if (existing) return existing->D->Copy();
    Core::DocPtr doc = App::Engine().NewDoc("goal", "g");
    Core::GoalV g(doc);
    std::int32_t today = App::Today();
    g.SetStart(Days::Key(today));
    g.SetDeadline(Days::Key(today + 90));
    g.SetMetric("milestones");
    g.SetColor("#5FD0FF");
    g.SetIcon("target");
    return doc;
}

bool Holds(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

// draft_ must stay declared before g_ in the class: members are built in the order of declaration,
// and g_ is made from draft_.
GoalEditor::GoalEditor(std::optional<Core::GoalV> existing)
    : isNew_(!existing), draft_(DraftOf(existing)), g_(draft_) {}

// The unit depends on the metric: 3000 is minutes, which makes 50 hours, and 60 is days. Both
// "count" and "milestones" fall through to 50.
double GoalEditor::DefaultTarget(std::string_view metric) {
    if (metric == "minutes") return 3000;
    if (metric == "days") return 60;
    return 50;
}

void GoalEditor::PickMetric(int index) {
    // An index outside Metrics changes nothing and draws nothing.
    if (index < 0 || index >= static_cast<int>(std::size(Metrics))) return;
    std::string_view picked = Metrics[index];
    // This has to run before SetMetric, because it compares the pick with the metric still in the
    // draft. Picking the same metric again keeps a target above zero: "minutes" at 1200 stays
    // 1200, while a change to "days" starts at 60.
    if (!g_.MetricIs(picked) || g_.Target() <= 0) g_.SetTarget(DefaultTarget(picked));
    g_.SetMetric(std::string(picked));
    Redraw();
}

// Lays out the cards from the current draft. The handlers run after this method has returned, so
// they reach the draft through this and take copies of the locals they need.
void GoalEditor::Build(Object* body) {
    Platform::HorizontalLayout* head = Header(body, Loc::T(isNew_ ? "ge.titleNew" : "ge.titleEdit"), true);
    UIX::Button(&head->Owner(), Loc::T("save"), [this] { Save(); }, BtnStyle::Primary, "check", 38, 14);
    Object* column = &Body(body, true, 12)->Owner();
    Platform::Color color = Theme::Parse(g_.Color(), Theme::Sky);

    Object* names = &UIX::Card(column, 14, 10)->Owner();
    UIX::Field(
        names, Loc::T("ge.name"), g_.Title(),
        [this] {
            Modal::AskText(Loc::T("ge.namePrompt"), g_.Title(), [this](std::string answer) {
                // Trimmed here, so spaces around the typed name do not get into the draft.
                g_.SetTitle(Typed::Trim(answer));
                Redraw();
            }, std::nullopt, false, 100);
        },
        "target");
    UIX::Field(
        names, Loc::T("goals.why"), g_.Why(),
        [this] {
            Modal::AskText(Loc::T("ge.whyPrompt"), g_.Why(), [this](std::string answer) {
                g_.SetWhy(answer);
                Redraw();
            }, std::nullopt, true, 400);
        },
        "heart");
    Object* look = &UIX::Row(names, 8)->Owner();
    UIX::Badge(look, g_.Icon(), color, 44);
    UIX::Button(
        look, Loc::T("te.icon"),
        [this, color] {
            Modal::PickIcon(Loc::T("te.icon"), g_.Icon(), color, [this](std::string icon) {
                g_.SetIcon(icon);
                Redraw();
            });
        },
        BtnStyle::Soft, {}, 36, 13);
    UIX::Button(
        look, Loc::T("te.color"),
        [this] {
            Modal::PickColor(Loc::T("te.color"), g_.Color(), [this](std::string hex) {
                g_.SetColor(hex);
                Redraw();
            });
        },
        BtnStyle::Soft, {}, 36, 13);

    Object* span = &UIX::Card(column, 14, 10)->Owner();
    std::int32_t start = Days::Parse(g_.Start());
    std::int32_t deadline = Days::Parse(g_.Deadline());
    UIX::Field(
        span, Loc::T("ge.start"), Days::IsValid(start) ? Loc::Date(start, true, false) : std::string(),
        [this, start] {
            Modal::PickDate(Loc::T("ge.start"), start, [this](std::int32_t day) {
                // A result that is no valid day leaves the start as it was; the deadline below
                // treats the same result as a wish to clear it.
                if (!Days::IsValid(day)) return;
                g_.SetStart(Days::Key(day));
                Redraw();
            });
        },
        "calendar");
    UIX::Field(
        span, Loc::T("ge.deadline"),
        Days::IsValid(deadline) ? Loc::Date(deadline, true, true) : Loc::T("goals.noDeadline"),
        [this, deadline] {
            // Without a deadline the picker opens 30 days from today. That day is just a
            // suggestion: the draft changes when the picker answers.
            std::int32_t shown = Days::IsValid(deadline) ? deadline : App::Today() + 30;
            Modal::PickDate(
                Loc::T("ge.deadline"), shown,
                [this](std::int32_t day) {
                    // An empty string stands for no deadline. After the redraw it fails the
                    // IsValid check above, and the field shows the "no deadline" text.
                    g_.SetDeadline(Days::IsValid(day) ? Days::Key(day) : std::string());
                    Redraw();
                },
                true);
        },
        "flag");
    // A deadline that has passed shows 0 and not a negative count: three days late gives max(0,
    // -3) = 0.
    if (Days::IsValid(deadline))
        UIX::Label(span, Loc::T("goals.daysLeft", "n", std::max(0, deadline - App::Today())), 12.5f, Theme::Muted);

    Object* measure = &UIX::Card(column, 14, 10)->Owner();
    std::string metric = g_.Metric();
    UIX::Field(
        measure, Loc::T("ge.metric"), Loc::T("ge.metric." + metric),
        [this, metric] {
            std::vector<std::string> names;
            int selected = 0;
            // The names are added in the order of Metrics, so the index the chooser hands back can
            // go straight to PickMetric. A metric that is not in the list leaves the first entry
            // selected.
            for (std::string_view m : Metrics) {
                if (m == metric) selected = static_cast<int>(names.size());
                names.push_back(Loc::T("ge.metric." + std::string(m)));
            }
            Modal::Choose(Loc::T("ge.metric"), names, selected, [this](int index) { PickMetric(index); });
        },
        "sliders-horizontal");
    if (metric == "milestones") {
        UIX::Label(measure, Loc::T("ge.milestonesHint"), 12, Theme::Muted);
        std::vector<Core::Milestone> milestones = g_.Milestones();
        for (std::size_t i = 0; i < milestones.size(); ++i) {
            const Core::Milestone& m = milestones[i];
            Object* row = &UIX::Row(measure, 8, std::nullopt, "Milestone")->Owner();
            UIX::Icon(row, m.Done() ? "circle-check" : "circle", 20, m.Done() ? Theme::Ok : Theme::Muted);
            UIX::FlexLabel(row, m.Title(), 14.5f, Theme::Ink);
            UIX::IconButton(
                row, "trash-2",
                [this, i] {
                    // The list is read again on the press, and i is checked against its present
                    // length, so a row whose index no longer fits removes nothing. The redraw
                    // afterwards gives the remaining rows their new indices.
                    std::vector<Core::Milestone> list = g_.Milestones();
                    if (i >= list.size()) return;
                    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                    g_.SetMilestones(list);
                    Redraw();
                },
                Theme::Bad, 34);
        }
        UIX::Button(
            measure, Loc::T("ge.milestoneAdd"),
            [this] {
                Modal::AskText(Loc::T("ge.milestonePrompt"), "", [this](std::string answer) {
                    std::string title = Typed::Trim(answer);
                    // A title that is empty after trimming adds no milestone.
                    if (title.empty()) return;
                    std::vector<Core::Milestone> list = g_.Milestones();
                    list.push_back(Core::Milestone::Create(title));
                    g_.SetMilestones(list);
                    Redraw();
                }, std::nullopt, false, 120);
            },
            BtnStyle::Ghost, "plus", 40, 14);
        // Tasks of every type can be linked here; the minutes metric below narrows the list to
        // timer tasks.
        LinkTasks(measure, false);
    } else {
        UIX::Label(measure, Loc::T("ge.target"), 13, Theme::Muted, true);
        bool minutes = metric == "minutes";
        // For minutes the hours are a rounded reading of the same amount, not a part of it: 3000
        // shows as 50 hours and 3000 minutes. Other metrics show the plain number.
        auto format = [minutes](int v) {
            if (!minutes) return Loc::Num(v);
            return Loc::T("hoursN", "n", std::nearbyint(v / 60.0)) + std::string(Loc::Sep()) +
                   Loc::T("minutesN", "n", v);
        };
        // Clamped as a double before the cast, since casting a double that does not fit an int is
        // undefined. The bounds match the stepper's. The draft keeps its stored target until the
        // stepper reports a change.
        int value = static_cast<int>(std::min(100000.0, std::max(1.0, g_.Target())));
        // Minutes move in steps of 60, a whole hour at a time; the other metrics move by 1.
        UIX::Stepper(measure, value, 1, 100000, minutes ? 60 : 1, format,
                     [this](int v) { g_.SetTarget(static_cast<double>(v)); });
        LinkTasks(measure, minutes);
    }

    Object* reward = &UIX::Card(column, 14, 10)->Owner();
    UIX::Field(
        reward, Loc::T("goals.reward"), g_.RewardText(),
        [this] {
            Modal::AskText(Loc::T("ge.rewardPrompt"), g_.RewardText(), [this](std::string answer) {
                g_.SetRewardText(answer);
                Redraw();
            }, std::nullopt, false, 160);
        },
        "gift");

    // A new goal has no stored record yet, so dropping, reopening and deleting are offered for
    // existing goals alone.
    if (!isNew_) {
        Object* manage = &UIX::Card(column, 14, 8)->Owner();
        if (g_.StatusIs("active")) {
            UIX::Button(
                manage, Loc::T("goals.drop"),
                [this] {
                    // The status goes into the draft and through Save, so the other edits made in
                    // the form are stored along with it.
                    g_.SetStatus("dropped");
                    Save();
                },
                BtnStyle::Ghost, "x", 40, 14);
        } else {
            UIX::Button(
                manage, Loc::T("goals.reopen"),
                [this] {
                    g_.SetStatus("active");
                    Save();
                },
                BtnStyle::Ghost, "rotate-ccw", 40, 14);
        }
        UIX::Button(
            manage, Loc::T("delete"),
            [this] {
                // Deleting works on the stored record by its id and leaves the draft unsaved.
                std::string id = draft_->Id;
                Modal::Confirm(
                    Loc::T("confirmDelete"), Loc::T("confirmDeleteText", "name", g_.Title()), Loc::T("delete"),
                    [this, id] {
                        App::Engine().Remove("goal", id);
                        if (Shell) Shell->Pop();
                    },
                    true);
            },
            BtnStyle::Danger, "trash-2", 40, 14);
    }

    UIX::Button(column, Loc::T("save"), [this] { Save(); }, BtnStyle::Primary, "check", 46, 16);
}

// The goal's own ids come first, then tasks that point here themselves, without repeats. With ids
// a and b in the goal, and b and c pointing here, the result is a, b, c; once c is in
// unlinkFromTask_, it is a, b.
std::vector<std::string> GoalEditor::Linked() const {
    std::vector<std::string> ids = g_.TaskIds();
    for (const Core::TaskV& t : App::Db().Tasks())
        if (t.GoalIdIs(draft_->Id) && !Holds(unlinkFromTask_, t.Id()) && !Holds(ids, t.Id())) ids.push_back(t.Id());
    return ids;
}

void GoalEditor::LinkTasks(Object* parent, bool timersOnly) {
    UIX::Label(parent, Loc::T("ge.tasks"), 13, Theme::Muted, true);
    std::vector<std::string> linked = Linked();
    int drawn = 0;
    for (const Core::TaskV& t : App::Db().Tasks()) {
        if (timersOnly && !t.TypeIs("timer")) continue;
        std::string id = t.Id();
        bool ownLink = t.GoalIdIs(draft_->Id);
        // The handler asks Linked again and does not use the set read while drawing: a switch does
        // not redraw, so earlier switches may have changed the draft since.
        UIX::SwitchRow(parent, t.Title(), {}, Holds(linked, id), [this, id, ownLink](bool on) {
            std::vector<std::string> ids = Linked();
            if (on) {
                if (!Holds(ids, id)) ids.push_back(id);
                // Switching a task back on must also cancel its pending unlink, or Save would
                // still clear the task's own goal id.
                std::erase(unlinkFromTask_, id);
            } else {
                std::erase(ids, id);
                // Taking the id out of the goal's list is not enough for a task that points here
                // itself: Linked would add it again. It is remembered until Save can clear the
                // link on the task.
                if (ownLink && !Holds(unlinkFromTask_, id)) unlinkFromTask_.push_back(id);
            }
            // Stores the whole merged set, so after one switch the goal's list also names the
            // tasks that had been linked from their own side.
            g_.SetTaskIds(ids);
        });
        ++drawn;
    }
    // Counts the rows after the type filter, so the hint also appears when there are tasks but
    // none is a timer.
    if (drawn == 0) UIX::Label(parent, Loc::T("ge.noTasks"), 12.5f, Theme::Muted);
}

void GoalEditor::Save() {
    // A blank title stops here, before anything is stored, and the editor stays open.
    if (Typed::Blank(g_.Title())) {
        Toast::Show(Loc::T("ge.needName"), "info", Theme::Warn);
        return;
    }
    Core::Engine& engine = App::Engine();
    for (const std::string& id : unlinkFromTask_) {
        std::optional<Core::TaskV> task = App::Db().Task(id);
        // The task is looked up afresh: one that is gone, or that points to another goal by now,
        // is left alone.
        if (!task || !task->GoalIdIs(draft_->Id)) continue;
        Core::DocPtr copy = task->D->Copy();
        Core::TaskV(copy).SetGoalId("");
        engine.Save(copy);
    }
    // The draft is saved after the tasks and before EvaluateGoals, which is passed nothing and so
    // can take account of these edits only once they are stored.
    engine.Save(draft_);
    Fx::Show(engine.EvaluateGoals());
    Toast::Show(Loc::T("saved"), "check", Theme::Ok);
    // Leaving comes last; nothing in this method uses the editor after the pop.
    if (Shell) Shell->Pop();
}

}  // namespace Tavrel::UI
