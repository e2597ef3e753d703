/*
 * Checks how the sync client looks after an account: restoring it from the preferences, storing
 * its token sealed, reacting to refusals, signing out, opening web pages signed in, and approving
 * an account by password. The harness supplies a local service, a device with preferences, a store
 * and the client. A test prepares the service's reply, starts a call and waits with Settle() or
 * Until() before it looks at the result. Restart() makes the client load the preferences again, so
 * they have to be changed before it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "SyncHarness.h"

namespace SyncTest {
namespace {

using Account = SyncHarness;

TEST_F(Account, InitRestoresTheAccountFromThePreferences) {
    SignIn();
    // The preference holds the token in sealed form, which a test cannot make up. A real sign-in
    // produces one that each case can put back.
    std::string sealed = device_->Pref("tav.token");
    // The token is decisive: without one, a stored "approved" still means signed out. With one,
    // only "approved" and "blocked" are recognised, and any other word, even an empty one, leaves
    // the account pending.
    struct Case {
        const char* name;
        bool token;
        const char* status;
        State expected;
    } cases[] = {
        {"no token", false, "approved", State::SignedOut},
        {"approved", true, "approved", State::Approved},
        {"blocked", true, "blocked", State::Blocked},
        {"pending", true, "pending", State::Pending},
        {"any other word", true, "frozen", State::Pending},
        {"no word", true, "", State::Pending},
    };
    for (auto& c : cases) {
        device_->SetPref("tav.token", c.token ? sealed : "");
        device_->SetPref("tav.status", c.status);
        Restart();
        EXPECT_EQ(sync_->Status, c.expected) << c.name;
    }

    // A profile that is not a JSON object becomes an empty one, so it can still be written and
    // read. The time must be a number as a whole: "12x" gives 0 and not 12.
    struct Field {
        const char* name;
        const char* profile;
        const char* lastSync;
        const char* expectedProfile;
        std::int64_t expectedLastSync;
    } fields[] = {
        {"stored", R"({"username":"ann"})", "1717243200000", R"({"username":"ann"})", 1717243200000},
        {"not an object", "[1]", "12x", "{}", 0},
        {"not JSON", "{", "", "{}", 0},
    };
    for (auto& f : fields) {
        device_->SetPref("tav.profile", f.profile);
        device_->SetPref("tav.lastSync", f.lastSync);
        Restart();
        EXPECT_EQ(Json::Write(sync_->Profile), f.expectedProfile) << f.name;
        EXPECT_EQ(sync_->LastSyncAt, f.expectedLastSync) << f.name;
    }
    device_->DeletePref("tav.profile");
    Restart();
    EXPECT_EQ(Json::Write(sync_->Profile), "{}");
    // The address is a preference of its own, so losing the profile does not lose it.
    EXPECT_EQ(sync_->Email, "ann@tavrel.test");
}

TEST_F(Account, TokenIsNeverKeptInTheClear) {
    SignIn();
    std::string token = service_.LastToken();
    ASSERT_FALSE(token.empty());
    ASSERT_EQ(sync_->Token(), token);
    EXPECT_NE(device_->Pref("tav.token"), "");
    // Saving first puts the store's files on disk, so the search below covers them too.
    ASSERT_TRUE(store_->Save());
    for (auto& entry : fs::recursive_directory_iterator(dir_)) {
        if (!entry.is_regular_file()) continue;
        EXPECT_EQ(ReadFile(entry.path()).find(token), std::string::npos) << entry.path();
    }
    struct stat st{};
    ASSERT_EQ(::stat((dir_ / "token.key").c_str(), &st), 0);
    // The mask leaves just the permission bits: the owner may read and write the key, and nobody
    // else may do either.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    Restart();
    EXPECT_EQ(sync_->Token(), token) << "the same installation reads it back";

    // The sealed text is still in the preferences, but it can no longer be opened. The client has
    // to start signed out instead of failing.
    fs::remove(dir_ / "token.key");
    Restart();
    EXPECT_EQ(sync_->Token(), "") << "without its key the stored text is worth nothing";
    EXPECT_EQ(sync_->Status, State::SignedOut);
}

TEST_F(Account, RevokedTokenOnRefreshSignsOutAndResetsTheCursor) {
    SignIn();
    // A cursor other than 0 is saved first, so that the reset can be seen both in memory and in
    // the file. Cursor is a plain field, so the store is told separately that its metadata has
    // changed.
    store_->Cursor = 55;
    store_->MarkMetaDirty();
    ASSERT_TRUE(store_->Save());
    service_.Revoke("ann@tavrel.test");
    // Signing in raised change notices of its own; from here only those of the refresh are
    // counted.
    changes_ = 0;
    bool done = false;
    sync_->Refresh([&] { done = true; });
    Settle();
    EXPECT_TRUE(done);
    EXPECT_EQ(sync_->Status, State::SignedOut);
    EXPECT_EQ(sync_->Token(), "");
    EXPECT_EQ(device_->Pref("tav.token"), "");
    EXPECT_EQ(device_->Pref("tav.status"), "");
    EXPECT_EQ(sync_->LastError, Loc::T("acc.revoked"));
    EXPECT_GE(changes_, 1);
    // Signing out takes the token and the status word, while the address and the name stay.
    EXPECT_EQ(sync_->Email, "ann@tavrel.test");
    EXPECT_EQ(device_->Pref("tav.email"), "ann@tavrel.test");
    EXPECT_EQ(device_->Pref("tav.name"), "Ann");
    ASSERT_TRUE(store_->Save());
    // The reset has to reach the file as well, or the old 55 would still be there for the next
    // start.
    EXPECT_EQ(Json::ParseObject(ReadFile(dir_ / "tavrel" / "meta.json"))->Get("cursor").AsInt(), 0);
}

TEST_F(Account, OtherRefusalsOnRefreshChangeNothing) {
    SignIn();
    store_->Cursor = 55;
    // A 401 alone does not end the session. The error word must be one that speaks of the token,
    // so an unknown word or none at all leaves the status, the token and the cursor alone.
    for (const char* body : {R"({"ok":false,"error":"expired"})", R"({"ok":false})"}) {
        // The prepared reply serves one request only, so it is set again in each round.
        service_.FailNext("/api/app/me", Fault::Code(401, body));
        sync_->Refresh();
        Settle();
        EXPECT_EQ(sync_->Status, State::Approved) << body;
        EXPECT_FALSE(sync_->Token().empty()) << body;
        EXPECT_EQ(store_->Cursor, 55) << body;
        EXPECT_EQ(sync_->LastError, "") << body;
    }
}

TEST_F(Account, RefreshTakesTheAccountStatusAndProfile) {
    SignIn("pat@tavrel.test");
    ASSERT_EQ(sync_->Status, State::Pending);
    // This changes the account on the service alone. The client keeps its old status until
    // Refresh() fetches it.
    service_.SetStatus("pat@tavrel.test", "approved");
    sync_->Refresh();
    Settle();
    EXPECT_EQ(sync_->Status, State::Approved);
    EXPECT_EQ(device_->Pref("tav.status"), "approved");
    service_.SetStatus("pat@tavrel.test", "blocked");
    sync_->Refresh();
    Settle();
    EXPECT_EQ(sync_->Status, State::Blocked);

    bool done = false;
    sync_->SignOut();
    sync_->Refresh([&] { done = true; });
    EXPECT_TRUE(done) << "without a token it ends at once";
}

TEST_F(Account, RefusedCredentials) {
    // The code and the word count together: "revoked" acts with 401 but not with 403, and
    // "blocked" acts with 403 but not with 500. The acts field is what HandleAuthFailure() should
    // return, and the remaining fields are the state it leaves behind.
    struct Case {
        const char* name;
        std::int64_t code;
        const char* json;
        bool acts;
        State state;
        const char* statusWord;
        std::string lastError;
        bool tokenKept;
    } cases[] = {
        {"401 revoked", 401, R"({"error":"revoked"})", true, State::SignedOut, "", Loc::T("acc.revoked"), false},
        {"401 bad_token", 401, R"({"error":"bad_token"})", true, State::SignedOut, "", Loc::T("acc.revoked"), false},
        {"401 no_token", 401, R"({"error":"no_token"})", true, State::SignedOut, "", Loc::T("acc.revoked"), false},
        {"403 blocked", 403, R"({"error":"blocked"})", true, State::Blocked, "blocked", Loc::T("acc.blocked"), true},
        {"403 pending", 403, R"({"error":"account_pending"})", true, State::Pending, "pending", "", true},
        {"401 other word", 401, R"({"error":"expired"})", false, State::Approved, "approved", "", true},
        {"403 revoked", 403, R"({"error":"revoked"})", false, State::Approved, "approved", "", true},
        {"500 blocked", 500, R"({"error":"blocked"})", false, State::Approved, "approved", "", true},
    };
    SignIn();
    std::string sealed = device_->Pref("tav.token");
    for (auto& c : cases) {
        // An earlier case may have erased the token and changed the status word, so both are put
        // back before the restart.
        device_->SetPref("tav.token", sealed);
        device_->SetPref("tav.status", "approved");
        Restart();
        store_->Cursor = 9;
        // The reply is built by hand and passed in directly. No request is made, so the results
        // can be checked without Settle().
        Sync::Response r;
        r.Code = c.code;
        r.Json = Json::ParseObject(c.json);
        EXPECT_EQ(sync_->HandleAuthFailure(r), c.acts) << c.name;
        EXPECT_EQ(sync_->Status, c.state) << c.name;
        EXPECT_EQ(device_->Pref("tav.status"), c.statusWord) << c.name;
        EXPECT_EQ(sync_->LastError, c.lastError) << c.name;
        EXPECT_EQ(!sync_->Token().empty(), c.tokenKept) << c.name;
        // The cursor goes together with the token. A blocked or pending account keeps its token
        // and so keeps 9, while the three sign-out cases set it to 0.
        EXPECT_EQ(store_->Cursor, c.tokenKept ? 9 : 0) << c.name;
    }
}

TEST_F(Account, RevokedOnAnyCallSignsOut) {
    SignIn();
    service_.Revoke("ann@tavrel.test");
    changes_ = 0;
    bool done = false;
    MapPtr json;
    sync_->Call("GET", "/api/app/me", nullptr, [&](bool, const MapPtr& j) {
        json = j;
        done = true;
    });
    Settle();
    ASSERT_TRUE(done);
    // The caller still receives the refusal itself, although the client has already acted on it.
    EXPECT_EQ(Json::Write(json), R"({"ok":false,"error":"revoked"})");
    EXPECT_EQ(sync_->Status, State::SignedOut);
    // Several fields change at sign-out, but listeners are told once.
    EXPECT_EQ(changes_, 1);
}

TEST_F(Account, SuccessfulCallRefreshesTheProfile) {
    SignIn();
    // A prepared reply need not be a failure. This one is a success that carries a profile, on a
    // path that has nothing to do with the account.
    service_.FailNext("/api/app/board",
                      Fault::Code(200, R"({"ok":true,"profile":{"username":"ann2","avatarUrl":"https://x/a.png"}})"));
    bool ok = false;
    sync_->Call("GET", "/api/app/board", nullptr, [&](bool o, const MapPtr&) { ok = o; });
    Settle();
    EXPECT_TRUE(ok);
    EXPECT_EQ(sync_->Username(), "ann2");
    EXPECT_EQ(sync_->AvatarUrl(), "https://x/a.png");
    EXPECT_TRUE(sync_->HasProfile());
    // The new profile is also written to the preferences, which is where a restart reads it from.
    EXPECT_EQ(device_->Pref("tav.profile"), R"({"username":"ann2","avatarUrl":"https://x/a.png"})");
}

TEST_F(Account, SignOutForgetsTheTokenAndKeepsTheAccountFields) {
    SignIn();
    // The token is noted now because SignOut() erases it at once, while the header of the request
    // is checked later.
    std::string token = service_.LastToken();
    store_->Cursor = 40;
    changes_ = 0;
    sync_->SignOut();
    EXPECT_EQ(sync_->Status, State::SignedOut) << "at once, without waiting for the service";
    EXPECT_EQ(changes_, 1);
    EXPECT_EQ(sync_->Token(), "");
    EXPECT_EQ(store_->Cursor, 0);
    Settle();
    auto requests = service_.Requests();
    ASSERT_EQ(requests.back().Path, "/Tavrel/api/app/signout");
    // The request carries the old token, so it must be taken before the local state is cleared.
    EXPECT_EQ(requests.back().Header("authorization"), "Bearer " + token);
    EXPECT_EQ(requests.back().Body, "{}");
    EXPECT_EQ(device_->Pref("tav.email"), "ann@tavrel.test");
    EXPECT_EQ(device_->Pref("tav.name"), "Ann");
    EXPECT_EQ(sync_->Username(), "ann");
    EXPECT_EQ(LogTypes(), (std::vector<std::string>{"account.signin", "account.signout"}));

    SignIn("pat@tavrel.test");
    // The address and name kept after signing out are replaced by those of the next account.
    EXPECT_EQ(device_->Pref("tav.email"), "pat@tavrel.test");
    EXPECT_EQ(device_->Pref("tav.name"), "Pat");

    sync_->SignOut();
    sync_->SignOut();  // no token: nothing is sent
    Settle();
    // Three sign-outs have been called since the test began, but the last one had no token to give
    // up, so two requests were sent.
    EXPECT_EQ(service_.Count("/api/app/signout"), 2);
}

// Nobody signs in here, so the page opens directly and no handoff is requested. Persian pages have
// no language prefix, and the other two languages put theirs before the path.
TEST_F(Account, PagesPerLanguageWhenNotApproved) {
    struct Case {
        const char* lang;
        const char* path;
    } cases[] = {{"fa", "/leaderboard"}, {"en", "/en/leaderboard"}, {"ja", "/ja/leaderboard"}};
    for (auto& c : cases) {
        Loc::Lang = c.lang;
        EXPECT_EQ(Sync::Page("/leaderboard"), service_.Site() + c.path) << c.lang;
        sync_->OpenSignedIn("/leaderboard");
        // This is checked before Settle(), so the page has to open within the call.
        EXPECT_EQ(device_->Opened.back(), service_.Site() + c.path) << c.lang;
    }
    Settle();
    EXPECT_EQ(service_.Count("/api/app/handoff"), 0);
}

TEST_F(Account, SignedInPagesGoThroughAHandoff) {
    // The web site gets an address different from the service, so a handoff page can be told from
    // the fallback, which is built on Site().
    service_.SetWebSite("https://web.tavrel.test");
    SignIn();
    struct Case {
        const char* name;
        const char* lang;
        // Without a fault the local service answers for itself; otherwise this reply is used once.
        std::optional<Fault> fault;
        const char* next;
        std::string opened;  // a prefix of what is opened
    } cases[] = {
        {"English", "en", std::nullopt, "/en/city", "https://web.tavrel.test/en/city?handoff=h_"},
        {"Persian", "fa", std::nullopt, "/city", "https://web.tavrel.test/city?handoff=h_"},
        {"plain http reply", "en", Fault::Code(200, R"({"ok":true,"url":"http://web.tavrel.test/en/city"})"),
         "/en/city", service_.Site() + "/en/city"},
        {"script reply", "ja", Fault::Code(200, R"j({"ok":true,"url":"javascript:alert(1)"})j"), "/ja/city",
         service_.Site() + "/ja/city"},
        {"no url", "en", Fault::Code(200, R"({"ok":true})"), "/en/city", service_.Site() + "/en/city"},
        {"failure", "en", Fault::Code(500), "/en/city", service_.Site() + "/en/city"},
    };
    for (auto& c : cases) {
        Loc::Lang = c.lang;
        if (c.fault) service_.FailNext("/api/app/handoff", *c.fault);
        std::size_t before = device_->Opened.size();
        sync_->OpenSignedIn("/city");
        Settle();
        // Each request opens exactly one page, also when it falls back.
        ASSERT_EQ(device_->Opened.size(), before + 1) << c.name;
        EXPECT_TRUE(device_->Opened.back().starts_with(c.opened)) << c.name << ": " << device_->Opened.back();
        auto requests = service_.Requests();
        // The page asked for already carries its language prefix, so "/city" is sent as "/en/city"
        // in English and unchanged in Persian.
        EXPECT_EQ(requests.back().Body, std::string(R"({"next":")") + c.next + "\"}") << c.name;
        if (!c.fault) {
            // The expected prefix ends in "h_", and a code from the local service adds 32
            // characters to it. Comparing the lengths shows that nothing else follows.
            EXPECT_EQ(device_->Opened.back().size(), c.opened.size() + 32) << c.name;
        }
    }
}

}  // namespace
}  // namespace SyncTest

namespace SyncTest {
namespace {

TEST_F(Account, ClaimApprovesAPendingAccountWithThePanelPassword) {
    SignIn("pat@tavrel.test");
    ASSERT_EQ(sync_->Status, State::Pending);
    struct Try {
        const char* password;
        bool ok;
        std::string error;
    };
    auto claim = [&](const char* password) {
        // The error starts as "unanswered", so a callback that never came cannot pass for a
        // success with an empty error.
        Try out{password, false, "unanswered"};
        bool done = false;
        sync_->Claim(password, [&](bool ok, const std::string& error) {
            out.ok = ok;
            out.error = error;
            done = true;
        });
        // The callback is awaited first, and Settle() then lets any work that follows it finish
        // before the status is read.
        EXPECT_TRUE(Until([&] { return done; }));
        Settle();
        return out;
    };
    Try wrong = claim("guess");
    EXPECT_FALSE(wrong.ok);
    EXPECT_EQ(wrong.error, Loc::T("acc.claimWrong"));
    EXPECT_EQ(sync_->Status, State::Pending) << "a refused password is not a refused token";
    EXPECT_FALSE(sync_->Token().empty());

    service_.FailNext("/api/app/claim", Fault::Code(500, R"({"error":"<i>down</i>"})"));
    EXPECT_EQ(claim("panel-pass").error, "\u2039i\u203Adown\u2039/i\u203A");

    Try right = claim("panel-pass");
    EXPECT_TRUE(right.ok);
    EXPECT_EQ(right.error, "");
    EXPECT_EQ(sync_->Status, State::Approved);
    EXPECT_EQ(device_->Pref("tav.status"), "approved");

    // Once the wrong guesses are used up, even the right password is refused, and with a message
    // of its own.
    for (int i = 0; i < LocalService::ClaimTries; ++i) claim("guess");
    EXPECT_EQ(claim("panel-pass").error, Loc::T("acc.claimLimited"));
}

}  // namespace
}  // namespace SyncTest
