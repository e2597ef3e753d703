#include <gtest/gtest.h>

#include "SyncRoundsHarness.h"

namespace SyncTest {
namespace {

using Rounds = RoundsHarness;

TEST_F(Rounds, BatchesStayWithinTheRequestLimits) {
    // Each document's wire JSON is about 300 kB here, so four fill a request.
    constexpr std::size_t big = 300000;
    // The two lists hold one number per expected request, so 501 documents give {500, 1}. Bytes
    // are shared by documents and entries: four documents of 300000 letters make 1.2 million and
    // fit, a fifth would make 1.5 million and waits. Four of 350000 make 1.4 million, and 40000
    // more no longer fit.
    struct Case {
        const char* name;
        int docs;
        std::size_t docSize;
        int logs;
        std::size_t logSize;
        std::vector<std::size_t> docsPerRequest, logsPerRequest;
    } cases[] = {
        {"501 documents", 501, 8, 0, 0, {500, 1}, {0, 0}},
        {"1001 log entries", 0, 0, 1001, 0, {0, 0}, {1000, 1}},
        {"documents by bytes", 5, big, 0, 0, {4, 1}, {0, 0}},
        {"entries by bytes", 0, 0, 5, big, {0, 0}, {4, 1}},
        // The documents use the budget: no entry goes in beside them, the next round takes it.
        {"no room left for entries", 4, 350000, 1, 40000, {4, 0}, {0, 1}},
    };
    routes_.SetPage(100000);  // no "more" replies: each round here is the client's own
    int n = 0;
    for (auto& c : cases) {
        std::size_t before = SyncCount();
        // The case number in the ids makes these new records and not rewrites of an earlier
        // case's.
        for (int i = 0; i < c.docs; ++i) PutTask("t_" + std::to_string(n) + "_" + std::to_string(i), kNow, c.docSize);
        for (int i = 0; i < c.logs; ++i) AddLog("l_" + std::to_string(n) + "_" + std::to_string(i), c.logSize);
        ++n;
        SyncAndSettle();
        auto sent = SyncRequests(before);
        ASSERT_EQ(sent.size(), c.docsPerRequest.size()) << c.name;
        for (std::size_t i = 0; i < sent.size(); ++i) {
            EXPECT_EQ(sent[i].docs, c.docsPerRequest[i]) << c.name << " request " << i;
            EXPECT_EQ(sent[i].logs, c.logsPerRequest[i]) << c.name << " request " << i;
            EXPECT_LE(sent[i].bytes, static_cast<std::size_t>(Sync::MaxBodyBytes)) << c.name;
        }
        EXPECT_TRUE(db_.Unsynced.empty()) << c.name;
        EXPECT_TRUE(store_->Outbox.empty()) << c.name;
        EXPECT_EQ(sync_->Waiting(), 0) << c.name;
    }
    EXPECT_EQ(routes_.Oversized(), 0);
}

// A document over MaxBodyBytes is still sent, in a request of its own, where a log entry of that
// size is dropped.
TEST_F(Rounds, ADocumentLargerThanTheLimitGoesAlone) {
    std::size_t before = SyncCount();
    PutTask("t_huge", kNow, Sync::MaxBodyBytes + 10);
    PutTask("t_small", kNow);
    SyncAndSettle();
    auto sent = SyncRequests(before);
    ASSERT_EQ(sent.size(), 2u);
    // Which of the two goes first is left open, so the counts are checked and not the ids.
    EXPECT_EQ(sent[0].docs + sent[1].docs, 2u);
    EXPECT_EQ(sent[0].docs, 1u);
    EXPECT_TRUE(db_.Unsynced.empty());
}

TEST_F(Rounds, AnEntryNoRequestCanCarryIsDroppedAndTheRestGoOn) {
    std::size_t before = SyncCount();
    AddLog("l_first");
    // This entry has to leave the outbox unsent. If it stayed, the outbox would not empty and the
    // sync would have a reason to go round again with nothing it can send.
    AddLog("l_huge", Sync::MaxBodyBytes + 1);
    AddLog("l_after1");
    AddLog("l_after2");
    SyncAndSettle();
    auto sent = SyncRequests(before);
    ASSERT_EQ(sent.size(), 1u);  // no round of empty requests
    EXPECT_EQ(sent[0].logIds, (std::vector<std::string>{"l_first", "l_after1", "l_after2"}));
    EXPECT_TRUE(store_->Outbox.empty());
    EXPECT_FALSE(sync_->Busy);
    EXPECT_EQ(routes_.Logs("ann@tavrel.test"), (std::vector<std::string>{"l_first", "l_after1", "l_after2"}));

    // An entry that fits only on its own waits for a round of its own.
    before = SyncCount();
    AddLog("l_half1", Sync::MaxBodyBytes / 2);
    // The 200 bytes kept free leave room for the entry's other fields, so it fits a request alone.
    // Beside l_half1 it would come to about one and a half times the limit.
    AddLog("l_alone", Sync::MaxBodyBytes - 200);
    SyncAndSettle();
    sent = SyncRequests(before);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].logIds, std::vector<std::string>{"l_half1"});
    EXPECT_EQ(sent[1].logIds, std::vector<std::string>{"l_alone"});
    EXPECT_TRUE(store_->Outbox.empty());
}

TEST_F(Rounds, TheCursorNeverGoesBack) {
    struct Case {
        const char* name;
        const char* reply;
        std::int64_t expected;
    } cases[] = {
        {"lower", R"({"ok":true,"cursor":10})", 50},
        {"missing", R"({"ok":true})", 50},
        {"higher", R"({"ok":true,"cursor":70})", 70},
    };
    for (auto& c : cases) {
        // The larger of the stored cursor and the reply's is kept: 10, or none at all, leaves 50,
        // and 70 replaces it.
        store_->Cursor = 50;
        service_.FailNext("/api/app/sync", Fault::Code(200, c.reply));
        SyncAndSettle();
        EXPECT_EQ(store_->Cursor, c.expected) << c.name;
        EXPECT_EQ(SyncRequests().back().cursor, 50) << c.name;
    }
}

TEST_F(Rounds, MoreRepliesRunUpToTheRoundLimitThenANewRoutineGoesOn) {
    std::vector<std::size_t> endedAt;
    // Notes the request count when a change is raised with Busy down, which marks the end of a
    // routine.
    sync_->AddChanged([&] {
        if (!sync_->Busy) endedAt.push_back(SyncCount());
    });
    std::size_t before = SyncCount();
    for (int i = 1; i <= 25; ++i)
        service_.FailNext("/api/app/sync",
                          Fault::Code(200, R"({"ok":true,"more":true,"cursor":)" + std::to_string(i) + "}"));
    SyncAndSettle();
    // 20 rounds, then a new routine: five more "more" replies and the stand-in's own last one.
    EXPECT_EQ(endedAt, (std::vector<std::size_t>{before + 20, before + 26}));
    EXPECT_EQ(SyncCount(), before + 26);
    EXPECT_FALSE(sync_->Busy);
}

TEST_F(Rounds, SettingsWaitForTheAccountsDataBeforeOnboarding) {
    sync_->SignOut();
    Settle();
    ASSERT_EQ(store_->Cursor, 0);
    // At cursor 0 the client has read nothing of the account yet. Settings that are not onboarded
    // are then a fresh device's own, and sending them could replace the ones the account has.
    auto settings = std::make_shared<Doc>("settings", "settings");
    settings->Set("onboarded", false);
    settings->Set("lang", "en");
    db_.Put(settings, kNow);
    PutTask("t_one", kNow);
    std::size_t before = SyncCount();
    SignIn();
    auto sent = SyncRequests(before);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0].cursor, 0);
    for (auto& s : sent)
        for (auto& id : s.docIds) EXPECT_NE(id, "settings");
    // The settings are not just held back: their waiting mark is gone, so it takes a later change
    // to send them.
    EXPECT_EQ(db_.Unsynced.count("settings/settings"), 0u);
    EXPECT_EQ(routes_.Docs("ann@tavrel.test").count("task/t_one"), 1u);
    ASSERT_GT(store_->Cursor, 0);

    // Once the cursor has moved, the next change of the settings is sent.
    auto changed = db_.Get("settings", "settings")->Copy();
    changed->Set("onboarded", true);
    db_.Put(changed, kNow + 1);
    SyncAndSettle();
    EXPECT_EQ(routes_.Docs("ann@tavrel.test").count("settings/settings"), 1u);
}

TEST_F(Rounds, RepliesAreTakenThroughTheMergeRules) {
    PutTask("t_changed", kNow);          // "accepted" at another stamp: changed during the request
    PutTask("t_stale_old", kNow + 5);    // the service's copy is older: not taken, not sent again
    PutTask("t_stale_new", kNow);        // the service's copy is newer: taken
    PutTask("t_rejected", kNow);         // refused: stays on the device, not sent again
    AddLog("l_unmentioned");
    std::size_t before = SyncCount();
    // The stamps decide. The accepted stamp 1 is not kNow, so t_changed stays unsynced. The copy
    // at kNow is older than t_stale_old's kNow + 5, so the local title stays; the one at kNow + 9
    // is newer than t_stale_new's kNow, so its title is taken. In "docs", the id "../bad" and the
    // two items that are not objects are skipped without stopping the rest.
    service_.FailNext("/api/app/sync", Fault::Code(200, R"({"ok":true,
        "accepted":[{"kind":"task","id":"t_changed","updatedAt":1}],
        "stale":[{"kind":"task","id":"t_stale_old","updatedAt":)" + std::to_string(kNow) + R"(,"data":{"title":"old"}},
                 {"kind":"task","id":"t_stale_new","updatedAt":)" + std::to_string(kNow + 9) + R"(,"data":{"title":"new"}}],
        "rejected":[{"kind":"task","id":"t_rejected"}],
        "docs":[{"kind":"task","id":"t_remote","updatedAt":7,"data":{"title":"from afar"}},
                {"kind":"task","id":"../bad","updatedAt":7,"data":{}}, 5, "x"],
        "cursor":3})"));
    sync_->SyncNow();
    ASSERT_TRUE(Until([&] { return SyncCount() > before; }));
    Settle();

    EXPECT_EQ(SyncRequests(before)[0].docs, 4u);
    // The reply says nothing of the log entry; its "ok" is enough to clear what was sent.
    EXPECT_TRUE(store_->Outbox.empty());
    EXPECT_EQ(db_.Get("task", "t_stale_old")->S("title"), std::string(8, 'x'));
    EXPECT_EQ(db_.Get("task", "t_stale_new")->S("title"), "new");
    EXPECT_EQ(db_.Get("task", "t_remote")->S("title"), "from afar");
    EXPECT_TRUE(db_.Get("task", "t_rejected"));
    EXPECT_FALSE(db_.Get("task", "../bad"));
    // The whole set is compared, since documents taken from the service must not be marked as
    // local changes, or they would be sent straight back.
    EXPECT_EQ(db_.Unsynced, std::unordered_set<std::string>{"task/t_changed"});
    EXPECT_EQ(store_->Cursor, 3);

    // Only the changed one goes again, to the stand-in itself.
    SyncAndSettle();
    auto second = SyncRequests(before + 1);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].docIds, std::vector<std::string>{"t_changed"});
    EXPECT_EQ(routes_.Docs("ann@tavrel.test").count("task/t_rejected"), 0u);
    EXPECT_TRUE(db_.Unsynced.empty());
}

TEST_F(Rounds, ADroppedConnectionKeepsEverythingForTheNextSync) {
    PutTask("t_one", kNow);
    AddLog("l_one");
    auto photo = std::make_shared<Doc>("photo", "p_one");
    db_.Put(photo, kNow);
    { std::ofstream(sync_->PhotoPath("p_one"), std::ios::binary) << "jpeg"; }
    std::int64_t cursor = store_->Cursor, last = sync_->LastSyncAt;
    std::size_t before = SyncCount();

    // Records and entries are taken off only once a reply has come, and photos go up only after a
    // sync that went through, so a lost connection leaves all of them waiting.
    service_.FailNext("/api/app/sync", Fault::Dropped());
    SyncAndSettle();
    EXPECT_EQ(SyncCount(), before + 1);  // no retry in a loop
    EXPECT_EQ(sync_->LastError, Loc::T("acc.offline"));
    EXPECT_EQ(db_.Unsynced.count("task/t_one"), 1u);
    EXPECT_EQ(store_->Outbox.size(), 1u);
    EXPECT_EQ(store_->Cursor, cursor);
    EXPECT_EQ(sync_->LastSyncAt, last);
    EXPECT_EQ(service_.Count("/api/app/photo/p_one"), 0);
    EXPECT_FALSE(sync_->Busy);

    struct Case {
        Fault fault;
        const char* text;
    } failures[] = {{Fault::Code(503), "acc.notReady"}, {Fault::Code(500), "acc.serverDown"}};
    for (auto& f : failures) {
        service_.FailNext("/api/app/sync", f.fault);
        SyncAndSettle();
        EXPECT_EQ(sync_->LastError, Loc::T(f.text)) << f.text;
    }

    SyncAndSettle();
    EXPECT_EQ(sync_->LastError, "");
    // The harness's clocks return kNow, so the time can be compared exactly; the device keeps the
    // same number as text.
    EXPECT_EQ(sync_->LastSyncAt, kNow);
    EXPECT_EQ(device_->Pref("tav.lastSync"), std::to_string(kNow));
    EXPECT_EQ(routes_.Docs("ann@tavrel.test").count("task/t_one"), 1u);
    EXPECT_EQ(routes_.Logs("ann@tavrel.test"), std::vector<std::string>{"l_one"});
    EXPECT_EQ(service_.Count("/api/app/photo/p_one"), 1);
}

TEST_F(Rounds, ARevokedTokenEndsTheSyncSignedOut) {
    PutTask("t_one", kNow);
    // Not zero, so that the reset below shows. The unsent task outlives the sign-out and can go
    // with a later sync.
    store_->Cursor = 9;
    service_.FailNext("/api/app/sync", Fault::Code(401, R"({"ok":false,"error":"revoked"})"));
    SyncAndSettle();
    EXPECT_EQ(sync_->Status, State::SignedOut);
    EXPECT_EQ(sync_->LastError, Loc::T("acc.revoked"));
    EXPECT_EQ(store_->Cursor, 0);
    EXPECT_EQ(db_.Unsynced.count("task/t_one"), 1u);
    EXPECT_FALSE(sync_->Busy);
}

TEST_F(Rounds, ASyncNowDuringTheRequestAsksForOneMoreRound) {
    std::size_t before = SyncCount();
    service_.FailNext("/api/app/sync", Fault::Held(0.2));
    sync_->SyncNow();
    EXPECT_TRUE(sync_->Busy);
    // The first request's body is made by now, so this task can go only in another round. The
    // SyncNow that follows is not lost while Busy is set: it asks for that round.
    PutTask("t_late", kNow);
    sync_->SyncNow();
    Settle();
    auto sent = SyncRequests(before);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].docIds, std::vector<std::string>{"t_late"});
}

// The two conditions are tried one at a time: first a token without approval, then approval
// without a token.
TEST_F(Rounds, OnlyAnApprovedAccountWithATokenSyncs) {
    std::size_t before = SyncCount();
    // The service is set to pending as well, so that asking it for the status would not bring the
    // client back to approved.
    service_.SetStatus("ann@tavrel.test", "pending");
    sync_->Status = State::Pending;
    SyncAndSettle();
    sync_->SignOut();
    Settle();
    sync_->Status = State::Approved;  // a state without a token
    SyncAndSettle();
    EXPECT_EQ(SyncCount(), before);
}

TEST_F(Rounds, ScreensReachTheLiveFocusCountThroughCall) {
    // The steps build on one another: "start" takes the count from 0 to 1 and "end" takes it back.
    // The endsAt value is kNow plus 1500000 ms, the 25 minutes given beside it.
    struct Step {
        const char* method;
        const char* body;
        const char* expect;  // the reply's field, as JSON
        const char* key;
    } steps[] = {
        {"GET", nullptr, "0", "now"},
        {"POST", R"({"state":"start","minutes":25,"endsAt":1717244700000,"room":"owls"})", R"({"count":1})", "room"},
        {"GET", nullptr, "1", "now"},
        {"POST", R"({"state":"end","done":true})", "null", "room"},
        {"GET", nullptr, "0", "now"},
    };
    for (auto& s : steps) {
        bool ok = false, called = false;
        MapPtr reply;
        sync_->Call(s.method, "/api/app/focus/live", s.body ? Json::ParseObject(s.body) : nullptr,
                    [&](bool o, const MapPtr& j) {
                        called = true;
                        ok = o;
                        reply = j;
                    });
        Settle();
        ASSERT_TRUE(called) << s.method << " " << (s.body ? s.body : "");
        EXPECT_TRUE(ok);
        EXPECT_EQ(Json::Write(J::Get(reply, s.key)), s.expect) << s.method << " " << (s.body ? s.body : "");
    }
    auto requests = service_.Requests();
    // The five steps made the last five requests, so size() - 4 is the second of them, the
    // "start".
    const auto& start = requests[requests.size() - 4];
    EXPECT_EQ(start.Body, R"({"state":"start","minutes":25,"endsAt":1717244700000,"room":"owls"})");
    EXPECT_EQ(start.Header("authorization"), "Bearer " + service_.LastToken());
}

}  // namespace
}  // namespace SyncTest
