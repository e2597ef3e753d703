// Slips, urges, the legacy clean-streak migration and clean-streak milestones.

#include "EngineFixture.h"

namespace Tavrel::Core::EngineTesting {
namespace {

// Checks how clean streaks end, earn rewards and are carried over from the older settings. A test
// fills the store, calls the engine at the fixture's fixed now, then compares the reactions
// returned, the record stored and the entries logged. The literal timestamps and dates hold only
// while that now is noon on 2024-03-10. The table-driven tests clear store and log before each
// case, whereas the urge and milestone tests let state build up from call to call, so the order of
// their statements matters.
class EngineQuit : public EngineTest {
protected:
    // Ten days before the fixture's now.
    const std::int64_t start = TimeOf(T - 10, 12);

    // The data of the one record of the kind added last.
    std::string Last(std::string_view kind) const {
        // The pointer is overwritten on each pass, so the result is whatever comes last in store
        // order. This relies on the store listing records in the order they were added.
        DocPtr last;
        for (const DocPtr& d : db.All(kind, true)) last = d;
        return last ? Json::Write(Json(last->Data)) : "none";
    }
};

// The streak is the elapsed time from its start to the slip, cut down to whole days: 3 days, 21
// hours and 36 minutes are 3.9 days and count as 3.
TEST_F(EngineQuit, SlipsReportTheStreakTheyEnd) {
    struct Case {
        const char* name;
        const char* settings;
        bool quit;
        // The id need not belong to a stored tracker. With q_vessa the record leaves the id out
        // and the log names it; q9 is kept in both, although its streak is counted from
        // vessaStart.
        const char* quitId;
        std::int64_t at;
        Lines reactions;
        const char* record;
        const char* log;
    };
    const std::int64_t h = Days::MsPerHour;
    // A slip before the start gives 0, which the log spells out and the shown reaction omits. The
    // slip at 02:00 on 8 March is filed under 7 March, but its streak runs to the actual time: 7
    // days and 14 hours from noon on 29 February, so 7.
    const Case cases[] = {
        {"3.9 days into the streak", "{}", true, "q1", start + 3 * Days::MsPerDay + 21 * h + 36 * Days::MsPerMinute,
         {"slip Days=3"},
         R"({"at":1709544960000,"day":"2024-03-04","trigger":"stress","note":"","mood":2,"quitId":"q1"})",
         R"(vessa.slip@2024-03-04 {"quitId":"q1","trigger":"stress","streakDays":3,"mood":2})"},
        {"before the streak began", "{}", true, "q1", start - Days::MsPerDay, {"slip"},
         R"({"at":1709121600000,"day":"2024-02-28","trigger":"stress","note":"","mood":2,"quitId":"q1"})",
         R"(vessa.slip@2024-02-28 {"quitId":"q1","trigger":"stress","streakDays":0,"mood":2})"},
        {"at night, on the logical day before", "{}", true, "q1", TimeOf(T - 2, 2), {"slip Days=7"},
         R"({"at":1709863200000,"day":"2024-03-07","trigger":"stress","note":"","mood":2,"quitId":"q1"})",
         R"(vessa.slip@2024-03-07 {"quitId":"q1","trigger":"stress","streakDays":7,"mood":2})"},
        {"the legacy tracker stores no quit id", R"({"vessaStart": 1709208000000})", false, "q_vessa",
         start + 2 * Days::MsPerDay + h, {"slip Days=2"},
         R"({"at":1709384400000,"day":"2024-03-02","trigger":"stress","note":"","mood":2})",
         R"(vessa.slip@2024-03-02 {"quitId":"q_vessa","trigger":"stress","streakDays":2,"mood":2})"},
        {"an unknown tracker counts from the legacy streak", R"({"vessaStart": 1709208000000})", false, "q9",
         start + 5 * Days::MsPerDay, {"slip Days=5"},
         R"({"at":1709640000000,"day":"2024-03-05","trigger":"stress","note":"","mood":2,"quitId":"q9"})",
         R"(vessa.slip@2024-03-05 {"quitId":"q9","trigger":"stress","streakDays":5,"mood":2})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.Clear();
        logs.clear();
        Put(Kinds::Settings, Ids::SettingsId, c.settings);
        if (c.quit) Put(Kinds::Quit, "q1", R"({"title": "Smoking", "start": )" + std::to_string(start) + "}");
        EXPECT_EQ(Shown(engine.LogSlip(c.quitId, c.at, "stress", "", 2)), c.reactions);
        EXPECT_EQ(Last(Kinds::Slip), c.record);
        EXPECT_EQ(Logged(), Lines({c.log}));
    }
}

// Four urges on q1 and one without a tracker use up the day's five rewards; the sixth is still
// stored and logged, with 0 experience and 0 coins. Yesterday's 23 counts towards the level though
// not the cap, so the fourth call takes the total from 92 to 115.
TEST_F(EngineQuit, UrgesPastTheDailyCapEarnNothing) {
    HoldBadges();
    Put(Kinds::Quit, "q1", R"({"title": "Smoking"})");
    // Yesterday's rewarded urge is not today's.
    Put(Kinds::Urge, "u_yesterday", R"({"day": "2024-03-09", "xp": 23, "coins": 8})");
    const Lines rewarded = {"urge Xp=23 Coins=8"};
    EXPECT_EQ(Shown(engine.LogUrge("q1", 5, "")), rewarded);
    EXPECT_EQ(Shown(engine.LogUrge("q1", 5, "")), rewarded);
    EXPECT_EQ(Shown(engine.LogUrge("q1", 5, "")), rewarded);
    EXPECT_EQ(Shown(engine.LogUrge("q1", 5, "")), Lines({"urge Xp=23 Coins=8", "levelUp Level=2"}));  // 115
    EXPECT_EQ(Last(Kinds::Urge), Expand(R"({"at":NOW,"day":"2024-03-10","intensity":5,"note":"","xp":23,"coins":8,"quitId":"q1"})"));
    // The cap counts the urges of every tracker.
    EXPECT_EQ(Shown(engine.LogUrge(1, "breathing")), Lines({"urge Xp=15 Coins=8"}));
    logs.clear();
    EXPECT_EQ(Shown(engine.LogUrge("q1", 5, "")), Lines({"urge"}));
    EXPECT_EQ(Last(Kinds::Urge), Expand(R"({"at":NOW,"day":"2024-03-10","intensity":5,"note":"","xp":0,"coins":0,"quitId":"q1"})"));
    EXPECT_EQ(Logged(), Lines({R"(vessa.urge@2024-03-10 {"quitId":"q1","intensity":5,"xp":0})"}));
    // Without a tracker the record has no quitId, while the log falls back to q_vessa. Just this
    // entry is expected below, so Logged must empty the log as it reads it.
    EXPECT_EQ(Shown(engine.LogUrge(2, "")), Lines({"urge"}));
    EXPECT_EQ(Last(Kinds::Urge), Expand(R"({"at":NOW,"day":"2024-03-10","intensity":2,"note":"","xp":0,"coins":0})"));
    EXPECT_EQ(Logged(), Lines({R"(vessa.urge@2024-03-10 {"quitId":"q_vessa","intensity":2,"xp":0})"}));
}

TEST_F(EngineQuit, TheLegacyStreakIsMigratedOnce) {
    struct Case {
        const char* name;
        const char* settings;
        bool slip;
        bool deletedQuit;
        // What MigrateQuits returns: that it ran and set the flag, not that it made a tracker.
        // Three cases therefore expect true together with "none".
        bool ran;
        const char* quit;  // the legacy tracker's data, "none" when none is made
        Lines logs;
    };
    // Missing settings take defaults: the second case gets a goal of 90 days and true for both
    // switches. Its start is startedAt, not the later time of the slip.
    const Case cases[] = {
        {"a legacy start becomes a tracker",
         R"({"vessaStart": 1709208000000, "vessaGoal": 30, "vessaOnHome": false, "discreet": false})", false, false,
         true,
         R"({"title":"My streak","icon":"shield-check","color":"#5FD0FF","start":1709208000000,"goalDays":30,"onHome":false,"discreet":false,"order":0})",
         {R"(quit.migrate@2024-03-10 {"id":"q_vessa"})"}},
        {"slips alone start it from the first use", R"({"startedAt": 1708000000000})", true, false, true,
         R"({"title":"My streak","icon":"shield-check","color":"#5FD0FF","start":1708000000000,"goalDays":90,"onHome":true,"discreet":true,"order":0})",
         {R"(quit.migrate@2024-03-10 {"id":"q_vessa"})"}},
        {"a deleted tracker and slips only set the flag", "{}", true, true, true, "none", {}},
        {"a start of 0 is no start", R"({"vessaStart": 0})", false, false, true, "none", {}},
        {"the legacy streak switched off", R"({"vessaStart": 1709208000000, "vessaEnabled": false})", false, false,
         true, "none", {}},
        {"already migrated", R"({"vessaStart": 1709208000000, "quitsMigrated": true})", false, false, false, "none", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.Clear();
        logs.clear();
        Put(Kinds::Settings, Ids::SettingsId, c.settings);
        if (c.slip) Put(Kinds::Slip, "s_1", R"({"at": 1709000000000})");
        if (c.deletedQuit) Tombstone(Kinds::Quit, "q_old");
        std::int32_t version = db.Version();
        EXPECT_EQ(engine.MigrateQuits("My streak"), c.ran);
        EXPECT_EQ(Data(Kinds::Quit, Ids::LegacyQuit), c.quit);
        if (DocPtr q = db.Get(Kinds::Quit, Ids::LegacyQuit)) {
            EXPECT_EQ(q->CreatedAt, now);
        }
        EXPECT_EQ(Logged(), c.logs);
        EXPECT_TRUE(db.Settings().QuitsMigrated());
        // When the flag was already set, the call must return without any write, so the version
        // may not move.
        if (!c.ran) {
            EXPECT_EQ(db.Version(), version);
        }
        EXPECT_FALSE(engine.MigrateQuits("My streak"));
    }
}

// Twelve days reach the 10-day milestone, and the lower ones are not paid beside it. The rewards
// expected here fit 10 experience plus 2 a day: 1 gives 12, 3 gives 16, 10 gives 30 and 14 gives
// 38.
TEST_F(EngineQuit, OnlyTheHighestMilestoneReachedIsRewardedOncePerStreak) {
    HoldBadges();
    std::int64_t began = now - 12 * Days::MsPerDay;
    Put(Kinds::Quit, "q1", R"({"title": "Smoking", "start": )" + std::to_string(began) + "}");
    // With discreet off the reaction may name the tracker; q1 does not set it, and its title is
    // left out.
    Put(Kinds::Quit, "q2", R"({"title": "Sugar", "discreet": false, "start": )" + std::to_string(now - 2 * Days::MsPerDay) + "}");
    Put(Kinds::Quit, "q3", R"({"title": "Old", "archived": true, "start": )" + std::to_string(began) + "}");
    Put(Kinds::Quit, "q4", R"({"title": "Unstarted"})");
    Put(Kinds::Quit, "q5", R"({"title": "Fresh", "start": )" + std::to_string(now - Days::MsPerHour) + "}");

    EXPECT_EQ(Shown(engine.CheckQuitMilestones()), Lines({"vessaMilestone Xp=30 Days=10", "vessaMilestone Xp=12 Title=Sugar Days=1"}));
    // The streak's start is part of the bonus id. That is what stops a second payment within one
    // streak and still allows the same milestone in the next.
    std::string id = "b_quit_q1_" + std::to_string(began) + "_10";
    EXPECT_EQ(Data(Kinds::Bonus, id), Expand(R"({"day":"2024-03-10","type":"quit","xp":30,"coins":15,"label":"q1:10","at":NOW})"));
    EXPECT_EQ(Logged(), Lines({R"(quit.milestone@2024-03-10 {"id":"q1","days":10,"xp":30})",
                               R"(quit.milestone@2024-03-10 {"id":"q2","days":1,"xp":12})"}));
    EXPECT_TRUE(engine.CheckQuitMilestones().empty());
    EXPECT_TRUE(logs.empty());

    now += 2 * Days::MsPerDay;  // q1 at 14 days, q2 at 4, q5 at 2; 108 experience in all
    EXPECT_EQ(Shown(engine.CheckQuitMilestones()), Lines({"vessaMilestone Xp=38 Days=14", "vessaMilestone Xp=16 Title=Sugar Days=3",
                                                         "vessaMilestone Xp=12 Days=1", "levelUp Level=2"}));

    // A slip starts the streak anew, and its milestones are earned again.
    engine.LogSlip("q1", now - 36 * Days::MsPerHour, "", "", 0);
    // The slip was 36 hours ago, so q1 is back at 1 full day. The others stay silent because their
    // current milestones, 3 and 1, already have a bonus.
    EXPECT_EQ(Shown(engine.CheckQuitMilestones()), Lines({"vessaMilestone Xp=12 Days=1"}));
    EXPECT_EQ(Data(Kinds::Bonus, "b_quit_q1_" + std::to_string(now - 36 * Days::MsPerHour) + "_1"),
              Expand(R"({"day":"2024-03-12","type":"quit","xp":12,"coins":6,"label":"q1:1","at":NOW})"));
}

}  // namespace
}  // namespace Tavrel::Core::EngineTesting
