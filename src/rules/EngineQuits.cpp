/*
 * Records slips and urges, moves the start of a streak, and rewards streaks that reach a
 * milestone. Entries for the legacy quit carry no quit id, and MigrateQuits creates the quit
 * record with that fixed id once. A slip earns nothing, while urges and milestones store their
 * experience and then check badges and level. CheckQuitMilestones can run repeatedly because the
 * id of each bonus marks what has been paid.
 */
#include "rules/Engine.h"

#include <algorithm>
#include <optional>
#include <string>

#include "core/BonusV.h"
#include "core/Days.h"
#include "core/Ids.h"
#include "core/Kinds.h"
#include "core/ReactionTypes.h"
#include "core/SlipV.h"
#include "core/UrgeV.h"
#include "rules/EngineOperationScope.h"
#include "rules/Quits.h"
#include "rules/Rewards.h"
#include "rules/Vessa.h"

namespace Tavrel::Core {

Engine::Reactions Engine::LogSlip(std::string_view quitId, std::int64_t at, std::string_view trigger,
                                  std::string_view note, std::int32_t mood) {
    std::optional<QuitV> quit = Quits::Get(Db, quitId);
    // An id with no quit record falls back to the streak start of Vessa. It is read before the
    // slip is stored, so this slip cannot affect the streak it reports.
    std::int64_t start = quit ? Quits::StreakStart(Db, *quit) : Vessa::StreakStart(Db);
    // Whole days only: two and a half days count as 2, and a slip dated before the start counts as
    // 0.
    std::int32_t days = static_cast<std::int32_t>(std::max<std::int64_t>(0, at - start) / Days::MsPerDay);
    // The day comes from the time of the slip, so one entered later is filed under the day it
    // happened.
    std::int32_t day = Clock.DayOf(at);

    DocPtr doc = NewDoc(Kinds::Slip, "s");
    SlipV s(doc);
    s.SetAt(at);
    s.SetDayKey(Days::Key(day));
    s.SetTrigger(trigger);
    s.SetNote(note);
    s.SetMood(mood);
    if (quitId != Ids::LegacyQuit) s.SetQuitId(quitId);
    Db.Put(doc, Now());
    Log("vessa.slip", D({"quitId", quitId, "trigger", trigger, "streakDays", days, "mood", mood}), day);

    Reaction r(ReactionTypes::Slip);
    r.Days = days;
    return {r};
}

Engine::Reactions Engine::LogSlip(std::int64_t at, std::string_view trigger, std::string_view note,
                                  std::int32_t mood) {
    return LogSlip(Ids::LegacyQuit, at, trigger, note, mood);
}

Engine::Reactions Engine::LogUrge(std::string_view quitId, std::int32_t intensity, std::string_view note) {
    OperationScope scope(*this);
    std::int32_t levelBefore = Level();
    std::int32_t today = Clock.Today();
    // Counted before the new urge is stored. Past the daily limit an urge is still recorded, with
    // no experience or coins.
    bool rewarded = Vessa::UrgesRewardedOn(Db, today) < Rewards::UrgesRewardedPerDay;
    // Intensity 1 pays exactly UrgeXp and each further step adds 2, so intensity 3 pays UrgeXp +
    // 4. The intensity is used as given, without clamping.
    std::int32_t xp = rewarded ? Rewards::UrgeXp - 2 + 2 * intensity : 0;
    std::int32_t coins = rewarded ? Rewards::UrgeCoins : 0;

    DocPtr doc = NewDoc(Kinds::Urge, "u");
    UrgeV u(doc);
    u.SetAt(Now());
    u.SetDayKey(Days::Key(today));
    u.SetIntensity(intensity);
    u.SetNote(note);
    u.SetXp(xp);
    u.SetCoins(coins);
    if (quitId != Ids::LegacyQuit) u.SetQuitId(quitId);
    Db.Put(doc, Now());
    Log("vessa.urge", D({"quitId", quitId, "intensity", intensity, "xp", xp}));

    Reaction r(ReactionTypes::Urge);
    r.Xp = xp;
    r.Coins = coins;
    Reactions out{r};
    Append(out, EvaluateBadges());
    AddLevelUp(out, levelBefore);
    return out;
}

Engine::Reactions Engine::LogUrge(std::int32_t intensity, std::string_view note) {
    return LogUrge(Ids::LegacyQuit, intensity, note);
}

void Engine::SetVessaStart(std::int64_t at) {
    DocPtr doc = Db.Settings().D->Copy();
    // The view writes through to the copied document, which is what gets stored.
    SettingsV(doc).SetVessaStart(at);
    Db.Put(doc, Now());
    Log("vessa.start", D({"at", at}));
}

void Engine::SetQuitStart(const QuitV& q, std::int64_t at) {
    DocPtr doc = LatestCopy(q.D);
    QuitV(doc).SetStart(at);
    Db.Put(doc, Now());
    Log("quit.start", D({"id", doc->Id, "at", at}));
}

// Returns true when this call did the migration, even if there was nothing to turn into a quit.
// The flag in the settings is set either way, so later calls stop at once.
bool Engine::MigrateQuits(std::string_view title) {
    SettingsV s = S();
    if (s.QuitsMigrated()) return false;
    // The key must be present as well as positive, so a value the getter might supply by itself
    // does not count as a start.
    bool hasStart = s.Data()->Has("vessaStart") && s.VessaStart() > 0;
    std::size_t slips = Db.Count(Kinds::Slip);
    if (Db.Count(Kinds::Quit, true) == 0 && (slips > 0 || hasStart) && s.VessaEnabled()) {
        auto doc = std::make_shared<Doc>(Kinds::Quit, Ids::LegacyQuit);
        doc->CreatedAt = Now();
        QuitV q(doc);
        q.SetTitle(title);
        q.SetIcon("shield-check");
        q.SetColor("#5FD0FF");
        q.SetStart(Vessa::LegacyTrackFrom(Db));
        q.SetGoalDays(s.VessaGoal());
        q.SetOnHome(s.VessaOnHome());
        q.SetDiscreet(s.Discreet());
        q.SetOrder(0);
        Db.Put(doc, Now());
        Log("quit.migrate", D({"id", Ids::LegacyQuit}));
    }
    DocPtr settings = Db.Settings().D->Copy();
    SettingsV(settings).SetQuitsMigrated(true);
    Db.Put(settings, Now());
    return true;
}

Engine::Reactions Engine::CheckQuitMilestones() {
    OperationScope scope(*this);
    Reactions out;
    // The level is a walk over every record: taken only once a milestone is to be rewarded, since
    // the host runs this on every start and return and most of those reward nothing.
    std::optional<std::int32_t> levelBefore;
    for (const QuitV& quit : Quits::All(Db, false)) {
        std::int64_t start = Quits::StreakStart(Db, quit);
        if (start <= 0) continue;
        std::int64_t days = std::max<std::int64_t>(0, Now() - start) / Days::MsPerDay;
        std::int32_t m = 0;
        // The last step in the list that the streak has reached is kept. Only that one is rewarded
        // in this run, not the steps before it.
        for (std::int32_t step : Vessa::Milestones)
            if (step <= days) m = step;
        if (m == 0) continue;
        // The streak's start is part of the id, so a new streak can earn the same step again while
        // the current one is paid once.
        std::string id = Ids::Bonus("quit", quit.Id() + "_" + std::to_string(start) + "_" + std::to_string(m));
        if (Db.Get(Kinds::Bonus, id)) continue;
        if (!levelBefore) levelBefore = Level();

        // A step of 7 days gives 24 experience and 12 coins.
        std::int32_t xp = 2 * m + 10;
        auto doc = std::make_shared<Doc>(Kinds::Bonus, id);
        BonusV b(doc);
        b.SetDayKey(Days::Key(Clock.Today()));
        b.SetType("quit");
        b.SetXp(xp);
        b.SetCoins(std::max(1, xp / 2));
        b.SetLabel(quit.Id() + ":" + std::to_string(m));
        b.SetAt(Now());
        Db.Put(doc, Now());
        Log("quit.milestone", D({"id", quit.Id(), "days", m, "xp", xp}));

        Reaction r(ReactionTypes::VessaMilestone);
        r.Xp = xp;
        r.Days = m;
        // The title of a discreet quit is left out of the reaction.
        if (!quit.Discreet()) r.Title = quit.Title();
        out.push_back(std::move(r));
    }
    // A level is present only if at least one milestone was rewarded above.
    if (levelBefore) {
        Append(out, EvaluateBadges());
        AddLevelUp(out, *levelBefore);
    }
    return out;
}

}  // namespace Tavrel::Core
