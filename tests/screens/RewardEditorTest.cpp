/*
 * Drives the reward editor by taps in the booted app and compares three things: the shown cost,
 * the draft in memory and the stored record. Each test begins on the English rewards screen and
 * reaches the editor through New, through a reward's row or by pushing it directly. Draft and
 * store are read separately, since stepping the cost must not touch the store. Logs is emptied
 * just before a save or a delete, so the log comparison covers that action alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "core/RewardV.h"
#include "platform/Label.h"
#include "ui/screens/RewardEditor.h"
#include "ui/screens/RewardsScreen.h"
#include "ScreenFixture.h"

namespace Tavrel::UI {
namespace {

using Core::RewardV;

struct RewardEditorTest : ScreenTest {
    void SetUp() override {
        ScreenTest::SetUp();
        // Look rebuilds the stack through the shell, so it needs the base SetUp first.
        Look("en");
        Open(std::make_unique<RewardsScreen>());
    }
    // The cost stepper: minus, the shown value, plus.
    Platform::Object* Stepper() const {
        // The stepper is the sibling right after the label. Cost and Step use the result
        // unchecked, so call them only while the editor shows.
        Platform::Object* label = d.FindText("Price");
        return label ? label->Parent()->Child(label->SiblingIndex() + 1) : nullptr;
    }
    std::string Cost() const { return Stepper()->Child(1)->Get<Platform::Label>()->Value; }
    void Step(int child, int times) {
        for (int i = 0; i < times; ++i) {
            d.Tap(*Stepper()->Child(child));
        }
        d.Frames(1);
    }
};

TEST_F(RewardEditorTest, ANewRewardCostsTwoHundredAndTheStepperKeepsItsBounds) {
    ASSERT_TRUE(Tap("New"));
    RewardEditor* editor = Top<RewardEditor>();
    ASSERT_NE(editor, nullptr);
    const RewardV& r = editor->Draft();
    EXPECT_EQ(r.Cost(), 200);
    EXPECT_EQ(r.Icon(), "gift");
    EXPECT_TRUE(r.Repeatable());
    EXPECT_FALSE(r.Archived());
    EXPECT_EQ(r.Title(), "");
    EXPECT_TRUE(Shows("New reward"));
    EXPECT_EQ(Cost(), "200 coins");
    EXPECT_FALSE(Shows("Delete")) << "nothing to delete yet";

    // Steps of ten, and never below ten.
    Step(0, 1);
    EXPECT_EQ(Cost(), "190 coins");
    EXPECT_EQ(r.Cost(), 190);
    // From 190 eighteen taps reach 10; the nineteenth must change nothing.
    Step(0, 19);
    EXPECT_EQ(Cost(), "10 coins");
    EXPECT_EQ(r.Cost(), 10);
    Step(2, 1);
    EXPECT_EQ(r.Cost(), 20);
}

TEST_F(RewardEditorTest, TheCostNeverPassesOneHundredThousand) {
    RewardV trip(Put("reward", "w", {"title", "Trip", "cost", 99990}));
    shell->Push(std::make_unique<RewardEditor>(trip), false);
    d.Frames(2);
    RewardEditor* editor = Top<RewardEditor>();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(Shows("Edit reward"));
    // The first plus reaches 100,000 and the second must be ignored.
    Step(2, 2);
    EXPECT_EQ(Cost(), "100,000 coins");
    EXPECT_EQ(editor->Draft().Cost(), 100000);
    EXPECT_EQ(RewardV(App::Db().Get("reward", trip.Id())).Cost(), 99990) << "stored only by Save";
}

TEST_F(RewardEditorTest, SaveNeedsANameThenStoresTheTrimmedOne) {
    ASSERT_TRUE(Tap("New"));
    RewardEditor* editor = Top<RewardEditor>();
    // Read now, because a successful save closes the editor and the pointer goes with it.
    std::string id = editor->Draft().Id();
    ASSERT_TRUE(Tap("Save"));
    EXPECT_TRUE(ToastShows("Give it a name first."));
    EXPECT_EQ(App::Db().Get("reward", id), nullptr);

    // Climbs from the caption to its column to find the input box; Answer then supplies the
    // prompt's reply.
    d.Tap(*Up(d.FindText("Reward"), "Column")->Find("Box"));
    Answer("  Ice cream ");
    Logs.clear();
    ASSERT_TRUE(Tap("Save"));
    d.Frames(2);
    RewardV stored(App::Db().Get("reward", id));
    ASSERT_NE(stored.D, nullptr);
    EXPECT_EQ(stored.Title(), "Ice cream");
    EXPECT_EQ(stored.Cost(), 200);
    EXPECT_EQ(LogTypes(), std::vector<std::string>{"reward.create"});
    EXPECT_NE(Top<RewardsScreen>(), nullptr);
    EXPECT_TRUE(Shows("Ice cream"));
}

TEST_F(RewardEditorTest, DeletingAsksThenLeavesATombstone) {
    RewardV tea(Put("reward", "w", {"title", "Tea", "cost", 50}));
    d.Frames(2);
    ASSERT_TRUE(Tap("Tea"));
    ASSERT_NE(Top<RewardEditor>(), nullptr);
    ASSERT_TRUE(Tap("Delete"));
    EXPECT_TRUE(SheetShows("\u201CTea\u201D will be deleted. Its history stays."));
    Logs.clear();
    // The editor behind has a Delete too, so the search is limited to the sheet.
    ASSERT_TRUE(TapOnSheet("Delete"));
    d.Frames(2);
    EXPECT_TRUE(App::Db().Get("reward", tea.Id())->Deleted);
    EXPECT_EQ(LogTypes(), std::vector<std::string>{"reward.delete"});
    EXPECT_NE(Top<RewardsScreen>(), nullptr);
}

}  // namespace
}  // namespace Tavrel::UI
