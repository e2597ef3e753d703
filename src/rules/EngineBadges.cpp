/*
 * Pays out newly earned badges and reports a rise in level, the closing steps of operations that
 * add experience. EvaluateBadges takes one snapshot of the counters, stores a badge and a bonus
 * for each badge earned, and repeats because that bonus can itself earn more. AddLevelUp follows
 * it and compares the final level with the one its caller read before writing. Both reuse results
 * cached against Db.Version(), which the outermost OperationScope clears.
 */
#include "rules/Engine.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/BadgeV.h"
#include "core/BonusV.h"
#include "core/Days.h"
#include "core/Ids.h"
#include "core/Kinds.h"
#include "core/ReactionTypes.h"
#include "rules/EngineOperationScope.h"
#include "rules/Rewards.h"
#include "rules/Stats.h"

namespace Tavrel::Core {

std::int32_t Engine::Level() {
    // Rewards::Compute runs again only when the store's version differs from the one the level was
    // taken at.
    if (levelAtVersion_ && levelAtVersion_->first == Db.Version()) return levelAtVersion_->second;
    std::int32_t level = Rewards::Compute(Db).Level;
    levelAtVersion_.emplace(Db.Version(), level);
    return level;
}

Engine::Reactions Engine::EvaluateBadges() {
    OperationScope scope(*this);
    Reactions out;
    // Nothing has changed since a check of this operation found every badge due: a new snapshot
    // would hold the same counters and earn nothing.
    if (badgesSettledAtVersion_ == Db.Version()) return out;
    Rewards::Snapshot snapshot = Stats::Snapshot(Db, Clock);
    levelAtVersion_.emplace(Db.Version(), snapshot.Level);
    std::string today = Days::Key(Clock.Today());
    // The limit bounds the chain of badges that earn badges. If the fourth pass still finds some,
    // the version is not marked as settled, so a later call in the same operation carries on.
    for (int pass = 0; pass < 4; ++pass) {
        std::vector<const Rewards::BadgeDef*> earned = Rewards::NewlyEarned(Db, snapshot);
        if (earned.empty()) {
            badgesSettledAtVersion_ = Db.Version();
            break;
        }
        for (const Rewards::BadgeDef* def : earned) {
            // Half the experience, rounded down but at least 1: 25 gives 12 coins, 1 gives 1.
            std::int32_t coins = std::max(1, def->Xp / 2);
            DocPtr badge = Revive(Kinds::Badge, Ids::Badge(def->Code));
            BadgeV bv(badge);
            bv.SetCode(def->Code);
            bv.SetAt(Now());
            bv.SetDayKey(today);
            Db.Put(badge, Now());
            DocPtr bonus = Revive(Kinds::Bonus, Ids::Bonus("badge", def->Code));
            BonusV b(bonus);
            b.SetDayKey(today);
            b.SetType("badge");
            b.SetXp(def->Xp);
            b.SetCoins(coins);
            b.SetLabel(def->Code);
            b.SetAt(Now());
            Db.Put(bonus, Now());
            Log("badge", D({"code", def->Code, "xp", def->Xp}));
            Reaction r(ReactionTypes::Badge);
            r.Code = def->Code;
            r.Xp = def->Xp;
            r.Coins = coins;
            out.push_back(std::move(r));
        }
        // The experience of these badges may reach a level badge in the next pass.
        snapshot.Level = Level();
    }
    return out;
}

void Engine::AddLevelUp(Reactions& reactions, std::int32_t levelBefore) {
    OperationScope scope(*this);
    std::int32_t level = Level();
    // A climb over several levels gives one reaction: from 3 to 5 reports 5 alone.
    if (level <= levelBefore) return;
    Log("level.up", D({"from", levelBefore, "to", level}));
    Reaction r(ReactionTypes::LevelUp);
    r.Level = level;
    reactions.push_back(std::move(r));
}

}  // namespace Tavrel::Core
