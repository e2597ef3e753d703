// Focus sessions: start, finish with progress on a linked task, failure and stale sessions.

#include "EngineFixture.h"
#include "core/CompletionV.h"
#include "core/FocusV.h"
#include "core/J.h"

namespace Tavrel::Core::EngineTesting {
namespace {

ScriptedRandom::Draw I(std::int32_t v) { return ScriptedRandom::I(v); }

class EngineFocus : public EngineTest {
protected:
    // Starting draws one whole number, the seed, so the script holds just that. The log is emptied
    // so that tests see only what follows the start. A test whose later steps draw must call
    // Script after this, since this call installs its own.
    FocusV Start(std::int32_t minutes, std::string_view building, std::string_view taskId, std::int32_t seed = 4242) {
        Script({I(seed)});
        FocusV f = engine.StartFocus(minutes, building, taskId, "Deep");
        logs.clear();
        return f;
    }
    std::string Session(const FocusV& f) const { return Data(Kinds::Focus, f.Id()); }
};

TEST_F(EngineFocus, StartKeepsTheMinutesInRangeAndABuildingTheyEarn) {
    struct Case {
        std::int32_t minutes;
        const char* building;
        std::int32_t stored;
        const char* kept;
    };
    // Minutes are held to 10 through 180, so 5 and 9 become 10 and 500 becomes 180. A requested
    // building is kept only if the minutes earn it: 25 is too short for a castle and falls back to
    // a cafe. An unknown or empty name also gets the building that fits the minutes.
    const Case cases[] = {
        {25, "castle", 25, "cafe"}, {5, "house", 10, "house"},       {500, "castle", 180, "castle"},
        {60, "nope", 60, "pagoda"}, {45, "tower", 45, "tower"},      {9, "", 10, "house"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.minutes) + " " + c.building);
        db.Clear();
        logs.clear();
        Script({I(999999)});
        FocusV f = engine.StartFocus(c.minutes, c.building, "", "");
        // Only the prefix of the id is fixed, so the expected log line is built from the id
        // returned.
        EXPECT_EQ(f.Id().rfind("f_", 0), 0u);
        EXPECT_EQ(Session(f), Expand(R"({"startedAt":NOW,"minutes":)" + std::to_string(c.stored) +
                                     R"(,"status":"running","building":")" + c.kept +
                                     R"(","taskId":"","label":"","seed":999999,"day":"2024-03-10","room":""})"));
        EXPECT_EQ(Logged(), Lines({"focus.start@2024-03-10 {\"id\":\"" + f.Id() + "\",\"minutes\":" +
                                   std::to_string(c.stored) + ",\"building\":\"" + c.kept + "\",\"taskId\":\"\"}"}));
    }
}

TEST_F(EngineFocus, FinishingAddsTheMinutesToALinkedTimerTask) {
    HoldBadges();
    Task("tm", R"({"title": "Piano", "type": "timer", "target": 30, "difficulty": 3})");
    FocusV f = Start(25, "castle", "tm");
    now += 25 * Days::MsPerMinute;
    // The reaction reuses general fields: Code is the building, Title the label and Days the
    // minutes. Linked to a timer task the session pays 13 experience, not the 25 seen with other
    // tasks. 25 of 30 minutes leaves the task unfinished, so no completion reward or crit draw
    // follows.
    EXPECT_EQ(Shown(engine.FinishFocus(f)),
              Lines({"focusDone Xp=13 Coins=12 Code=cafe Title=Deep Days=25", "progress TaskId=tm Title=Piano"}));
    // The start is a literal because the clock has moved since; NOW here means the end, 25 minutes
    // later.
    EXPECT_EQ(Session(f), Expand(R"({"startedAt":1710072000000,"minutes":25,"status":"done","building":"cafe","taskId":"tm","label":"Deep","seed":4242,"day":"2024-03-10","room":"","endedAt":NOW,"xp":13,"coins":12})"));
    EXPECT_EQ(Logged(), Lines({"focus.done@2024-03-10 {\"id\":\"" + f.Id() + R"(","minutes":25,"building":"cafe","xp":13})",
                               R"(task.progress@2024-03-10 {"taskId":"tm","title":"Piano","amount":25,"value":25,"target":30})"}));
    EXPECT_EQ(CompletionV(db.Get(Kinds::Completion, Ids::Completion("tm", T))).Source(), "focus");
    // A session ends once.
    EXPECT_TRUE(engine.FinishFocus(f).empty());
    EXPECT_TRUE(engine.FailFocus(f, "left").empty());
    EXPECT_TRUE(logs.empty());
}

TEST_F(EngineFocus, FinishingCompletesALinkedCheckTaskWithItsOwnLevelCheck) {
    HoldBadges();
    Seed(60);
    Task("t1", R"({"title": "Read"})");
    FocusV f = Start(25, "cafe", "t1");
    // The only draw left is the crit roll of the task's completion; finishing the session itself
    // draws nothing.
    Script({NoCrit()});
    // Experience goes from 60 to 85 with the session, then to 155 with the task and the perfect
    // day. The completion and the session each compare levels before and after, and both start
    // from level 1, so the same step is reported twice.
    EXPECT_EQ(Shown(engine.FinishFocus(f)),
              Lines({"focusDone Xp=25 Coins=12 Code=cafe Title=Deep Days=25",
                     "done Xp=20 Coins=10 Code=daily TaskId=t1 Title=Read Days=1", "perfect Xp=50 Coins=25", "chestReady",
                     "levelUp Level=2", "levelUp Level=2"}));
    CompletionV c(db.Get(Kinds::Completion, Ids::Completion("t1", T)));
    EXPECT_TRUE(c.Done());
    EXPECT_EQ(c.Source(), "focus");
    Lines logged = Logged();
    // Stops the test here on a wrong count, as the indexing below would otherwise run past the
    // end.
    ASSERT_EQ(logged.size(), 5u);
    EXPECT_EQ(logged[3], R"(level.up@2024-03-10 {"from":1,"to":2})");
    EXPECT_EQ(logged[4], R"(level.up@2024-03-10 {"from":1,"to":2})");
}

TEST_F(EngineFocus, ACountedTaskOrAMissingOneGetsNothing) {
    HoldBadges();
    Task("c1", R"({"title": "Reps", "type": "count", "target": 5})");
    Task("gone", R"({"title": "Gone"})");
    // The task stays in the store as a tombstone, so the session links to an id that exists but is
    // no longer live.
    db.Delete(Kinds::Task, "gone", 5000);
    for (const char* id : {"c1", "gone"}) {
        SCOPED_TRACE(id);
        FocusV f = Start(25, "cafe", id);
        EXPECT_EQ(Shown(engine.FinishFocus(f)), Lines({"focusDone Xp=25 Coins=12 Code=cafe Title=Deep Days=25"}));
        // "none" means that no completion record was written, not even a deleted one. The
        // session's own reward is unaffected.
        EXPECT_EQ(Data(Kinds::Completion, Ids::Completion(id, T)), "none");
    }
}

TEST_F(EngineFocus, GivingUpLeavesARuinAndEarnsNothing) {
    FocusV f = Start(25, "cafe", "");
    now += 5 * Days::MsPerMinute;
    // Days carries the 25 planned minutes, not the 5 that passed.
    EXPECT_EQ(Shown(engine.FailFocus(f, "gave_up")), Lines({"focusFailed Code=cafe Days=25"}));
    EXPECT_EQ(Session(f), Expand(R"({"startedAt":1710072000000,"minutes":25,"status":"failed","building":"cafe","taskId":"","label":"Deep","seed":4242,"day":"2024-03-10","room":"","endedAt":NOW,"xp":0,"coins":0,"why":"gave_up"})"));
    EXPECT_EQ(Logged(), Lines({"focus.failed@2024-03-10 {\"id\":\"" + f.Id() + R"(","minutes":25,"why":"gave_up"})"}));
    EXPECT_TRUE(engine.FailFocus(f, "gave_up").empty());
    EXPECT_TRUE(engine.FinishFocus(f).empty());
    // Totals are computed from the stored records, so the failed session must add nothing there
    // either.
    EXPECT_EQ(Rewards::Compute(db).Xp, 0);
}

TEST_F(EngineFocus, ASessionLeftRunningFailsTenMinutesAfterItsEnd) {
    struct Case {
        std::int32_t resumeMinute;  // after 10:00
        const char* status;
    };
    // Started at 10:00 for 25 minutes, the session ends at 10:25 and has until 10:35. That minute
    // itself is still in time; 10:36 is the first that fails.
    const Case cases[] = {{34, "running"}, {35, "running"}, {36, "failed"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resumeMinute);
        db.Clear();
        // The previous round moved the clock on, so it is set back before the next start.
        now = TimeOf(T, 10);
        FocusV f = Start(25, "cafe", "");
        now = TimeOf(T, 10, c.resumeMinute);
        engine.ResolveStaleFocus();
        FocusV stored(db.Get(Kinds::Focus, f.Id()));
        EXPECT_EQ(stored.Status(), c.status);
        // The string_view makes this compare the text; two plain char pointers would compare
        // addresses.
        EXPECT_EQ(J::Str(stored.Data(), "why"), std::string_view(c.status) == "failed" ? "left" : "");
    }
}

}  // namespace
}  // namespace Tavrel::Core::EngineTesting
