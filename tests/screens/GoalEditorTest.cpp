/*
 * Drives the goal editor by taps and typed answers, then checks the draft it holds and what the
 * database stores. Each test starts on the goals screen in English, since the helpers find a
 * control by its shown text and step from there to its neighbours. NewGoal and Edit put an editor
 * on top of that screen and return it for a look at its draft. Edits stay in the draft until Save,
 * while dropping, reopening and a confirmed delete reach the database without it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/Label.h"
#include "ui/screens/GoalEditor.h"
#include "ui/screens/GoalsScreen.h"
#include "ScreenFixture.h"

namespace Tavrel::UI {
namespace {

using Core::GoalV;

struct GoalEditorTest : ScreenTest {
    void SetUp() override {
        ScreenTest::SetUp();
        Look("en");
        Open(std::make_unique<GoalsScreen>());
    }
    // Goes through the button, so the draft holds the defaults a user would get. The result is
    // borrowed, and callers check it for null; after a successful Save the editor has left the
    // screen, so the pointer must not be used any more.
    GoalEditor* NewGoal() {
        Tap("New goal");
        d.Frames(2);
        return Top<GoalEditor>();
    }
    // Opens the editor without going through the goals list. It works from the goal passed in, so
    // after a change in the database pass a fresh StoredGoal, as the drop test does.
    GoalEditor* Edit(const GoalV& g) {
        shell->Push(std::make_unique<GoalEditor>(g), false);
        d.Frames(2);
        return Top<GoalEditor>();
    }
    // Finds the field by the metric it shows now, so it works from any of the four. A failed
    // ASSERT leaves only this helper, and the calling test goes on.
    void ChooseMetric(std::string_view shown) {
        Platform::Object* field = Up(d.FindText(ShownMetric()), "Box");
        ASSERT_NE(field, nullptr);
        d.Tap(*field);
        d.Frames(2);
        ASSERT_TRUE(TapOnSheet(shown));
        d.Frames(2);
    }
    // The words count only with a Box above them, which tells the field's value from the same
    // words used elsewhere. Empty when no metric is found.
    std::string ShownMetric() const {
        for (const char* t : {"Milestones", "Minutes of timed tasks", "Times done", "Active days"})
            if (Platform::Object* o = d.FindText(t); o && Up(o, "Box")) return t;
        return {};
    }
    // The value the target stepper shows.
    std::string Stepped() const {
        // The stepper is the sibling right after the label, and its children are minus, value and
        // plus in that order. StepUp and the test that steps down count on the same layout.
        Platform::Object* label = d.FindText("Target");
        if (!label) return {};
        Platform::Object* column = label->Parent();
        int at = label->SiblingIndex();
        Platform::Object* stepper = column->Child(at + 1);
        return std::string(stepper->Child(1)->Get<Platform::Label>()->Value);
    }
    void StepUp() {
        Platform::Object* column = d.FindText("Target")->Parent();
        Platform::Object* stepper = column->Child(d.FindText("Target")->SiblingIndex() + 1);
        d.Tap(*stepper->Child(2));
        d.Frames(1);
    }
};

TEST_F(GoalEditorTest, ANewGoalStartsTodayForNinetyDaysByMilestones) {
    GoalEditor* editor = NewGoal();
    ASSERT_NE(editor, nullptr);
    const GoalV& g = editor->Draft();
    EXPECT_EQ(g.Start(), Key(Today()));
    EXPECT_EQ(g.Deadline(), Key(Today() + 90));
    EXPECT_EQ(g.Metric(), "milestones");
    EXPECT_EQ(g.Color(), "#5FD0FF");
    EXPECT_EQ(g.Icon(), "target");
    // Zero means no target chosen yet; choosing a metric, even this one, then fills in its
    // default.
    EXPECT_EQ(g.Target(), 0);
    EXPECT_EQ(g.Title(), "");
    EXPECT_EQ(g.Status(), "active");
    EXPECT_TRUE(g.Milestones().empty());
    EXPECT_TRUE(g.TaskIds().empty());
    EXPECT_TRUE(Shows("New goal"));
    EXPECT_TRUE(Shows("90 days left"));
    EXPECT_TRUE(Shows("No tasks to link yet."));
    EXPECT_EQ(App::Db().Get("goal", g.Id()), nullptr) << "nothing stored before Save";
}

TEST_F(GoalEditorTest, EachMetricBringsItsTargetAndStepper) {
    struct Case {
        const char* Metric;
        double Target;
        const char* Shown;
        const char* AfterStep;
    };
    // Minutes step by the hour and read in hours and minutes; the others count one by one.
    const Case cases[] = {
        {"Minutes of timed tasks", 3000, "50 h \u00B7 3,000 min", "51 h \u00B7 3,060 min"},
        {"Active days", 60, "60", "61"},
        {"Times done", 50, "50", "51"},
    };
    GoalEditor* editor = NewGoal();
    ASSERT_NE(editor, nullptr);
    // The metric in use, chosen again on a goal without a target, still brings its default.
    ChooseMetric("Milestones");
    EXPECT_EQ(editor->Draft().Target(), 50);
    // The target goes 50, 3000, 3060, 60, 61, 50, 51: a change of metric replaces even a positive
    // target, as the old number counted something else. For minutes, 3000 / 60 gives 50 h and a
    // step adds 60.
    for (const Case& c : cases) {
        ChooseMetric(c.Metric);
        EXPECT_EQ(editor->Draft().Target(), c.Target) << c.Metric;
        EXPECT_EQ(Stepped(), c.Shown) << c.Metric;
        StepUp();
        EXPECT_EQ(Stepped(), c.AfterStep) << c.Metric;
        EXPECT_EQ(editor->Draft().Target(), c.Target + (c.Target == 3000 ? 60 : 1)) << c.Metric;
    }
    // The metric already in use keeps its positive target.
    ChooseMetric("Times done");
    EXPECT_EQ(editor->Draft().Target(), 51);
    ChooseMetric("Milestones");
    EXPECT_EQ(editor->Draft().Target(), 50);
    EXPECT_EQ(editor->Draft().Metric(), "milestones");
}

TEST_F(GoalEditorTest, OnlyTimedTasksAreOfferedForMinutesAndOthersStayLinked) {
    Core::TaskV read = AddTask("Read");
    Core::TaskV piano = AddTask("Piano", "timer");
    GoalV g = AddGoal({.Title = "Music", .Metric = "count", .Target = 5, .TaskIds = {read.Id()}});
    GoalEditor* editor = Edit(g);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(Shows("Read") && Shows("Piano"));
    ChooseMetric("Minutes of timed tasks");
    EXPECT_FALSE(Shows("Read"));
    EXPECT_TRUE(Shows("Piano"));
    // The list is filtered but the draft's ids are not, so trying another metric cuts no link.
    EXPECT_EQ(editor->Draft().TaskIds(), std::vector<std::string>{read.Id()});
}

TEST_F(GoalEditorTest, ATaskLinkedFromItsOwnSideIsUnlinkedOnlyBySave) {
    GoalV g = AddGoal({.Title = "Fit"});
    // The link is made on the task alone; the goal was given no task ids, so the switch has to
    // take the task's side into account.
    Core::TaskV gym = AddTask("Gym", "check", g.Id());
    Edit(g);
    Platform::Object* row = Up(d.FindText("Gym"), "Row");
    ASSERT_NE(row, nullptr);
    Platform::Object* track = row->Find("Switch");
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->Get<Platform::Image>()->Color, Theme::Accent) << "shown on";
    d.Tap(*track);
    d.Frames(1);
    EXPECT_EQ(App::Db().Task(gym.Id())->GoalId(), g.Id()) << "not before Save";
    ASSERT_TRUE(Tap("Save"));
    EXPECT_EQ(App::Db().Task(gym.Id())->GoalId(), "");
    EXPECT_TRUE(StoredGoal(g.Id()).TaskIds().empty());
}

TEST_F(GoalEditorTest, MilestonesAreTrimmedAndBlankOnesIgnored) {
    GoalEditor* editor = NewGoal();
    ASSERT_TRUE(Tap("Add a milestone"));
    Answer("  Buy shoes  ");
    ASSERT_TRUE(Tap("Add a milestone"));
    Answer(" \t ");
    ASSERT_TRUE(Tap("Add a milestone"));
    // No answer at all, as opposed to a blank one; of the three tries one milestone remains.
    Answer(std::nullopt);
    std::vector<Core::Milestone> ms = editor->Draft().Milestones();
    ASSERT_EQ(ms.size(), 1u);
    EXPECT_EQ(ms[0].Title(), "Buy shoes");
    EXPECT_FALSE(ms[0].Done());
    EXPECT_TRUE(Shows("Buy shoes"));
    // Its delete button.
    Platform::Object* row = Up(d.FindText("Buy shoes"), "Milestone");
    d.Tap(*row->Find("IconButton"));
    d.Frames(2);
    EXPECT_TRUE(editor->Draft().Milestones().empty());
}

TEST_F(GoalEditorTest, SaveNeedsANameThenStoresAndLeaves) {
    GoalEditor* editor = NewGoal();
    std::string id = editor->Draft().Id();
    // Drops earlier entries, so the goal.create counted below comes from this test's saves.
    Logs.clear();
    ASSERT_TRUE(Tap("Save"));
    EXPECT_TRUE(ToastShows("Give the goal a name first."));
    EXPECT_EQ(App::Db().Get("goal", id), nullptr);
    EXPECT_EQ(Top<GoalEditor>(), editor);

    // The why keeps its spaces; the name does not.
    Platform::Object* name = Up(d.FindText("Name"), "Column");
    d.Tap(*name->Find("Box"));
    Answer("  Marathon ");
    Platform::Object* why = Up(d.FindText("Why it matters"), "Column");
    d.Tap(*why->Find("Box"));
    Answer(" for me ");
    ASSERT_TRUE(Tap("Save"));
    d.Frames(2);
    GoalV stored = StoredGoal(id);
    ASSERT_NE(stored.D, nullptr);
    EXPECT_EQ(stored.Title(), "Marathon");
    EXPECT_EQ(stored.Why(), " for me ");
    EXPECT_GE(Logged("goal.create"), 1);
    EXPECT_TRUE(ToastShows("Saved"));
    EXPECT_NE(Top<GoalsScreen>(), nullptr);
}

TEST_F(GoalEditorTest, SavingAGoalThatIsAlreadyReachedFinishesIt) {
    Core::TaskV walk = AddTask("Walk");
    // Completed before the goal exists, so this cannot finish it. The goal is then stored one day
    // short, at 1 of 2, and Save finds it reached at 1 of 1.
    App::Engine().Complete(walk, Today(), "app");
    GoalV g = AddGoal({.Title = "Walk once", .Metric = "days", .Target = 2, .TaskIds = {walk.Id()}});
    GoalEditor* editor = Edit(g);
    ASSERT_NE(editor, nullptr);
    // Down to one day, which the walk already gives.
    Platform::Object* column = d.FindText("Target")->Parent();
    Platform::Object* stepper = column->Child(d.FindText("Target")->SiblingIndex() + 1);
    d.Tap(*stepper->Child(0));
    d.Frames(1);
    ASSERT_TRUE(Tap("Save"));
    d.Frames(2);
    EXPECT_EQ(StoredGoal(g.Id()).Status(), "done");
    EXPECT_GE(Logged("goal.done"), 1);
}

TEST_F(GoalEditorTest, NoDeadlineIsStoredEmpty) {
    GoalEditor* editor = NewGoal();
    Platform::Object* field = Up(d.FindText("Deadline"), "Column");
    d.Tap(*field->Find("Box"));
    d.Frames(2);
    ASSERT_TRUE(TapOnSheet("None"));
    d.Frames(2);
    // Empty text stands for no deadline, and the count of days left goes with it.
    EXPECT_EQ(editor->Draft().Deadline(), "");
    EXPECT_TRUE(Shows("No deadline"));
    EXPECT_FALSE(Shows("90 days left"));
}

TEST_F(GoalEditorTest, DropReopenAndDelete) {
    GoalV g = AddGoal({.Title = "Fit"});
    Edit(g);
    ASSERT_TRUE(TapBelow("Drop this goal"));
    EXPECT_EQ(StoredGoal(g.Id()).Status(), "dropped");
    Edit(StoredGoal(g.Id()));
    ASSERT_TRUE(TapBelow("Reopen"));
    EXPECT_EQ(StoredGoal(g.Id()).Status(), "active");

    Edit(StoredGoal(g.Id()));
    ASSERT_TRUE(TapBelow("Delete"));
    EXPECT_TRUE(SheetShows("\u201CFit\u201D will be deleted. Its history stays."));
    ASSERT_TRUE(TapOnSheet("Delete"));
    d.Frames(2);
    // Deleting sets a flag and keeps the document, so Get still finds it and the goals screen has
    // to leave it out.
    EXPECT_EQ(App::Db().Get("goal", g.Id())->Deleted, true);
    EXPECT_NE(Top<GoalsScreen>(), nullptr);
    EXPECT_FALSE(Shows("Fit"));
}

}  // namespace
}  // namespace Tavrel::UI
