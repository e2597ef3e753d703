// Check-ins, redeeming rewards and goal milestones.

#include "EngineFixture.h"
#include "core/RewardV.h"

namespace Tavrel::Core::EngineTesting {
namespace {

// Checks what check-ins, redeemed rewards and goal milestones pay, and what they leave in the
// store. The engine's methods return reactions and write records, and the totals are then computed
// from those records, so a record that is overwritten rather than added must not pay twice. Badges
// are held beforehand, except where one is the point of the test, to keep their reactions out of
// the expected lists. NOW in an expected record stands for the fixture's current time, which some
// tests move forward between two calls.
class EngineReward : public EngineTest {};

TEST_F(EngineReward, TheDaysFirstCheckinEarnsASecondOneOnlyUpdates) {
    HoldBadges();
    EXPECT_EQ(Shown(engine.Checkin(T, 4, 3, "good", "tea")), Lines({"checkin Xp=10 Coins=5"}));
    EXPECT_EQ(Data(Kinds::Checkin, "k_2024-03-10"),
              Expand(R"({"day":"2024-03-10","mood":4,"energy":3,"note":"good","gratitude":"tea","at":NOW,"xp":10,"coins":5})"));
    // Moving the clock makes the second write visible: the record's time must follow it, while the
    // 10 experience and 5 coins of the first check-in stay in the record. The computed total below
    // is therefore still 10, not 0 or 20.
    now += Days::MsPerHour;
    EXPECT_EQ(Shown(engine.Checkin(T, 2, 1, "", "")), Lines({"checkin"}));
    EXPECT_EQ(Data(Kinds::Checkin, "k_2024-03-10"),
              Expand(R"({"day":"2024-03-10","mood":2,"energy":1,"note":"","gratitude":"","at":NOW,"xp":10,"coins":5})"));
    EXPECT_EQ(Logged(), Lines({R"(checkin@2024-03-10 {"mood":4,"energy":3})", R"(checkin@2024-03-10 {"mood":2,"energy":1})"}));
    EXPECT_EQ(Rewards::Compute(db).Xp, 10);
}

// A deleted check-in does not count as the day's first, so the reward is reported again. The
// record is written over the deleted data: the photo survives, existing keys keep their places and
// new ones go to the end. Record and log carry the day passed in, while the time is now.
TEST_F(EngineReward, AWithdrawnCheckinIsRevivedAndEarnsAgain) {
    HoldBadges();
    Tombstone(Kinds::Checkin, "k_2024-03-09", R"({"day": "2024-03-09", "mood": 1, "xp": 10, "coins": 5, "photo": "p1"})");
    EXPECT_EQ(Shown(engine.Checkin(T - 1, 3, 3, "", "")), Lines({"checkin Xp=10 Coins=5"}));
    EXPECT_EQ(Data(Kinds::Checkin, "k_2024-03-09"),
              Expand(R"({"day":"2024-03-09","mood":3,"xp":10,"coins":5,"photo":"p1","energy":3,"note":"","gratitude":"","at":NOW})"));
    EXPECT_EQ(Logged(), Lines({R"(checkin@2024-03-09 {"mood":3,"energy":3})"}));
}

TEST_F(EngineReward, RedeemingNeedsTheCoinsAndArchivesAOneOffReward) {
    struct Case {
        const char* name;
        std::int32_t coins;
        const char* reward;
        // On a refusal the coins in the reaction are the shortfall, 100 - 90 = 10; on a purchase
        // they are the negative cost.
        Lines reactions;
        const char* rewardAfter;
        std::int64_t balance;
    };
    // Having exactly the cost is enough, as the last case shows by ending at 0. A reward that does
    // not mention repeatable counts as repeatable and is not archived.
    const Case cases[] = {
        {"too few coins", 90, R"({"title": "Movie", "cost": 100, "repeatable": false})", {"coinsLow Coins=10"},
         R"({"title":"Movie","cost":100,"repeatable":false})", 90},
        {"a one-off reward", 150, R"({"title": "Movie", "cost": 100, "repeatable": false})",
         {"redeem Coins=-100 Title=Movie"}, R"({"title":"Movie","cost":100,"repeatable":false,"archived":true})", 50},
        {"a repeatable reward stays", 100, R"({"title": "Tea", "cost": 100})", {"redeem Coins=-100 Title=Tea"},
         R"({"title":"Tea","cost":100})", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.Clear();
        logs.clear();
        HoldBadges();
        Seed(0, c.coins);
        RewardV r(Put(Kinds::Reward, "r1", c.reward));
        std::int32_t version = db.Version();
        EXPECT_EQ(Shown(engine.Redeem(r)), c.reactions);
        EXPECT_EQ(Data(Kinds::Reward, "r1"), c.rewardAfter);
        EXPECT_EQ(Rewards::Compute(db).Coins(), c.balance);
        // The refused case is recognised by its reaction. It must leave version and log untouched,
        // and it has no redeem record for the checks below to read.
        if (c.reactions[0] == "coinsLow Coins=10") {
            EXPECT_EQ(db.Version(), version);
            EXPECT_TRUE(logs.empty());
            continue;
        }
        // This has to stop the test on failure, because the next line dereferences the first
        // redeem record.
        ASSERT_EQ(db.Count(Kinds::Redeem), 1u);
        DocPtr x = *db.All(Kinds::Redeem).begin();
        EXPECT_EQ(x->Id.rfind("x_", 0), 0u);
        EXPECT_EQ(Json::Write(Json(x->Data)), Expand(std::string(R"({"rewardId":"r1","title":")") + RewardV(db.Get(Kinds::Reward, "r1")).Title() +
                                                     R"(","cost":100,"at":NOW,"day":"2024-03-10"})"));
        EXPECT_EQ(Logged(), Lines({std::string(R"(reward.redeem@2024-03-10 {"rewardId":"r1","title":")") +
                                   RewardV(db.Get(Kinds::Reward, "r1")).Title() + R"(","cost":100})"}));
    }
}

// Redeeming itself gives no experience. The level is compared after the badge check, so 90 + 20 =
// 110 lifts it from 1 to 2.
TEST_F(EngineReward, TheFirstRedeemsBadgeCanLiftTheLevel) {
    HoldBadges({"reward_1"});
    Seed(90, 150);
    RewardV r(Put(Kinds::Reward, "r1", R"({"title": "Tea", "cost": 100})"));
    EXPECT_EQ(Shown(engine.Redeem(r)),
              Lines({"redeem Coins=-100 Title=Tea", "badge Xp=20 Coins=10 Code=reward_1", "levelUp Level=2"}));
    EXPECT_EQ(Logged(), Lines({R"(reward.redeem@2024-03-10 {"rewardId":"r1","title":"Tea","cost":100})",
                               R"(badge@2024-03-10 {"code":"reward_1","xp":20})", R"(level.up@2024-03-10 {"from":1,"to":2})"}));
}

TEST_F(EngineReward, TickingMilestonesFinishesTheGoal) {
    HoldBadges();
    GoalV g = Goal("g1", R"({"title": "Launch", "milestones": [{"id": "m1", "title": "Plan", "done": false}, {"id": "m2", "title": "Build", "done": false}]})");
    // Neither an unknown milestone nor one already in the wanted state may cause a write or a log
    // entry.
    EXPECT_TRUE(engine.SetMilestone(g, "m9", true).empty());
    EXPECT_TRUE(engine.SetMilestone(g, "m1", false).empty());
    EXPECT_TRUE(logs.empty());

    EXPECT_EQ(Shown(engine.SetMilestone(g, "m1", true)), Lines({"milestone Title=Plan"}));
    EXPECT_EQ(Data(Kinds::Goal, "g1"),
              Expand(R"({"title":"Launch","milestones":[{"id":"m1","title":"Plan","done":true,"doneAt":NOW},{"id":"m2","title":"Build","done":false}]})"));
    EXPECT_TRUE(engine.SetMilestone(g, "m1", true).empty());  // the stored goal has it ticked

    // The last open milestone finishes the goal in the same call, and its 200 experience is enough
    // for level 2.
    EXPECT_EQ(Shown(engine.SetMilestone(g, "m2", true)),
              Lines({"milestone Title=Build", "goalDone Xp=200 Coins=100 Title=Launch", "levelUp Level=2"}));
    now += Days::MsPerHour;
    EXPECT_TRUE(engine.SetMilestone(g, "m1", false).empty());
    // Unticking resets the milestone's doneAt to 0 but does not reopen the goal. The times are
    // literals because NOW would now expand to an hour later than the completion.
    EXPECT_EQ(Data(Kinds::Goal, "g1"),
              R"({"title":"Launch","milestones":[{"id":"m1","title":"Plan","done":false,"doneAt":0},{"id":"m2","title":"Build","done":true,"doneAt":1710072000000}],"status":"done","doneAt":1710072000000})");
    EXPECT_EQ(Logged(), Lines({R"(goal.milestone@2024-03-10 {"goalId":"g1","title":"Launch","milestone":"Plan","done":true})",
                               R"(goal.milestone@2024-03-10 {"goalId":"g1","title":"Launch","milestone":"Build","done":true})",
                               R"(goal.done@2024-03-10 {"goalId":"g1","title":"Launch"})",
                               R"(level.up@2024-03-10 {"from":1,"to":2})",
                               R"(goal.milestone@2024-03-10 {"goalId":"g1","title":"Launch","milestone":"Plan","done":false})"}));
}

}  // namespace
}  // namespace Tavrel::Core::EngineTesting
