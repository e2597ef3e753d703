/*
 * Handles the daily check-in, spending coins on a reward, and ticking goal milestones. Each stores
 * its change first and then runs the checks that could follow from it, so those see the new state.
 * Check-in pays once for a live record, Redeem refuses when the coins do not suffice, and
 * SetMilestone can finish a goal through EvaluateGoals.
 */
#include "rules/Engine.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/CheckinV.h"
#include "core/Days.h"
#include "core/Ids.h"
#include "core/Kinds.h"
#include "core/ReactionTypes.h"
#include "core/RedeemV.h"
#include "rules/EngineOperationScope.h"
#include "rules/Rewards.h"

namespace Tavrel::Core {

Engine::Reactions Engine::Checkin(std::int32_t day, std::int32_t mood, std::int32_t energy, std::string_view note,
                                  std::string_view gratitude) {
    OperationScope scope(*this);
    std::int32_t levelBefore = Level();
    std::string id = Ids::Checkin(day);
    // Must be asked before Revive and Put, after which the record is live. A later edit of the
    // same day replaces the answers but writes no experience or coins; a check-in made after a
    // deletion counts as first again.
    bool first = !IsLive(Kinds::Checkin, id);
    DocPtr doc = Revive(Kinds::Checkin, id);
    CheckinV c(doc);
    c.SetDayKey(Days::Key(day));
    c.SetMood(mood);
    c.SetEnergy(energy);
    c.SetNote(note);
    c.SetGratitude(gratitude);
    c.SetAt(Now());
    if (first) {
        c.SetXp(Rewards::CheckinXp);
        c.SetCoins(Rewards::CheckinCoins);
    }
    Db.Put(doc, Now());
    Log("checkin", D({"mood", mood, "energy", energy}), day);

    Reaction r(ReactionTypes::Checkin);
    if (first) {
        r.Xp = Rewards::CheckinXp;
        r.Coins = Rewards::CheckinCoins;
    }
    Reactions out{r};
    Append(out, EvaluateBadges());
    AddLevelUp(out, levelBefore);
    return out;
}

Engine::Reactions Engine::Redeem(const RewardV& held) {
    OperationScope scope(*this);
    Rewards::Totals totals = Rewards::Compute(Db);
    DocPtr rewardDoc = LatestCopy(held.D);
    RewardV reward(rewardDoc);
    std::int64_t cost = reward.Cost();
    // Having exactly the cost is enough. Otherwise the reaction carries the shortfall: a cost of
    // 100 with 70 coins reports 30, and nothing is stored.
    if (totals.Coins() < cost) {
        Reaction r(ReactionTypes::CoinsLow);
        r.Coins = static_cast<std::int32_t>(std::min<std::int64_t>(cost - totals.Coins(), INT32_MAX));
        return {r};
    }
    DocPtr doc = NewDoc(Kinds::Redeem, "x");
    RedeemV x(doc);
    x.SetRewardId(reward.Id());
    // Title and cost are written into the record, so it does not depend on later edits of the
    // reward.
    x.SetTitle(reward.Title());
    x.SetCost(reward.Cost());
    x.SetAt(Now());
    x.SetDayKey(Days::Key(Clock.Today()));
    Db.Put(doc, Now());
    // A reward that can be had once is archived through the view on rewardDoc, so that document
    // has to be stored too.
    if (!reward.Repeatable()) {
        reward.SetArchived(true);
        Db.Put(rewardDoc, Now());
    }
    Log("reward.redeem", D({"rewardId", reward.Id(), "title", reward.Title(), "cost", reward.Cost()}));

    Reaction r(ReactionTypes::Redeem);
    r.Coins = -reward.Cost();
    r.Title = reward.Title();
    Reactions out{r};
    Append(out, EvaluateBadges());
    // Spending lowers no level, but the badge it may earn can raise it.
    AddLevelUp(out, totals.Level);
    return out;
}

Engine::Reactions Engine::SetMilestone(const GoalV& held, std::string_view milestoneId, bool done) {
    OperationScope scope(*this);
    Reactions out;
    DocPtr doc = LatestCopy(held.D);
    GoalV g(doc);
    std::vector<Milestone> list = g.Milestones();
    // Points into the list, which must not grow or shrink while it is in use. If ids repeat, the
    // last match is taken.
    Milestone* m = nullptr;
    for (Milestone& each : list)
        if (each.Id() == milestoneId) m = &each;
    // An unknown milestone or one already in the wanted state causes no write, log entry or
    // reaction.
    if (!m || m->Done() == done) return out;
    m->SetDone(done);
    m->SetDoneAt(done ? Now() : 0);
    // The changed list has to be put back into the goal, since the edit was made on the local
    // vector.
    g.SetMilestones(list);
    Db.Put(doc, Now());
    Log("goal.milestone", D({"goalId", g.Id(), "title", g.Title(), "milestone", m->Title(), "done", done}));
    if (done) {
        Reaction r(ReactionTypes::Milestone);
        r.Title = m->Title();
        out.push_back(std::move(r));
    }
    Append(out, EvaluateGoals());
    Append(out, EvaluateBadges());
    return out;
}

}  // namespace Tavrel::Core
