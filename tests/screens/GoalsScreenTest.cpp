/*
 * Puts goals into the store, opens the goals screen and checks what each card tells about pace,
 * deadline and status. Cards are found by title and the labels are then looked up inside them, so
 * equal texts on other cards do not mix in. The tests that tick milestones or finish a goal also
 * read the goal back from the store and count log entries, so the drawn and the saved state are
 * held to the same result. The expected texts are English, which is why the language is set before
 * each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Space.h"
#include "ui/Art.h"
#include "ui/screens/GoalEditor.h"
#include "ui/screens/GoalsScreen.h"
#include "ScreenFixture.h"

namespace Tavrel::UI {
namespace {

using Core::GoalV;

struct GoalsScreenTest : ScreenTest {
    void SetUp() override {
        ScreenTest::SetUp();
        Look("en");
    }
    void OpenGoals() { Open(std::make_unique<GoalsScreen>()); }
    // The card that shows the title.
    Platform::Object* CardOf(std::string_view title) { return Up(d.FindText(title), "Card"); }
    // Gives the label itself rather than the object, so a test can also read its colour. The
    // result is null when the text is not under the object, which lets a comparison with nullptr
    // serve as the check for presence.
    Platform::Label* LabelIn(Platform::Object* under, std::string_view text) {
        Platform::Object* o = TextIn(under, text);
        return o ? o->Get<Platform::Label>() : nullptr;
    }
};

// Every span starts today, so the days left plus today share what is still needed.
TEST_F(GoalsScreenTest, NeedPerDayIsShownInTheUnitOfTheGoalsMetric) {
    // Name only appears in the message of a failed check. Need holds the number with its unit, and
    // the rest of the line is put around it in the loop below.
    struct Case {
        const char* Name;
        GoalSpec Goal;
        const char* Need;
    };
    // DeadlineIn = 4 means five days with today counted: 60 / 5 = 12 minutes, 7 / 5 = 1.4, 3
    // milestones / 5 = 0.60. The goal in days has four days, so 10 / 4 = 2.5.
    const Case cases[] = {
        // 61 minutes over 5 days is 12.2 a day: a whole minute more is shown.
        {"minutes round up", {.Title = "Practise", .Metric = "minutes", .Target = 61, .DeadlineIn = 4}, "13 min"},
        {"whole minutes stay", {.Title = "Stretch", .Metric = "minutes", .Target = 60, .DeadlineIn = 4}, "12 min"},
        {"count, one decimal", {.Title = "Swim", .Metric = "count", .Target = 7, .DeadlineIn = 4}, "1.4"},
        {"days, one decimal", {.Title = "Walk", .Metric = "days", .Target = 10, .DeadlineIn = 3}, "2.5"},
        {"milestones, two decimals",
         {.Title = "Move", .Metric = "milestones", .DeadlineIn = 4, .Milestones = {"Pack", "Ship", "Unpack"}},
         "0.60"},
    };
    // All goals go in before the screen opens, so one drawing serves every case. Their titles must
    // differ, because the card is found by its title.
    for (const Case& c : cases) AddGoal(c.Goal);
    OpenGoals();
    for (const Case& c : cases) {
        // The pace is 0% in each case because nothing has been done for these goals yet.
        std::string line = "Needed per day: " + std::string(c.Need) + " \u00B7 At this pace: 0%";
        EXPECT_NE(LabelIn(CardOf(c.Goal.Title), line), nullptr) << c.Name;
    }
}

// The metric asks for milestones but the list is empty, so the card has to fall back on the linked
// tasks for its progress, its need and its pace.
TEST_F(GoalsScreenTest, AMilestonesGoalWithoutMilestonesIsMeasuredByItsTasks) {
    GoalV g = AddGoal({.Title = "Read more", .Metric = "milestones", .DeadlineIn = 4});
    // The goal's id is what links the task to it; without the link the card would have no task to
    // count.
    AddTask("Read", "check", g.Id());
    OpenGoals();
    Platform::Object* card = CardOf("Read more");
    // One daily task over five days: five completions expected, one a day, shown in hundredths.
    EXPECT_NE(LabelIn(card, "By 1 linked tasks: 0 of 5"), nullptr);
    // Five completions are still needed over five days, so 5 / 5 = 1.00. The two decimals come
    // from the goal's metric, which is still milestones although tasks are being counted.
    EXPECT_NE(LabelIn(card, "Needed per day: 1.00 \u00B7 At this pace: 0%"), nullptr);
    EXPECT_EQ(TextIn(card, "Milestone"), nullptr);
}

TEST_F(GoalsScreenTest, ChipDeadlineAndNeedFollowThePace) {
    // The optional is emptied on purpose to make a goal with no end date.
    AddGoal({.Title = "Open", .DeadlineIn = std::nullopt, .Milestones = {"One"}});
    // The span began ten days ago, so by today progress is expected and 0 of 1 milestones counts
    // as behind.
    AddGoal({.Title = "Last day", .DeadlineIn = 0, .StartIn = -10, .Milestones = {"One"}});
    AddGoal({.Title = "Late", .DeadlineIn = -1, .StartIn = -10, .Milestones = {"One"}});
    AddGoal({.Title = "Dropped one", .Milestones = {"Step"}, .Status = "dropped"});
    AddGoal({.Title = "Done one", .Milestones = {"Step"}, .Status = "done"});
    OpenGoals();

    Platform::Object* open = CardOf("Open");
    EXPECT_NE(LabelIn(open, "In progress"), nullptr);
    EXPECT_NE(LabelIn(open, "No deadline"), nullptr);
    EXPECT_NE(LabelIn(open, "0%"), nullptr) << "no expected part without a deadline";
    // Without a deadline there are no days to share the rest over, so the line is left out instead
    // of showing a number.
    EXPECT_EQ(TextIn(open, "Needed per day: 1.00 \u00B7 At this pace: 0%"), nullptr);

    // On the deadline day nothing is left, yet the chip still tells the pace of the day.
    Platform::Object* last = CardOf("Last day");
    EXPECT_NE(LabelIn(last, "No days left"), nullptr);
    EXPECT_NE(LabelIn(last, "Behind"), nullptr);
    // A goal turns overdue the day after its deadline: 0 days left is still "Behind", and -1 in
    // the next card is "Overdue".
    EXPECT_EQ(LabelIn(last, "Overdue"), nullptr);

    Platform::Object* late = CardOf("Late");
    EXPECT_NE(LabelIn(late, "Overdue"), nullptr);
    // Even past the deadline the one open milestone is shown as a need of 1.00, now in the warning
    // colour. The assertion stops the test before a null label would be read.
    Platform::Label* need = LabelIn(late, "Needed per day: 1.00 \u00B7 At this pace: 0%");
    ASSERT_NE(need, nullptr);
    EXPECT_EQ(need->Color, Theme::Bad);

    Platform::Object* dropped = CardOf("Dropped one");
    EXPECT_NE(LabelIn(dropped, "Dropped"), nullptr);
    // A closed goal, dropped or done, offers no button to finish it and gives no need per day.
    EXPECT_EQ(TextIn(dropped, "Mark as reached"), nullptr);
    EXPECT_EQ(TextIn(dropped, "Needed per day: 1.00 \u00B7 At this pace: 0%"), nullptr);
    Platform::Object* done = CardOf("Done one");
    EXPECT_NE(LabelIn(done, "Done"), nullptr);
    EXPECT_EQ(TextIn(done, "Mark as reached"), nullptr);

    // Milestones of goals that are not active do not toggle.
    Logs.clear();
    d.TapText("Step");
    d.Frames(2);
    // The log was emptied just before the tap, so an entry here could only come from a milestone
    // that toggled.
    EXPECT_TRUE(Logs.empty());
}

TEST_F(GoalsScreenTest, ActiveGoalsComeFirstAndTombstonesAreLeftOut) {
    // The finished goal is stored first, so a screen that merely kept the order of storing would
    // put it on top and fail the comparison of heights below.
    AddGoal({.Title = "Finished", .Status = "done"});
    AddGoal({.Title = "Current"});
    GoalV gone = AddGoal({.Title = "Deleted"});
    App::Engine().Remove("goal", gone.Id());
    OpenGoals();
    EXPECT_FALSE(Shows("Deleted"));
    // Both texts must be there before the next line, which dereferences what FindText returns.
    ASSERT_TRUE(Shows("Current") && Shows("Finished"));
    EXPECT_LT(Platform::Space::TopLeft(*d.FindText("Current")).Y, Platform::Space::TopLeft(*d.FindText("Finished")).Y);
}

TEST_F(GoalsScreenTest, WithoutGoalsOnlyTheLedeAndTheEmptyCardShow) {
    OpenGoals();
    EXPECT_TRUE(Shows("Goals tie your everyday tasks to something bigger."));
    EXPECT_TRUE(Shows("No goals yet. Pick something bigger and get there step by step."));
    // The header's button and the card's.
    Platform::Object* card = Up(d.FindText("No goals yet. Pick something bigger and get there step by step."), "Card");
    ASSERT_NE(TextIn(card, "New goal"), nullptr);
    // The tap goes to the object found inside the card. A search by text over the whole screen
    // could hit the header's button of the same name instead.
    d.Tap(*TextIn(card, "New goal"));
    d.Frames(3);
    EXPECT_NE(Top<GoalEditor>(), nullptr);
}

TEST_F(GoalsScreenTest, AMilestoneIsTickedThenUntickedOnce) {
    // The second milestone is there to show that a tap changes only the one that was tapped.
    GoalV g = AddGoal({.Title = "Run", .Milestones = {"Shoes", "First 5k"}});
    OpenGoals();
    // Setting up the goal may have logged something, so the counts below start from an empty log.
    Logs.clear();

    ASSERT_TRUE(Tap("Shoes"));
    std::vector<Core::Milestone> ms = StoredGoal(g.Id()).Milestones();
    ASSERT_EQ(ms.size(), 2u);
    EXPECT_TRUE(ms[0].Done());
    EXPECT_EQ(ms[0].DoneAt(), now);
    EXPECT_FALSE(ms[1].Done());
    EXPECT_EQ(Logged("goal.milestone"), 1);
    // The rebuilt card shows it ticked.
    Platform::Object* row = Up(d.FindText("Shoes"), "Milestone");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Find("Icon")->Get<Platform::Image>()->Sprite, Art::Icon("circle-check"));

    ASSERT_TRUE(Tap("Shoes"));
    ms = StoredGoal(g.Id()).Milestones();
    EXPECT_FALSE(ms[0].Done());
    // Unticking also puts the time back to 0, so no old date stays behind. It is logged like the
    // tick, which brings the count to 2.
    EXPECT_EQ(ms[0].DoneAt(), 0);
    EXPECT_EQ(Logged("goal.milestone"), 2);
    // The row is looked up again because the tap rebuilds the card, and the pointer from before
    // may belong to a row that is gone.
    row = Up(d.FindText("Shoes"), "Milestone");
    EXPECT_EQ(row->Find("Icon")->Get<Platform::Image>()->Sprite, Art::Icon("circle"));
    EXPECT_EQ(StoredGoal(g.Id()).Status(), "active");
}

TEST_F(GoalsScreenTest, FinishingAGoalAsksThenMarksItDoneOnce) {
    GoalV g = AddGoal({.Title = "Run", .Milestones = {"Shoes"}});
    OpenGoals();
    Logs.clear();

    // The card's button and the button on the sheet carry the same text. This tap only opens the
    // question; the later one is limited to the sheet and gives the answer.
    ASSERT_TRUE(Tap("Mark as reached"));
    EXPECT_TRUE(SheetShows("Did you really reach \u201CRun\u201D? Its reward is given once."));
    EXPECT_EQ(StoredGoal(g.Id()).Status(), "active") << "nothing before the answer";
    ASSERT_TRUE(TapOnSheet("Mark as reached"));
    d.Frames(2);

    EXPECT_EQ(StoredGoal(g.Id()).Status(), "done");
    EXPECT_EQ(Logged("goal.done"), 1);
    int bonuses = 0;
    // The comparison adds 1 for a bonus of type "goal" and 0 for another type, so other bonuses in
    // the store would not disturb the count.
    for (const Core::DocPtr& b : App::Db().All("bonus")) bonuses += Core::BonusV(b).Type() == "goal";
    EXPECT_EQ(bonuses, 1);
    Platform::Object* card = CardOf("Run");
    EXPECT_NE(LabelIn(card, "Done"), nullptr);
    // With the button gone, the reward cannot be asked for a second time from this card.
    EXPECT_EQ(TextIn(card, "Mark as reached"), nullptr);
}

}  // namespace
}  // namespace Tavrel::UI
