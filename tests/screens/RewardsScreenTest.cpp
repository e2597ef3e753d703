/*
 * Seeds coins, rewards, chests, redemptions and badges, opens the rewards screen over them and
 * checks what it shows and what its taps store. Redeeming runs from a row's button through a
 * question on a sheet to a redeem record, and a chest from its tile through a sheet to the
 * engine's random draws. Records put while the screen is open must appear after a few frames,
 * without opening it again. Time is the fixture's fixed clock, which frames do not advance, so
 * stamps and day names can be compared exactly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/RedeemV.h"
#include "core/RewardV.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "rules/Rewards.h"
#include "rules/ScriptedRandom.h"
#include "ui/Shake.h"
#include "ui/screens/RewardEditor.h"
#include "ui/screens/RewardsScreen.h"
#include "ScreenFixture.h"

namespace Tavrel::UI {
namespace {

using Core::RewardV;

struct RewardsScreenTest : ScreenTest {
    void SetUp() override {
        ScreenTest::SetUp();
        Look("en");
    }
    // Kept out of SetUp so that a test can seed records or replace the random source before the
    // screen is built.
    void OpenRewards() { Open(std::make_unique<RewardsScreen>()); }
    RewardV AddReward(std::string title, int cost, bool repeatable = true) {
        return RewardV(Put("reward", "w", {"title", title, "cost", cost, "repeatable", repeatable}));
    }
    // The redeem button of the shop row that shows the title.
    Platform::Object* RedeemOf(std::string_view title) {
        // Goes up from the title to its row, down to the Redeem label and up again to the button.
        // A miss at any step gives null, so null also serves as the answer for a reward that is no
        // longer on sale.
        Platform::Object* row = Up(d.FindText(title), "Reward");
        Platform::Object* label = row ? TextIn(row, "Redeem") : nullptr;
        return label ? Up(label, "Button") : nullptr;
    }
    int Redeems() const { return static_cast<int>(App::Db().Count("redeem")); }
    // Computed from the stored records at each call, so it reflects a redemption without any
    // refresh.
    std::int64_t Balance() const { return Core::Rewards::Compute(App::Db()).Coins(); }
};

TEST_F(RewardsScreenTest, RedeemingAtExactlyTheBalanceAsksFirst) {
    GiveCoins(200);
    // Price and balance are both 200, so this fails if the comparison demands more coins than the
    // price. The false makes the reward a one-time one, which the archive check below depends on.
    RewardV tea = AddReward("Tea", 200, false);
    OpenRewards();
    Platform::Object* button = RedeemOf("Tea");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Get<Platform::Image>()->Color, Theme::Gold);
    Logs.clear();

    d.Tap(*button);
    d.Frames(2);
    EXPECT_TRUE(SheetShows("Redeem \u201CTea\u201D for 200 coins?"));
    EXPECT_EQ(Redeems(), 0) << "nothing before the answer";
    ASSERT_TRUE(TapOnSheet("Redeem"));
    d.Frames(2);

    ASSERT_EQ(Redeems(), 1);
    Core::RedeemV r((*App::Db().All("redeem").begin()));
    EXPECT_EQ(r.Title(), "Tea");
    EXPECT_EQ(r.Cost(), 200);
    // Exact equality works because the test never moves now.
    EXPECT_EQ(r.At(), now);
    EXPECT_EQ(Core::Rewards::Compute(App::Db()).CoinsSpent, 200);
    EXPECT_EQ(Logged("reward.redeem"), 1);
    // Not repeatable: archived, so gone from the shop, and listed among the redeemed.
    EXPECT_TRUE(RewardV(App::Db().Get("reward", tea.Id())).Archived());
    EXPECT_EQ(RedeemOf("Tea"), nullptr);
    EXPECT_TRUE(Shows("No rewards yet. Add something you\u2019d enjoy."));
    EXPECT_TRUE(Shows("Redeemed"));
}

TEST_F(RewardsScreenTest, OneCoinShortRedeemsNothingAndSaysWhatIsMissing) {
    GiveCoins(200);
    // One coin above the balance: 201 - 200 gives the 1 in the toast.
    AddReward("Cinema", 201);
    OpenRewards();
    Platform::Object* button = RedeemOf("Cinema");
    ASSERT_NE(button, nullptr);
    // The color and the edge show that it cannot be afforded, yet the button still takes the tap
    // and answers with a toast.
    EXPECT_EQ(button->Get<Platform::Image>()->Color, Theme::Card) << "the ghost look";
    EXPECT_NE(button->Find("Edge"), nullptr);

    d.Tap(*button);
    d.Frames(2);
    EXPECT_TRUE(shell->Modals().empty()) << "no question";
    EXPECT_TRUE(ToastShows("You need 1 more coins"));
    EXPECT_EQ(Redeems(), 0);
    EXPECT_EQ(Balance(), 200);
}

TEST_F(RewardsScreenTest, AChestOpensOnceAndTheSheetClosesOnTheSecondTap) {
    // The clock stands at 10 March, so one day back reads as Yesterday and five days back as 5
    // March.
    PerfectDay(Today() - 1);
    PerfectDay(Today() - 5);
    // 30 + 50 coins, 10 + 10 experience, no gem.
    auto rng = std::make_shared<Core::ScriptedRandom>(std::initializer_list<Core::ScriptedRandom::Draw>{
        Core::ScriptedRandom::I(50), Core::ScriptedRandom::I(10), Core::ScriptedRandom::D(0.5)});
    // Set after boot, since the engine must exist, and before the chest opens. The first draw of
    // 50 on top of 30 gives the 80 coins expected below; Finished then shows that all three draws
    // were used.
    App::Engine().Rng = rng;
    OpenRewards();
    ASSERT_TRUE(Shows("Chest from Yesterday"));
    EXPECT_TRUE(Shows("Chest from 5 March"));
    EXPECT_FALSE(Shows("No chests right now"));
    Logs.clear();

    ASSERT_TRUE(Tap("Chest from Yesterday"));
    ASSERT_EQ(shell->Modals().size(), 1u);
    Platform::Object* chest = TextIn(shell->Overlay, "Tap to open");
    ASSERT_NE(chest, nullptr);
    Platform::Object* stage = chest->Parent()->Find("Stage");
    ASSERT_NE(stage, nullptr);
    // This pointer is used again after the opening, so the sheet has to keep the same image object
    // when it changes to its opened state.
    Platform::Object* image = stage->Find("Chest");
    ASSERT_NE(image->Get<Shake>(), nullptr);

    d.Seconds(0.5);  // the sheet rises into place
    d.Tap(*image);
    d.Frames(2);
    EXPECT_EQ(image->Get<Shake>(), nullptr) << "at rest once open";
    EXPECT_TRUE(SheetShows("80 coins!"));
    EXPECT_EQ(Logged("chest.open"), 1);
    EXPECT_TRUE(App::Engine().ChestOpened(Today() - 1));
    EXPECT_TRUE(rng->Finished());
    // The screen behind is rebuilt without the chest; the sheet stays.
    EXPECT_EQ(TextIn(shell->Content, "Chest from Yesterday"), nullptr);
    EXPECT_NE(TextIn(shell->Content, "Chest from 5 March"), nullptr);
    ASSERT_EQ(shell->Modals().size(), 1u);

    d.Tap(*image);
    d.Frames(30);
    EXPECT_TRUE(shell->Modals().empty());
    // Still one entry: the second tap closes the sheet and opens nothing.
    EXPECT_EQ(Logged("chest.open"), 1);
}

TEST_F(RewardsScreenTest, HistoryShowsTheTwentyNewestAndADayKeyWithoutTime) {
    OpenRewards();
    EXPECT_FALSE(Shows("Redeemed")) << "no history card without redemptions";
    // With at 0 the row falls back to the day key, and the record sorts as the oldest.
    Put("redeem", "x", {"title", "Old", "cost", 5, "at", 0, "day", "2025-01-02"});
    // Each treat is a minute newer than the one before: Treat 1 lies 19 minutes back, Treat 19 one
    // minute. With Old that makes exactly twenty rows, so nothing is cut yet.
    for (int i = 1; i <= 19; ++i)
        Put("redeem", "x", {"title", "Treat " + std::to_string(i), "cost", 10, "at", now - (20 - i) * 60000});
    d.Frames(2);
    EXPECT_TRUE(Shows("Redeemed"));
    EXPECT_TRUE(Shows("2025-01-02 \u00B7 \u22125 coins"));
    EXPECT_TRUE(Shows("Treat 1"));
    // A twenty-first pushes the oldest out.
    Put("redeem", "x", {"title", "Treat 20", "cost", 10, "at", now});
    d.Frames(2);
    EXPECT_TRUE(Shows("Treat 20"));
    // Now the twentieth and last row, which pins the limit from the inside while Old pins it from
    // the outside.
    EXPECT_TRUE(Shows("Treat 1"));
    EXPECT_FALSE(Shows("Old"));
}

TEST_F(RewardsScreenTest, BadgesCountTheHeldOnesListThemFirstAndShowProgress) {
    auto badge = std::make_shared<Core::Doc>("badge", "g_first_step");
    badge->Data->Set("code", Core::Json("first_step"));
    // Put straight into the store, so the badge is held without its condition being met through
    // the engine.
    App::Db().Put(badge, now);
    AddTask("Read");  // the first-plan badge's progress is then full, though it is not earned yet
    OpenRewards();
    // The total comes from the badge list itself, so adding a badge does not break this line.
    EXPECT_TRUE(Shows("Badges \u00B7 1 of " + std::to_string(Core::Rewards::Badges().size())));
    Platform::Object* held = Up(d.FindText("First step"), "BadgeCell");
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->SiblingIndex(), 0);
    EXPECT_EQ(held->Find("Disc")->Get<Platform::Image>()->Color, Theme::Violet);
    // A bar belongs to a badge that is not held and has some progress; the three cells checked
    // here cover held, in progress and not begun.
    EXPECT_EQ(held->Find("Bar"), nullptr);
    Platform::Object* plan = Up(d.FindText("First plan"), "BadgeCell");
    EXPECT_EQ(plan->Find("Disc")->Get<Platform::Image>()->Color, Theme::Track);
    EXPECT_NE(plan->Find("Bar"), nullptr);
    EXPECT_EQ(Up(d.FindText("10 tasks done"), "BadgeCell")->Find("Bar"), nullptr) << "no progress, no bar";
}

TEST_F(RewardsScreenTest, WithoutChestsTheCardShowsItsHintAndTheEmptyState) {
    // Made by its registered name, so this also checks that the name yields the right class.
    Open(Screens::Make("RewardsScreen"));  // as the today screen opens it
    ASSERT_NE(Top<RewardsScreen>(), nullptr);
    EXPECT_TRUE(Shows("Every perfect day brings a chest. Tap one to open it."));
    EXPECT_TRUE(Shows("No chests right now"));
    Platform::Object* grid = Up(d.FindText("No chests right now"), "Card")->Find("Chests");
    // The grid stays in the card even when empty; only its children are absent.
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->ChildCount(), 0);
}

}  // namespace
}  // namespace Tavrel::UI
