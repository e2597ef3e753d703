// Treasure chests of perfect days and streak freezes for missed days.

#include "EngineFixture.h"

namespace Tavrel::Core::EngineTesting {
namespace {

using Days32 = std::vector<std::int32_t>;

ScriptedRandom::Draw I(std::int32_t v) { return ScriptedRandom::I(v); }
ScriptedRandom::Draw Roll(double v) { return ScriptedRandom::D(v); }

class EngineChest : public EngineTest {
protected:
    // Writes the bonus record straight into the store, so no task is needed, no random draw is
    // used and nothing is logged. Its 50 experience still counts towards the level.
    void Perfect(std::int32_t day) {
        Put(Kinds::Bonus, Ids::Bonus("perfect", Days::Key(day)),
            R"({"day": ")" + Days::Key(day) + R"(", "type": "perfect", "xp": 50, "coins": 25})");
    }
};

TEST_F(EngineChest, APerfectDaysChestOpensOnce) {
    struct Case {
        const char* name;
        std::int32_t coinsDraw, xpDraw;
        double gemDraw;
        Lines reactions;
        const char* bonus;
        const char* log;
    };
    // The first two draws set the coins and the experience, the third decides the gem. A roll of
    // 0.5 gives none and 0.05 gives one, which also raises the payout: zero draws with a gem pay
    // more than 50 and 20 without.
    const Case cases[] = {
        {"coins and experience", 50, 20, 0.5, {"chest Xp=30 Coins=80", "levelUp Level=2"},
         R"({"day":"2024-03-10","type":"chest","xp":30,"coins":80,"gem":false,"at":NOW})",
         R"(chest.open@2024-03-10 {"xp":30,"coins":80,"gem":false})"},
        {"a gem", 0, 0, 0.05, {"chest Xp=60 Coins=280 Gem", "levelUp Level=2"},
         R"({"day":"2024-03-10","type":"chest","xp":60,"coins":280,"gem":true,"at":NOW})",
         R"(chest.open@2024-03-10 {"xp":60,"coins":280,"gem":true})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.Clear();
        logs.clear();
        // Held badges are records too, so they must be put back after each Clear; otherwise a
        // newly earned badge could add lines to the exact lists below.
        HoldBadges();
        // 30 + 50 = 80 is still level 1; the chest lifts it to 110 in the first case and 140 in
        // the second.
        Seed(30);  // with the perfect day's 50, the chest's experience reaches level 2
        Perfect(T);
        EXPECT_TRUE(engine.ChestAvailable(T));
        EXPECT_EQ(engine.UnopenedChests(), Days32({T}));
        Script({I(c.coinsDraw), I(c.xpDraw), Roll(c.gemDraw)});
        EXPECT_EQ(Shown(engine.OpenChest(T)), c.reactions);
        EXPECT_TRUE(rng->Finished());
        EXPECT_EQ(Data(Kinds::Bonus, "b_chest_2024-03-10"), Expand(c.bonus));
        // Logged also empties the list, so the last check of the loop sees only what the second
        // opening wrote.
        EXPECT_EQ(Logged(), Lines({c.log, R"(level.up@2024-03-10 {"from":1,"to":2})"}));
        EXPECT_TRUE(engine.ChestOpened(T));
        EXPECT_FALSE(engine.ChestAvailable(T));
        EXPECT_TRUE(engine.UnopenedChests().empty());
        EXPECT_TRUE(engine.OpenChest(T).empty());  // draws nothing: the script is used up
        EXPECT_TRUE(logs.empty());
    }
}

TEST_F(EngineChest, WaitingChestsAreTheLivePerfectDaysNotOpened) {
    Perfect(T - 1);
    Perfect(T - 5);
    Perfect(T - 3);
    // A day text that is no valid key must be passed over without upsetting the rest of the list.
    Put(Kinds::Bonus, "b_perfect_x", R"({"day": "x", "type": "perfect"})");
    Tombstone(Kinds::Bonus, Ids::Bonus("perfect", Days::Key(T - 2)), R"({"day": "2024-03-08", "type": "perfect"})");
    Put(Kinds::Bonus, Ids::Bonus("chest", Days::Key(T - 3)), R"({"day": "2024-03-07", "type": "chest"})");
    // Oldest first, although T - 1 was stored before T - 5. T - 3 is missing because its chest
    // record exists, T - 2 because its perfect day is a tombstone.
    EXPECT_EQ(engine.UnopenedChests(), Days32({T - 5, T - 1}));
    EXPECT_FALSE(engine.ChestAvailable(T - 2));
    EXPECT_TRUE(engine.OpenChest(T - 2).empty());
    EXPECT_TRUE(engine.OpenChest(T).empty());
    EXPECT_TRUE(logs.empty());
}

TEST_F(EngineChest, AChestOpenedStaysOpenedWhenThePerfectDayIsLostAndWon) {
    HoldBadges();
    TaskV t = Task("t1", R"({"title": "Read"})");
    // One script serves the whole test, as a second Script call would replace the source: a crit
    // draw for the first completion, three draws for the chest, then a crit draw for the second
    // completion.
    Script({NoCrit(), I(0), I(0), Roll(0.5), NoCrit()});
    engine.Complete(t, T);
    engine.OpenChest(T);
    EXPECT_EQ(Shown(engine.Undo(t, T)), Lines({"undo Xp=-20 TaskId=t1 Title=Read", "perfectLost Xp=-50"}));
    EXPECT_TRUE(engine.UnopenedChests().empty());
    EXPECT_TRUE(engine.ChestOpened(T));
    // The day is perfect again and pays its bonus again, but no chestReady follows, because the
    // chest record outlived the undo.
    EXPECT_EQ(Shown(engine.Complete(t, T)),
              Lines({"done Xp=20 Coins=10 Code=daily TaskId=t1 Title=Read Days=1", "perfect Xp=50 Coins=25"}));
    EXPECT_TRUE(engine.UnopenedChests().empty());
}

TEST_F(EngineChest, FreezesCoverEveryMissedDayOrNone) {
    struct Case {
        const char* name;
        std::int32_t first;     // the first day of use, done from it on
        std::int32_t lastDone;  // the last done day
        const char* extra;      // more settings
        Days32 frozen;
    };
    // Streak length decides how many freezes are at hand: 4 done days give none, 8 give one and 14
    // give two. A gap longer than the supply gets no freeze at all, so none is spent on a streak
    // that would break anyway. Today, T, is not done in any row and is not treated as missed.
    const Case cases[] = {
        {"one freeze for the one missed day", T - 10, T - 2, "", {T - 1}},
        {"one freeze cannot cover two missed days", T - 10, T - 3, "", {}},
        {"two freezes cover both, the earlier first", T - 16, T - 3, "", {T - 2, T - 1}},
        {"freezes switched off", T - 10, T - 2, R"(, "freezes": false)", {}},
        {"nothing missed", T - 10, T - 1, "", {}},
        {"no freeze earned yet", T - 5, T - 2, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.Clear();
        logs.clear();
        // The extra settings are spliced in before the closing brace, so they must begin with a
        // comma. Noon lies after the 04:00 day start, which keeps startedAt on the intended day.
        Put(Kinds::Settings, Ids::SettingsId, R"({"startedAt": )" + std::to_string(TimeOf(c.first, 12)) + c.extra + "}");
        TaskV t = Task("t1", R"({"title": "Read"})");
        for (std::int32_t d = c.first; d <= c.lastDone; ++d) Done(t, d);
        EXPECT_EQ(engine.ApplyFreezes(), static_cast<std::int32_t>(c.frozen.size()));
        Lines expected;
        for (std::int32_t d : c.frozen) {
            std::string key = Days::Key(d);
            EXPECT_EQ(Data(Kinds::Freeze, Ids::Freeze(d)), Expand(R"({"day":")" + key + R"(","at":NOW})"));
            expected.push_back("streak.freeze@" + key + R"( {"day":")" + key + R"("})");
        }
        EXPECT_EQ(Logged(), expected);
        // Catches a freeze written for a day outside the expected list, such as half of a gap that
        // could not be covered.
        EXPECT_EQ(db.Count(Kinds::Freeze), c.frozen.size());
    }
}

TEST_F(EngineChest, AWithdrawnFreezeIsRevivedInPlace) {
    Put(Kinds::Settings, Ids::SettingsId, R"({"startedAt": )" + std::to_string(TimeOf(T - 10, 12)) + "}");
    TaskV t = Task("t1", R"({"title": "Read"})");
    for (std::int32_t d = T - 10; d <= T - 2; ++d) Done(t, d);
    Tombstone(Kinds::Freeze, Ids::Freeze(T - 1), R"({"day": "2024-03-09", "at": 5, "by": "sync"})");
    EXPECT_EQ(engine.ApplyFreezes(), 1);
    // Revival clears the deletion and renews the time but keeps fields it does not set, here "by".
    // A fresh record in its place would lose them.
    EXPECT_EQ(Data(Kinds::Freeze, "f_2024-03-09"), Expand(R"({"day":"2024-03-09","at":NOW,"by":"sync"})"));
}

}  // namespace
}  // namespace Tavrel::Core::EngineTesting
