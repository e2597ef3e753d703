// The rules that read the store's completion and score indexes against a reference that reads every record
// through its view, one lookup per task and day, over a store churned by random edits, deletes,
// remote merges, reloads into a fresh store and a wipe. Records are written with odd data too: a
// "day" or "taskId" that disagrees with the id, unknown or missing statuses, numbers as text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/BonusV.h"
#include "core/Cal.h"
#include "core/CheckinV.h"
#include "core/Clock.h"
#include "core/CompletionV.h"
#include "core/Days.h"
#include "core/Db.h"
#include "core/FixedTimeZone.h"
#include "core/FocusV.h"
#include "core/GoalV.h"
#include "core/Ids.h"
#include "core/Json.h"
#include "core/Kinds.h"
#include "core/RedeemV.h"
#include "core/SettingsV.h"
#include "core/TaskType.h"
#include "core/TaskV.h"
#include "core/UrgeV.h"
#include "rules/Goals.h"
#include "rules/Progress.h"
#include "rules/Rewards.h"
#include "rules/Schedule.h"
#include "rules/Stats.h"

namespace Tavrel::Core {
namespace {

// ---- The reference: each rule as its algorithm reads, straight from the records.

enum class Mark { None, Done, Skipped, Other };

// Other is a record whose status is neither done nor skipped, such as "later". The functions below
// handle it like None: the task stays open, and a past scheduled day with it ends a task's streak.
Mark MarkOf(const Db& db, const std::string& taskId, std::int32_t day) {
    DocPtr doc = db.CompletionFor(taskId, day);
    if (!doc) return Mark::None;
    std::string status = CompletionV(doc).Status();
    return status == "done" ? Mark::Done : status == "skipped" ? Mark::Skipped : Mark::Other;
}

// Scans the task's completions for the earliest valid day with a done record, without relying on
// their order. Days::Invalid comes back if there is none.
std::int32_t FirstDone(const Db& db, const std::string& taskId) {
    std::int32_t first = Days::Invalid;
    for (const DocPtr& doc : db.CompletionsOf(taskId)) {
        CompletionV c(doc);
        if (c.Done() && Days::IsValid(c.Day()) && (!Days::IsValid(first) || c.Day() < first)) first = c.Day();
    }
    return first;
}

// Activity, pattern and week start come from Schedule itself; what is redone here is the part of
// being due that depends on completions, which is where the index could go wrong.
bool IsDue(const Db& db, const TaskV& t, std::int32_t day, std::int32_t weekStart) {
    if (!Schedule::IsActiveOn(t, day) || !Schedule::MatchesPattern(t, day)) return false;
    std::string kind = t.ScheduleKindValue();
    if (kind == "todo") {
        std::int32_t done = FirstDone(db, t.Id());
        // A to-do stays due up to and including the day it was first done: done on the 10th, it is
        // due on the 10th and no longer on the 11th.
        return !Days::IsValid(done) || done >= day;
    }
    if (kind == "perWeek") {
        // A done day stays due even over quota. With perWeek 3 and four done days, each of them
        // has three others, and without this line the task would vanish from the days it was done
        // on.
        if (MarkOf(db, t.Id(), day) == Mark::Done) return true;
        std::int32_t first = Schedule::WeekStartOf(day, weekStart), count = 0;
        for (std::int32_t d = first; d < first + 7; ++d)
            if (d != day && MarkOf(db, t.Id(), d) == Mark::Done) ++count;
        // Later days of the week count too: at perWeek 3, done on Monday, Tuesday and Friday, the
        // task is no longer due on Wednesday.
        return count < t.SchedulePerWeek();
    }
    return true;
}

struct RefDay {
    DayStatus Status;
    std::vector<std::string> Due, Open, Todos;
};

RefDay Evaluate(Db& db, std::int32_t day) {
    RefDay r;
    r.Status.Day = day;
    std::int32_t weekStart = db.Settings().WeekStart();
    for (const TaskV& t : db.Tasks(false)) {
        if (!IsDue(db, t, day, weekStart)) continue;
        Mark m = MarkOf(db, t.Id(), day);
        bool done = m == Mark::Done, skipped = m == Mark::Skipped;
        if (t.ScheduleKindValue() == "todo" && !done && !skipped) {
            r.Todos.push_back(t.Id());
            continue;
        }
        r.Due.push_back(t.Id());
        ++r.Status.Due;
        if (t.Mission()) ++r.Status.MissionsDue;
        if (done) {
            ++r.Status.Done;
            if (t.Mission()) ++r.Status.MissionsDone;
        } else if (skipped) {
            ++r.Status.Skipped;
        } else {
            r.Open.push_back(t.Id());
            r.Status.Open.push_back(t);
        }
    }
    DocPtr freeze = db.Get(Kinds::Freeze, Ids::Freeze(day));
    r.Status.Frozen = freeze && !freeze->Deleted;
    return r;
}

enum class Class { Frozen, Neutral, Good, Bad };

// The order of the checks decides: a frozen day is Frozen whether its tasks were done or missed,
// and a day with nothing counted is Neutral before the percentage is asked. allDone is set in
// every case, though Walk reads it for good days only.
Class ClassOf(Db& db, std::int32_t day, bool& allDone) {
    DayStatus st = Evaluate(db, day).Status;
    allDone = st.AllDone();
    if (st.Frozen) return Class::Frozen;
    if (st.Counted() <= 0) return Class::Neutral;
    return st.IsGood(db.Settings().GoodDayPercent()) ? Class::Good : Class::Bad;
}

// Goes forward over the history once, keeping the run of good days. Frozen and neutral days
// neither lengthen nor break it; a bad day before today resets it to 0. Comeback means a good day
// anywhere after a bad one.
Progress::History Walk(Db& db, const Clock& clock) {
    Progress::History h;
    std::int32_t run = 0, today = clock.Today();
    bool badSeen = false;
    for (std::int32_t d = Progress::FirstDay(db, clock); d <= today; ++d) {
        bool allDone = false;
        switch (ClassOf(db, d, allDone)) {
            case Class::Frozen: ++h.FreezesUsed; break;
            case Class::Neutral: break;
            case Class::Good:
                ++h.GoodDays;
                if (allDone) ++h.PerfectDays;
                // The run grows first and is then tested: good days 7, 14 and 21 of an unbroken
                // run earn a freeze each, and Best below sees the new length.
                if (++run % 7 == 0) ++h.FreezesEarned;
                if (badSeen) h.Comeback = true;
                h.Best = std::max(h.Best, run);
                break;
            case Class::Bad:
                // Today isn't over, so falling short so far is no bad day yet.
                if (d < today) {
                    ++h.BadDays;
                    run = 0;
                    badSeen = true;
                }
                break;
        }
    }
    return h;
}

// Counts back from today. A good today adds 1; otherwise today adds nothing but doesn't stop the
// walk. Before it, neutral and frozen days are stepped over and the first bad day ends it: going
// back from yesterday, good, frozen, good, bad gives 2 when today is still short.
std::int32_t CurrentStreak(Db& db, const Clock& clock) {
    bool allDone = false;
    std::int32_t today = clock.Today(), first = Progress::FirstDay(db, clock);
    std::int32_t streak = ClassOf(db, today, allDone) == Class::Good ? 1 : 0;
    for (std::int32_t d = today - 1; d >= first; --d) {
        Class c = ClassOf(db, d, allDone);
        if (c == Class::Bad) break;
        if (c == Class::Good) ++streak;
    }
    return streak;
}

// Collects the bad days among the two before today, oldest first. Days further back are out of
// reach however many freezes are left.
std::vector<std::int32_t> FreezesToApply(Db& db, const Clock& clock) {
    if (!db.Settings().Freezes()) return {};
    std::int32_t available = Walk(db, clock).FreezesAvailable();
    if (available == 0) return {};
    std::vector<std::int32_t> days;
    bool allDone = false;
    std::int32_t today = clock.Today(), first = Progress::FirstDay(db, clock);
    for (std::int32_t d = today - 2; d < today; ++d)
        if (d >= first && ClassOf(db, d, allDone) == Class::Bad) days.push_back(d);
    // All or nothing: with two bad days and one freeze available the result is empty, since
    // covering one would leave the other to break the streak.
    if (static_cast<std::int32_t>(days.size()) > available) days.clear();
    return days;
}

std::int32_t WeekCount(const Db& db, const TaskV& t, std::int32_t weekFirst) {
    std::int32_t n = 0;
    for (std::int32_t d = weekFirst; d < weekFirst + 7; ++d) n += MarkOf(db, t.Id(), d) == Mark::Done;
    return n;
}

std::int32_t TaskStreak(const Db& db, const TaskV& t, std::int32_t today, std::int32_t weekStart) {
    std::int32_t start = Days::Parse(t.Start());
    // Without a start date the walk back is bounded at 3650 days, which ends the loop for a task
    // with no missed day.
    std::int32_t from = Days::IsValid(start) ? start : today - 3650;
    std::int32_t streak = 0;
    if (t.ScheduleKindValue() == "perWeek") {
        std::int32_t weekFirst = Schedule::WeekStartOf(today, weekStart);
        // The current week counts once its quota is met and is otherwise passed over, as it can
        // still be filled.
        if (WeekCount(db, t, weekFirst) >= t.SchedulePerWeek()) streak = 1;
        // last is the final day of an earlier week and last - 6 its first, so a week that lies
        // only partly after from is still counted.
        for (std::int32_t last = weekFirst - 1; last >= from; last -= 7) {
            if (WeekCount(db, t, last - 6) < t.SchedulePerWeek()) break;
            ++streak;
        }
        return streak;
    }
    if (MarkOf(db, t.Id(), today) == Mark::Done && Schedule::MatchesPattern(t, today)) streak = 1;
    for (std::int32_t d = today - 1; d >= from; --d) {
        // Days outside the pattern are bridged, and so are skipped ones below; the first scheduled
        // day that wasn't done ends the streak.
        if (!Schedule::IsActiveOn(t, d) || !Schedule::MatchesPattern(t, d)) continue;
        Mark m = MarkOf(db, t.Id(), d);
        if (m == Mark::Skipped) continue;
        if (m != Mark::Done) break;
        ++streak;
    }
    return streak;
}

// The window ends with today: 30 days are today - 29 to today. Skipped days leave both sides of
// the fraction, so ten earlier due days with two skipped and six done give 6 / 8 = 0.75.
double CompletionRate(const Db& db, const TaskV& t, std::int32_t today, std::int32_t weekStart, std::int32_t days) {
    std::int32_t due = 0, done = 0;
    for (std::int32_t d = today - days + 1; d <= today; ++d) {
        if (!IsDue(db, t, d, weekStart)) continue;
        Mark m = MarkOf(db, t.Id(), d);
        // Today enters only when done, so an open today can't lower the rate.
        if (d == today) {
            if (m == Mark::Done) ++due, ++done;
            continue;
        }
        if (m == Mark::Skipped) continue;
        ++due;
        if (m == Mark::Done) ++done;
    }
    return due == 0 ? 0.0 : static_cast<double>(done) / due;
}

// The sums of the completions alone; the other kinds' shares are read the same way by both sides.
struct CompletionSums {
    std::int64_t Xp = 0, Coins = 0;
    std::int32_t Done = 0, Photos = 0, Missions = 0, Early = 0, Night = 0, TimerMinutes = 0;
    std::map<std::int32_t, std::int64_t> XpByDay;
};

CompletionSums SumCompletions(const Db& db, const Clock& clock) {
    CompletionSums s;
    for (const DocPtr& d : db.All(Kinds::Completion)) {
        CompletionV c(d);
        if (c.Done()) {
            s.Xp += c.Xp();
            s.Coins += c.Coins();
            ++s.Done;
            if (!c.PhotoId().empty()) ++s.Photos;
            if (c.Mission()) ++s.Missions;
            if (c.At() > 0) {
                std::int32_t m = clock.MinuteOfDay(c.At());
                // Early is 04:00 up to 08:00 and Night 22:00 up to 02:00, which wraps past
                // midnight, hence the or. Times between them count for neither.
                if (m >= 240 && m < 480)
                    ++s.Early;
                else if (m < 120 || m >= 1320)
                    ++s.Night;
            }
            // Zero XP must not create a key, since the maps are compared whole and an entry of 0
            // differs from no entry. A record with an unusable day still counts in Xp above.
            if (c.Xp() != 0 && Days::IsValid(c.Day())) s.XpByDay[c.Day()] += c.Xp();
        }
        if (c.Done() || c.InProgress()) {
            std::optional<TaskV> t = db.Task(c.TaskId());
            if (t && t->Type() == TaskType::Timer) s.TimerMinutes += std::max(0, c.Value());
        }
    }
    return s;
}

// Goal progress's measured value, linked ids as the rule collects them.
double GoalValue(const Db& db, const GoalV& g, std::int32_t today, const std::string& measure) {
    // A missing start falls back to today, while a missing deadline leaves the span open at the
    // end. Both bounds are inclusive.
    std::int32_t start = Days::Parse(g.Start());
    if (!Days::IsValid(start)) start = today;
    std::int32_t deadline = Days::Parse(g.Deadline());
    // A task can be linked twice, by the goal's list and by its own goalId. Collecting each id
    // once keeps its completions from counting double.
    std::vector<std::string> ids;
    for (const std::string& id : g.TaskIds())
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    for (const DocPtr& d : db.All(Kinds::Task))
        if (TaskV(d).GoalId() == g.Id() && std::find(ids.begin(), ids.end(), d->Id) == ids.end()) ids.push_back(d->Id);
    double value = 0;
    std::set<std::string> days;
    for (const std::string& id : ids) {
        std::optional<TaskV> t = db.Task(id);
        // A linked id without a task has an empty type: its completions add no minutes, but under
        // a count measure a done one would still add 1.
        std::string type = t ? t->Type() : "";
        for (const DocPtr& d : db.CompletionsOf(id)) {
            CompletionV c(d);
            if (!Days::IsValid(c.Day()) || c.Day() < start || (Days::IsValid(deadline) && c.Day() > deadline)) continue;
            bool counts = c.Done() || c.InProgress();
            if (measure == "minutes") {
                if (counts && type == TaskType::Timer) value += c.Value();
            } else if (measure == "days") {
                if (c.Done()) days.insert(c.DayKey());
            } else if (counts && type == TaskType::Count && measure != "tasks") {
                // Count tasks add their amount even while in progress, unless the measure is
                // "tasks"; then, as for other types, a done completion adds 1.
                value += c.Value();
            } else if (c.Done()) {
                value += 1;
            }
        }
    }
    return measure == "days" ? static_cast<double>(days.size()) : value;
}

std::vector<std::string> IdsOf(const std::vector<TaskV>& tasks) {
    std::vector<std::string> ids;
    for (const TaskV& t : tasks) ids.push_back(t.Id());
    return ids;
}

// ---- The churned store.

const std::int32_t kToday = Days::Parse("2025-03-01");
const std::int32_t kFirst = kToday - 140;

// Owns the store and changes it at random from a fixed seed. A Pick added or removed shifts
// everything drawn after it. The clock's lambda holds this, so a Churn must not be moved once
// built.
class Churn {
public:
    std::unique_ptr<Db> db = std::make_unique<Db>();
    // The month comparison in ExpectSameRules uses kToday where the rule asks the clock, so this
    // moment has to fall on kToday in the clock's zone too.
    std::int64_t now = std::int64_t{kToday} * Days::MsPerDay + 14 * Days::MsPerHour;
    Clock clock{std::make_shared<FixedTimeZone>(210), 4, [this] { return now; }};
    std::mt19937 rng{20250301};
    std::int64_t stamp = 1;
    std::vector<std::string> tasks;

    // n must be above 0, since the modulo divides by it; steps that pick from stored records check
    // for an empty list first.
    int Pick(int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }
    bool Chance(int percent) { return Pick(100) < percent; }

    void Put(std::string_view kind, const std::string& id, const std::string& json) {
        db->Put(std::make_shared<Doc>(kind, id, Json::ParseObject(json)), ++stamp);
    }

    Churn() {
        Put(Kinds::Settings, std::string(Ids::SettingsId),
            R"({"startedAt":)" + std::to_string(std::int64_t{kFirst} * Days::MsPerDay) +
                R"(,"goodDayPercent":60,"weekStart":1,"freezes":true})");
        const std::string start = Days::Key(kFirst + 10), end = Days::Key(kToday - 30);
        // Ids follow from the position, t_0 to t_13, and the goals below refer to them, so a task
        // inserted in the middle would relink the goals. Start and end dates lie inside the
        // churned span, so that days fall on both sides of them.
        const std::vector<std::string> data = {
            R"({"schedule":{"kind":"daily"}})",
            R"({"type":"count","target":5,"schedule":{"kind":"weekdays","days":[1,3,5]}})",
            R"({"type":"timer","target":20,"start":")" + start + R"(","schedule":{"kind":"interval","every":3}})",
            R"({"schedule":{"kind":"perWeek","perWeek":3}})",
            R"({"schedule":{"kind":"monthly","monthDays":[1,15,-1],"calendar":"gregorian"}})",
            R"({"mission":true,"schedule":{"kind":"monthly","monthDays":[31]}})",
            R"({"schedule":{"kind":"once","date":")" + Days::Key(kToday - 20) + R"("}})",
            R"({"schedule":{"kind":"todo"}})",
            R"({"start":")" + start + R"(","schedule":{"kind":"todo","date":")" + Days::Key(kToday) + R"("}})",
            R"({"paused":true})",
            R"({"archived":true,"type":"timer","target":10})",
            R"({"end":")" + end + R"(","mission":true,"goalId":"g_2"})",
            R"({"type":"timer","target":15,"goalId":"g_1"})",
            R"({"type":"count","target":3,"start":")" + Days::Key(kFirst - 20) + R"(","order":2})",
        };
        for (std::size_t i = 0; i < data.size(); ++i) {
            tasks.push_back("t_" + std::to_string(i));
            Put(Kinds::Task, tasks.back(), data[i]);
        }
        // t_12 and t_11 join g_1 and g_2 through their own goalId on top of these lists. g_4 has
        // no start, so its span begins at whichever today it is measured on.
        const std::vector<std::string> goals = {
            R"({"metric":"days","taskIds":["t_0","t_3","t_13"],"start":")" + Days::Key(kFirst) + R"(","target":60})",
            R"({"metric":"minutes","taskIds":["t_2","t_10"],"start":")" + start + R"(","deadline":")" +
                Days::Key(kToday + 9) + R"(","target":900})",
            R"({"metric":"count","taskIds":["t_1","t_13","t_0","ghost"],"start":")" + start + R"(","deadline":")" +
                Days::Key(kToday - 5) + R"(","target":400})",
            R"({"taskIds":["t_0","t_4"],"start":")" + Days::Key(kToday - 60) + R"(","deadline":")" +
                Days::Key(kToday + 20) + R"("})",
            R"({"metric":"count","taskIds":["t_0"],"target":5})",
        };
        for (std::size_t g = 0; g < goals.size(); ++g) Put(Kinds::Goal, "g_" + std::to_string(g), goals[g]);
    }

    // Builds a completion that mostly fits its id and is odd at set odds. Of 100, taskId is right
    // in 90, drawn from the tasks in 5 and missing in 5; day is right in 88, drawn from up to four
    // days either side in 5, and otherwise the text x, a number or missing.
    std::string Completion(const std::string& task, std::int32_t day) {
        auto text = [&](std::string v) { return '"' + v + '"'; };
        std::string j = "{";
        auto add = [&](const std::string& key, const std::string& v) { j += (j.size() > 1 ? "," : "") + text(key) + ":" + v; };
        int r = Pick(100);
        if (r < 90) add("taskId", text(task));
        else if (r < 95) add("taskId", text(tasks[static_cast<std::size_t>(Pick(static_cast<int>(tasks.size())))]));
        r = Pick(100);
        if (r < 88) add("day", text(Days::Key(day)));
        else if (r < 93) add("day", text(Days::Key(day + Pick(9) - 4)));
        else if (r < 96) add("day", text("x"));
        else if (r < 98) add("day", "20250101");
        const char* statuses[] = {R"("done")", R"("done")", R"("done")", R"("skipped")", R"("progress")",
                                  R"("later")", "3", "null"};
        // Of ten draws three are done, one each is skipped, progress, later, 3 and null, and two
        // leave the status out.
        r = Pick(10);
        if (r < 8) add("status", statuses[r]);
        if (Chance(90)) add("xp", Chance(10) ? text(std::to_string(Pick(60))) : std::to_string(Pick(60)));
        if (Chance(90)) add("coins", std::to_string(Pick(30)));
        if (Chance(80)) add("value", std::to_string(Pick(40) - 5));
        std::int64_t at = std::int64_t{day} * Days::MsPerDay + Pick(1440) * Days::MsPerMinute;
        if (Chance(90)) add("at", Chance(5) ? "0" : std::to_string(at));
        if (Chance(30)) add("photoId", Chance(15) ? R"("")" : R"("p_1")");
        if (Chance(20)) add("mission", Chance(80) ? "true" : R"("1")");
        if (Chance(10)) add("crit", "true");
        return j + "}";
    }

    // Includes tombstones, so a step may hit a record that is already deleted. The list is a copy,
    // which keeps the chosen pointer valid while the store changes.
    std::vector<DocPtr> Stored(std::string_view kind) {
        std::vector<DocPtr> docs;
        for (const DocPtr& d : db->All(kind, true)) docs.push_back(d);
        return docs;
    }

    // Makes one random change: 55 in 100 write a completion, 15 delete one, 15 apply a remote
    // copy, 8 set or remove a freeze and 7 touch another scored kind. With no completion stored
    // yet, the delete and the remote copy do nothing.
    void Step() {
        int op = Pick(100);
        // Reaches from 25 days before kFirst to 4 days after kToday, so records outside the
        // history are churned as well.
        std::int32_t day = kFirst - 25 + Pick(kToday - kFirst + 30);
        // Often one of the days where a range begins or ends: goal spans, task bounds, the history.
        const std::int32_t edges[] = {kFirst, kFirst + 10, kToday - 60, kToday - 30, kToday - 5, kToday - 4, kToday};
        if (Chance(25)) day = edges[Pick(7)] + (Chance(30) ? Pick(3) - 1 : 0);
        const std::string& task = tasks[static_cast<std::size_t>(Pick(static_cast<int>(tasks.size())))];
        if (op < 55) {
            // Now and then an id whose task no record names, or a task id holding "_".
            std::string owner = Chance(4) ? "ghost_1" : task;
            Put(Kinds::Completion, Ids::Completion(owner, day), Completion(owner, day));
        } else if (op < 70) {
            std::vector<DocPtr> docs = Stored(Kinds::Completion);
            if (!docs.empty()) db->Delete(Kinds::Completion, docs[static_cast<std::size_t>(Pick(static_cast<int>(docs.size())))]->Id, ++stamp);
        } else if (op < 85) {
            // The service's copy of a record, older or newer, edited or a tombstone.
            std::vector<DocPtr> docs = Stored(Kinds::Completion);
            if (docs.empty()) return;
            const DocPtr& old = docs[static_cast<std::size_t>(Pick(static_cast<int>(docs.size())))];
            // The body is built for a freshly drawn task and day but filed under the old id, so id
            // and content disagree far more often here than in local writes.
            auto remote = std::make_shared<Doc>(Kinds::Completion, old->Id,
                                                Json::ParseObject(Completion(task, day)));
            // Two below to two above the stored stamp, which covers older, equal and newer copies.
            remote->UpdatedAt = old->UpdatedAt + Pick(5) - 2;
            remote->Deleted = Chance(25);
            if (Chance(50)) db->MarkSynced(Kinds::Completion, old->Id, old->UpdatedAt);
            db->ApplyRemote(remote);
        } else if (op < 93) {
            if (Chance(70))
                Put(Kinds::Freeze, Ids::Freeze(day), "{}");
            else
                db->Delete(Kinds::Freeze, Ids::Freeze(day), ++stamp);
        } else {
            // The other scored kinds, new, edited again or deleted.
            const std::string_view kinds[] = {Kinds::Bonus, Kinds::Urge, Kinds::Checkin, Kinds::Focus, Kinds::Redeem};
            std::string_view kind = kinds[Pick(5)];
            std::vector<DocPtr> docs = Stored(kind);
            if (!docs.empty() && Chance(20)) {
                db->Delete(kind, docs[static_cast<std::size_t>(Pick(static_cast<int>(docs.size())))]->Id, ++stamp);
                return;
            }
            std::string id = !docs.empty() && Chance(30)
                                 ? docs[static_cast<std::size_t>(Pick(static_cast<int>(docs.size())))]->Id
                                 : Ids::New("s");
            const char* types[] = {R"("perfect")", R"("badge")", "1"};
            const char* statuses[] = {R"("done")", R"("running")", R"("failed")"};
            // One body serves all five kinds, whichever of its fields a view reads. The drawn xp
            // starts at -5 and the cost at -10, and about a tenth of the days are the text x.
            Put(kind, id,
                R"({"xp":)" + std::to_string(Pick(50) - 5) + R"(,"coins":)" + std::to_string(Pick(20)) +
                    R"(,"day":")" + (Chance(90) ? Days::Key(day) : "x") + R"(","type":)" + types[Pick(3)] +
                    R"(,"gem":)" + (Chance(20) ? "true" : "false") + R"(,"status":)" + statuses[Pick(3)] +
                    R"(,"minutes":)" + std::to_string(Pick(300)) + R"(,"cost":)" + std::to_string(Pick(80) - 10) + "}");
        }
    }

    // Every record read back into a fresh store in a shuffled order, as after a restart.
    void Reload() {
        std::vector<DocPtr> docs;
        for (const DocPtr& d : db->Everything()) docs.push_back(d);
        // The shuffle keeps an index from passing just because records arrive in the order they
        // were first written.
        std::shuffle(docs.begin(), docs.end(), rng);
        // docs still holds the records when the old store goes, but a reference to the old *db
        // ends here.
        db = std::make_unique<Db>();
        for (const DocPtr& d : docs) db->Load(d);
    }

    // The wipe of the file store, then the same records loaded again.
    void ClearAndLoad() {
        std::vector<DocPtr> docs;
        for (const DocPtr& d : db->Everything()) docs.push_back(d);
        // The store object itself survives, so sums or marks its indexes kept from before the wipe
        // would show up in the next comparison.
        db->Clear();
        for (const DocPtr& d : docs) db->Load(d);
    }
};

void ExpectSameRules(Churn& c, int round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Db& db = *c.db;
    SettingsV s = db.Settings();
    for (std::int32_t day = kFirst - 8; day <= kToday + 3; ++day) {
        SCOPED_TRACE(Days::Key(day));
        RefDay want = Evaluate(db, day);
        DayStatus got = Progress::Evaluate(db, day, s);
        EXPECT_EQ(got.Due, want.Status.Due);
        EXPECT_EQ(got.Done, want.Status.Done);
        EXPECT_EQ(got.Skipped, want.Status.Skipped);
        EXPECT_EQ(got.MissionsDue, want.Status.MissionsDue);
        EXPECT_EQ(got.MissionsDone, want.Status.MissionsDone);
        EXPECT_EQ(got.Frozen, want.Status.Frozen);
        EXPECT_EQ(IdsOf(got.DueTasks), want.Due);
        EXPECT_EQ(IdsOf(got.Open), want.Open);
        EXPECT_EQ(IdsOf(got.Todos), want.Todos);
    }

    Progress::History h = Progress::Walk(db, c.clock), wantH = Walk(db, c.clock);
    EXPECT_EQ(h.Best, wantH.Best);
    EXPECT_EQ(h.GoodDays, wantH.GoodDays);
    EXPECT_EQ(h.PerfectDays, wantH.PerfectDays);
    EXPECT_EQ(h.BadDays, wantH.BadDays);
    EXPECT_EQ(h.FreezesEarned, wantH.FreezesEarned);
    EXPECT_EQ(h.FreezesUsed, wantH.FreezesUsed);
    EXPECT_EQ(h.Comeback, wantH.Comeback);
    std::int32_t streak = CurrentStreak(db, c.clock);
    EXPECT_EQ(Progress::CurrentStreak(db, c.clock), streak);
    EXPECT_EQ(Progress::FreezesToApply(db, c.clock), FreezesToApply(db, c.clock));

    std::int32_t weekStart = s.WeekStart();
    for (const TaskV& t : db.Tasks(true)) {
        SCOPED_TRACE(t.Id());
        // Seen from the earlier days, the store already holds completions from the future, and the
        // index must treat those as the reference does.
        for (std::int32_t today : {kToday, kToday - 1, kToday - 45}) {
            EXPECT_EQ(Progress::TaskStreak(db, t, today, weekStart), TaskStreak(db, t, today, weekStart));
            std::int32_t week = Schedule::WeekStartOf(today, weekStart);
            EXPECT_EQ(Progress::WeekCount(db, t, week), WeekCount(db, t, week));
            EXPECT_EQ(Progress::CompletionRate(db, t, today, weekStart, 30),
                      CompletionRate(db, t, today, weekStart, 30));
            // The first due day in the 40 days from today - 20, or Invalid if there is none; the
            // span has to match the arguments of NextDue below.
            std::int32_t next = Days::Invalid;
            for (std::int32_t d = today - 20; d < today + 20 && !Days::IsValid(next); ++d)
                if (IsDue(db, t, d, weekStart)) next = d;
            EXPECT_EQ(Schedule::NextDue(db, t, today - 20, weekStart, 40), next);
        }
    }

    CompletionSums sums = SumCompletions(db, c.clock);
    // The other kinds through their views.
    std::int64_t xp = sums.Xp, coins = sums.Coins, spent = 0;
    std::int32_t gems = 0, buildings = 0, minutes = sums.TimerMinutes;
    std::map<std::int32_t, std::int64_t> byDay = sums.XpByDay;
    // XP and coins count whatever the day says, but only a valid day with non-zero XP gets an
    // entry in the map, as for completions.
    auto earn = [&](std::int32_t x, std::int32_t k, const std::string& dayKey) {
        xp += x;
        coins += k;
        std::int32_t day = Days::Parse(dayKey);
        if (x != 0 && Days::IsValid(day)) byDay[day] += x;
    };
    for (const DocPtr& d : db.All(Kinds::Bonus)) {
        BonusV b(d);
        earn(b.Xp(), b.Coins(), b.DayKey());
        gems += b.Gem();
    }
    for (const DocPtr& d : db.All(Kinds::Urge)) earn(UrgeV(d).Xp(), UrgeV(d).Coins(), UrgeV(d).DayKey());
    for (const DocPtr& d : db.All(Kinds::Checkin)) earn(CheckinV(d).Xp(), CheckinV(d).Coins(), CheckinV(d).DayKey());
    for (const DocPtr& d : db.All(Kinds::Focus)) {
        FocusV f(d);
        if (!f.Done()) continue;
        earn(f.Xp(), f.Coins(), f.DayKey());
        ++buildings;
        minutes += f.Minutes();
    }
    for (const DocPtr& d : db.All(Kinds::Redeem)) spent += RedeemV(d).Cost();
    Rewards::Totals totals = Rewards::Compute(db);
    EXPECT_EQ(totals.Xp, xp);
    EXPECT_EQ(totals.CoinsEarned, coins);
    EXPECT_EQ(totals.CoinsSpent, spent);
    EXPECT_EQ(totals.Gems, gems);
    EXPECT_EQ(totals.Completions, sums.Done);
    EXPECT_EQ(totals.Level, Rewards::LevelFor(xp));

    // The snapshot is held against the sums and walks computed above, so its agreement with the
    // other rules is covered too.
    Rewards::Snapshot snap = Stats::Snapshot(db, c.clock);
    EXPECT_EQ(snap.Completions, sums.Done);
    EXPECT_EQ(snap.Photos, sums.Photos);
    EXPECT_EQ(snap.Missions, sums.Missions);
    EXPECT_EQ(snap.Early, sums.Early);
    EXPECT_EQ(snap.Night, sums.Night);
    EXPECT_EQ(snap.TimerMinutes, minutes);
    EXPECT_EQ(snap.Buildings, buildings);
    EXPECT_EQ(snap.BestStreak, wantH.Best);
    EXPECT_EQ(snap.PerfectDays, wantH.PerfectDays);
    EXPECT_EQ(snap.Comeback, wantH.Comeback);
    EXPECT_EQ(snap.CurrentStreak, streak);
    EXPECT_EQ(snap.Level, totals.Level);

    EXPECT_EQ(Stats::XpByDay(db), byDay);
    for (bool jalali : {false, true}) {
        MonthCompare m = Stats::CompareMonths(db, c.clock, jalali);
        std::int32_t y, mo;
        Cal::MonthOf(kToday, jalali, y, mo);
        std::int32_t thisFirst = Cal::FirstDayOfMonth(y, mo, jalali);
        // AddMonths changes y and mo in place, so thisFirst has to be taken before it.
        Cal::AddMonths(y, mo, -1);
        std::int32_t lastFirst = Cal::FirstDayOfMonth(y, mo, jalali);
        std::int32_t thisDone = 0, lastDone = 0, thisPerfect = 0, lastPerfect = 0;
        for (const DocPtr& d : db.All(Kinds::Completion)) {
            CompletionV cv(d);
            if (!cv.Done() || !Days::IsValid(cv.Day())) continue;
            // This month runs from its first day to kToday and last month is taken whole. In the
            // Gregorian pass kToday is 1 March 2025, so this month is a single day and last month
            // is 1 to 28 February.
            thisDone += cv.Day() >= thisFirst && cv.Day() <= kToday;
            lastDone += cv.Day() >= lastFirst && cv.Day() < thisFirst;
        }
        for (const DocPtr& d : db.All(Kinds::Bonus)) {
            BonusV b(d);
            std::int32_t day = Days::Parse(b.DayKey());
            if (b.Type() != "perfect" || !Days::IsValid(day)) continue;
            thisPerfect += day >= thisFirst && day <= kToday;
            lastPerfect += day >= lastFirst && day < thisFirst;
        }
        EXPECT_EQ(m.ThisDone, thisDone);
        EXPECT_EQ(m.LastDone, lastDone);
        EXPECT_EQ(m.ThisPerfect, thisPerfect);
        EXPECT_EQ(m.LastPerfect, lastPerfect);
    }

    for (const DocPtr& d : db.All(Kinds::Goal)) {
        GoalV g(d);
        SCOPED_TRACE(g.Id());
        for (std::int32_t today : {kToday, kToday - 50}) {
            GoalProgress p = Goals::Compute(db, g, today);
            // The measure is the one the rule chose, so this checks the value and not that choice.
            EXPECT_EQ(p.Value, GoalValue(db, g, today, p.Measure));
            EXPECT_DOUBLE_EQ(p.Fraction, std::clamp(p.Value / p.Target, 0.0, 1.0));
        }
    }
}

// The store's records carry over from round to round, so later rounds meet older layers of edits.
// Reloads come in rounds 1, 4 and 7 and the wipe in round 5, each just before the comparison.
TEST(CompletionIndexRules, MatchTheRecordByRecordReading) {
    Churn c;
    for (int round = 0; round < 8; ++round) {
        for (int i = 0; i < 350; ++i) c.Step();
        if (round % 3 == 1) c.Reload();
        if (round == 5) c.ClearAndLoad();
        ExpectSameRules(c, round);
        if (HasFailure()) return;
    }
    // The churn reached every kind of record it means to test.
    std::int32_t done = 0, skipped = 0, other = 0, tombs = 0;
    for (const DocPtr& d : c.db->All(Kinds::Completion, true)) {
        CompletionV cv(d);
        tombs += d->Deleted;
        done += cv.Done();
        skipped += cv.Skipped();
        other += !d->Deleted && !cv.Done() && !cv.Skipped();
    }
    // These floors guard the test itself: a change to the odds in Step or Completion that starves
    // a group fails here, where the comparisons alone could still pass.
    EXPECT_GT(done, 200);
    EXPECT_GT(skipped, 30);
    EXPECT_GT(other, 30);
    EXPECT_GT(tombs, 30);
    EXPECT_GT(c.db->Count(Kinds::Focus), 5u);
    EXPECT_GT(c.db->Count(Kinds::Redeem), 5u);
}

}  // namespace
}  // namespace Tavrel::Core
