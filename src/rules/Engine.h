#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Clock.h"
#include "core/Db.h"
#include "core/Doc.h"
#include "core/FocusV.h"
#include "core/GoalV.h"
#include "core/Json.h"
#include "core/LogEntry.h"
#include "core/QuitV.h"
#include "core/Reaction.h"
#include "core/RewardV.h"
#include "core/SettingsV.h"
#include "core/TaskV.h"
#include "rules/Random.h"

namespace Tavrel::Core {

// The one object through which every change of the user's progress goes. Each operation reads
// the store, writes copies of records (or tombstones) at the clock's now, logs what it did and
// returns the reactions in the order they are to be shown; an action that does not apply writes
// nothing and returns nothing. Rule outcomes never throw. No state is kept between calls: every
// total, streak and badge counter is recomputed from the store.
// This header is the only way in; the operations live behind it in one unit per area
// (EngineTasks, EngineChecks, EngineBadges with the level, EngineQuits, EngineFocus, EngineRewards,
// EngineChests, EngineFreezes, EngineOrder), the log, the records and the shared helpers in Engine.cpp.
class Engine final {
public:
    using Reactions = std::vector<Reaction>;
    using LogHandler = std::function<void(const LogEntry&)>;

    Core::Db& Db;
    Core::Clock& Clock;
    std::shared_ptr<Random> Rng;  // crit rolls, chest rolls and focus seeds
    LogHandler OnLog;             // entries are dropped while unset

    // Without a random source the engine seeds its own generator.
    Engine(Core::Db& db, Core::Clock& clock, std::shared_ptr<Random> rng = nullptr);

    std::int64_t Now() const { return Clock.NowMs(); }
    SettingsV S() const { return Db.Settings(); }

    // On the given day's key, or today's. An error of the handler is swallowed.
    void Log(std::string_view type, MapPtr data = nullptr, std::optional<std::int32_t> day = std::nullopt);
    // Keys and values alternating; a later equal key replaces the value, a key without a value
    // (or one that is not a text) is dropped.
    static MapPtr D(std::initializer_list<Json> kv);

    // Records.
    DocPtr NewDoc(std::string_view kind, std::string_view prefix) const;
    // Logs logType, or kind + ".create" / ".edit", with the id and the title (or label).
    void Save(const DocPtr& doc, std::string_view logType = {});
    void Remove(std::string_view kind, std::string_view id);

    // Tasks.
    bool NeedsPhoto(const TaskV& t, std::string_view photoId) const;
    bool IsEarly(const TaskV& t, std::int32_t day) const;
    // A negative value means the task's target (or the larger value already in progress).
    Reactions Complete(const std::optional<TaskV>& t, std::int32_t day, std::string_view source = "app",
                       std::string_view photoId = {}, std::int32_t value = -1, std::string_view note = {});
    Reactions AddProgress(const std::optional<TaskV>& t, std::int32_t day, std::int32_t amount,
                          std::string_view source = "app");
    Reactions Undo(const TaskV& t, std::int32_t day);
    Reactions Skip(const TaskV& t, std::int32_t day, std::string_view note = {});
    Reactions AttachPhoto(const TaskV& t, std::int32_t day, std::string_view photoId);

    // What follows a completion.
    Reactions CheckDay(std::int32_t day);
    bool ChestOpened(std::int32_t day) const;
    Reactions EvaluateGoals();
    Reactions FinishGoal(const GoalV& g);
    Reactions EvaluateBadges();
    void AddLevelUp(Reactions& reactions, std::int32_t levelBefore);

    // Clean streaks. The overloads without a quit id are the legacy tracker's.
    Reactions LogSlip(std::string_view quitId, std::int64_t at, std::string_view trigger, std::string_view note,
                      std::int32_t mood);
    Reactions LogSlip(std::int64_t at, std::string_view trigger, std::string_view note, std::int32_t mood);
    Reactions LogUrge(std::string_view quitId, std::int32_t intensity, std::string_view note);
    Reactions LogUrge(std::int32_t intensity, std::string_view note);
    void SetVessaStart(std::int64_t at);
    // True when the one-time migration ran now.
    bool MigrateQuits(std::string_view title);
    void SetQuitStart(const QuitV& q, std::int64_t at);
    Reactions CheckQuitMilestones();

    // Focus sessions.
    FocusV StartFocus(std::int32_t minutes, std::string_view building, std::string_view taskId,
                      std::string_view label, std::string_view room = {});
    Reactions FinishFocus(const FocusV& running);
    Reactions FailFocus(const FocusV& running, std::string_view why);
    void ResolveStaleFocus();

    // Journal, rewards and goal milestones.
    Reactions Checkin(std::int32_t day, std::int32_t mood, std::int32_t energy, std::string_view note,
                      std::string_view gratitude);
    Reactions Redeem(const RewardV& r);
    Reactions SetMilestone(const GoalV& g, std::string_view milestoneId, bool done);

    // Chests, freezes and task order.
    bool ChestAvailable(std::int32_t day) const;
    std::vector<std::int32_t> UnopenedChests() const;
    Reactions OpenChest(std::int32_t day);
    std::int32_t ApplyFreezes();
    void MoveTask(std::vector<TaskV>& list, std::string_view taskId, std::int32_t delta);
    std::int32_t ApplySmartDay();

private:
    class OperationScope;

    // Bonus types the day check writes and the chests read.
    static constexpr std::string_view PerfectBonusType = "perfect";
    static constexpr std::string_view ChestBonusType = "chest";

    // The level, recomputed from every record, except that within one outermost operation a level
    // already computed at the same store version is reused.
    std::int32_t Level();
    // A copy of the stored record of that kind and id, tombstone included and revived, else a new
    // one: records with derived ids keep every data key a write does not set.
    DocPtr Revive(std::string_view kind, const std::string& id) const;
    // A copy of the stored version of a record the caller holds a view of (the caller's own when
    // the store has none), so that a stale view never overwrites a newer edit.
    DocPtr LatestCopy(const DocPtr& held) const;
    bool IsLive(std::string_view kind, const std::string& id) const;
    void Append(Reactions& to, Reactions&& from) const;

    // Scratch of the outermost operation running, cleared when it starts: the checks nested
    // operations run (a goal finished by a completion, a task completed by a focus session)
    // share what an earlier check found while the store has not changed since. Nothing survives
    // from one outermost operation to the next.
    int operationDepth_ = 0;
    std::optional<std::pair<std::int32_t, std::int32_t>> levelAtVersion_;  // store version, level
    std::optional<std::int32_t> badgesSettledAtVersion_;                   // store version
};

}  // namespace Tavrel::Core
