/*
 * Turns each perfect day into one chest that can be opened once. No chest record exists
 * beforehand: a chest is available while the day's perfect bonus is live and its chest bonus is
 * not, and OpenChest stores the latter with the rolled reward.
 */
#include "rules/Engine.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/BonusV.h"
#include "core/Days.h"
#include "core/Ids.h"
#include "core/Kinds.h"
#include "core/ReactionTypes.h"
#include "rules/EngineOperationScope.h"
#include "rules/Rewards.h"

namespace Tavrel::Core {

bool Engine::ChestAvailable(std::int32_t day) const {
    return IsLive(Kinds::Bonus, Ids::Bonus(PerfectBonusType, Days::Key(day))) && !ChestOpened(day);
}

std::vector<std::int32_t> Engine::UnopenedChests() const {
    std::vector<std::int32_t> days;
    for (const DocPtr& d : Db.All(Kinds::Bonus)) {
        BonusV b(d);
        if (b.Type() != PerfectBonusType) continue;
        std::int32_t day = Days::Parse(b.DayKey());
        // A bonus whose day key does not parse to a valid day is passed over.
        if (Days::IsValid(day) && !ChestOpened(day)) days.push_back(day);
    }
    std::sort(days.begin(), days.end());
    return days;
}

Engine::Reactions Engine::OpenChest(std::int32_t day) {
    OperationScope scope(*this);
    Reactions out;
    // Checked before the roll, so a second call for the same day draws no random reward and writes
    // nothing.
    if (!ChestAvailable(day)) return out;
    // Read before the chest bonus is stored; afterwards AddLevelUp would have no earlier level to
    // compare with.
    std::int32_t levelBefore = Level();
    Rewards::ChestRoll roll = Rewards::RollChest(*Rng);
    std::string key = Days::Key(day);
    DocPtr doc = Revive(Kinds::Bonus, Ids::Bonus(ChestBonusType, key));
    BonusV b(doc);
    b.SetDayKey(key);
    b.SetType(ChestBonusType);
    b.SetXp(roll.Xp);
    b.SetCoins(roll.Coins);
    b.SetGem(roll.Gem);
    b.SetAt(Now());
    Db.Put(doc, Now());
    Log("chest.open", D({"xp", roll.Xp, "coins", roll.Coins, "gem", roll.Gem}), day);

    Reaction r(ReactionTypes::Chest);
    r.Xp = roll.Xp;
    r.Coins = roll.Coins;
    r.Gem = roll.Gem;
    out.push_back(std::move(r));
    Append(out, EvaluateBadges());
    AddLevelUp(out, levelBefore);
    return out;
}

}  // namespace Tavrel::Core
