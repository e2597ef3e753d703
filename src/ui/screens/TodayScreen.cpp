/*
 * Builds the home column from the day's status: greeting, progress summary, task list and a series
 * of cards, several of which appear only when they apply. Build evaluates the day once and passes
 * the same status to TasksCard and Cards, so their counts and rows agree. With no tasks to show it
 * stops after a welcome card. Taps work through Engine, TaskActions or the shell, and the screen's
 * own fold state, showDone_, survives a redraw. The part headings and the smart-day button are
 * shared with the tasks screen.
 */
#include "ui/screens/TodayScreen.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Sync.h"
#include "core/Clock.h"
#include "core/CompletionV.h"
#include "core/DayPart.h"
#include "core/Days.h"
#include "core/GoalV.h"
#include "core/Ids.h"
#include "core/TaskType.h"
#include "loc/Loc.h"
#include "rules/City.h"
#include "rules/Engine.h"
#include "rules/Goals.h"
#include "rules/Progress.h"
#include "rules/Quits.h"
#include "rules/Rewards.h"
#include "rules/SmartDay.h"
#include "rules/Stats.h"
#include "ui/Art.h"
#include "ui/Companion.h"
#include "ui/CompanionView.h"
#include "ui/Fx.h"
#include "ui/Modal.h"
#include "ui/Pop.h"
#include "ui/Shell.h"
#include "ui/Theme.h"
#include "ui/Toast.h"
#include "ui/UIX.h"
#include "ui/screens/AccountScreen.h"
#include "ui/screens/DayScreen.h"
#include "ui/screens/FocusScreen.h"
#include "ui/screens/GoalsScreen.h"
#include "ui/screens/RewardsScreen.h"
#include "ui/screens/TaskActions.h"
#include "ui/screens/TaskRow.h"
#include "ui/screens/Typed.h"
#include "ui/screens/VessaScreen.h"

namespace Tavrel::UI {

using Core::CompletionV;
using Core::DayPart;
using Core::DayStatus;
using Core::Loc;
using Core::TaskV;
using Platform::Color;
using Platform::Padding;

namespace {

// Takes ownership of the screen; when there is no shell, the screen is simply destroyed.
void Push(std::unique_ptr<View> screen) {
    if (Shell* shell = Shell::I; shell && screen) shell->Push(std::move(screen), true);
}

void SwitchTab(std::string_view tab) {
    if (Shell* shell = Shell::I) shell->SwitchTab(tab);
}

std::string Joined(std::initializer_list<std::string> parts) {
    std::string out;
    for (const auto& p : parts) {
        // The separator is added only once there is text before it, so the line never starts with
        // one.
        if (!out.empty()) out += Loc::Sep();
        out += p;
    }
    return out;
}

// A row's part of the day on the today screen: missions gather under a heading of their own.
std::string RowPart(const TaskV& t) { return t.Mission() ? std::string("mission") : DayPart::Of(t); }

void Rows(Object* card, const std::vector<TaskV>& tasks, std::int32_t day) {
    for (const auto& t : tasks) TaskRow::Build(card, t, day);
}

}  // namespace

// Compares minutes since midnight, with both ends included: 240 to 719 is 04:00 to 11:59, 720 to
// 959 ends at 15:59, and 960 to 1259 ends at 20:59. Night is the fallback because it runs across
// midnight, from 21:00 to 03:59.
std::string TodayScreen::Greeting() {
    std::int32_t m = App::Clock().MinuteOfDay(App::Now());
    if (m >= 240 && m <= 719) return Loc::T("hello.morning");
    if (m >= 720 && m <= 959) return Loc::T("hello.noon");
    if (m >= 960 && m <= 1259) return Loc::T("hello.evening");
    return Loc::T("hello.night");
}

Object* TodayScreen::PartHead(Object* parent, std::string_view part, bool now) {
    Platform::HorizontalLayout* row = UIX::Row(parent, 6, Padding{4, 4, 10, 2}, "PartHead");
    Object* o = &row->Owner();
    std::string_view icon = part == DayPart::Morning ? "sunrise"
                            : part == DayPart::Noon  ? "sun"
                            : part == DayPart::Evening ? "sunset"
                            : part == DayPart::Night   ? "moon"
                            : part == "mission"        ? "flag"
                            : part == "todo"           ? "list-todo"
                                                       : "clock";
    Color color = now ? Theme::Accent : Theme::Muted;
    UIX::Icon(o, icon, 16, color);
    UIX::FlexLabel(o, Loc::T("part." + std::string(part.empty() ? "any" : part)), 12.5f, color, true);
    if (now) UIX::Chip(o, Loc::T("part.now"), Theme::Accent);
    return o;
}

Object* TodayScreen::Character(Object* parent, const DayStatus& status, float height) {
    Platform::VerticalLayout* card = UIX::Card(parent, 8, 0, Theme::Bg2, false);
    Object* o = &card->Owner();
    o->SetName("Mascot");
    CompanionView* view = CompanionView::Create(o, height, true);
    std::string_view pose = "idle", face = "happy";
    // Something must be due before the mascot celebrates, so a day without due tasks keeps the
    // idle pose and happy face. A day that is partly done keeps them too.
    if (status.Due > 0 && status.AllDone()) {
        pose = "heart";
    } else if (status.Due > 0 && status.Done == 0) {
        face = "relaxed";
        // Minute 900 is 15:00, so the pose changes from 15:01 on if nothing is done by then.
        if (App::Clock().MinuteOfDay(App::Now()) > 900) pose = "hip";
    }
    // The view can be null; the card is returned all the same.
    if (view) view->SetRest(pose, face);
    return o;
}

std::int64_t TodayScreen::XpToday(const Core::Db& db, std::int32_t day) { return Core::Stats::XpOn(db, day); }

// Calls pick with the tapped mood, from 1 for the worst to 5 for the best.
Object* TodayScreen::MoodRow(Object* parent, std::function<void(int)> pick) {
    struct Mood {
        std::string_view Icon;
        Color Tint;
    };
    // Ordered from worst to best, since mood n takes entry n - 1. The first two share an icon and
    // differ only in tint.
    const Mood moods[] = {
        {"frown", Theme::Bad}, {"frown", Theme::Warn}, {"meh", Theme::Muted}, {"smile", Theme::Ok}, {"laugh", Theme::Accent},
    };
    Platform::HorizontalLayout* row = UIX::Row(parent, 6, std::nullopt, "Moods");
    for (int n = 1; n <= 5; ++n) {
        Platform::VerticalLayout* col = UIX::Column(&row->Owner(), 2, Padding{2, 2, 6, 6}, "Mood" + std::to_string(n));
        col->ChildAlignment = Platform::Align::MiddleCenter;
        UIX::Size(&col->Owner(), 0, -1, 1, -1, 0);
        UIX::Badge(&col->Owner(), moods[n - 1].Icon, moods[n - 1].Tint, 44);
        UIX::Label(&col->Owner(), Loc::T("mood." + std::to_string(n)), 11, Theme::Muted, false,
                   Platform::Align::MiddleCenter, false);
        // Each column keeps its own copy of pick, because the parameter is gone by the time of a
        // tap.
        UIX::Tap(&col->Owner(), [pick, n] { pick(n); });
    }
    return &row->Owner();
}

void TodayScreen::SmartDayButton() {
    // The plan is applied inside the confirm callback, so nothing changes before the user agrees.
    // The number that the engine returns goes into the toast.
    Modal::Confirm(Loc::T("smart.title"), Loc::T("smart.text"), Loc::T("smart.go"), [] {
        int n = App::Engine().ApplySmartDay();
        Toast::Show(Loc::T("smart.done", "n", n), "wand-sparkles", Theme::Violet);
        Companion::Say("smart_day");
    });
}

// Asks for a title and turns it into a one-day task marked as a mission. All the work happens in
// the callback, after the prompt has been answered.
void TodayScreen::NewMission() {
    Modal::AskText(Loc::T("mission.prompt"), "", [](std::string answer) {
        std::string title = Typed::Trim(answer, 120);
        // Trimming comes first, so an answer of spaces alone creates nothing.
        if (title.empty()) return;
        Core::Engine& engine = App::Engine();
        // One key serves as both the start and the scheduled date, so the two cannot differ. It is
        // taken when the answer arrives, not when the prompt opens.
        std::string today = Core::Days::Key(App::Today());
        Core::DocPtr doc = engine.NewDoc("task", "t");
        // The setters write through t into doc, which is why doc is what gets saved, and only
        // after the last field is set.
        TaskV t(doc);
        t.SetTitle(title);
        t.SetIcon("flag");
        t.SetColor("#F6B92B");
        t.SetCategory("other");
        t.SetType(Core::TaskType::Check);
        t.SetDifficulty(3);
        t.SetMission(true);
        t.SetMissionXp(100);
        t.SetStart(today);
        // The kind "once" together with the date limits the mission to this one day.
        t.Schedule()->Set("kind", Core::Json(std::string("once")));
        t.Schedule()->Set("date", Core::Json(today));
        engine.Save(doc);
        Companion::Say("mission_set");
    }, Loc::T("optional"), false, 120);
}

void TodayScreen::Build(Object* body) {
    if (!App::I()) return;  // nothing to read before the host runs
    Core::Db& db = App::Db();
    std::int32_t today = App::Today();
    Core::SettingsV settings = App::Settings();
    DayStatus status = Core::Progress::Evaluate(db, today, settings);
    Object* column = &Body(body, false, 12)->Owner();

    // The greeting and the account's sync state.
    Platform::HorizontalLayout* greet = UIX::Row(column, 10, Padding{2, 2, 6, 0}, "Greeting");
    Platform::VerticalLayout* words = UIX::Column(&greet->Owner(), 2, std::nullopt, "Words");
    UIX::Size(&words->Owner(), 0, -1, 1, -1, 0);
    std::string hello = Greeting();
    std::string name = settings.Name();
    // Without a name in the settings the plain greeting stays.
    if (!name.empty()) hello = Loc::T("hello.withName", "hello", hello, "name", name);
    UIX::Label(&words->Owner(), hello, 21, Theme::Ink, true, std::nullopt, true, "Hello");
    UIX::Label(&words->Owner(), Loc::Date(today, true, true), 13, Theme::Muted, false, std::nullopt, true, "Date");
    // The crossed-out cloud stands for every state except approved. An approved account shows the
    // plain cloud, or the refresh icon while changes are waiting.
    std::string_view syncIcon = "cloud-off";
    Color syncColor = Theme::Muted;
    if (Tavrel::Sync* sync = App::I() ? &App::SyncService() : nullptr; sync && sync->Status == Tavrel::Sync::State::Approved) {
        syncIcon = sync->Waiting() > 0 ? "refresh-cw" : "cloud";
        syncColor = Theme::Sky;
    }
    UIX::IconButton(&greet->Owner(), syncIcon, [] { Push(std::make_unique<AccountScreen>()); }, syncColor, 42,
                    Theme::Sky.WithAlpha(0.12f))
        ->Owner()
        .SetName("Sync");

    // A fresh start: nothing to show but the way to the first task.
    if (status.Due == 0 && status.Todos.empty() && db.Tasks(false).empty()) {
        if (settings.Character()) Character(column, status, 150);
        Platform::VerticalLayout* card = UIX::Card(column, 18, 12);
        card->Owner().SetName("Welcome");
        UIX::Label(&card->Owner(), Loc::T("tasks.empty"), 15, Theme::Ink, false, Platform::Align::UpperCenter);
        UIX::Button(&card->Owner(), Loc::T("today.addFirst"), [] { TaskActions::Edit(std::nullopt); },
                    BtnStyle::Primary, "plus", 46, 16);
        // Leaves out the summary, the task list and the other cards. A day with nothing due but
        // with tasks on record does not stop here; TasksCard then says that there is nothing to
        // do.
        return;
    }

    // The day's progress and the level.
    Platform::VerticalLayout* summary = UIX::Card(column, 12, 6);
    summary->Owner().SetName("Summary");
    Platform::HorizontalLayout* line = UIX::Row(&summary->Owner(), 12);
    // Skipped tasks are taken out of the total: 6 due with 1 skipped and 3 done reads 3/5 and
    // fills 0.6 of the ring. If all are skipped the total is 0, and the fraction is set to 0
    // instead of dividing by it.
    std::int32_t counted = std::max(0, status.Due - status.Skipped);
    double fraction = counted > 0 ? static_cast<double>(status.Done) / counted : 0;
    UIX::Ring(&line->Owner(), fraction, Theme::Accent, 64,
              Loc::Iso(Loc::DigitsOnly(std::to_string(status.Done) + "/" + std::to_string(counted))), "");
    Platform::VerticalLayout* right = UIX::Column(&line->Owner(), 4);
    UIX::Size(&right->Owner(), 0, -1, 1, -1, 0);
    Core::Rewards::Totals totals = Core::Rewards::Compute(db);
    Platform::HorizontalLayout* chips = UIX::Row(&right->Owner(), 6, std::nullopt, "Chips");
    UIX::Chip(&chips->Owner(), Loc::T("today.streakChip", "n", Core::Progress::CurrentStreak(db, App::Clock())),
              Theme::Gold);
    UIX::Chip(&chips->Owner(), Loc::T("levelN", "n", totals.Level), Theme::Accent);
    UIX::Chip(&chips->Owner(), Loc::Xp(XpToday(db, today), true), Theme::Violet);
    UIX::Bar(&right->Owner(), totals.LevelFraction(), Theme::Gold, 6);
    UIX::Label(&right->Owner(),
               Joined({Loc::T("stats.toNext", "n", Loc::Num(totals.NextLevelAt - totals.Xp)),
                       Loc::T("coinsN", "n", totals.Coins())}),
               11.5f, Theme::Muted);

    TasksCard(column, status, today);
    Cards(column, status, today);
}

// Splits the due tasks by their completion for today and draws the open ones first, then the done,
// the skipped and finally the to-dos. To-dos come from their own list in status and are not part
// of the counts in the headings.
void TodayScreen::TasksCard(Object* column, const DayStatus& status, std::int32_t today) {
    Core::Db& db = App::Db();
    Core::SettingsV settings = App::Settings();
    std::vector<TaskV> open, done, skipped;
    for (const auto& t : status.DueTasks) {
        // A task without a completion is open, and so is one whose completion is neither done nor
        // skipped, such as a count task that is halfway.
        Core::DocPtr doc = db.CompletionFor(t.Id(), today);
        if (!doc)
            open.push_back(t);
        else if (CompletionV c(doc); c.Done())
            done.push_back(t);
        else if (c.Skipped())
            skipped.push_back(t);
        else
            open.push_back(t);
    }
    // Must run before the rows are drawn, because the part headings rely on its order. The done
    // and skipped lists keep the order of status.
    Core::SmartDay::SortForDay(open);

    Platform::VerticalLayout* cardLayout = UIX::Card(column, 14, 4);
    Object* card = &cardLayout->Owner();
    card->SetName("Tasks");
    // The heading counts finished tasks only when none is open and at least one is done. In every
    // other case it counts the open ones, which can be 0.
    std::string title = open.empty() && !done.empty()
                            ? Loc::T("today.doneSection", "n", static_cast<int>(done.size()))
                            : Loc::T("today.leftSection", "n", static_cast<int>(open.size()));
    Platform::HorizontalLayout* head =
        UIX::CardHead(card, title, "list-checks", Theme::Accent, Loc::T("add"), [] { TaskActions::Edit(std::nullopt); });
    Platform::Button* wand = UIX::IconButton(&head->Owner(), "wand-sparkles", [] { SmartDayButton(); }, Theme::Violet,
                                             34, Theme::Violet.WithAlpha(0.12f));
    wand->Owner().SetName("Wand");
    // The wand was added last and moves one place forward: with four children it goes from index 3
    // to 2, which leaves the add button at the end.
    wand->Owner().SetSiblingIndex(head->Owner().ChildCount() - 2);

    if (status.Due == 0 && status.Todos.empty()) UIX::Empty(card, Loc::T("today.nothing"), "sun");

    std::string nowPart(DayPart::OfMinute(App::Clock().MinuteOfDay(App::Now())));
    // Starts unset because empty text is a valid part; a first task without a part still gets its
    // heading.
    std::optional<std::string> lastPart;
    for (const auto& t : open) {
        if (settings.TodayByPart()) {
            std::string part = RowPart(t);
            // A heading appears only where the part changes, and the one matching the current time
            // is marked as now. Missions use "mission" as their part, so they get a heading of
            // their own whatever their time of day.
            if (!lastPart || *lastPart != part) PartHead(card, part, part == nowPart);
            lastPart = part;
        }
        TaskRow::Build(card, t, today);
    }

    // The fold is offered only when there are both open and done tasks. With nothing open, the
    // done tasks are listed anyway and the card's title already gives their number.
    if (!done.empty() && !open.empty()) {
        Platform::HorizontalLayout* toggle = UIX::Row(card, 6, Padding{4, 4, 10, 4}, "DoneToggle");
        UIX::FlexLabel(&toggle->Owner(), Loc::T("today.doneSection", "n", static_cast<int>(done.size())), 13.5f,
                       Theme::Muted, true);
        UIX::Icon(&toggle->Owner(), showDone_ ? "chevron-up" : "chevron-down", 18, Theme::Muted);
        UIX::Tap(&toggle->Owner(), [this] {
            // Kept in the member, so the redraw that follows and later ones use the new state.
            showDone_ = !showDone_;
            Redraw();
        });
    }
    if (open.empty() || showDone_) Rows(card, done, today);

    if (!skipped.empty()) {
        UIX::Label(card, Loc::T("today.skippedSection", "n", static_cast<int>(skipped.size())), 13, Theme::Muted, true,
                   std::nullopt, true, "SkippedHead");
        Rows(card, skipped, today);
    }

    if (!status.Todos.empty()) {
        // Sorted as a copy, since status is shared with the other cards and is const here.
        std::vector<TaskV> todos = status.Todos;
        // The result is 64 bits wide so that the value for undated to-dos lies above every 32-bit
        // day number.
        auto dueOf = [](const TaskV& t) {
            std::int32_t d = Core::Days::Parse(t.ScheduleDate());
            // Undated to-dos after every dated one.
            return Core::Days::IsValid(d) ? static_cast<std::int64_t>(d) : std::numeric_limits<std::int64_t>::max();
        };
        std::stable_sort(todos.begin(), todos.end(), [&](const TaskV& a, const TaskV& b) {
            auto da = dueOf(a), dbb = dueOf(b);
            // The due day decides, and the stored order breaks ties. Undated to-dos all share one
            // value, so the stored order alone arranges them.
            if (da != dbb) return da < dbb;
            return a.Order() < b.Order();
        });
        PartHead(card, "todo", false);
        Rows(card, todos, today);
    }

    if (status.AllDone())
        UIX::Label(card, Loc::T("today.allDone"), 15, Theme::Ok, true, Platform::Align::UpperCenter, true, "AllDone");
}

// Each block decides by itself whether its card appears, and none uses the result of another, so
// the order here is only the order on screen. The focus card has no condition.
void TodayScreen::Cards(Object* column, const DayStatus& status, std::int32_t today) {
    Core::Db& db = App::Db();
    Core::SettingsV settings = App::Settings();
    Core::Engine& engine = App::Engine();

    if (settings.Character()) Character(column, status, 140);

    // Looks at all due tasks, finished or not, so a completed mission still keeps the offer of a
    // new one away for the rest of the day.
    bool missionDue = std::any_of(status.DueTasks.begin(), status.DueTasks.end(), [](const TaskV& t) { return t.Mission(); });
    if (!missionDue) {
        Platform::VerticalLayout* card = UIX::Card(column, 14, 8, Theme::Gold.WithAlpha(Theme::Dark ? 0.18f : 0.22f), false);
        card->Owner().SetName("Mission");
        UIX::CardHead(&card->Owner(), Loc::T("mission.today"), "flag", Theme::Gold);
        UIX::Label(&card->Owner(), Loc::T("mission.none"), 13.5f, Theme::Ink);
        UIX::Button(&card->Owner(), Loc::T("mission.set"), [] { NewMission(); }, BtnStyle::Gold, "flag", 42, 15);
    }

    std::vector<std::int32_t> chests = engine.UnopenedChests();
    if (!chests.empty()) {
        Platform::VerticalLayout* card = UIX::Card(column, 14, 8, Theme::Accent.WithAlpha(0.12f), false);
        card->Owner().SetName("Chests");
        Platform::HorizontalLayout* row = UIX::Row(&card->Owner(), 12);
        Platform::Image* chest = UIX::Img(&row->Owner(), Art::Fx("chest_closed"), Color::White(), "Chest");
        chest->PreserveAspect = true;
        UIX::Fixed(&chest->Owner(), 64, 60);
        chest->Owner().Add<Pop>();
        UIX::FlexLabel(&row->Owner(), Loc::T("today.chests", "n", static_cast<int>(chests.size())), 15, Theme::Ink, true);
        UIX::Button(&row->Owner(), Loc::T("today.openChest"), [] { Push(std::make_unique<RewardsScreen>()); },
                    BtnStyle::Primary, "gift", 40, 14);
    }

    DayStatus yesterday = Core::Progress::Evaluate(db, today - 1, settings);
    // Shown until minute 839, which is 13:59, and only if yesterday had due tasks that are still
    // open.
    if (yesterday.Due > 0 && !yesterday.Open.empty() && App::Clock().MinuteOfDay(App::Now()) <= 839) {
        Platform::VerticalLayout* card = UIX::Card(column, 14, 8, Theme::Info.WithAlpha(0.1f), false);
        card->Owner().SetName("Yesterday");
        UIX::Label(&card->Owner(), Loc::T("today.yesterdayOpen", "n", static_cast<int>(yesterday.Open.size())), 13.5f,
                   Theme::Ink);
        // The day is captured by value, so the button opens the day this card describes even when
        // it is tapped after midnight.
        UIX::Button(&card->Owner(), Loc::T("today.logYesterday"),
                    [today] { Push(std::make_unique<DayScreen>(today - 1)); }, BtnStyle::Soft, "history", 40, 14);
    }

    {
        Platform::VerticalLayout* card = UIX::Card(column, 14, 8, Theme::Violet.WithAlpha(0.1f), false);
        card->Owner().SetName("Focus");
        UIX::CardHead(&card->Owner(), Loc::T("focus.title"), "building-2", Theme::Violet, Loc::T("more"),
                      [] { SwitchTab("focus"); });
        Core::FocusStats focus = Core::City::Stats(db, App::Clock());
        // Under one minute of focus today the card shows a nudge in place of the minutes and
        // buildings.
        std::string text = focus.MinutesToday < 1
                               ? Loc::T("focus.nudge")
                               : Loc::T("focus.todayLine", "n", focus.MinutesToday, "b", focus.Buildings);
        UIX::Label(&card->Owner(), text, 13.5f, Theme::Ink);
        UIX::Button(&card->Owner(), Loc::T("focus.start"), [] { FocusScreen::Setup(std::nullopt); }, BtnStyle::Soft,
                    "timer", 42, 15);
    }

    // The record is found by an id built from the day. A deleted one counts as missing, so the
    // card comes back after a check-in has been deleted.
    Core::DocPtr checkin = db.Get("checkin", Core::Ids::Checkin(today));
    if (!checkin || checkin->Deleted) {
        Platform::VerticalLayout* card = UIX::Card(column, 14, 8);
        card->Owner().SetName("Checkin");
        UIX::CardHead(&card->Owner(), Loc::T("today.checkin"), "smile", Theme::Gold);
        // The mood is logged for the day the card was built for, which the callback carries with
        // it.
        MoodRow(&card->Owner(), [today](int mood) { Fx::Show(App::Engine().Checkin(today, mood, 0, "", "")); });
    }

    if (settings.VessaEnabled()) {
        for (const auto& quit : Core::Quits::All(db, false)) {
            // Only those marked for the home screen get a card, and there is one card for each of
            // them.
            if (!quit.OnHome()) continue;
            Core::VessaStats s = Core::Quits::Compute(db, quit, App::Clock(), Loc::Jalali());
            Color color = Theme::Parse(quit.Color(), Theme::Sky);
            Platform::VerticalLayout* card = UIX::Card(column, 14, 8);
            card->Owner().SetName("Quit");
            // Copied out because quit belongs to the loop, while both callbacks below run after it
            // has ended.
            std::string id = quit.Id();
            UIX::CardHead(&card->Owner(), quit.Title(), quit.Icon(), color, Loc::T("more"), [id] {
                // Selected before the switch, so the choice is already made when the tab opens.
                VessaScreen::Select(id);
                SwitchTab("vessa");
            });
            Platform::HorizontalLayout* row = UIX::Row(&card->Owner(), 10);
            UIX::Label(&row->Owner(), Loc::Num(s.StreakDays), 40, color, true, std::nullopt, false, "Days");
            UIX::FlexLabel(&row->Owner(), Joined({Loc::T("q.daysFree"), Loc::T("q.next", "n", s.NextMilestone)}), 13.5f,
                           Theme::Muted);
            UIX::Bar(&card->Owner(), s.MilestoneFraction, color, 8);
            UIX::Button(&card->Owner(), Loc::T("today.urgeButton"), [id] { VessaScreen::Sos(id); }, BtnStyle::Soft,
                        "shield-alert", 42, 15);
        }
    }

    // Draws at most one card: the loop ends at the first active goal whose pace is "behind" or
    // "overdue". Further ones are reached through the heading's button, which opens the goals
    // screen.
    for (const auto& doc : db.All("goal", false)) {
        Core::GoalV goal(doc);
        if (goal.Status() != "active") continue;
        Core::GoalProgress p = Core::Goals::Compute(db, goal, today);
        if (p.Pace != "behind" && p.Pace != "overdue") continue;
        Platform::VerticalLayout* card = UIX::Card(column, 14, 6, Theme::Bad.WithAlpha(0.1f), false);
        card->Owner().SetName("GoalBehind");
        UIX::CardHead(&card->Owner(), Loc::T("today.goalsBehind"), "triangle-alert", Theme::Bad, Loc::T("more"),
                      [] { Push(std::make_unique<GoalsScreen>()); });
        UIX::Label(&card->Owner(), goal.Title(), 15, Theme::Ink, true);
        UIX::Bar(&card->Owner(), p.Fraction, Theme::Bad, 8);
        // The amount needed per day is shown first. With less than one day left the overdue text
        // takes the place of the day count, so 0 reads as overdue and 1 as a day left.
        UIX::Label(&card->Owner(),
                   Joined({Loc::T("goals.need", "n", Loc::Num(p.NeedPerDay, 1)),
                           p.DaysLeft < 1 ? Loc::T("goals.overdue") : Loc::T("goals.daysLeft", "n", p.DaysLeft)}),
                   12.5f, Theme::Muted);
        break;
    }
}

}  // namespace Tavrel::UI
