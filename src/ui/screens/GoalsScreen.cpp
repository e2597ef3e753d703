/*
 * Lists the goals as cards and turns presses on them into engine calls or an open editor. Build
 * collects the goals from the store, puts the active ones first and hands them one by one to
 * GoalCard. GoalCard has the progress computed once and derives the chip, bar, texts and available
 * actions from that result and the goal's status. The results of ticking a milestone and of
 * finishing a goal are passed to Fx to be shown.
 */
#include "ui/screens/GoalsScreen.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/App.h"
#include "core/Db.h"
#include "core/Days.h"
#include "loc/Loc.h"
#include "rules/Engine.h"
#include "rules/Goals.h"
#include "ui/Fx.h"
#include "ui/Modal.h"
#include "ui/Shell.h"
#include "ui/Theme.h"
#include "ui/UIX.h"
#include "ui/screens/GoalEditor.h"

namespace Tavrel::UI {

using Core::GoalProgress;
using Core::GoalV;
using Core::Loc;
using Platform::Object;

namespace {

// Passing no goal opens the editor on a new one. Without a shell the call does nothing.
void OpenEditor(std::optional<GoalV> goal) {
    if (Shell* shell = Shell::I) shell->Push(std::make_unique<GoalEditor>(std::move(goal)), true);
}

// A pace not named here, whatever its text, gets the neutral colour.
Platform::Color PaceColor(const std::string& pace) {
    if (pace == "behind" || pace == "overdue") return Theme::Bad;
    if (pace == "done" || pace == "ahead") return Theme::Ok;
    return Theme::Info;
}

// The amount per day in the unit the goal was set up with, whatever it is measured by now: a
// milestones goal measured by its tasks still shows two decimals.
std::string NeedText(const GoalV& g, double needPerDay) {
    std::string metric = g.Metric();
    // Milestones are few and spread over many days, so the daily share is small: 0.04 would round
    // to 0.0 with one decimal.
    if (metric == "milestones") return Loc::Num(needPerDay, 2);
    // Rounded up, so that keeping to the shown amount is enough: 12.1 minutes a day becomes 13.
    if (metric == "minutes") return Loc::T("minutesN", "n", static_cast<std::int64_t>(std::ceil(needPerDay)));
    return Loc::Num(needPerDay, 1);
}

}  // namespace

void GoalsScreen::Build(Object* body) {
    Platform::HorizontalLayout* head = Header(body, Loc::T("goals.title"), true);
    UIX::Button(&head->Owner(), Loc::T("goals.new"), [] { OpenEditor(std::nullopt); }, BtnStyle::Primary, "plus",
                38, 14);
    Object* column = &Body(body, true, 12)->Owner();
    UIX::Label(column, Loc::T("goals.lede"), 13.5f, Theme::Muted, false, std::nullopt, true);
    if (!App::I()) return;  // a shell running without the host has no records to list

    std::vector<GoalV> goals;
    for (const Core::DocPtr& d : App::Db().All("goal")) goals.emplace_back(d);
    // Active goals first; within each group the store's order is kept, which is as good as any.
    std::stable_sort(goals.begin(), goals.end(), [](const GoalV& a, const GoalV& b) {
        // True just for an active goal against one that is not. Two goals of the same group
        // compare as equal, which the sort needs for a valid order and which lets the stable sort
        // leave them in place.
        return a.StatusIs("active") && !b.StatusIs("active");
    });
    for (const GoalV& g : goals) GoalCard(column, g);

    if (goals.empty()) {
        Object* card = &UIX::Card(column, 18, 10, Theme::Card, true)->Owner();
        UIX::Empty(card, Loc::T("goals.empty"), "target");
        UIX::Button(card, Loc::T("goals.new"), [] { OpenEditor(std::nullopt); }, BtnStyle::Primary, "plus", 46, 16);
    }
}

// Draws one goal from its arguments and the store. Two colours are at work: the goal's own for the
// badge and bar, and one derived from the pace for the chip.
void GoalsScreen::GoalCard(Object* parent, const GoalV& g) {
    GoalProgress progress = Core::Goals::Compute(App::Db(), g, App::Today());
    Platform::Color color = Theme::Parse(g.Color(), Theme::Sky);
    Platform::Color paceColor = PaceColor(progress.Pace);
    std::string status = g.Status();
    bool active = status == "active";

    Object* card = &UIX::Card(parent, 16, 8, Theme::Card, true)->Owner();

    Object* title = &UIX::Row(card, 10)->Owner();
    UIX::Badge(title, g.Icon(), color, 40);
    Object* words = &UIX::Column(title, 2)->Owner();
    UIX::Size(words, 0, -1, 1, -1, 0);
    UIX::Label(words, g.Title(), 16.5f, Theme::Ink, true);
    if (std::string why = g.Why(); !why.empty())
        UIX::Label(words, "\u00AB" + why + "\u00BB", 12.5f, Theme::Muted, false);
    // The stored status goes before the computed pace in the chip's text: a dropped goal gets its
    // own chip, and one stored as done reads "done" even if the measure gives another pace.
    if (status == "dropped")
        UIX::Chip(title, Loc::T("goals.dropped"), Theme::Muted, false, 12.5f);
    else
        UIX::Chip(title, Loc::T("pace." + (status == "done" ? std::string("done") : progress.Pace)), paceColor, false,
                  12.5f);

    UIX::Bar(card, progress.Fraction, color, 10);

    // Shown when the progress was counted by linked tasks. Value and Target are cut to whole
    // numbers because they count tasks here.
    if (progress.Measure == "tasks") {
        UIX::Label(card,
                   Loc::T("goals.byTasks", "n", progress.LinkedTasks, "done",
                          static_cast<std::int64_t>(progress.Value), "total",
                          static_cast<std::int64_t>(progress.Target)),
                   12, Theme::Muted, false);
    }

    Object* percent = &UIX::Row(card, 6)->Owner();
    std::string share = Loc::Pct(progress.Fraction);
    // The expected share is added only when the goal spans at least one day.
    if (progress.DaysTotal >= 1)
        share += std::string(Loc::Sep()) + Loc::T("goals.expected", "n", Loc::Pct(progress.ExpectedFraction));
    UIX::FlexLabel(percent, share, 12.5f, Theme::Muted);
    std::string deadline;
    // The missing deadline is checked first, so a goal without one cannot be called overdue by its
    // DaysLeft. With a deadline, 0 days left already reads as overdue and 1 is the smallest count
    // shown.
    if (!Core::Days::IsValid(Core::Days::Parse(g.Deadline())))
        deadline = Loc::T("goals.noDeadline");
    else if (progress.DaysLeft < 1)
        deadline = Loc::T("goals.overdue");
    else
        deadline = Loc::T("goals.daysLeft", "n", progress.DaysLeft);
    UIX::Label(percent, deadline, 12.5f, Theme::Muted, false, std::nullopt, false);

    // The daily need and the projection are for a goal that still has work ahead: active, with a
    // span of days, and not yet at the "done" pace.
    if (active && progress.DaysTotal > 0 && progress.Pace != "done") {
        bool bad = progress.Pace == "behind" || progress.Pace == "overdue";
        std::string need = Loc::T("goals.need", "n", NeedText(g, progress.NeedPerDay)) + std::string(Loc::Sep()) +
                           Loc::T("goals.projected", "n", Loc::Pct(progress.ProjectedFraction));
        UIX::Label(card, need, 12.5f, bad ? Theme::Bad : Theme::Muted, bad, std::nullopt, true);
    }

    if (g.MetricIs("milestones")) {
        for (const Core::Milestone& m : g.Milestones()) {
            Object* row = &UIX::Row(card, 8, Platform::Padding{2, 2, 4, 4}, "Milestone")->Owner();
            bool done = m.Done();
            UIX::Icon(row, done ? "circle-check" : "circle", 20, done ? Theme::Ok : Theme::Muted);
            UIX::FlexLabel(row, m.Title(), 14, done ? Theme::Muted : Theme::Ink);
            if (active) {
                // The tap asks for the opposite of the state drawn in this row. The id is copied,
                // since m is just a reference within this loop. On inactive goals the rows are
                // shown but cannot be tapped.
                UIX::Tap(row, [g, id = m.Id(), done] { Fx::Show(App::Engine().SetMilestone(g, id, !done)); });
            }
        }
    }

    if (std::string reward = g.RewardText(); !reward.empty())
        UIX::Label(card, Loc::T("goals.reward") + ": " + reward, 12.5f, Theme::Gold, true, std::nullopt, true);

    Object* actions = &UIX::Row(card, 8)->Owner();
    // g refers to an element of the list that is local to Build, which is gone when a button is
    // pressed. The handlers on this card therefore capture the goal by value.
    UIX::Button(actions, Loc::T("edit"), [g] { OpenEditor(g); }, BtnStyle::Ghost, "pencil", 36, 13);
    if (active) {
        UIX::Button(
            actions, Loc::T("goals.finish"),
            [g] {
                Modal::Confirm(Loc::T("goals.finish"), Loc::T("goals.finishConfirm", "name", g.Title()),
                               Loc::T("goals.finish"), [g] { Fx::Show(App::Engine().FinishGoal(g)); }, false);
            },
            BtnStyle::Soft, "trophy", 36, 13);
    }
}

}  // namespace Tavrel::UI
