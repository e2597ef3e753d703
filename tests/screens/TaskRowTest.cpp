/*
 * Checks the small line under a task's title and what ticking a task does to the list. The tests
 * store their tasks and complete some through the engine before the screen opens, then look rows
 * up by title and compare their text with the Loc text for the same values. The last test ticks a
 * row on the open screen instead, to see the redraw.
 */
#include <memory>
#include <string>

#include "app/App.h"
#include "rules/Engine.h"

#include "DayFixture.h"

namespace Tavrel::UI {
namespace {

using Core::Loc;

struct TaskRowTest : DayTest {
    // Goes through the engine and not a tap, so a test can complete past days and give amounts of
    // its own.
    void Done(std::string_view id, std::int32_t day, int value = -1) {
        App::Engine().Complete(Db().Task(id), day, "app", {}, value);
    }
    // Reads the reward from the stored completion, so the expected texts hold whatever the reward
    // rules give.
    int Xp(std::string_view id, std::int32_t day) { return Core::CompletionV(Db().CompletionFor(id, day)).Xp(); }
};

TEST_F(TaskRowTest, TheMetaLineShowsItsPartsInOrder) {
    Task("t_mission", R"({"title": "Call", "type": "check", "mission": true, "schedule": {"kind": "once", "date": "2024-03-10"}})");
    // The later time comes first on purpose: the row lists times as stored, 18:30 and then 09:05,
    // without sorting.
    Task("t_times", R"({"title": "Pills", "type": "check", "reminders": [{"time": "18:30"}, {"time": "09:05"}]})");
    Task("t_timesDone", R"({"title": "Vitamins", "type": "check", "reminders": [{"time": "18:30"}]})");
    Task("t_big", R"({"title": "Steps", "type": "count", "target": 8000, "unit": "steps"})");
    Task("t_min", R"({"title": "Run", "type": "timer", "target": 20})");
    Task("t_plain", R"({"title": "Plain", "type": "check"})");
    Task("t_streak", R"({"title": "Yoga", "type": "check", "start": "2024-03-01"})");
    Done("t_timesDone", Day0);
    // Far over the target of 8000. The row shows the amount as 99999, its upper limit, and adds
    // the reward behind it.
    Done("t_big", Day0, 123456);
    // Completes 8, 9 and 10 March, oldest first, which makes a streak of 3.
    for (int back = 2; back >= 0; --back) Done("t_streak", Day0 - back);
    Push(std::make_unique<DayScreen>(Day0));

    std::string sep(Loc::Sep());
    struct Case {
        const char* Title;
        std::string Meta;
    };
    const Case cases[] = {
        {"Call", Loc::T("mission")},
        {"Pills", Loc::Join({Loc::Time("18:30"), Loc::Time("09:05")})},
        {"Vitamins", Loc::Xp(Xp("t_timesDone", Day0), true)},
        {"Steps", Loc::T("task.progressOf", "done", 99999, "total", 8000, "unit", "steps") + sep +
                      Loc::Xp(Xp("t_big", Day0), true)},
        {"Run", Loc::T("task.progressOf", "done", 0, "total", 20, "unit", Loc::T("unit.min"))},
        {"Plain", "(no meta)"},
        {"Yoga", Loc::T("task.streakN", "n", 3) + sep + Loc::Xp(Xp("t_streak", Day0), true)},
    };
    for (const Case& c : cases) EXPECT_EQ(Meta(c.Title), c.Meta) << c.Title;
    EXPECT_NE(Named(RowOf("Yoga"), "Flame"), nullptr);
    EXPECT_EQ(Named(RowOf("Plain"), "Flame"), nullptr);
}

TEST_F(TaskRowTest, AToDoShowsWhenItIsDueAndNeverAStreak) {
    // Today is 10 March: a date two days back is overdue, today's own date is only due, and a date
    // that cannot be read leaves just the name of the kind.
    Task("t_late", R"({"title": "Taxes", "type": "check", "schedule": {"kind": "todo", "date": "2024-03-08"}})");
    Task("t_soon", R"({"title": "Gift", "type": "check", "schedule": {"kind": "todo", "date": "2024-03-10"}})");
    Task("t_undated", R"({"title": "Paint", "type": "check", "schedule": {"kind": "todo", "date": "someday"}})");
    Home();
    EXPECT_EQ(Meta("Taxes"), Loc::T("todo.overdue", "when", Loc::RelativeDay(Day0 - 2, Day0)));
    EXPECT_EQ(Meta("Gift"), Loc::T("todo.due", "when", Loc::T("today")));
    EXPECT_EQ(Meta("Paint"), Loc::T("te.sch.todo"));
}

TEST_F(TaskRowTest, ATickRedrawsTheRowOnTheNextFrameKeepingTheScrollPosition) {
    // Enough rows to make the list longer than the screen, so that it can scroll.
    for (int i = 0; i < 14; ++i)
        Task("t_" + std::to_string(i), R"({"title": "Task )" + std::to_string(i) + R"(", "type": "check", "order": )" +
                                          std::to_string(i) + "}");
    Home();
    Platform::Object* area = Screen()->Find("Area");
    ASSERT_NE(area, nullptr);
    d.Scroll(area->Path(), -6);
    d.Frames(30);
    // Looks Content up again on each call, so it also works after the tick has redrawn the list.
    auto scrolled = [&] { return Named(Screen(), "Content")->Rt().Position.Y; };
    float before = scrolled();
    // Without a real scroll, an unchanged position after the tick would prove nothing.
    ASSERT_GT(before, 100);
    ASSERT_TRUE(TapTick("Task 9"));
    EXPECT_EQ(Completion("t_9", Day0), "done 1");
    EXPECT_FLOAT_EQ(scrolled(), before);
    // Task 9 moved to the hidden done rows; the others kept their place on the screen.
    EXPECT_EQ(RowOf("Task 9"), nullptr);
    EXPECT_NE(RowOf("Task 10"), nullptr);
}

}  // namespace
}  // namespace Tavrel::UI
