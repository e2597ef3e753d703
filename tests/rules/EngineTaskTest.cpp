// Completing, progress, undo, skip and photos, with what follows a completion: the day check,
// goals, badges and level-ups.

#include <stdexcept>

#include "EngineFixture.h"
#include "core/CompletionV.h"
#include "core/Sink.h"

namespace Tavrel::Core::EngineTesting {
namespace {

using Draw = ScriptedRandom::Draw;

// Checks the life of a task's day: completing it, adding progress, undoing, skipping and attaching
// a photo, and then the saving and logging of plain records. A completion is written first; after
// it come the day check, goals, badges and the level comparison, and the reactions are expected in
// that order. Later steps read the experience stored by earlier ones, so a bonus can trigger a
// badge or a level in the same call. Critical hits come from a scripted random source, which makes
// the number of draws part of what is tested. Most tests hold the badges in advance so that none
// interrupts the expected sequence.
struct CompleteCase {
    const char* name;
    const char* task;
    const char* photoId;
    std::int32_t value;
    const char* source;
    const char* note;
    double roll;
    Lines reactions;
    const char* record;
    const char* log;
};

class EngineComplete : public EngineTest {};

// The base here is 20 experience, and each variation shows one factor: a crit doubles it to 40, a
// photo gives 26, being early gives 22 and reaching twice the target gives 30. A mission takes its
// missionXp of 40 instead. The coins are half the experience in each case.
TEST_F(EngineComplete, StoresLogsAndReportsEachKindOfCompletion) {
    // The crit comparison is strict: 0.05 is a crit and 0.08 is not. For the early bonus the
    // unreadable time "x" is passed over, and the earliest usable reminder decides: at noon, 13:00
    // still lies ahead, but 11:59 has gone by even though a 13:00 follows it. A value of -1 stands
    // for the target, so plain tasks store 1.
    const CompleteCase cases[] = {
        {"plain", R"({"title": "Read"})", "", -1, "app", "", 0.5,
         {"done Xp=20 Coins=10 Code=daily TaskId=t1 Title=Read Days=1", "perfect Xp=50 Coins=25", "chestReady"},
         R"({"taskId":"t1","day":"2024-03-10","at":NOW,"status":"done","value":1,"target":1,"xp":20,"coins":10,"crit":false,"source":"app","mission":false,"title":"Read"})",
         R"({"taskId":"t1","title":"Read","xp":20,"coins":10,"crit":false,"value":1,"photo":false,"source":"app","streak":1})"},
        {"crit doubles the experience", R"({"title": "Read"})", "", -1, "app", "", 0.05,
         {"done Xp=40 Coins=20 Code=daily TaskId=t1 Title=Read Days=1", "crit Xp=40 TaskId=t1",
          "perfect Xp=50 Coins=25", "chestReady"},
         R"({"taskId":"t1","day":"2024-03-10","at":NOW,"status":"done","value":1,"target":1,"xp":40,"coins":20,"crit":true,"source":"app","mission":false,"title":"Read"})",
         R"({"taskId":"t1","title":"Read","xp":40,"coins":20,"crit":true,"value":1,"photo":false,"source":"app","streak":1})"},
        {"a roll of exactly the crit chance is no crit", R"({"title": "Read"})", "", -1, "app", "", 0.08,
         {"done Xp=20 Coins=10 Code=daily TaskId=t1 Title=Read Days=1", "perfect Xp=50 Coins=25", "chestReady"},
         R"({"taskId":"t1","day":"2024-03-10","at":NOW,"status":"done","value":1,"target":1,"xp":20,"coins":10,"crit":false,"source":"app","mission":false,"title":"Read"})",
         R"({"taskId":"t1","title":"Read","xp":20,"coins":10,"crit":false,"value":1,"photo":false,"source":"app","streak":1})"},
        {"required photo given", R"({"title": "Read", "photo": "required"})", "p1", -1, "app", "", 0.5,
         {"done Xp=26 Coins=13 Code=daily TaskId=t1 Title=Read Days=1", "photoBonus TaskId=t1",
          "perfect Xp=50 Coins=25", "chestReady"},
         R"({"taskId":"t1","day":"2024-03-10","at":NOW,"status":"done","value":1,"target":1,"xp":26,"coins":13,"crit":false,"source":"app","mission":false,"title":"Read","photoId":"p1"})",
         R"({"taskId":"t1","title":"Read","xp":26,"coins":13,"crit":false,"value":1,"photo":true,"source":"app","streak":1})"},
        {"before the first reminder is early", R"({"title": "Read", "reminders": [{"time": "x"}, {"time": "13:00"}]})",
         "", -1, "app", "", 0.5,
         {"done Xp=22 Coins=11 Code=daily TaskId=t1 Title=Read Days=1", "perfect Xp=50 Coins=25", "chestReady"},
         R"({"taskId":"t1","day":"2024-03-10","at":NOW,"status":"done","value":1,"target":1,"xp":22,"coins":11,"crit":false,"source":"app","mission":false,"title":"Read"})",
         R"({"taskId":"t1","title":"Read","xp":22,"coins":11,"crit":false,"value":1,"photo":false,"source":"app","streak":1})"},
        {"after the first reminder is not", R"({"title": "Read", "reminders": [{"time": "11:59"}, {"time": "13:00"}]})",
         "", -1, "app", "", 0.5,
         {"done Xp=20 Coins=10 Code=daily TaskId=t1 Title=Read Days=1", "perfect Xp=50 Coins=25", "chestReady"},
         R"({"taskId":"t1","day":"2024-03-10","at":NOW,"status":"done","value":1,"target":1,"xp":20,"coins":10,"crit":false,"source":"app","mission":false,"title":"Read"})",
         R"({"taskId":"t1","title":"Read","xp":20,"coins":10,"crit":false,"value":1,"photo":false,"source":"app","streak":1})"},
        {"twice the target of a counted task", R"({"title": "Reps", "type": "count", "target": 3})", "", 6, "app", "",
         0.5, {"done Xp=30 Coins=15 Code=daily TaskId=t1 Title=Reps Days=1", "perfect Xp=50 Coins=25", "chestReady"},
         R"({"taskId":"t1","day":"2024-03-10","at":NOW,"status":"done","value":6,"target":3,"xp":30,"coins":15,"crit":false,"source":"app","mission":false,"title":"Reps"})",
         R"({"taskId":"t1","title":"Reps","xp":30,"coins":15,"crit":false,"value":6,"photo":false,"source":"app","streak":1})"},
        {"a check task is never over its target", R"({"title": "Read"})", "", 2, "app", "", 0.5,
         {"done Xp=20 Coins=10 Code=daily TaskId=t1 Title=Read Days=1", "perfect Xp=50 Coins=25", "chestReady"},
         R"({"taskId":"t1","day":"2024-03-10","at":NOW,"status":"done","value":2,"target":1,"xp":20,"coins":10,"crit":false,"source":"app","mission":false,"title":"Read"})",
         R"({"taskId":"t1","title":"Read","xp":20,"coins":10,"crit":false,"value":2,"photo":false,"source":"app","streak":1})"},
        {"mission", R"({"title": "Big", "mission": true, "missionXp": 40, "schedule": {"kind": "once", "date": "2024-03-10"}})",
         "", -1, "app", "", 0.5,
         {"mission Xp=40 Coins=20 Code=once TaskId=t1 Title=Big Days=1", "perfect Xp=50 Coins=25", "chestReady"},
         R"({"taskId":"t1","day":"2024-03-10","at":NOW,"status":"done","value":1,"target":1,"xp":40,"coins":20,"crit":false,"source":"app","mission":true,"title":"Big"})",
         R"({"taskId":"t1","title":"Big","xp":40,"coins":20,"crit":false,"value":1,"photo":false,"source":"app","streak":1})"},
        {"from a notification, with a note", R"({"title": "Read"})", "", -1, "notification", "tired", 0.5,
         {"done Xp=20 Coins=10 Code=daily TaskId=t1 Title=Read Days=1", "perfect Xp=50 Coins=25", "chestReady"},
         R"({"taskId":"t1","day":"2024-03-10","at":NOW,"status":"done","value":1,"target":1,"xp":20,"coins":10,"crit":false,"source":"notification","mission":false,"title":"Read","note":"tired"})",
         R"({"taskId":"t1","title":"Read","xp":20,"coins":10,"crit":false,"value":1,"photo":false,"source":"notification","streak":1})"},
    };
    for (const CompleteCase& c : cases) {
        SCOPED_TRACE(c.name);
        db.Clear();
        logs.clear();
        // Held badges are records too, so this must come after the store is cleared; otherwise
        // badge reactions would appear among the expected ones.
        HoldBadges();
        TaskV t = Task("t1", c.task);
        Script({ScriptedRandom::D(c.roll)});
        EXPECT_EQ(Shown(engine.Complete(t, T, c.source, c.photoId, c.value, c.note)), c.reactions);
        // The script holds a single roll, so this confirms that the completion really drew it,
        // even for a mission.
        EXPECT_TRUE(rng->Finished());
        EXPECT_EQ(Completion(t), Expand(c.record));
        // Log entries start with kind and day, which is why the cases hold just the data. No case
        // reaches level 2, the highest total being 40 + 50 = 90, so two entries are the whole log.
        EXPECT_EQ(Logged(), Lines({std::string("task.done@2024-03-10 ") + c.log,
                                   R"(day.perfect@2024-03-10 {"xp":50,"coins":25})"}));
        EXPECT_EQ(Data(Kinds::Bonus, "b_perfect_2024-03-10"),
                  Expand(R"({"day":"2024-03-10","type":"perfect","xp":50,"coins":25,"at":NOW})"));
    }
}

// The photo check comes before anything is written. No roll is scripted either, because the call
// has to return before it needs one.
TEST_F(EngineComplete, RequiredPhotoMissingAsksForItAndChangesNothing) {
    TaskV t = Task("t1", R"({"title": "Read", "photo": "required"})");
    std::int32_t version = db.Version();
    EXPECT_EQ(Shown(engine.Complete(t, T)), Lines({"photoNeeded TaskId=t1 Title=Read"}));
    EXPECT_EQ(db.Version(), version);
    EXPECT_TRUE(logs.empty());
}

TEST_F(EngineComplete, ADayAlreadyDoneOrNoTaskDoesNothing) {
    HoldBadges();
    TaskV t = Task("t1", R"({"title": "Read"})");
    Script({NoCrit()});  // one roll: the second call must not draw
    engine.Complete(t, T);
    logs.clear();
    std::int32_t version = db.Version();
    EXPECT_TRUE(engine.Complete(t, T).empty());
    EXPECT_TRUE(engine.Complete(std::nullopt, T).empty());
    EXPECT_EQ(db.Version(), version);
    EXPECT_TRUE(logs.empty());
}

// With no value passed, the completion stores the larger of target and progress: 3 of 5 becomes 5,
// while 7 of 5 stays 7. Progress beyond the target would be lost if the target simply replaced it.
TEST_F(EngineComplete, TargetValueMeetsTheProgressAlreadyMade) {
    struct Case {
        const char* name;
        const char* task;
        std::int32_t progress;
        const char* photoId;
        std::int32_t stored;
    };
    const Case cases[] = {
        {"below the target", R"({"type": "count", "target": 5})", 3, "", 5},
        {"past the target, waiting for its photo", R"({"type": "count", "target": 5, "photo": "required"})", 7, "p1", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.Clear();
        HoldBadges();
        TaskV t = Task("t1", c.task);
        // This is the state AddProgress leaves behind, including progress past the target when a
        // required photo is missing.
        Put(Kinds::Completion, Ids::Completion("t1", T),
            R"({"taskId": "t1", "day": "2024-03-10", "status": "progress", "value": )" + std::to_string(c.progress) + "}");
        Script({NoCrit()});
        engine.Complete(t, T, "app", c.photoId);
        CompletionV done(db.Get(Kinds::Completion, Ids::Completion("t1", T)));
        EXPECT_TRUE(done.Done());
        EXPECT_EQ(done.Value(), c.stored);
    }
}

// The streak counts today, so 6 earlier days make 7. The streak reaction appears at 7 and 14 but
// not at 8. The experience of 26 and 27 fits 5% for each earlier day on a base of 20; at that rate
// 13 days would give 33, yet 30 is expected, so the bonus stops growing before then. For 27 the
// coins are 14, half of it rounded up.
TEST_F(EngineComplete, StreakMilestonesAndTheStreakBonus) {
    struct Case {
        std::int32_t daysBefore;
        Lines reactions;
    };
    const Case cases[] = {
        {6, {"done Xp=26 Coins=13 Code=daily TaskId=t1 Title=Read Days=7", "streak TaskId=t1 Title=Read Days=7",
             "perfect Xp=50 Coins=25", "chestReady"}},
        {7, {"done Xp=27 Coins=14 Code=daily TaskId=t1 Title=Read Days=8", "perfect Xp=50 Coins=25", "chestReady"}},
        {13, {"done Xp=30 Coins=15 Code=daily TaskId=t1 Title=Read Days=14", "streak TaskId=t1 Title=Read Days=14",
              "perfect Xp=50 Coins=25", "chestReady"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.daysBefore);
        db.Clear();
        logs.clear();
        HoldBadges();
        TaskV t = Task("t1", R"({"title": "Read"})");
        // The days run back from yesterday without a gap, and today stays open for the completion
        // under test.
        for (std::int32_t d = 1; d <= c.daysBefore; ++d) Done(t, T - d);
        Script({NoCrit()});
        EXPECT_EQ(Shown(engine.Complete(t, T)), c.reactions);
        // The completion is the first thing logged, ahead of the perfect day. Using at makes an
        // empty log throw instead of reading past the end.
        EXPECT_EQ(J::Int(logs.at(0).Data, "streak"), c.daysBefore + 1);
    }
}

// Logging must not decide whether an action succeeds. The first completion runs with no callback
// at all, the second with one that throws, and both must be stored. Since t2 is open during the
// first, the perfect day arrives only with the second.
TEST_F(EngineComplete, NoLogCallbackOrAFailingOneStillWritesAndReports) {
    HoldBadges();
    TaskV t = Task("t1", R"({"title": "Read"})");
    TaskV u = Task("t2", R"({"title": "Walk"})");
    engine.OnLog = nullptr;
    Script({NoCrit(), NoCrit()});
    EXPECT_EQ(Shown(engine.Complete(t, T)), Lines({"done Xp=20 Coins=10 Code=daily TaskId=t1 Title=Read Days=1"}));
    // The sink keeps its lines in shared state, so it is emptied here to make the first line come
    // from this test, and again at the end so that nothing is left for later tests.
    Sink::Clear();
    engine.OnLog = [](const LogEntry&) { throw std::runtime_error("disk full"); };
    EXPECT_EQ(Shown(engine.Complete(u, T)),
              Lines({"done Xp=20 Coins=10 Code=daily TaskId=t2 Title=Walk Days=1", "perfect Xp=50 Coins=25", "chestReady"}));
    EXPECT_TRUE(CompletionV(db.Get(Kinds::Completion, Ids::Completion("t1", T))).Done());
    EXPECT_TRUE(CompletionV(db.Get(Kinds::Completion, Ids::Completion("t2", T))).Done());
    // Every entry the callback failed to keep is in the app's log of swallowed errors.
    auto swallowed = Sink::Lines();
    // Reading the front of an empty list is undefined, so the test must stop here if nothing was
    // swallowed.
    ASSERT_FALSE(swallowed.empty());
    EXPECT_EQ(swallowed.front(), "Engine: the log callback failed for \"task.done\": disk full");
    Sink::Clear();
}

class EngineProgress : public EngineTest {};

// The amount is added to the stored value, and reaching the target turns the call into a
// completion: 3 + 2 = 5 pays 10 experience, while 3 of 5 stays at progress and pays nothing. If a
// required photo is missing, the 7 is kept as progress and the photo is asked for. On a task
// already done only the value changes, with no new payment.
TEST_F(EngineProgress, CountedAndTimedProgress) {
    struct Case {
        const char* name;
        const char* task;
        const char* stored;  // the day's completion before, "" for none
        std::int32_t amount;
        bool rolls;
        Lines reactions;
        const char* record;
        Lines logs;
    };
    // A deleted record's value is ignored, so 2 is stored rather than 4 + 2 = 6, although its note
    // survives. On the done task 5 - 7 would be -2 and is held at 0, and the experience already
    // earned stays. The timer's 65 minutes exceed twice its target of 30; its 53 experience and
    // the day's 50 make 103, enough for level 2.
    const Case cases[] = {
        {"below the target", R"({"title": "Water", "type": "count", "target": 5, "difficulty": 1})", "", 3, false,
         {"progress TaskId=t1 Title=Water"},
         R"({"taskId":"t1","day":"2024-03-10","at":NOW,"status":"progress","value":3,"target":5,"xp":0,"coins":0,"source":"app","title":"Water","mission":false})",
         {R"(task.progress@2024-03-10 {"taskId":"t1","title":"Water","amount":3,"value":3,"target":5})"}},
        {"reaching the target completes", R"({"title": "Water", "type": "count", "target": 5, "difficulty": 1})",
         R"({"taskId": "t1", "day": "2024-03-10", "status": "progress", "value": 3})", 2, true,
         {"done Xp=10 Coins=5 Code=daily TaskId=t1 Title=Water Days=1", "perfect Xp=50 Coins=25", "chestReady"},
         R"({"taskId":"t1","day":"2024-03-10","status":"done","value":5,"at":NOW,"target":5,"xp":10,"coins":5,"crit":false,"source":"app","mission":false,"title":"Water"})",
         {R"(task.done@2024-03-10 {"taskId":"t1","title":"Water","xp":10,"coins":5,"crit":false,"value":5,"photo":false,"source":"app","streak":1})",
          R"(day.perfect@2024-03-10 {"xp":50,"coins":25})"}},
        {"a tombstone's value does not count", R"({"title": "Water", "type": "count", "target": 5, "difficulty": 1})",
         "deleted", 2, false, {"progress TaskId=t1 Title=Water"},
         R"({"taskId":"t1","day":"2024-03-10","status":"progress","value":2,"xp":0,"coins":0,"note":"old","at":NOW,"target":5,"source":"app","title":"Water","mission":false})",
         {R"(task.progress@2024-03-10 {"taskId":"t1","title":"Water","amount":2,"value":2,"target":5})"}},
        {"minutes twice the target of a timer", R"({"title": "Piano", "type": "timer", "target": 30, "difficulty": 3})",
         "", 65, true,
         {"done Xp=53 Coins=27 Code=daily TaskId=t1 Title=Piano Days=1", "perfect Xp=50 Coins=25", "chestReady",
          "levelUp Level=2"},
         R"({"taskId":"t1","day":"2024-03-10","at":NOW,"status":"done","value":65,"target":30,"xp":53,"coins":27,"crit":false,"source":"app","mission":false,"title":"Piano"})",
         {R"(task.done@2024-03-10 {"taskId":"t1","title":"Piano","xp":53,"coins":27,"crit":false,"value":65,"photo":false,"source":"app","streak":1})",
          R"(day.perfect@2024-03-10 {"xp":50,"coins":25})", R"(level.up@2024-03-10 {"from":1,"to":2})"}},
        {"less on a done task lowers the value but never below 0",
         R"({"title": "Water", "type": "count", "target": 5, "difficulty": 1})",
         R"({"taskId": "t1", "day": "2024-03-10", "status": "done", "value": 5, "xp": 10, "coins": 5})", -7, false,
         {"progress TaskId=t1 Title=Water"},
         R"({"taskId":"t1","day":"2024-03-10","status":"done","value":0,"xp":10,"coins":5})",
         {R"(task.more@2024-03-10 {"taskId":"t1","title":"Water","amount":-7,"value":0})"}},
        {"the target reached with a required photo missing",
         R"({"title": "Water", "type": "count", "target": 5, "difficulty": 1, "photo": "required"})", "", 7, false,
         {"photoNeeded TaskId=t1 Title=Water"},
         R"({"taskId":"t1","day":"2024-03-10","at":NOW,"status":"progress","value":7,"target":5,"xp":0,"coins":0,"source":"app","title":"Water","mission":false})",
         {R"(task.progress@2024-03-10 {"taskId":"t1","title":"Water","amount":7,"value":7,"target":5})"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.Clear();
        logs.clear();
        HoldBadges();
        TaskV t = Task("t1", c.task);
        std::string id = Ids::Completion("t1", T);
        // The word "deleted" marks a case that needs a tombstone. It must be tested first, since
        // the next branch would store any non-empty text as the record itself.
        if (std::string_view(c.stored) == "deleted")
            Tombstone(Kinds::Completion, id,
                      R"({"taskId": "t1", "day": "2024-03-10", "status": "progress", "value": 4, "xp": 0, "coins": 0, "note": "old"})");
        else if (*c.stored)
            Put(Kinds::Completion, id, c.stored);
        // Only a call that ends in a completion rolls for a crit, so a roll is scripted for just
        // those cases.
        if (c.rolls) Script({NoCrit()});
        EXPECT_EQ(Shown(engine.AddProgress(t, T, c.amount)), c.reactions);
        EXPECT_EQ(Completion(t), Expand(c.record));
        EXPECT_EQ(Logged(), c.logs);
    }
}

// An amount of 0 and an absent task are both turned away before any write, so not even an
// unchanged progress record is stored.
TEST_F(EngineProgress, NothingForNoAmountOrNoTask) {
    TaskV t = Task("t1", R"({"type": "count", "target": 5})");
    std::int32_t version = db.Version();
    EXPECT_TRUE(engine.AddProgress(t, T, 0).empty());
    EXPECT_TRUE(engine.AddProgress(std::nullopt, T, 3).empty());
    EXPECT_EQ(db.Version(), version);
    EXPECT_TRUE(logs.empty());
}

class EngineUndoSkip : public EngineTest {};

// Undo marks the completion and the day's bonus as deleted but keeps their data, which lets the
// next completion revive the same records. The photo raised the first completion from 20 to 26, so
// undoing it takes back 26 and then the 50 of the perfect day.
TEST_F(EngineUndoSkip, UndoOfAPerfectDayAndCompletingAgainInPlace) {
    HoldBadges();
    TaskV t = Task("t1", R"({"title": "Read"})");
    // Two rolls serve the two completions; undoing draws none.
    Script({NoCrit(), NoCrit()});
    engine.Complete(t, T, "app", "p1", -1, "n1");
    logs.clear();

    EXPECT_EQ(Shown(engine.Undo(t, T)), Lines({"undo Xp=-26 TaskId=t1 Title=Read", "perfectLost Xp=-50"}));
    EXPECT_EQ(Logged(), Lines({R"(task.undo@2024-03-10 {"taskId":"t1","title":"Read","xp":26,"status":"done"})",
                               R"(day.perfect.lost@2024-03-10 {})"}));
    EXPECT_EQ(Completion(t), Expand(R"(deleted {"taskId":"t1","day":"2024-03-10","at":NOW,"status":"done","value":1,"target":1,"xp":26,"coins":13,"crit":false,"source":"app","mission":false,"title":"Read","photoId":"p1","note":"n1"})"));
    EXPECT_EQ(Data(Kinds::Bonus, "b_perfect_2024-03-10"),
              Expand(R"(deleted {"day":"2024-03-10","type":"perfect","xp":50,"coins":25,"at":NOW})"));
    // The completion is already deleted, so a second undo finds nothing to take back.
    EXPECT_TRUE(engine.Undo(t, T).empty());

    now += Days::MsPerHour;
    EXPECT_EQ(Shown(engine.Complete(t, T)),
              Lines({"done Xp=20 Coins=10 Code=daily TaskId=t1 Title=Read Days=1", "perfect Xp=50 Coins=25", "chestReady"}));
    // The earlier photo id and note stay in the revived record; no photo was given this time.
    EXPECT_EQ(Completion(t), Expand(R"({"taskId":"t1","day":"2024-03-10","at":NOW,"status":"done","value":1,"target":1,"xp":20,"coins":10,"crit":false,"source":"app","mission":false,"title":"Read","photoId":"p1","note":"n1"})"));
    EXPECT_EQ(Data(Kinds::Bonus, "b_perfect_2024-03-10"),
              Expand(R"({"day":"2024-03-10","type":"perfect","xp":50,"coins":25,"at":NOW})"));
    // Just the revived records count: 20 + 50 = 70. The photo id left over from the first round
    // earns no bonus, because the payment follows the photo passed to the call.
    EXPECT_EQ(Rewards::Compute(db).Xp, 70);
}

// A skipped task no longer counts as open, so skipping can complete the day, although the skip
// itself pays 0. The 60 seeded and the bonus of 50 make 110, which reaches level 2.
TEST_F(EngineUndoSkip, SkippingTheLastOpenTaskMakesThePerfectDayAndItsLevel) {
    HoldBadges();
    Seed(60);
    TaskV t = Task("t1", R"({"title": "Read"})");
    TaskV u = Task("t2", R"({"title": "Walk"})");
    Done(t, T);
    EXPECT_EQ(Shown(engine.Skip(u, T, "sick")),
              Lines({"skip TaskId=t2 Title=Walk", "perfect Xp=50 Coins=25", "chestReady", "levelUp Level=2"}));
    EXPECT_EQ(Completion(u), Expand(R"({"taskId":"t2","day":"2024-03-10","at":NOW,"status":"skipped","value":0,"target":1,"xp":0,"coins":0,"source":"app","title":"Walk","note":"sick"})"));
    EXPECT_EQ(Logged(), Lines({R"(task.skip@2024-03-10 {"taskId":"t2","title":"Walk","note":"sick"})",
                               R"(day.perfect@2024-03-10 {"xp":50,"coins":25})",
                               R"(level.up@2024-03-10 {"from":1,"to":2})"}));
}

// Value, experience and coins go back to 0 and the photo id stays. No perfect day is expected when
// the day's one task is skipped, unlike in the test above, where another task was done. An empty
// note is logged but not added to the record.
TEST_F(EngineUndoSkip, SkippingADoneTaskOverwritesItsOutcomeOnly) {
    HoldBadges();
    TaskV t = Task("t1", R"({"title": "Read"})");
    Put(Kinds::Completion, Ids::Completion("t1", T),
        R"({"taskId": "t1", "day": "2024-03-10", "status": "done", "value": 1, "xp": 20, "coins": 10, "photoId": "p1"})");
    EXPECT_EQ(Shown(engine.Skip(t, T)), Lines({"skip TaskId=t1 Title=Read"}));
    EXPECT_EQ(Completion(t), Expand(R"({"taskId":"t1","day":"2024-03-10","status":"skipped","value":0,"xp":0,"coins":0,"photoId":"p1","at":NOW,"target":1,"source":"app","title":"Read"})"));
    EXPECT_EQ(Logged(), Lines({R"(task.skip@2024-03-10 {"taskId":"t1","title":"Read","note":""})"}));
}

class EnginePhoto : public EngineTest {};

// A photo added later brings the completion to what it would have paid with the photo at once: 26
// - 20 = 6 experience and 13 - 10 = 3 coins. The photo id stored by then keeps the second photo
// from being paid again; it is still logged, with 0.
TEST_F(EnginePhoto, TheFirstPhotoTopsUpALaterOneOnlyReplacesIt) {
    HoldBadges();
    TaskV t = Task("t1", R"({"title": "Read", "photo": "bonus"})");
    // With no completion for the day there is no record to hold the photo, so the id is dropped
    // and earns nothing later.
    EXPECT_TRUE(engine.AttachPhoto(t, T, "p1").empty());  // nothing done yet
    Script({NoCrit()});
    engine.Complete(t, T);
    logs.clear();

    EXPECT_TRUE(engine.AttachPhoto(t, T, "").empty());
    EXPECT_EQ(Shown(engine.AttachPhoto(t, T, "p1")), Lines({"photoBonus Xp=6 Coins=3 TaskId=t1"}));
    EXPECT_EQ(Completion(t), Expand(R"({"taskId":"t1","day":"2024-03-10","at":NOW,"status":"done","value":1,"target":1,"xp":26,"coins":13,"crit":false,"source":"app","mission":false,"title":"Read","photoId":"p1"})"));
    EXPECT_TRUE(engine.AttachPhoto(t, T, "p2").empty());
    EXPECT_EQ(CompletionV(db.Get(Kinds::Completion, Ids::Completion("t1", T))).PhotoId(), "p2");
    EXPECT_EQ(CompletionV(db.Get(Kinds::Completion, Ids::Completion("t1", T))).Xp(), 26);
    EXPECT_EQ(Logged(), Lines({R"(task.photo@2024-03-10 {"taskId":"t1","title":"Read","photoId":"p1","xp":6})",
                               R"(task.photo@2024-03-10 {"taskId":"t1","title":"Read","photoId":"p2","xp":0})"}));
}

// The top-up is 30% of the mission's 100 experience, so 30 with 15 coins; the base of an ordinary
// task would give 6.
TEST_F(EnginePhoto, AMissionTopsUpFromItsMissionExperience) {
    HoldBadges();
    TaskV t = Task("t1", R"({"title": "Big", "mission": true, "missionXp": 100})");
    Put(Kinds::Completion, Ids::Completion("t1", T), R"({"taskId": "t1", "day": "2024-03-10", "status": "done", "xp": 100, "coins": 50})");
    EXPECT_EQ(Shown(engine.AttachPhoto(t, T, "p1")), Lines({"photoBonus Xp=30 Coins=15 TaskId=t1"}));
}

class EngineGoalsBadges : public EngineTest {};

// Finishing a goal makes its own level comparison inside the one made by the completion. The total
// goes from 60 to 130 with the task and the perfect day, then to 330 with the goal. The inner
// comparison sees level 2 become 3 and the outer one sees 1 become 3, so the reactions look alike
// and only the logged "from" tells them apart.
TEST_F(EngineGoalsBadges, ACompletionThatFinishesAGoalReportsTwoLevelUps) {
    HoldBadges();
    Seed(60);
    TaskV t = Task("t1", R"({"title": "Read"})");
    Goal("g1", R"({"title": "Ten", "metric": "count", "target": 1, "taskIds": ["t1"]})");
    Goal("g2", R"({"title": "Far", "metric": "count", "target": 2, "taskIds": ["t1"]})");
    Script({NoCrit()});
    EXPECT_EQ(Shown(engine.Complete(t, T)),
              Lines({"done Xp=20 Coins=10 Code=daily TaskId=t1 Title=Read Days=1", "perfect Xp=50 Coins=25", "chestReady",
                     "goalDone Xp=200 Coins=100 Title=Ten", "levelUp Level=3", "levelUp Level=3"}));
    EXPECT_EQ(Data(Kinds::Goal, "g1"),
              Expand(R"({"title":"Ten","metric":"count","target":1,"taskIds":["t1"],"status":"done","doneAt":NOW})"));
    // One completion is short of this goal's target of 2, so its data must be left as it was,
    // without a status.
    EXPECT_EQ(Data(Kinds::Goal, "g2"), R"({"title":"Far","metric":"count","target":2,"taskIds":["t1"]})");
    EXPECT_EQ(Data(Kinds::Bonus, "b_goal_g1"),
              Expand(R"({"day":"2024-03-10","type":"goal","xp":200,"coins":100,"label":"Ten","at":NOW})"));
    Lines logged = Logged();
    // The entries are read by index below, so a wrong count has to stop the test. The first two
    // are the completion and the perfect day.
    ASSERT_EQ(logged.size(), 5u);
    EXPECT_EQ(logged[2], R"(goal.done@2024-03-10 {"goalId":"g1","title":"Ten"})");
    EXPECT_EQ(logged[3], R"(level.up@2024-03-10 {"from":2,"to":3})");
    EXPECT_EQ(logged[4], R"(level.up@2024-03-10 {"from":1,"to":3})");
}

// The two badges named here are left unearned; the rest are held. Both the goal and the completion
// lead to a badge check, yet each badge may appear once. The sum shows that nothing was paid
// twice: 20 + 50 + 200 + 25 + 150 = 445.
TEST_F(EngineGoalsBadges, TheBadgesOfAFinishedGoalComeWithItOnce) {
    HoldBadges({"first_step", "goal_1"});
    TaskV t = Task("t1", R"({"title": "Read"})");
    Goal("g1", R"({"title": "Ten", "metric": "count", "target": 1, "taskIds": ["t1"]})");
    Script({NoCrit()});
    EXPECT_EQ(Shown(engine.Complete(t, T)),
              Lines({"done Xp=20 Coins=10 Code=daily TaskId=t1 Title=Read Days=1", "perfect Xp=50 Coins=25", "chestReady",
                     "goalDone Xp=200 Coins=100 Title=Ten", "badge Xp=25 Coins=12 Code=first_step",
                     "badge Xp=150 Coins=75 Code=goal_1", "levelUp Level=3", "levelUp Level=3"}));
    EXPECT_EQ(Rewards::Compute(db).Xp, 445);
}

// Any bonus record for the goal blocks another payment, even a deleted one. The goal is still
// marked done and reported, just without experience or coins. FinishGoal judges by the stored goal
// and not by the view passed in, which is why repeating the call with the same g does nothing.
TEST_F(EngineGoalsBadges, AGoalEarnsItsBonusOnce) {
    HoldBadges();
    GoalV g = Goal("g1", R"({"title": "Ten"})");
    Put(Kinds::Bonus, "b_goal_g1", R"({"type": "goal", "xp": 200, "coins": 100})");
    db.Delete(Kinds::Bonus, "b_goal_g1", 5000);  // even withdrawn, it was paid once
    EXPECT_EQ(Shown(engine.FinishGoal(g)), Lines({"goalDone Title=Ten"}));
    EXPECT_EQ(Data(Kinds::Goal, "g1"), Expand(R"({"title":"Ten","status":"done","doneAt":NOW})"));
    EXPECT_EQ(Logged(), Lines({R"(goal.done@2024-03-10 {"goalId":"g1","title":"Ten"})"}));
    // The view still says active; the stored goal is done.
    EXPECT_TRUE(engine.FinishGoal(g).empty());
    EXPECT_TRUE(logs.empty());
}

// Badges are checked again until a pass finds nothing new. The total is 960 + 20 = 980 after the
// task, still level 4; the 25 for first_step makes it 1005, which is level 5 and earns the next
// badge. The level itself is compared once, after the badges.
TEST_F(EngineGoalsBadges, ABadgesExperienceReachesALevelBadgeInTheNextPass) {
    HoldBadges({"first_step", "level_5"});
    // A deleted badge can be earned again. Its record is revived with the old seen flag, whereas
    // the new level badge below has none.
    Tombstone(Kinds::Badge, "g_first_step", R"({"code": "first_step", "seen": true})");
    Seed(960);
    TaskV t = Task("t1", R"({"title": "Read"})");
    Task("t2", R"({"title": "Walk"})");  // stays open, so no perfect day
    Script({NoCrit()});
    EXPECT_EQ(Shown(engine.Complete(t, T)),
              Lines({"done Xp=20 Coins=10 Code=daily TaskId=t1 Title=Read Days=1", "badge Xp=25 Coins=12 Code=first_step",
                     "badge Xp=50 Coins=25 Code=level_5", "levelUp Level=5"}));
    EXPECT_EQ(Data(Kinds::Badge, "g_first_step"), Expand(R"({"code":"first_step","seen":true,"at":NOW,"day":"2024-03-10"})"));
    EXPECT_EQ(Data(Kinds::Badge, "g_level_5"), Expand(R"({"code":"level_5","at":NOW,"day":"2024-03-10"})"));
    EXPECT_EQ(Data(Kinds::Bonus, "b_badge_level_5"),
              Expand(R"({"day":"2024-03-10","type":"badge","xp":50,"coins":25,"label":"level_5","at":NOW})"));
    Lines logged = Logged();
    ASSERT_EQ(logged.size(), 4u);
    EXPECT_EQ(logged[1], R"(badge@2024-03-10 {"code":"first_step","xp":25})");
    EXPECT_EQ(logged[2], R"(badge@2024-03-10 {"code":"level_5","xp":50})");
    EXPECT_EQ(logged[3], R"(level.up@2024-03-10 {"from":4,"to":5})");
    EXPECT_TRUE(engine.EvaluateBadges().empty());
}

class EngineRecords : public EngineTest {};

// Save picks the action from the store: create for an id not yet there, edit for one that is,
// unless the caller names the action. An alarm is logged under its label, while a reward with an
// empty title is logged without one, even though it has a label.
TEST_F(EngineRecords, SaveAndRemoveLogTheirKindAndTitle) {
    DocPtr doc = engine.NewDoc(Kinds::Task, "t");
    EXPECT_EQ(doc->Id.rfind("t_", 0), 0u);
    EXPECT_EQ(doc->Id.size(), 18u);
    EXPECT_EQ(doc->CreatedAt, now);
    // NewDoc only prepares the record with an id and a creation time; nothing is stored until
    // Save.
    EXPECT_FALSE(db.Get(Kinds::Task, doc->Id));
    doc->Set("title", Json("Read"));
    engine.Save(doc);
    engine.Save(db.Get(Kinds::Task, doc->Id)->Copy());
    engine.Save(db.Get(Kinds::Task, doc->Id)->Copy(), "task.archive");
    auto alarm = std::make_shared<Doc>(Kinds::Alarm, "a1", Json::ParseObject(R"({"label": "Wake"})"));
    engine.Save(alarm);
    auto untitled = std::make_shared<Doc>(Kinds::Reward, "r1", Json::ParseObject(R"({"title": "", "label": "x"})"));
    engine.Save(untitled);
    engine.Remove(Kinds::Task, doc->Id);
    // Removing a record that is already deleted, or was never stored, must not log a second
    // deletion.
    engine.Remove(Kinds::Task, doc->Id);
    engine.Remove(Kinds::Task, "t_missing");
    EXPECT_EQ(Logged(), Lines({"task.create@2024-03-10 {\"id\":\"" + doc->Id + "\",\"title\":\"Read\"}",
                               "task.edit@2024-03-10 {\"id\":\"" + doc->Id + "\",\"title\":\"Read\"}",
                               "task.archive@2024-03-10 {\"id\":\"" + doc->Id + "\",\"title\":\"Read\"}",
                               R"(alarm.create@2024-03-10 {"id":"a1","title":"Wake"})",
                               R"(reward.create@2024-03-10 {"id":"r1"})",
                               "task.delete@2024-03-10 {\"id\":\"" + doc->Id + "\",\"title\":\"Read\"}"}));
    EXPECT_EQ(Data(Kinds::Task, doc->Id), R"(deleted {"title":"Read"})");
}

// Missing data is logged as an empty object. The day passed in sets the entry's day but not its
// time, which stays at now. In the list of pairs a repeated key keeps its first place and takes
// the last value, and a final key without a value is dropped.
TEST_F(EngineRecords, LogEntriesAndDataMaps) {
    engine.Log("x.y", nullptr, T - 1);
    engine.Log("x.z", Engine::D({"a", 1, "b", true, "a", "two", "dangling"}));
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_EQ(logs[0].Id.rfind("l_", 0), 0u);
    EXPECT_EQ(logs[0].At, now);
    EXPECT_EQ(Logged(), Lines({R"(x.y@2024-03-09 {})", R"(x.z@2024-03-10 {"a":"two","b":true})"}));
}

}  // namespace
}  // namespace Tavrel::Core::EngineTesting
