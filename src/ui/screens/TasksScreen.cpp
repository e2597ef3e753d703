/*
 * Lists the tasks grouped by state, or draws the starter suggestions when the database returns
 * none. Build reads the tasks once and puts each into at most one list, then draws the lists
 * through two local helpers: one makes a card with its heading, the other fills it with rows. The
 * active group has a second form with move buttons in place of tappable rows, chosen by reorder_.
 * Switching the mode and moving a task both end in Redraw, so the buttons and the order are taken
 * from current data.
 */
#include "ui/screens/TasksScreen.h"

#include <string>
#include <string_view>
#include <vector>

#include "app/App.h"
#include "core/DayPart.h"
#include "core/Days.h"
#include "core/Db.h"
#include "core/ScheduleKind.h"
#include "loc/Loc.h"
#include "rules/Engine.h"
#include "rules/Progress.h"
#include "rules/SmartDay.h"
#include "ui/Theme.h"
#include "ui/Toast.h"
#include "ui/UIX.h"
#include "ui/screens/StarterTask.h"
#include "ui/screens/TaskActions.h"
#include "ui/screens/TodayScreen.h"

namespace Tavrel::UI {

using Core::DayPart;
using Core::Days;
using Core::Loc;
using Core::ScheduleKind;
using Core::TaskV;
using Platform::Padding;

namespace {

// A task without a part of the day has empty text here, which is looked up as "part.any".
std::string PartText(const TaskV& t) {
    std::string part = DayPart::Of(t);
    return Loc::T("part." + (part.empty() ? std::string("any") : part));
}

}  // namespace

void TasksScreen::Starter(Object* parent) {
    UIX::Label(parent, Loc::T("tasks.starter"), 13.5f, Theme::Muted, true, std::nullopt, true, "StarterHead");
    for (const StarterTask& s : StarterTask::All()) {
        // Minutes win over a count when both are above zero; with neither, the line says that the
        // task is for every day.
        std::string sub = s.Minutes > 0 ? Loc::T("minutesN", "n", s.Minutes)
                          : s.Count > 0 ? Loc::T("timesN", "n", s.Count)
                                        : Loc::T("everyDay");
        // The tap keeps a reference to s, so the list behind StarterTask::All must outlive the
        // row.
        UIX::ListRow(parent, s.Icon, Theme::Hex(s.Color), Loc::T(s.Key), sub, [&s] {
            s.Create();
            Toast::Show(Loc::T("saved"), "check", Theme::Ok);
        }, {}, false);
    }
}

// Each kind tested below returns its own text, and a kind that matches none of them reads as every
// day.
std::string TasksScreen::ScheduleText(const TaskV& t) {
    std::string kind = t.ScheduleKindValue();
    std::int32_t today = App::Today();
    if (kind == ScheduleKind::Weekdays) return Loc::DaysText(t.ScheduleDays());
    if (kind == ScheduleKind::Interval) return Loc::T("te.every", "n", t.ScheduleEvery());
    if (kind == ScheduleKind::PerWeek) return Loc::T("te.perWeek", "n", t.SchedulePerWeek());
    if (kind == ScheduleKind::Monthly) {
        std::vector<std::string> days;
        // A stored -1 stands for the last day of the month, so 1, 15 and -1 give two numbers and
        // the last-day text.
        for (int d : t.ScheduleMonthDays()) days.push_back(d == -1 ? Loc::T("te.monthLast") : Loc::Num(d));
        return Loc::T("te.monthDays") + ": " + Loc::Join(days);
    }
    // Text that holds no valid date gives a day that fails IsValid; the once and to-do kinds then
    // show only their name.
    std::int32_t date = Days::Parse(t.ScheduleDate());
    if (kind == ScheduleKind::Once)
        return Days::IsValid(date) ? Loc::RelativeDay(date, today) : Loc::T("te.sch.once");
    if (kind == ScheduleKind::Todo) {
        std::string text = Loc::T("te.sch.todo");
        if (Days::IsValid(date))
            text += std::string(Loc::Sep()) + Loc::T("todo.due", "when", Loc::RelativeDay(date, today));
        return text;
    }
    return Loc::T("everyDay");
}

void TasksScreen::Build(Object* body) {
    if (!App::I()) return;  // nothing to read before the host runs
    Core::Db& db = App::Db();
    std::int32_t today = App::Today();
    std::int32_t weekStart = App::Settings().WeekStart();

    Platform::HorizontalLayout* header = Header(body, Loc::T("tasks.title"), false);
    // Without a header there is no place for the buttons, so they are left out.
    if (header) {
        Object* h = &header->Owner();
        UIX::IconButton(h, "wand-sparkles", [] { TodayScreen::SmartDayButton(); }, Theme::Violet, 38,
                        Theme::Violet.WithAlpha(0.12f))
            ->Owner()
            .SetName("Wand");
        // The icon and colour are fixed when the button is built, so the mode change needs the
        // redraw to show.
        UIX::IconButton(h, reorder_ ? "check" : "arrow-up-down", [this] {
            reorder_ = !reorder_;
            Redraw();
        }, reorder_ ? Theme::Ok : Theme::Ink, 38, Theme::Accent.WithAlpha(0.1f))
            ->Owner()
            .SetName("Reorder");
        UIX::Button(h, Loc::T("tasks.new"), [] { TaskActions::Edit(std::nullopt); }, BtnStyle::Primary, "plus", 38, 14);
    }
    Object* column = &Body(body, true, 12)->Owner();
    std::vector<TaskV> tasks = db.Tasks(true);

    if (tasks.empty()) {
        Platform::VerticalLayout* card = UIX::Card(column, 18, 12);
        card->Owner().SetName("Empty");
        UIX::Empty(&card->Owner(), Loc::T("tasks.empty"), "list-todo");
        Starter(&card->Owner());
        return;
    }

    std::vector<TaskV> missions, active, paused, archived;
    for (const auto& t : tasks) {
        // The order of these tests decides the group: an archived mission is listed as archived
        // and a paused one as paused.
        if (t.Archived()) {
            archived.push_back(t);
        } else if (t.Paused()) {
            paused.push_back(t);
        } else if (t.Mission()) {
            // A one-day mission stays listed until the day after it.
            if (t.ScheduleKindValue() == ScheduleKind::Once) {
                std::int32_t date = Days::Parse(t.ScheduleDate());
                // With today at 100, a mission dated 99 is kept and one dated 98 is left out of
                // every group, as is one without a valid date.
                if (!Days::IsValid(date) || date < today - 1) continue;
            }
            missions.push_back(t);
        } else {
            active.push_back(t);
        }
    }

    // Returns null for an empty list, so no card with a bare heading appears and the caller skips
    // its rows. The id is used both for the object's name and for the key of the heading text.
    auto group = [&](std::string_view id, std::vector<TaskV>& list) -> Object* {
        if (list.empty()) return nullptr;
        Platform::VerticalLayout* card = UIX::Card(column, 12, 2);
        Object* o = &card->Owner();
        o->SetName("Group." + std::string(id));
        UIX::Label(o, Loc::T("tasks.group." + std::string(id)) + std::string(Loc::Sep()) + Loc::Num(list.size()), 13.5f,
                   Theme::Muted, true, std::nullopt, true, "GroupHead");
        return o;
    };
    // With parts on, a heading is drawn whenever a task's part differs from the one before it. The
    // list must therefore be sorted so that equal parts stand together, or a heading would repeat.
    auto rows = [&](Object* card, const std::vector<TaskV>& list, bool parts) {
        // Unset is not the same as empty text, which is a real value for tasks without a part; the
        // first row gets its heading in that case too.
        std::optional<std::string> last;
        for (const auto& t : list) {
            if (parts) {
                std::string part = DayPart::Of(t);
                if (!last || *last != part) TodayScreen::PartHead(card, part, false);
                last = part;
            }
            std::string sub = ScheduleText(t);
            std::int32_t streak = Core::Progress::TaskStreak(db, t, today, weekStart);
            if (streak >= 2) sub += std::string(Loc::Sep()) + Loc::T("task.streakN", "n", streak);
            UIX::ListRow(card, t.Icon(), Theme::Parse(t.Color(), Theme::Accent), t.Title(), sub,
                         [t] { TaskActions::Edit(t); });
        }
    };

    if (Object* card = group("missions", missions)) rows(card, missions, false);
    if (Object* card = group("active", active)) {
        if (reorder_) {
            UIX::Label(card, Loc::T("tasks.reorderHint"), 12, Theme::Muted);
            std::vector<TaskV> sorted = active;
            // Reordering works on the stored order alone, without day parts. The sort is stable,
            // so tasks with equal order keep their sequence.
            std::stable_sort(sorted.begin(), sorted.end(),
                             [](const TaskV& a, const TaskV& b) { return a.Order() < b.Order(); });
            for (const auto& t : sorted) {
                Platform::HorizontalLayout* row = UIX::Row(card, 8, Padding{4, 4, 6, 6}, "Move");
                Object* r = &row->Owner();
                UIX::Badge(r, t.Icon(), Theme::Parse(t.Color(), Theme::Accent), 34);
                Platform::VerticalLayout* col = UIX::Column(r, 0);
                UIX::Size(&col->Owner(), 0, -1, 1, -1, 0);
                UIX::Label(&col->Owner(), t.Title(), 14.5f, Theme::Ink, true, std::nullopt, false, "Title");
                UIX::Label(&col->Owner(), PartText(t), 12, Theme::Muted);
                for (int delta : {-1, 1}) {
                    std::string id = t.Id();
                    // Each button holds the whole list as it stood when the screen was built, and
                    // a delta of -1 for up or 1 for down. The captured list is const inside the
                    // lambda, so the move works on a copy. The redraw then gives the new buttons
                    // the new order.
                    UIX::IconButton(r, delta < 0 ? "arrow-up" : "arrow-down", [this, sorted, id, delta] {
                        std::vector<TaskV> list = sorted;
                        App::Engine().MoveTask(list, id, delta);
                        Redraw();
                    }, Theme::Ink, 36)
                        ->Owner()
                        .SetName(delta < 0 ? "Up" : "Down");
                }
            }
        } else {
            // The part headings drawn by rows depend on this sort, so it has to come first.
            Core::SmartDay::SortForDay(active);
            rows(card, active, true);
        }
    }
    if (Object* card = group("paused", paused)) rows(card, paused, false);
    if (Object* card = group("archived", archived)) rows(card, archived, false);
}

}  // namespace Tavrel::UI
