/*
 * Carries a focus session from running to done or failed. StartFocus stores it, and FinishFocus
 * and FailFocus both go through RunningSession, so the first of them to end a session wins and a
 * later call returns nothing. Finishing stores the reward on the session itself, passes the
 * minutes on to a linked task, then checks badges and level. ResolveStaleFocus fails sessions left
 * running too long.
 */
#include "rules/Engine.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/Days.h"
#include "core/FocusStatus.h"
#include "core/Kinds.h"
#include "core/ReactionTypes.h"
#include "core/TaskType.h"
#include "rules/City.h"
#include "rules/EngineOperationScope.h"

namespace Tavrel::Core {

FocusV Engine::StartFocus(std::int32_t minutes, std::string_view building, std::string_view taskId,
                          std::string_view label, std::string_view room) {
    std::int32_t m = std::clamp(minutes, City::MinMinutes, City::MaxMinutes);
    // The building is checked against the clamped minutes, not the requested ones, and replaced by
    // the best fit if that length does not allow it.
    std::string b(City::Allowed(building, m) ? building : City::BestFor(m));
    DocPtr doc = NewDoc(Kinds::Focus, "f");
    FocusV f(doc);
    f.SetStartedAt(Now());
    f.SetMinutes(m);
    f.SetStatus(FocusStatus::Running);
    f.SetBuilding(b);
    f.SetTaskId(taskId);
    f.SetLabel(label);
    f.SetSeed(Rng->Int(1, 1000000));
    f.SetDayKey(Days::Key(Clock.Today()));
    f.SetRoom(room);
    Db.Put(doc, Now());
    Log("focus.start", D({"id", doc->Id, "minutes", m, "building", b, "taskId", taskId}));
    return f;
}

namespace {

// The stored session while it still runs; a tombstone is no session.
DocPtr RunningSession(const Db& db, const FocusV& held) {
    // The stored status decides, since the caller's copy may still say running after the session
    // has ended.
    DocPtr stored = db.Get(Kinds::Focus, held.Id());
    if (!stored || stored->Deleted || FocusV(stored).Status() != FocusStatus::Running) return nullptr;
    return stored;
}

}  // namespace

Engine::Reactions Engine::FinishFocus(const FocusV& running) {
    OperationScope scope(*this);
    Reactions out;
    DocPtr stored = RunningSession(Db, running);
    if (!stored) return out;
    std::int32_t levelBefore = Level();
    DocPtr doc = stored->Copy();
    FocusV f(doc);
    std::optional<TaskV> linked = f.TaskId().empty() ? std::nullopt : Db.Task(f.TaskId());
    bool timer = linked && linked->Type() == TaskType::Timer;
    // The reward is based on the planned length; the time that really passed is not measured here.
    std::int32_t minutes = f.Minutes();
    f.SetStatus(FocusStatus::Done);
    f.SetEndedAt(Now());
    f.SetXp(City::XpFor(minutes, timer));
    f.SetCoins(City::CoinsFor(minutes));
    Db.Put(doc, Now());
    Log("focus.done", D({"id", doc->Id, "minutes", minutes, "building", f.Building(), "xp", f.Xp()}));

    Reaction r(ReactionTypes::FocusDone);
    r.Xp = f.Xp();
    r.Coins = f.Coins();
    r.Code = f.Building();
    // Days carries the session's minutes in focus reactions.
    r.Days = minutes;
    r.Title = f.Label();
    out.push_back(std::move(r));
    // A timer task receives the minutes as progress and may complete by them. A check task is
    // completed whatever the length, and other types are left as they are.
    if (timer)
        Append(out, AddProgress(linked, Clock.Today(), minutes, "focus"));
    else if (linked && linked->Type() == TaskType::Check)
        Append(out, Complete(linked, Clock.Today(), "focus"));
    Append(out, EvaluateBadges());
    AddLevelUp(out, levelBefore);
    return out;
}

// Ends the session with no experience or coins and keeps the reason on the record. Nothing is
// earned, so badges and level are not checked.
Engine::Reactions Engine::FailFocus(const FocusV& running, std::string_view why) {
    Reactions out;
    DocPtr stored = RunningSession(Db, running);
    if (!stored) return out;
    DocPtr doc = stored->Copy();
    FocusV f(doc);
    f.SetStatus(FocusStatus::Failed);
    f.SetEndedAt(Now());
    f.SetXp(0);
    f.SetCoins(0);
    doc->Set("why", Json(why));
    Db.Put(doc, Now());
    Log("focus.failed", D({"id", doc->Id, "minutes", f.Minutes(), "why", why}));
    Reaction r(ReactionTypes::FocusFailed);
    r.Code = f.Building();
    r.Days = f.Minutes();
    out.push_back(std::move(r));
    return out;
}

void Engine::ResolveStaleFocus() {
    for (const FocusV& s : City::Sessions(Db)) {
        if (s.Status() != FocusStatus::Running) continue;
        // Ten minutes of grace follow the planned end: a 25 minute session started at 12:00 is
        // failed only after 12:35. The sum is 64-bit because the times are in milliseconds.
        if (s.StartedAt() + std::int64_t{s.Minutes()} * Days::MsPerMinute + 10 * Days::MsPerMinute < Now())
            FailFocus(s, "left");
    }
}

}  // namespace Tavrel::Core
