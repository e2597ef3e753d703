#include "rules/Engine.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "core/BadgeV.h"
#include "core/BonusV.h"
#include "core/CheckinV.h"
#include "core/CompletionV.h"
#include "core/Days.h"
#include "core/FocusStatus.h"
#include "core/FreezeKeys.h"
#include "core/Ids.h"
#include "core/Kinds.h"
#include "core/ReactionTypes.h"
#include "core/RedeemV.h"
#include "core/SlipV.h"
#include "core/TaskType.h"
#include "core/UrgeV.h"
#include "rules/City.h"
#include "rules/DayStatus.h"
#include "rules/Goals.h"
#include "rules/Progress.h"
#include "rules/Quits.h"
#include "rules/Rewards.h"
#include "rules/SeededRandom.h"
#include "rules/SmartDay.h"
#include "rules/Stats.h"
#include "rules/Vessa.h"

namespace Tavrel::Core {

namespace {

constexpr std::string_view Perfect = "perfect";
constexpr std::string_view Chest = "chest";

Reaction ForTask(std::string_view type, const TaskV& t) {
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
    c.SetTarget(t.Target());
    c.SetXp(xp);
    c.SetCoins(coins);
}

// The record's "title", or its "label" when it has no title at all.
std::string TitleOf(const Doc& doc) {
    if (doc.Data->Has("title")) return doc.S("title");
    return doc.S("label");
}

}  // namespace

Engine::Engine(Core::Db& db, Core::Clock& clock, std::shared_ptr<Random> rng)
    : Db(db), Clock(clock), Rng(rng ? std::move(rng) : std::make_shared<SeededRandom>()) {}

void Engine::Log(std::string_view type, MapPtr data, std::optional<std::int32_t> day) {
    LogEntry e;
    e.Id = Ids::New("l");
    e.At = Now();
    e.Type = type;
    e.Day = Days::Key(day ? *day : Clock.Today());
    e.Data = data ? std::move(data) : Json::NewMap();
    if (!OnLog) return;
    try {
        OnLog(e);
    } catch (...) {
        // The log is a record of what happened; failing to keep it must not undo the action.
    }
}

MapPtr Engine::D(std::initializer_list<Json> kv) {
    MapPtr m = Json::NewMap(kv.size() / 2);
    for (auto it = kv.begin(); it != kv.end() && it + 1 != kv.end(); it += 2)
        if (it->IsString()) m->Set(it->AsString(), *(it + 1));
    return m;
}

DocPtr Engine::NewDoc(std::string_view kind, std::string_view prefix) const {
    auto doc = std::make_shared<Doc>(kind, Ids::New(prefix));
    doc->CreatedAt = Now();
    return doc;
}

void Engine::Save(const DocPtr& doc, std::string_view logType) {
    if (!doc) return;
    bool existed = Db.Get(doc->Kind, doc->Id) != nullptr;
    Db.Put(doc, Now());
    std::string type = !logType.empty() ? std::string(logType) : doc->Kind + (existed ? ".edit" : ".create");
    MapPtr data = D({"id", doc->Id});
    std::string title = TitleOf(*doc);
    if (!title.empty()) data->Set("title", Json(title));
    Log(type, data);
}

void Engine::Remove(std::string_view kind, std::string_view id) {
    DocPtr doc = Db.Get(kind, id);
    if (!doc || doc->Deleted) return;
    std::string title = TitleOf(*doc);
    Db.Delete(kind, id, Now());
    Log(std::string(kind) + ".delete", D({"id", id, "title", title}));
}

class Engine::Scope {
public:
    explicit Scope(Engine& e) : e_(e) {
        if (e_.depth_++ == 0) {
            e_.levelAt_.reset();
            e_.badgesSettledAt_.reset();
        }
    }
    ~Scope() { --e_.depth_; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    Engine& e_;
};

std::int32_t Engine::Level() {
    if (levelAt_ && levelAt_->first == Db.Version()) return levelAt_->second;
    std::int32_t level = Rewards::Compute(Db).Level;
    levelAt_.emplace(Db.Version(), level);
    return level;
}

DocPtr Engine::Revive(std::string_view kind, const std::string& id) const {
    DocPtr stored = Db.Get(kind, id);
    DocPtr doc = stored ? stored->Copy() : std::make_shared<Doc>(kind, id);
    doc->Deleted = false;
    return doc;
}

DocPtr Engine::Edit(const DocPtr& held) const {
    DocPtr stored = Db.Get(held->Kind, held->Id);
    return (stored ? stored : held)->Copy();
}

bool Engine::Live(std::string_view kind, const std::string& id) const {
    DocPtr doc = Db.Get(kind, id);
    return doc && !doc->Deleted;
}

void Engine::Append(Reactions& to, Reactions&& from) const {
    to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

// ---- Tasks

bool Engine::NeedsPhoto(const TaskV& t, std::string_view photoId) const {
    return t.Photo() == "required" && photoId.empty();
}

bool Engine::IsEarly(const TaskV& t, std::int32_t day) const {
    if (day != Clock.Today()) return false;
    std::int32_t first = -1;
    for (const Reminder& r : t.Reminders()) {
        std::int32_t m = Days::ParseTime(r.Time());
        if (m >= 0 && (first < 0 || m < first)) first = m;
    }
    return first >= 0 && Now() < Clock.UtcOfLogical(day, first);
}

Engine::Reactions Engine::Complete(const std::optional<TaskV>& task, std::int32_t day, std::string_view source,
                                   std::string_view photoId, std::int32_t value, std::string_view note) {
    Scope scope(*this);
    Reactions out;
    if (!task) return out;
    const TaskV& t = *task;
    if (NeedsPhoto(t, photoId)) {
        out.push_back(ForTask(ReactionTypes::PhotoNeeded, t));
        return out;
    }
    std::string id = Ids::Completion(t.Id(), day);
    DocPtr stored = Db.Get(Kinds::Completion, id);
    bool live = stored && !stored->Deleted;
    if (live && CompletionV(stored).Done()) return out;
    std::int32_t levelBefore = Level();

    std::int32_t target = t.Target();
    std::int32_t v = value;
    if (v < 0) v = live && CompletionV(stored).InProgress() ? std::max(CompletionV(stored).Value(), target) : target;
    std::int32_t streakBefore = Progress::TaskStreak(Db, t, day - 1, S().WeekStart());
    bool photo = !photoId.empty();
    bool early = IsEarly(t, day);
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

    Reaction done = ForTask(t.Mission() ? ReactionTypes::Mission : ReactionTypes::Done, t);
    done.Xp = res.Xp;
    done.Coins = res.Coins;
    done.Days = streak;
    done.Code = t.ScheduleKindValue();
    out.push_back(std::move(done));
    if (res.Crit) {
        Reaction r(ReactionTypes::Crit);
        r.Xp = res.Xp;
        r.TaskId = t.Id();
        out.push_back(std::move(r));
    }
    if (photo) {
        Reaction r(ReactionTypes::PhotoBonus);
        r.TaskId = t.Id();
        out.push_back(std::move(r));
    }
    if (streak == 7 || streak == 14 || streak == 30 || streak == 50 || streak == 100 || streak == 365) {
        Reaction r = ForTask(ReactionTypes::Streak, t);
        r.Days = streak;
        out.push_back(std::move(r));
    }
    Append(out, CheckDay(day));
    Append(out, EvaluateGoals());
    Append(out, EvaluateBadges());
    AddLevelUp(out, levelBefore);
    return out;
}

Engine::Reactions Engine::AddProgress(const std::optional<TaskV>& task, std::int32_t day, std::int32_t amount,
                                      std::string_view source) {
    Scope scope(*this);
    Reactions out;
    if (!task || amount == 0) return out;
    const TaskV& t = *task;
    std::string id = Ids::Completion(t.Id(), day);
    DocPtr stored = Db.Get(Kinds::Completion, id);
    bool live = stored && !stored->Deleted;

    if (live && CompletionV(stored).Done()) {
        DocPtr doc = stored->Copy();
        CompletionV c(doc);
        std::int32_t v = static_cast<std::int32_t>(std::max<std::int64_t>(0, std::int64_t{c.Value()} + amount));
        c.SetValue(v);
        Db.Put(doc, Now());
        Log("task.more", D({"taskId", t.Id(), "title", t.Title(), "amount", amount, "value", v}), day);
        out.push_back(ForTask(ReactionTypes::Progress, t));
        return out;
    }

    std::int64_t sum = std::int64_t{amount} + (live ? CompletionV(stored).Value() : 0);
    std::int32_t v = static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, 0, INT32_MAX));
    std::int32_t target = t.Target();
    std::string photo = live ? CompletionV(stored).PhotoId() : std::string();
    if (v >= target && !NeedsPhoto(t, photo)) return Complete(t, day, source, photo, v);

    DocPtr doc = Revive(Kinds::Completion, id);
    CompletionV c(doc);
    SetOutcome(c, t, day, Now(), "progress", v, 0, 0);
    c.SetSource(source);
    c.SetTitle(t.Title());
    c.SetMission(t.Mission());
    Db.Put(doc, Now());
    Log("task.progress", D({"taskId", t.Id(), "title", t.Title(), "amount", amount, "value", v, "target", target}),
        day);
    out.push_back(ForTask(v < target ? ReactionTypes::Progress : ReactionTypes::PhotoNeeded, t));
    return out;
}

Engine::Reactions Engine::Undo(const TaskV& t, std::int32_t day) {
    Reactions out;
    DocPtr stored = Db.CompletionFor(t.Id(), day);
    if (!stored) return out;
    CompletionV c(stored);
    std::int32_t xp = c.Xp();
    std::string status = c.Status();
    Db.Delete(Kinds::Completion, stored->Id, Now());
    Log("task.undo", D({"taskId", t.Id(), "title", t.Title(), "xp", xp, "status", status}), day);
    Reaction r = ForTask(ReactionTypes::Undo, t);
    r.Xp = -xp;
    out.push_back(std::move(r));
    Append(out, CheckDay(day));
    return out;
}

Engine::Reactions Engine::Skip(const TaskV& t, std::int32_t day, std::string_view note) {
    Scope scope(*this);
    Reactions out;
    std::int32_t levelBefore = Level();
    DocPtr doc = Revive(Kinds::Completion, Ids::Completion(t.Id(), day));
    CompletionV c(doc);
    SetOutcome(c, t, day, Now(), "skipped", 0, 0, 0);
    c.SetSource("app");
    c.SetTitle(t.Title());
    if (!note.empty()) c.SetNote(note);
    Db.Put(doc, Now());
    Log("task.skip", D({"taskId", t.Id(), "title", t.Title(), "note", note}), day);
    out.push_back(ForTask(ReactionTypes::Skip, t));
    Append(out, CheckDay(day));
    // The perfect-day bonus a skip can complete may lift the level like any other.
    AddLevelUp(out, levelBefore);
    return out;
}

Engine::Reactions Engine::AttachPhoto(const TaskV& t, std::int32_t day, std::string_view photoId) {
    Scope scope(*this);
    Reactions out;
    // An empty id is no photo: attaching it would pay the first photo's top-up again and again.
    if (photoId.empty()) return out;
    DocPtr stored = Db.CompletionFor(t.Id(), day);
    if (!stored || !CompletionV(stored).Done()) return out;
    DocPtr doc = stored->Copy();
    CompletionV c(doc);
    bool first = c.PhotoId().empty();
    c.SetPhotoId(photoId);
    if (!first) {
        Db.Put(doc, Now());
        Log("task.photo", D({"taskId", t.Id(), "title", t.Title(), "photoId", photoId, "xp", 0}), day);
        return out;
    }
    std::int32_t levelBefore = Level();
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

// ---- What follows a completion

Engine::Reactions Engine::CheckDay(std::int32_t day) {
    Reactions out;
    DayStatus status = Progress::Evaluate(Db, day, S());
    std::string key = Days::Key(day);
    std::string id = Ids::Bonus(Perfect, key);
    bool rewarded = Live(Kinds::Bonus, id);
    bool perfect = status.Done > 0 && status.AllDone();
    if (perfect && !rewarded) {
        DocPtr doc = Revive(Kinds::Bonus, id);
        BonusV b(doc);
        b.SetDayKey(key);
        b.SetType(Perfect);
        b.SetXp(Rewards::PerfectDayXp);
        b.SetCoins(Rewards::PerfectDayCoins);
        b.SetAt(Now());
        Db.Put(doc, Now());
        Log("day.perfect", D({"xp", Rewards::PerfectDayXp, "coins", Rewards::PerfectDayCoins}), day);
        Reaction r(ReactionTypes::Perfect);
        r.Xp = Rewards::PerfectDayXp;
        r.Coins = Rewards::PerfectDayCoins;
        out.push_back(std::move(r));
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

bool Engine::ChestOpened(std::int32_t day) const { return Live(Kinds::Bonus, Ids::Bonus(Chest, Days::Key(day))); }

Engine::Reactions Engine::EvaluateGoals() {
    Scope scope(*this);
    Reactions out;
    std::int32_t today = Clock.Today();
    std::vector<GoalV> reached;
    for (const DocPtr& d : Db.All(Kinds::Goal)) {
        GoalV g(d);
        if (g.Status() != "active") continue;
        GoalProgress p = Goals::Compute(Db, g, today);
        if (p.Fraction >= 1 && p.Target > 0) reached.push_back(g);
    }
    for (const GoalV& g : reached) Append(out, FinishGoal(g));
    return out;
}

Engine::Reactions Engine::FinishGoal(const GoalV& held) {
    Scope scope(*this);
    Reactions out;
    DocPtr doc = Edit(held.D);
    GoalV g(doc);
    if (g.Status() == "done") return out;
    std::int32_t levelBefore = Level();
    g.SetStatus("done");
    g.SetDoneAt(Now());
    Db.Put(doc, Now());
    std::string bonusId = Ids::Bonus("goal", g.Id());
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

Engine::Reactions Engine::EvaluateBadges() {
    Scope scope(*this);
    Reactions out;
    // Nothing has changed since a check of this operation found every badge due: a new snapshot
    // would hold the same counters and earn nothing.
    if (badgesSettledAt_ == Db.Version()) return out;
    Rewards::Snapshot snapshot = Stats::Snapshot(Db, Clock);
    levelAt_.emplace(Db.Version(), snapshot.Level);
    std::string today = Days::Key(Clock.Today());
    for (int pass = 0; pass < 4; ++pass) {
        std::vector<const Rewards::BadgeDef*> earned = Rewards::NewlyEarned(Db, snapshot);
        if (earned.empty()) {
            badgesSettledAt_ = Db.Version();
            break;
        }
        for (const Rewards::BadgeDef* def : earned) {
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
    Scope scope(*this);
    std::int32_t level = Level();
    if (level <= levelBefore) return;
    Log("level.up", D({"from", levelBefore, "to", level}));
    Reaction r(ReactionTypes::LevelUp);
    r.Level = level;
    reactions.push_back(std::move(r));
}

// ---- Clean streaks

Engine::Reactions Engine::LogSlip(std::string_view quitId, std::int64_t at, std::string_view trigger,
                                  std::string_view note, std::int32_t mood) {
    std::optional<QuitV> quit = Quits::Get(Db, quitId);
    std::int64_t start = quit ? Quits::StreakStart(Db, *quit) : Vessa::StreakStart(Db);
    std::int32_t days = static_cast<std::int32_t>(std::max<std::int64_t>(0, at - start) / Days::MsPerDay);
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
    Scope scope(*this);
    std::int32_t levelBefore = Level();
    std::int32_t today = Clock.Today();
    bool rewarded = Vessa::UrgesRewardedOn(Db, today) < Rewards::UrgesRewardedPerDay;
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
    SettingsV(doc).SetVessaStart(at);
    Db.Put(doc, Now());
    Log("vessa.start", D({"at", at}));
}

void Engine::SetQuitStart(const QuitV& q, std::int64_t at) {
    DocPtr doc = Edit(q.D);
    QuitV(doc).SetStart(at);
    Db.Put(doc, Now());
    Log("quit.start", D({"id", doc->Id, "at", at}));
}

bool Engine::MigrateQuits(std::string_view title) {
    SettingsV s = S();
    if (s.QuitsMigrated()) return false;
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
    Scope scope(*this);
    Reactions out;
    std::int32_t levelBefore = Level();
    bool rewarded = false;
    for (const QuitV& quit : Quits::All(Db, false)) {
        std::int64_t start = Quits::StreakStart(Db, quit);
        if (start <= 0) continue;
        std::int64_t days = std::max<std::int64_t>(0, Now() - start) / Days::MsPerDay;
        std::int32_t m = 0;
        for (std::int32_t step : Vessa::Milestones)
            if (step <= days) m = step;
        if (m == 0) continue;
        std::string id = Ids::Bonus("quit", quit.Id() + "_" + std::to_string(start) + "_" + std::to_string(m));
        if (Db.Get(Kinds::Bonus, id)) continue;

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
        if (!quit.Discreet()) r.Title = quit.Title();
        out.push_back(std::move(r));
        rewarded = true;
    }
    if (rewarded) {
        Append(out, EvaluateBadges());
        AddLevelUp(out, levelBefore);
    }
    return out;
}

// ---- Focus sessions

FocusV Engine::StartFocus(std::int32_t minutes, std::string_view building, std::string_view taskId,
                          std::string_view label, std::string_view room) {
    std::int32_t m = std::clamp(minutes, City::MinMinutes, City::MaxMinutes);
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
    DocPtr stored = db.Get(Kinds::Focus, held.Id());
    if (!stored || stored->Deleted || FocusV(stored).Status() != FocusStatus::Running) return nullptr;
    return stored;
}

}  // namespace

Engine::Reactions Engine::FinishFocus(const FocusV& running) {
    Scope scope(*this);
    Reactions out;
    DocPtr stored = RunningSession(Db, running);
    if (!stored) return out;
    std::int32_t levelBefore = Level();
    DocPtr doc = stored->Copy();
    FocusV f(doc);
    std::optional<TaskV> linked = f.TaskId().empty() ? std::nullopt : Db.Task(f.TaskId());
    bool timer = linked && linked->Type() == TaskType::Timer;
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
    r.Days = minutes;
    r.Title = f.Label();
    out.push_back(std::move(r));
    if (timer)
        Append(out, AddProgress(linked, Clock.Today(), minutes, "focus"));
    else if (linked && linked->Type() == TaskType::Check)
        Append(out, Complete(linked, Clock.Today(), "focus"));
    Append(out, EvaluateBadges());
    AddLevelUp(out, levelBefore);
    return out;
}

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
        if (s.StartedAt() + std::int64_t{s.Minutes()} * Days::MsPerMinute + 10 * Days::MsPerMinute < Now())
            FailFocus(s, "left");
    }
}

// ---- Journal, rewards and goal milestones

Engine::Reactions Engine::Checkin(std::int32_t day, std::int32_t mood, std::int32_t energy, std::string_view note,
                                  std::string_view gratitude) {
    Scope scope(*this);
    std::int32_t levelBefore = Level();
    std::string id = Ids::Checkin(day);
    bool first = !Live(Kinds::Checkin, id);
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
    Scope scope(*this);
    Rewards::Totals totals = Rewards::Compute(Db);
    DocPtr rewardDoc = Edit(held.D);
    RewardV reward(rewardDoc);
    std::int64_t cost = reward.Cost();
    if (totals.Coins() < cost) {
        Reaction r(ReactionTypes::CoinsLow);
        r.Coins = static_cast<std::int32_t>(std::min<std::int64_t>(cost - totals.Coins(), INT32_MAX));
        return {r};
    }
    DocPtr doc = NewDoc(Kinds::Redeem, "x");
    RedeemV x(doc);
    x.SetRewardId(reward.Id());
    x.SetTitle(reward.Title());
    x.SetCost(reward.Cost());
    x.SetAt(Now());
    x.SetDayKey(Days::Key(Clock.Today()));
    Db.Put(doc, Now());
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
    Scope scope(*this);
    Reactions out;
    DocPtr doc = Edit(held.D);
    GoalV g(doc);
    std::vector<Milestone> list = g.Milestones();
    Milestone* m = nullptr;
    for (Milestone& each : list)
        if (each.Id() == milestoneId) m = &each;
    if (!m || m->Done() == done) return out;
    m->SetDone(done);
    m->SetDoneAt(done ? Now() : 0);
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

// ---- Chests, freezes and task order

bool Engine::ChestAvailable(std::int32_t day) const {
    return Live(Kinds::Bonus, Ids::Bonus(Perfect, Days::Key(day))) && !ChestOpened(day);
}

std::vector<std::int32_t> Engine::UnopenedChests() const {
    std::vector<std::int32_t> days;
    for (const DocPtr& d : Db.All(Kinds::Bonus)) {
        BonusV b(d);
        if (b.Type() != Perfect) continue;
        std::int32_t day = Days::Parse(b.DayKey());
        if (Days::IsValid(day) && !ChestOpened(day)) days.push_back(day);
    }
    std::sort(days.begin(), days.end());
    return days;
}

Engine::Reactions Engine::OpenChest(std::int32_t day) {
    Scope scope(*this);
    Reactions out;
    if (!ChestAvailable(day)) return out;
    std::int32_t levelBefore = Level();
    Rewards::ChestRoll roll = Rewards::RollChest(*Rng);
    std::string key = Days::Key(day);
    DocPtr doc = Revive(Kinds::Bonus, Ids::Bonus(Chest, key));
    BonusV b(doc);
    b.SetDayKey(key);
    b.SetType(Chest);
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

std::int32_t Engine::ApplyFreezes() {
    std::vector<std::int32_t> days = Progress::FreezesToApply(Db, Clock);
    for (std::int32_t day : days) {
        std::string key = Days::Key(day);
        DocPtr doc = Revive(Kinds::Freeze, Ids::Freeze(day));
        doc->Set(FreezeKeys::Day, Json(key));
        doc->Set(FreezeKeys::At, Json(Now()));
        Db.Put(doc, Now());
        Log("streak.freeze", D({"day", key}), day);
    }
    return static_cast<std::int32_t>(days.size());
}

void Engine::MoveTask(std::vector<TaskV>& list, std::string_view taskId, std::int32_t delta) {
    auto it = std::find_if(list.begin(), list.end(), [&](const TaskV& t) { return t.Id() == taskId; });
    if (it == list.end()) return;
    std::int64_t from = it - list.begin();
    std::int64_t to = from + delta;
    if (to < 0 || to >= static_cast<std::int64_t>(list.size())) return;
    TaskV moved = *it;
    list.erase(it);
    list.insert(list.begin() + to, moved);
    for (std::size_t j = 0; j < list.size(); ++j) {
        DocPtr doc = Edit(list[j].D);
        TaskV t(doc);
        if (std::abs(t.Order() - static_cast<double>(j)) < 1e-9) continue;
        t.SetOrder(static_cast<double>(j));
        Db.Put(doc, Now());
        list[j] = t;
    }
    Log("task.order", D({"id", taskId, "delta", delta}));
}

std::int32_t Engine::ApplySmartDay() {
    std::int32_t changed = 0;
    for (const SmartSlot& slot : SmartDay::Suggest(Db, Clock)) {
        DocPtr doc = Edit(slot.Task.D);
        TaskV t(doc);
        bool sameOrder = std::abs(slot.Order - t.Order()) < 1e-9;
        bool setPart;
        if (slot.Part == t.Part())
            setPart = false;
        else if (slot.Minute >= 0)
            setPart = true;
        else
            // A part the task only has from its reminder is not stored on a task with no part.
            setPart = !t.Part().empty();
        if (!setPart && sameOrder) continue;
        t.SetOrder(slot.Order);
        if (setPart) t.SetPart(slot.Part);
        Db.Put(doc, Now());
        ++changed;
    }
    Log("task.smartday", D({"changed", changed}));
    return changed;
}

}  // namespace Tavrel::Core
