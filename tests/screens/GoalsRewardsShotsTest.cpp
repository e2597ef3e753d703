/*
 * Photographs the goals and rewards screens, their editors and the chest sheet, running each test
 * once per Shade. SetUp applies the look and sets the language that W uses for stored titles, so
 * data and interface match. Each test stores its goals or rewards in the states wanted, opens a
 * screen over them, then scrolls and shoots, with Shot adding the shade to the file name so the
 * four runs do not overwrite one another.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "rules/ScriptedRandom.h"
#include "ui/screens/GoalEditor.h"
#include "ui/screens/GoalsScreen.h"
#include "ui/screens/RewardEditor.h"
#include "ui/screens/RewardsScreen.h"
#include "ScreenFixture.h"

namespace Tavrel::UI {
namespace {

// Name serves the file names, the test names and, through PrintTo, gtest's messages, which would
// otherwise show raw bytes.
struct Shade {
    const char* Lang;
    bool Dark;
    std::string Name() const { return std::string(Lang) + (Dark ? "-dark" : "-light"); }
    friend void PrintTo(const Shade& s, std::ostream* os) { *os << s.Name(); }
};

// The goals and rewards screens and their sheets in both directions and both themes, for looking
// at: a goal of each pace, a chest to open, rewards on either side of the balance, redemptions
// and a held badge.
struct GoalsRewardsShots : ScreenTest, ::testing::WithParamInterface<Shade> {
    bool fa = false;
    // Reads fa, which is false until SetUp has run.
    std::string W(const char* en, const char* persian) const { return fa ? persian : en; }

    void SetUp() override {
        ScreenTest::SetUp();
        fa = std::string(GetParam().Lang) == "fa";
        Look(GetParam().Lang, GetParam().Dark);
    }
    // The frames come first so that a push or scroll just made is drawn. The shot goals under fa
    // and dark is saved as goals-fa-dark.png.
    void Shot(const std::string& what) {
        d.Frames(3);
        std::string path = Picture(what + "-" + GetParam().Name() + ".png");
        EXPECT_TRUE(d.Screenshot(path)) << path;
    }
};

TEST_P(GoalsRewardsShots, GoalsAndTheGoalEditor) {
    Core::TaskV run = AddTask(W("Morning run", "دویدن صبح"), "timer");
    Core::GoalV marathon = AddGoal({.Title = W("Run a marathon", "دویدن ماراتن"),
                                    .DeadlineIn = 20,
                                    .StartIn = -10,
                                    .Milestones = {W("Buy shoes", "خرید کفش"), W("First 10k", "نخستین ۱۰ کیلومتر"),
                                                   W("Half marathon", "نیمه‌ماراتن")},
                                    .Why = W("To feel strong", "برای حس توانایی"),
                                    .Reward = W("New watch", "ساعت تازه")});
    // One of three milestones is done with 10 of 30 days gone, so progress keeps up with time.
    App::Engine().SetMilestone(marathon, marathon.Milestones()[0].Id(), true);
    // The deadline was yesterday and the linked run has no minutes, so this goal is late.
    AddGoal({.Title = W("Practise piano", "تمرین پیانو"),
             .Metric = "minutes",
             .Target = 600,
             .DeadlineIn = -1,
             .StartIn = -20,
             .TaskIds = {run.Id()}});
    AddGoal({.Title = W("Read 12 books", "خواندن ۱۲ کتاب"), .Metric = "count", .Target = 12, .DeadlineIn = std::nullopt});
    AddGoal({.Title = W("Learn to swim", "یادگیری شنا"), .Status = "dropped"});
    Open(std::make_unique<GoalsScreen>());
    Shot("goals");

    shell->Push(std::make_unique<GoalEditor>(StoredGoal(marathon.Id())), false);
    Shot("goal-editor");
    ScrollBy(-14);
    Shot("goal-editor-end");
    shell->Pop();
    // Stored only now, inside the call, so that this goal is not in the goals picture above.
    shell->Push(std::make_unique<GoalEditor>(StoredGoal(AddGoal({.Title = W("Walk", "پیاده‌روی"),
                                                                  .Metric = "minutes",
                                                                  .Target = 3000,
                                                                  .TaskIds = {run.Id()}})
                                                              .Id())),
                false);
    Shot("goal-editor-minutes");
}

TEST_P(GoalsRewardsShots, RewardsTheChestSheetAndTheRewardEditor) {
    GiveCoins(260);
    // Yesterday's perfect day is the one whose chest is opened below.
    PerfectDay(Today() - 1);
    PerfectDay(Today() - 5);
    Core::DocPtr tea = Put("reward", "w", {"title", W("Fancy tea", "چای خوب"), "cost", 120, "icon", "coffee"});
    Put("reward", "w", {"title", W("Cinema night", "شب سینما"), "cost", 900, "icon", "ticket"});
    Put("redeem", "x", {"title", W("Fancy tea", "چای خوب"), "cost", 120, "at", now - 3 * 3600000});
    // This redemption has a day but a zero time, unlike the one above, so the picture covers both
    // forms.
    Put("redeem", "x", {"title", W("Lazy morning", "صبح آرام"), "cost", 40, "at", 0, "day", "2026-02-01"});
    // Held already, so that opening the chest earns none and no celebration covers it.
    for (const char* code : {"first_step", "reward_1", "perfect_1"})
        App::Db().Put(std::make_shared<Core::Doc>("badge", std::string("g_") + code), now);
    Open(std::make_unique<RewardsScreen>());
    Shot("rewards");
    ScrollBy(-12);
    Shot("rewards-badges");

    // Fixed draws, used in this order, give the same chest in every run. They must be in place
    // before the chest opens, and a rule that draws more often or in another order needs a new
    // script here.
    App::Engine().Rng = std::make_shared<Core::ScriptedRandom>(std::initializer_list<Core::ScriptedRandom::Draw>{
        Core::ScriptedRandom::I(90), Core::ScriptedRandom::I(20), Core::ScriptedRandom::D(0.05)});
    RewardsScreen::OpenChest(Today() - 1);
    d.Frames(40);
    Shot("chest-closed");
    Platform::Object* chest = TextIn(shell->Overlay, Core::Loc::T("rw.tapToOpen"));
    ASSERT_NE(chest, nullptr);
    // The chest is reached from the hint's parent both times, so the hint object must outlive the
    // opening.
    d.Tap(*chest->Parent()->Find("Stage/Chest"));
    d.Frames(40);
    Shot("chest-open");
    d.Tap(*chest->Parent()->Find("Stage/Chest"));
    d.Seconds(10);  // the chest's toast and the mascot's line go first

    shell->Push(std::make_unique<RewardEditor>(Core::RewardV(App::Db().Get("reward", tea->Id))), false);
    Shot("reward-editor");
}

INSTANTIATE_TEST_SUITE_P(Looks, GoalsRewardsShots,
                         ::testing::Values(Shade{"fa", false}, Shade{"fa", true}, Shade{"en", false},
                                           Shade{"en", true}),
                         [](const ::testing::TestParamInfo<Shade>& info) {
                             // gtest takes only letters, digits and underscores in these names, so
                             // fa-dark becomes fa_dark.
                             std::string n = info.param.Name();
                             for (char& c : n)
                                 if (c == '-') c = '_';
                             return n;
                         });

}  // namespace
}  // namespace Tavrel::UI
