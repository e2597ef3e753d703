/*
 * Follows a sign-in through the local service: a code is issued for a device and nonce, exchanged
 * for a token, and the token then identifies the account until sign-out. The remaining tests cover
 * the sign-in page, queued faults, endpoints added with On, and the check that an account is
 * approved. Requests go through the fixture's Fetch, and service_ is used directly to arrange
 * state or count calls.
 */
#include "service/LocalService.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "core/J.h"
#include "core/Json.h"
#include "platform/Http.h"
#include "StandIn.h"

namespace {

TEST_F(StandIn, CodesGoOnlyToTheirDeviceAndNonceAndOnlyOnce) {
    struct Case {
        const char* name;
        const char* nonce;
        const char* device;
        long status;
        const char* error;
    } cases[] = {
        {"empty nonce", "", "tav_d", 400, "bad_nonce"},
        {"wrong nonce", "n2", "tav_d", 400, "bad_nonce"},
        {"wrong device", "n1", "tav_e", 400, "bad_device"},
        {"right", "n1", "tav_d", 200, ""},
    };
    for (auto& c : cases) {
        // A fresh code for each row, because the first exchange spends it. It is tied to tav_d and
        // n1 throughout; what varies is the nonce and device presented with it.
        std::string code = Code("tav_d", "n1");
        auto t = Fetch("POST", "/api/app/token", Exchange(code, c.nonce, c.device));
        EXPECT_EQ(t.Status, c.status) << c.name;
        EXPECT_EQ(ErrorOf(t), c.error) << c.name;
        // Tried once, right or wrong, a code is spent.
        auto again = Fetch("POST", "/api/app/token", Exchange(code, "n1", "tav_d"));
        // The repeat presents the right nonce and device, so bad_code can come only from the code
        // being spent, even where the first try failed.
        EXPECT_EQ(ErrorOf(again), "bad_code") << c.name;
    }
    // Both nonces are empty here and so equal; a plain comparison would let this through.
    EXPECT_EQ(ErrorOf(Fetch("POST", "/api/app/token", Exchange(Code("tav_d", ""), "", "tav_d"))), "bad_nonce")
        << "a code asked for without a nonce is never good";
    EXPECT_EQ(ErrorOf(Fetch("POST", "/api/app/token", "not json")), "bad_json");
}

TEST_F(StandIn, TokensAnswerWithTheirAccountUntilRevoked) {
    auto t = Fetch("POST", "/api/app/token", Exchange(Code("tav_d", "n1"), "n1", "tav_d"));
    MapPtr reply = Json::ParseObject(t.Body);
    std::string token = J::Str(reply, "token");
    // Stops here, since without a token the checks below would fail for an unrelated reason.
    ASSERT_FALSE(token.empty());
    // Comparing written text fixes the order of the keys as well as their values.
    EXPECT_EQ(Json::Write(J::Map(reply, "account")), R"({"email":"ann@tavrel.test","name":"Ann","status":"approved"})");

    auto me = Fetch("GET", "/api/app/me", "", token);
    EXPECT_EQ(me.Status, 200);
    EXPECT_EQ(me.Body, R"({"ok":true,"account":{"email":"ann@tavrel.test","name":"Ann","status":"approved"},)"
                       R"("profile":{"username":"ann"}})");

    EXPECT_EQ(ErrorOf(Fetch("GET", "/api/app/me")), "no_token");
    EXPECT_EQ(ErrorOf(Fetch("GET", "/api/app/me", "", "tok_unknown")), "bad_token");
    // Sign-out has to leave a trace of the token: if it were simply forgotten, the next request
    // would get bad_token, like the unknown one above, instead of revoked.
    EXPECT_EQ(Fetch("POST", "/api/app/signout", "{}", token).Status, 200);
    auto revoked = Fetch("GET", "/api/app/me", "", token);
    EXPECT_EQ(revoked.Status, 401);
    EXPECT_EQ(ErrorOf(revoked), "revoked");
}

TEST_F(StandIn, SignInPageAnswersWithTheDeepLink) {
    auto t = Fetch("GET", "/oauth/start?device=tav_d&nonce=n1&lang=en");
    EXPECT_EQ(t.Status, 302);
    // %2B is an encoded plus sign, so the code has to be percent-decoded before it is exchanged.
    EXPECT_TRUE(t.Body.starts_with("tavrel://auth?code=c%2B")) << t.Body;
    EXPECT_EQ(Fetch("GET", "/oauth/start?device=tav_d").Status, 400);
    // An empty second argument yields a link that carries an error in place of a code.
    EXPECT_EQ(service_.SignIn("ignored", ""), "tavrel://auth?error=cancelled");
}

TEST_F(StandIn, FaultsQueueForTheirPathAndEndpointsPlugIn) {
    // The path ends in a slash and the handler serves what lies below it. It takes the text after
    // the last slash, so /api/app/photo/p1 answers with the key "p1".
    service_.On("POST", "/api/app/photo/", [](const Request& r) {
        Reply reply;
        reply.Body = R"({"ok":true,"key":")" + r.Path.substr(r.Path.rfind('/') + 1) + "\"}";
        return reply;
    });
    // Faults for one path are used up in the order they were queued, one per request.
    service_.FailNext("/api/app/photo/p1", Fault::Code(503, R"({"error":"busy"})"));
    service_.FailNext("/api/app/photo/p1", Fault::BadJson());
    service_.FailNext("/api/app/photo/p1", Fault::Dropped());

    auto first = Fetch("POST", "/api/app/photo/p2", "{}");  // another path: no fault
    EXPECT_EQ(first.Body, R"({"ok":true,"key":"p2"})");
    auto a = Fetch("POST", "/api/app/photo/p1", "{}");
    EXPECT_EQ(a.Status, 503);
    EXPECT_EQ(a.Body, R"({"error":"busy"})");
    auto b = Fetch("POST", "/api/app/photo/p1", "{}");
    EXPECT_EQ(b.Status, 200);
    // The status is 200 and yet the body does not parse, so a client cannot rely on the status
    // alone.
    EXPECT_EQ(Json::ParseObject(b.Body), nullptr);
    auto c = Fetch("POST", "/api/app/photo/p1", "{}");
    EXPECT_TRUE(c.Failed);
    // The queue is empty now, so the request reaches the handler.
    EXPECT_EQ(Fetch("POST", "/api/app/photo/p1", "{}").Body, R"({"ok":true,"key":"p1"})");
    // Requests answered by a fault count too: three faults and one real answer. The call to p2 is
    // not included.
    EXPECT_EQ(service_.Count("/api/app/photo/p1"), 4);

    auto missing = Fetch("GET", "/api/app/nothing");
    EXPECT_EQ(missing.Status, 404);
    EXPECT_EQ(ErrorOf(missing), "not_found");
}

}  // namespace

namespace {

TEST_F(StandIn, ApprovedOnlyEndpointsRefuseOtherAccounts) {
    // The status is looked up at each request, so one token, issued before the loop, meets every
    // change made by SetStatus.
    service_.On("POST", "/api/app/sync", [this](const Request& r) {
        Reply refusal;
        // On failure ApprovedBearer has filled in refusal, which is returned as it stands.
        if (!service_.ApprovedBearer(r, refusal)) return refusal;
        return LocalService::JsonReply(200, Json::ParseObject(R"({"ok":true})"));
    });
    auto t = Fetch("POST", "/api/app/token", Exchange(Code("tav_d", "n1"), "n1", "tav_d"));
    std::string token = J::Str(Json::ParseObject(t.Body), "token");
    // The "frozen" row shows that a status without an error of its own is refused like a pending
    // one, not let in.
    struct Case {
        const char* status;
        long code;
        const char* error;
    } cases[] = {{"approved", 200, ""},
                 {"pending", 403, "account_pending"},
                 {"blocked", 403, "blocked"},
                 {"frozen", 403, "account_pending"}};
    for (auto& c : cases) {
        service_.SetStatus("ann@tavrel.test", c.status);
        auto r = Fetch("POST", "/api/app/sync", "{}", token);
        EXPECT_EQ(r.Status, c.code) << c.status;
        EXPECT_EQ(ErrorOf(r), c.error) << c.status;
    }
    // The account is still frozen from the last row, but a request without a token is answered as
    // such.
    EXPECT_EQ(ErrorOf(Fetch("POST", "/api/app/sync", "{}")), "no_token");
}

}  // namespace
