/*
 * Moves a task's record for one day between progress, done and skipped, and pays for completion.
 * There is one completion id per task and day, so every path updates the same record. AddProgress
 * collects amounts and hands over to Complete once the target is met; Complete works out the
 * reward and then checks the day, goals, badges and level in that order. Undo and Skip recheck the
 * day because they can change whether it is perfect, and AttachPhoto adds to a completion already
 * paid.
 */
#include "rules/Engine.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "core/CompletionV.h"
#include "core/Days.h"
#include "core/Ids.h"
#include "core/Kinds.h"
#include "core/ReactionTypes.h"
#include "core/TaskType.h"
#include "rules/EngineOperationScope.h"
#include "rules/Progress.h"
#include "rules/Rewards.h"

namespace Tavrel::Core {

namespace {

// Fills in only what identifies the task; experience, coins and days are left to the caller.
Reaction TaskReaction(std::string_view type, const TaskV& t) {
    Reaction r(type);
    r.TaskId = t.Id();
    r.Title = t.Title();
    return r;
}

// The keys every write of a day's completion sets first, in this order.
void SetOutcome(CompletionV& c, const TaskV& t, std::int32_t day, std::int64_t at, std::string_view status,
                std::int32_t value, std::int32_t xp, std::int32_t coins) {
    c.SetTaskId(t.Id());
    c.SetDay(day);
    c.SetAt(at);
    c.SetStatus(status);
    c.SetValue(value);
    // The target is kept with the outcome, so the record shows what the value was measured against
    // at that time.
    c.SetTarget(t.Target());
    c.SetXp(xp);
    c.SetCoins(coins);
}

}  // namespace

bool Engine::NeedsPhoto(const TaskV& t, std::string_view photoId) const {
    return t.Photo() == "required" && photoId.empty();
}

// True while the earliest readable reminder of today still lies ahead. Other days and tasks
// without such a reminder are not early.
bool Engine::IsEarly(const TaskV& t, std::int32_t day) const {
    if (day != Clock.Today()) return false;
    std::int32_t first = -1;
    for (const Reminder& r : t.Reminders()) {
        std::int32_t m = Days::ParseTime(r.Time());
        // A negative time is one that did not parse and is ignored; a negative first means none
        // has been found yet.
        if (m >= 0 && (first < 0 || m < first)) first = m;
    }
    return first >= 0 && Now() < Clock.UtcOfLogical(day, first);
}

Engine::Reactions Engine::Complete(const std::optional<TaskV>& task, std::int32_t day, std::string_view source,
                                   std::string_view photoId, std::int32_t value, std::string_view note) {
    OperationScope scope(*this);
    Reactions out;
    if (!task) return out;
    const TaskV& t = *task;
    // Tested before any write, so a missing required photo leaves the day's record untouched.
    if (NeedsPhoto(t, photoId)) {
        out.push_back(TaskReaction(ReactionTypes::PhotoNeeded, t));
        return out;
    }
    std::string id = Ids::Completion(t.Id(), day);
    DocPtr stored = Db.Get(Kinds::Completion, id);
    bool live = stored && !stored->Deleted;
    // A day already done is not paid twice. A skipped or partly done record goes on and is
    // overwritten.
    if (live && CompletionV(stored).Done()) return out;
    std::int32_t levelBefore = Level();

    std::int32_t target = t.Target();
    std::int32_t v = value;
    // A negative value means the caller gave none. With a target of 30, stored progress of 45 that
    // was waiting for a photo stays 45, while stored progress of 10 becomes 30.
    if (v < 0) v = live && CompletionV(stored).InProgress() ? std::max(CompletionV(stored).Value(), target) : target;
    // The streak is taken up to the day before, so this completion adds exactly one to it below.
    std::int32_t streakBefore = Progress::TaskStreak(Db, t, day - 1, S().WeekStart());
    bool photo = !photoId.empty();
    bool early = IsEarly(t, day);
    // Twice the target or more counts as over: 60 for a target of 30. The comparison is 64-bit so
    // that doubling a large target cannot overflow.
    bool over = std::int64_t{v} >= 2 * std::int64_t{target} && t.Type() != TaskType::Check;
    Rewards::XpResult res = Rewards::ForCompletion(t, streakBefore, photo, early, over, Rng.get());

    DocPtr doc = Revive(Kinds::Completion, id);
    CompletionV c(doc);
    SetOutcome(c, t, day, Now(), "done", v, res.Xp, res.Coins);
    c.SetCrit(res.Crit);
    c.SetSource(source);
    c.SetMission(t.Mission());
    c.SetTitle(t.Title());
    if (photo) c.SetPhotoId(photoId);
    if (!note.empty()) c.SetNote(note);
    Db.Put(doc, Now());

    std::int32_t streak = streakBefore + 1;
    Log("task.done",
        D({"taskId", t.Id(), "title", t.Title(), "xp", res.Xp, "coins", res.Coins, "crit", res.Crit, "value", v,
           "photo", photo, "source", source, "streak", streak}),
        day);

    Reaction done = TaskReaction(t.Mission() ? ReactionTypes::Mission : ReactionTypes::Done, t);
    done.Xp = res.Xp;
    done.Coins = res.Coins;
    done.Days = streak;
    done.Code = t.ScheduleKindValue();
    out.push_back(std::move(done));
    if (res.Crit) {
        Reaction r(ReactionTypes::Crit);
        // Repeats the experience already stored with the completion; it is not a second payment.
        r.Xp = res.Xp;
        r.TaskId = t.Id();
        out.push_back(std::move(r));
    }
    if (photo) {
        Reaction r(ReactionTypes::PhotoBonus);
        r.TaskId = t.Id();
        out.push_back(std::move(r));
    }
    // Only an exact match is announced, so a streak of 8 gives no reaction of its own.
    if (streak == 7 || streak == 14 || streak == 30 || streak == 50 || streak == 100 || streak == 365) {
        Reaction r = TaskReaction(ReactionTypes::Streak, t);
        r.Days = streak;
        out.push_back(std::move(r));
    }
    // The day and goals come first because their bonuses add experience that badges and the level
    // must take into account.
    Append(out, CheckDay(day));
    Append(out, EvaluateGoals());
    Append(out, EvaluateBadges());
    AddLevelUp(out, levelBefore);
    return out;
}

Engine::Reactions Engine::AddProgress(const std::optional<TaskV>& task, std::int32_t day, std::int32_t amount,
                                      std::string_view source) {
    OperationScope scope(*this);
    Reactions out;
    if (!task || amount == 0) return out;
    const TaskV& t = *task;
    std::string id = Ids::Completion(t.Id(), day);
    DocPtr stored = Db.Get(Kinds::Completion, id);
    bool live = stored && !stored->Deleted;

    // More work on a finished task changes only the value. A negative amount lowers it to 0 at
    // most and does not reopen the task or take back its reward.
    if (live && CompletionV(stored).Done()) {
        DocPtr doc = stored->Copy();
        CompletionV c(doc);
        std::int32_t v = static_cast<std::int32_t>(std::max<std::int64_t>(0, std::int64_t{c.Value()} + amount));
        c.SetValue(v);
        Db.Put(doc, Now());
        Log("task.more", D({"taskId", t.Id(), "title", t.Title(), "amount", amount, "value", v}), day);
        out.push_back(TaskReaction(ReactionTypes::Progress, t));
        return out;
    }

    std::int64_t sum = std::int64_t{amount} + (live ? CompletionV(stored).Value() : 0);
    // Corrections cannot push progress below 0, and the upper bound keeps the cast within range.
    std::int32_t v = static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, 0, INT32_MAX));
    std::int32_t target = t.Target();
    std::string photo = live ? CompletionV(stored).PhotoId() : std::string();
    // The sum is passed on so that the surplus is kept: 20 stored plus 25 against a target of 30
    // completes with 45.
    if (v >= target && !NeedsPhoto(t, photo)) return Complete(t, day, source, photo, v);

    DocPtr doc = Revive(Kinds::Completion, id);
    CompletionV c(doc);
    // Progress earns nothing until the task is completed.
    SetOutcome(c, t, day, Now(), "progress", v, 0, 0);
    c.SetSource(source);
    c.SetTitle(t.Title());
    c.SetMission(t.Mission());
    Db.Put(doc, Now());
    Log("task.progress", D({"taskId", t.Id(), "title", t.Title(), "amount", amount, "value", v, "target", target}),
        day);
    // At or above the target, this point is reached only because the required photo is missing, so
    // the user is asked for it.
    out.push_back(TaskReaction(v < target ? ReactionTypes::Progress : ReactionTypes::PhotoNeeded, t));
    return out;
}

Engine::Reactions Engine::Undo(const TaskV& t, std::int32_t day) {
    Reactions out;
    DocPtr stored = Db.CompletionFor(t.Id(), day);
    if (!stored) return out;
    CompletionV c(stored);
    // Experience and status are read before the delete, for the log and the reaction that report
    // what was taken back.
    std::int32_t xp = c.Xp();
    std::string status = c.Status();
    Db.Delete(Kinds::Completion, stored->Id, Now());
    Log("task.undo", D({"taskId", t.Id(), "title", t.Title(), "xp", xp, "status", status}), day);
    Reaction r = TaskReaction(ReactionTypes::Undo, t);
    r.Xp = -xp;
    out.push_back(std::move(r));
    // The day may lose its perfect bonus. Badges and goals are not evaluated here, so what they
    // have earned stays.
    Append(out, CheckDay(day));
    return out;
}

Engine::Reactions Engine::Skip(const TaskV& t, std::int32_t day, std::string_view note) {
    OperationScope scope(*this);
    Reactions out;
    std::int32_t levelBefore = Level();
    DocPtr doc = Revive(Kinds::Completion, Ids::Completion(t.Id(), day));
    CompletionV c(doc);
    // Replaces any earlier outcome of the day, including its experience and coins, with zeros.
    SetOutcome(c, t, day, Now(), "skipped", 0, 0, 0);
    c.SetSource("app");
    c.SetTitle(t.Title());
    if (!note.empty()) c.SetNote(note);
    Db.Put(doc, Now());
    Log("task.skip", D({"taskId", t.Id(), "title", t.Title(), "note", note}), day);
    out.push_back(TaskReaction(ReactionTypes::Skip, t));
    Append(out, CheckDay(day));
    // The perfect-day bonus a skip can complete may lift the level like any other.
    AddLevelUp(out, levelBefore);
    return out;
}

Engine::Reactions Engine::AttachPhoto(const TaskV& t, std::int32_t day, std::string_view photoId) {
    OperationScope scope(*this);
    Reactions out;
    // An empty id is no photo: attaching it would pay the first photo's top-up again and again.
    if (photoId.empty()) return out;
    DocPtr stored = Db.CompletionFor(t.Id(), day);
    // Only a finished task takes a photo here; progress waiting for one has to go through
    // Complete.
    if (!stored || !CompletionV(stored).Done()) return out;
    DocPtr doc = stored->Copy();
    CompletionV c(doc);
    // Must be read before the new id is set. Replacing a photo, or one given at completion, stores
    // the new id but pays nothing.
    bool first = c.PhotoId().empty();
    c.SetPhotoId(photoId);
    if (!first) {
        Db.Put(doc, Now());
        Log("task.photo", D({"taskId", t.Id(), "title", t.Title(), "photoId", photoId, "xp", 0}), day);
        return out;
    }
    std::int32_t levelBefore = Level();
    // The top-up is based on the mission's experience for a mission and on the base experience
    // otherwise. It is added to what the record holds; a top-up of 9 brings 4 coins, and the
    // minimum is 1.
    std::int32_t topUp = Rewards::PhotoTopUp(t.Mission() ? t.MissionXp() : t.BaseXp());
    std::int32_t coins = std::max(1, topUp / 2);
    c.SetXp(c.Xp() + topUp);
    c.SetCoins(c.Coins() + coins);
    Db.Put(doc, Now());
    Log("task.photo", D({"taskId", t.Id(), "title", t.Title(), "photoId", photoId, "xp", topUp}), day);
    Reaction r(ReactionTypes::PhotoBonus);
    r.TaskId = t.Id();
    r.Xp = topUp;
    r.Coins = coins;
    out.push_back(std::move(r));
    Append(out, EvaluateBadges());
    AddLevelUp(out, levelBefore);
    return out;
}

}  // namespace Tavrel::Core
