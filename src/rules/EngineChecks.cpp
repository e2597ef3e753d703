/*
 * Settles what follows from a change in task or goal state: the bonus for a perfect day and the
 * reward for a reached goal. CheckDay compares the day's status with the stored bonus and grants
 * or withdraws it, so it can be called after any change to that day. EvaluateGoals picks out the
 * active goals that have reached their target and hands each to FinishGoal, which stores the
 * reward and then checks badges and level.
 */
#include "rules/Engine.h"

#include <string>
#include <utility>
#include <vector>

#include "core/BonusV.h"
#include "core/Days.h"
#include "core/Ids.h"
#include "core/Kinds.h"
#include "core/ReactionTypes.h"
#include "rules/DayStatus.h"
#include "rules/EngineOperationScope.h"
#include "rules/Goals.h"
#include "rules/Progress.h"
#include "rules/Rewards.h"

namespace Tavrel::Core {

Engine::Reactions Engine::CheckDay(std::int32_t day) {
    Reactions out;
    DayStatus status = Progress::Evaluate(Db, day, S());
    std::string key = Days::Key(day);
    // One id per day, so a bonus that is lost and won back uses the same record instead of adding
    // a second.
    std::string id = Ids::Bonus(PerfectBonusType, key);
    bool rewarded = IsLive(Kinds::Bonus, id);
    // A day with nothing done is not perfect, even if AllDone() holds.
    bool perfect = status.Done > 0 && status.AllDone();
    if (perfect && !rewarded) {
        DocPtr doc = Revive(Kinds::Bonus, id);
        BonusV b(doc);
        b.SetDayKey(key);
        b.SetType(PerfectBonusType);
        b.SetXp(Rewards::PerfectDayXp);
        b.SetCoins(Rewards::PerfectDayCoins);
        b.SetAt(Now());
        Db.Put(doc, Now());
        Log("day.perfect", D({"xp", Rewards::PerfectDayXp, "coins", Rewards::PerfectDayCoins}), day);
        Reaction r(ReactionTypes::Perfect);
        r.Xp = Rewards::PerfectDayXp;
        r.Coins = Rewards::PerfectDayCoins;
        out.push_back(std::move(r));
        // A chest opened before the day lost its bonus stays opened, so winning the bonus back
        // does not announce it again.
        if (!ChestOpened(day)) out.emplace_back(ReactionTypes::ChestReady);
    } else if (rewarded && !perfect) {
        Db.Delete(Kinds::Bonus, id, Now());
        Log("day.perfect.lost", nullptr, day);
        Reaction r(ReactionTypes::PerfectLost);
        r.Xp = -Rewards::PerfectDayXp;
        out.push_back(std::move(r));
    }
    return out;
}

bool Engine::ChestOpened(std::int32_t day) const { return IsLive(Kinds::Bonus, Ids::Bonus(ChestBonusType, Days::Key(day))); }

Engine::Reactions Engine::EvaluateGoals() {
    OperationScope scope(*this);
    Reactions out;
    std::int32_t today = Clock.Today();
    std::vector<GoalV> reached;
    for (const DocPtr& d : Db.All(Kinds::Goal)) {
        GoalV g(d);
        if (g.Status() != "active") continue;
        GoalProgress p = Goals::Compute(Db, g, today);
        // The target test keeps a goal without one from counting as reached. Goals are collected
        // first because FinishGoal writes to the store this loop reads from.
        if (p.Fraction >= 1 && p.Target > 0) reached.push_back(g);
    }
    for (const GoalV& g : reached) Append(out, FinishGoal(g));
    return out;
}

Engine::Reactions Engine::FinishGoal(const GoalV& held) {
    OperationScope scope(*this);
    Reactions out;
    DocPtr doc = LatestCopy(held.D);
    GoalV g(doc);
    // The latest copy decides, not the one held by the caller, so a goal finished in the meantime
    // is not paid again.
    if (g.Status() == "done") return out;
    std::int32_t levelBefore = Level();
    g.SetStatus("done");
    g.SetDoneAt(Now());
    Db.Put(doc, Now());
    std::string bonusId = Ids::Bonus("goal", g.Id());
    // Get also returns deleted records, so a goal whose bonus was ever stored earns no second one.
    // It is still marked done and reported, but without experience or coins.
    bool fresh = Db.Get(Kinds::Bonus, bonusId) == nullptr;
    if (fresh) {
        auto bonus = std::make_shared<Doc>(Kinds::Bonus, bonusId);
        BonusV b(bonus);
        b.SetDayKey(Days::Key(Clock.Today()));
        b.SetType("goal");
        b.SetXp(200);
        b.SetCoins(100);
        b.SetLabel(g.Title());
        b.SetAt(Now());
        Db.Put(bonus, Now());
    }
    Log("goal.done", D({"goalId", g.Id(), "title", g.Title()}));
    Reaction r(ReactionTypes::GoalDone);
    r.Title = g.Title();
    if (fresh) {
        r.Xp = 200;
        r.Coins = 100;
    }
    out.push_back(std::move(r));
    Append(out, EvaluateBadges());
    AddLevelUp(out, levelBefore);
    return out;
}

}  // namespace Tavrel::Core
