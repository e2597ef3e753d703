/*
 * Checks the tasks tab: the suggestions shown while there are no tasks, the groups tasks fall
 * into, moving them by hand and the one-line schedule summary. The screen tests open the tab with
 * List and read titles back through Group, which finds a group's card by its object name. The
 * TaskTextTest cases never look at the screen; they call StarterTask and TasksScreen directly on
 * stored tasks.
 */
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "core/Json.h"
#include "rules/Engine.h"
#include "ui/screens/StarterTask.h"
#include "ui/screens/TasksScreen.h"

#include "DayFixture.h"

namespace Tavrel::UI {
namespace {

using Core::Loc;

struct TasksScreenTest : DayTest {
    void List() {
        shell->SwitchTab("tasks");
        d.Frames(3);
    }
    // The titles of a group's rows, in order.
    std::vector<std::string> Group(std::string_view id) {
        std::vector<std::string> out;
        Platform::Object* card = Named(Screen(), "Group." + std::string(id));
        // A group without a card gives an empty list, so a test sees no difference between a
        // missing group and one without titles.
        if (!card) return out;
        Walk(card, [&](Platform::Object* o) {
            // A title is either the first Text in a Column, which leaves out the smaller lines
            // below it, or an object named Title.
            if (o->Name() == "Text" && o->Parent() && o->Parent()->Name() == "Column" &&
                o->Parent()->Child(0) == o)
                out.push_back(TextOf(*o));
            if (o->Name() == "Title") out.push_back(TextOf(*o));
        });
        return out;
    }
    // The id must belong to a stored task, as the result of the lookup is used unchecked.
    double OrderOf(std::string_view id) { return Db().Task(id)->Order(); }
};

TEST_F(TasksScreenTest, WithNoTaskOnlyTheSuggestionsShow) {
    List();
    EXPECT_TRUE(ShowsKey("tasks.empty"));
    EXPECT_TRUE(ShowsKey("tasks.starter"));
    struct Row {
        const char* Key;
        std::string Subtitle;
    };
    // In the order shown on the screen. The subtitle reflects the task that a tap would create:
    // water's 8 times is its target of 8, and reading's 20 minutes its timer of 20.
    const Row rows[] = {
        {"starter.duolingo", Loc::T("everyDay")},         {"starter.language", Loc::T("minutesN", "n", 60)},
        {"starter.study", Loc::T("minutesN", "n", 60)},   {"starter.read", Loc::T("minutesN", "n", 20)},
        {"starter.exercise", Loc::T("everyDay")},         {"starter.water", Loc::T("timesN", "n", 8)},
        {"starter.sleep", Loc::T("everyDay")},
    };
    std::vector<std::string> want = {Loc::T("tasks.title"), Loc::T("tasks.new"), Loc::T("tasks.empty"),
                                      Loc::T("tasks.starter")};
    for (const Row& r : rows) {
        want.push_back(Loc::T(r.Key));
        want.push_back(r.Subtitle);
    }
    // Compares every text on the screen in order, so an extra or missing label fails as well as a
    // wrong one.
    EXPECT_EQ(Texts(Screen()), want);
}

TEST_F(TasksScreenTest, AStarterTaskIsStoredInTheCurrentLanguageAndTheListReplacesTheSuggestions) {
    List();
    // One tap stores the suggestion, with no editor and no save in between.
    ASSERT_TRUE(Tap("starter.water"));
    EXPECT_TRUE(ShowsKey("saved"));
    std::vector<Core::TaskV> tasks = Db().Tasks(true);
    ASSERT_EQ(tasks.size(), 1u);
    std::string id = tasks[0].Id();
    // The whole document is compared, key order included. Title and unit are stored as words in
    // the current language, not as keys; the start is today, and the order is 0 because no task
    // came before.
    EXPECT_EQ(Data("task", id), R"({"title":")" + Loc::T("starter.water") +
                                    R"(","icon":"droplet","color":"#3A7BD5","category":"health","type":"count",)"
                                    R"("difficulty":1,"start":"2024-03-10","order":0,"target":8,"unit":")" +
                                    Loc::T("starter.glasses") + R"(","schedule":{"kind":"daily"},"reminders":[]})");
    EXPECT_FALSE(ShowsKey("tasks.starter"));
    // List is not called again, so the open screen has redrawn itself.
    EXPECT_EQ(Group("active"), (std::vector<std::string>{Loc::T("starter.water")}));
}

// What needs the host but not the shell.
struct TaskTextTest : TasksScreenTest {
    bool Drives() const override { return false; }
};

TEST_F(TaskTextTest, AStarterTasksOrderCountsTheTasksBeforeItArchivedOnesToo) {
    Task("t_a", R"({"title": "Read", "type": "check"})");
    Task("t_b", R"({"title": "Old", "type": "check", "archived": true})");
    Task("t_c", R"({"title": "Gone", "type": "check"})");
    // A removed task no longer counts, while the archived one does: t_a and t_b make the expected
    // order 2.
    App::Engine().Remove("task", "t_c");
    // The fourth suggestion is reading, which explains the timer and its 20 minutes.
    Core::TaskV t = StarterTask::All()[3].Create();
    EXPECT_EQ(t.Order(), 2);
    EXPECT_EQ(t.Target(), 20);
    EXPECT_EQ(t.Type(), "timer");
}

TEST_F(TasksScreenTest, TasksFallIntoMissionsActivePausedAndArchived) {
    Task("t_read", R"({"title": "Read", "type": "check"})");
    // Today is 10 March. A mission dated yesterday is still listed, but this one, two days old,
    // appears in none of the four groups, and neither does the one-off without a date. A daily
    // mission has no date to pass and stays.
    Task("t_old", R"({"title": "Old mission", "type": "check", "mission": true, "schedule": {"kind": "once", "date": "2024-03-08"}})");
    Task("t_yday", R"({"title": "Yesterday's mission", "type": "check", "mission": true, "schedule": {"kind": "once", "date": "2024-03-09"}})");
    Task("t_nodate", R"({"title": "Undated mission", "type": "check", "mission": true, "schedule": {"kind": "once"}})");
    Task("t_daily", R"({"title": "Daily mission", "type": "check", "mission": true})");
    // Archived and paused come before mission: both of these are missions, yet each lands in the
    // group of its state.
    Task("t_arch", R"({"title": "Archived mission", "type": "check", "mission": true, "archived": true})");
    Task("t_pause", R"({"title": "Paused mission", "type": "check", "mission": true, "paused": true})");
    List();
    EXPECT_EQ(Group("missions"), (std::vector<std::string>{"Yesterday's mission", "Daily mission"}));
    EXPECT_EQ(Group("active"), (std::vector<std::string>{"Read"}));
    EXPECT_EQ(Group("paused"), (std::vector<std::string>{"Paused mission"}));
    EXPECT_EQ(Group("archived"), (std::vector<std::string>{"Archived mission"}));
    EXPECT_TRUE(Shows(Loc::T("tasks.group.missions") + std::string(Loc::Sep()) + Loc::Num(2)));
}

TEST_F(TasksScreenTest, ReorderModeMovesActiveTasksOnly) {
    Task("t_a", R"({"title": "Alpha", "type": "check", "order": 0})");
    Task("t_b", R"({"title": "Beta", "type": "check", "order": 1})");
    Task("t_c", R"({"title": "Gamma", "type": "check", "order": 2})");
    Task("t_p", R"({"title": "Paused", "type": "check", "paused": true, "order": 3})");
    List();
    EXPECT_EQ(CountNamed(Screen(), "Move"), 0);
    Platform::Object* toggle = Named(Screen(), "Reorder");
    ASSERT_NE(toggle, nullptr);
    ASSERT_TRUE(TapObject(*toggle));
    EXPECT_TRUE(ShowsKey("tasks.reorderHint"));
    // One control for each of the three active rows; the paused task gets none although it has an
    // order too.
    EXPECT_EQ(CountNamed(Screen(), "Move"), 3);
    EXPECT_EQ(Group("paused"), (std::vector<std::string>{"Paused"}));

    // Two other children come before the rows in the card, so row 0 is child 2. The card is looked
    // up on each call, because a move changes the rows.
    auto arrow = [&](int row, const char* name) { return Named(Named(Screen(), "Group.active")->Child(row + 2), name); };
    ASSERT_TRUE(TapObject(*arrow(0, "Up")));  // the first row cannot go up
    EXPECT_EQ(Group("active"), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
    ASSERT_TRUE(TapObject(*arrow(0, "Down")));
    EXPECT_EQ(Group("active"), (std::vector<std::string>{"Beta", "Alpha", "Gamma"}));
    // The move is stored at once: Beta takes 0, Alpha takes 1 and Gamma keeps 2, so the orders
    // still run from 0 without gaps.
    EXPECT_EQ(OrderOf("t_b"), 0);
    EXPECT_EQ(OrderOf("t_a"), 1);
    EXPECT_EQ(OrderOf("t_c"), 2);
    ASSERT_TRUE(TapObject(*arrow(2, "Down")));  // nor the last one down
    EXPECT_EQ(Group("active"), (std::vector<std::string>{"Beta", "Alpha", "Gamma"}));
}

TEST_F(TaskTextTest, TheScheduleSummaryNamesEachKind) {
    struct Case {
        const char* Name;
        const char* Schedule;
        std::string Text;
    };
    // All seven weekdays read the same as daily, and days stored as 3, 1 read like 1, 3. In
    // monthDays, -1 is the last day of the month. A one-off or to-do without a readable date falls
    // back to the name of its kind. With today at 10 March, the to-do of the 9th is still worded
    // as due yesterday, where the row on the day screen would call it overdue.
    const Case cases[] = {
        {"daily", R"({"kind": "daily"})", Loc::T("everyDay")},
        {"all weekdays", R"({"kind": "weekdays", "days": [0, 1, 2, 3, 4, 5, 6]})", Loc::T("everyDay")},
        {"two weekdays", R"({"kind": "weekdays", "days": [3, 1]})", Loc::DaysText({1, 3})},
        {"interval", R"({"kind": "interval", "every": 3})", Loc::T("te.every", "n", 3)},
        {"per week", R"({"kind": "perWeek", "perWeek": 4})", Loc::T("te.perWeek", "n", 4)},
        {"month days", R"({"kind": "monthly", "monthDays": [1, 15, -1]})",
         Loc::T("te.monthDays") + ": " + Loc::Join({Loc::Num(1), Loc::Num(15), Loc::T("te.monthLast")})},
        {"once", R"({"kind": "once", "date": "2024-03-11"})", Loc::T("tomorrow")},
        {"once undated", R"({"kind": "once", "date": "x"})", Loc::T("te.sch.once")},
        {"to-do", R"({"kind": "todo", "date": "2024-03-09"})",
         Loc::T("te.sch.todo") + std::string(Loc::Sep()) + Loc::T("todo.due", "when", Loc::T("yesterday"))},
        {"to-do undated", R"({"kind": "todo"})", Loc::T("te.sch.todo")},
    };
    for (const Case& c : cases) {
        // Task hands back the stored task, so the summary is made from what the database holds.
        Core::TaskV t = Task(std::string("t_") + c.Name, std::string(R"({"title": "T", "schedule": )") + c.Schedule + "}");
        EXPECT_EQ(TasksScreen::ScheduleText(t), c.Text) << c.Name;
    }
}

}  // namespace
}  // namespace Tavrel::UI
