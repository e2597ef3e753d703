/*
 * Sends requests through the sync object to a local HTTP service that can be told to fail in
 * chosen ways, and checks what the caller gets back. Send hands over a response with the success
 * flag, status code, error word and parsed map side by side, while Call gives its callback just a
 * flag and a map, so the error word has to travel inside the map. A fault is queued with FailNext
 * before the request it is meant for, and each test waits for the callback before it reads the
 * results.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "SyncHarness.h"

namespace SyncTest {
namespace {

using Requests = SyncHarness;

// The error word is the reply's own non-empty "error", else "http_" plus the status, else
// "offline" with code 0 when no reply came. So a 503 with an empty error gives "http_503", and a
// 404 whose body says ok true still fails as "http_404".
TEST_F(Requests, RepliesSucceedOnlyWithA2xxStatusAndATrueOk) {
    struct Case {
        const char* name;
        Fault fault;
        bool ok;
        std::int64_t code;
        const char* error;
        // Expected map, written back to text. A body that is broken, empty or a list gives "{}",
        // so the caller gets an empty map and not null.
        const char* json;
    } cases[] = {
        {"ok true", Fault::Code(200, R"({"ok":true,"n":1})"), true, 200, "", R"({"ok":true,"n":1})"},
        {"ok as 1", Fault::Code(200, R"({"ok":1})"), true, 200, "", R"({"ok":1})"},
        {"ok as a non-zero decimal", Fault::Code(200, R"({"ok":0.5})"), true, 200, "", R"({"ok":0.5})"},
        {"ok as the text true", Fault::Code(200, R"({"ok":"true"})"), true, 200, "", R"({"ok":"true"})"},
        {"ok as the text 1", Fault::Code(200, R"({"ok":"1"})"), true, 200, "", R"({"ok":"1"})"},
        {"other 2xx", Fault::Code(201, R"({"ok":true})"), true, 201, "", R"({"ok":true})"},
        {"ok as 0", Fault::Code(200, R"({"ok":0})"), false, 200, "http_200", R"({"ok":0})"},
        {"ok as another text", Fault::Code(200, R"({"ok":"yes"})"), false, 200, "http_200", R"({"ok":"yes"})"},
        {"ok missing", Fault::Code(200, R"({"n":1})"), false, 200, "http_200", R"({"n":1})"},
        {"ok false with a word", Fault::Code(200, R"({"ok":false,"error":"full"})"), false, 200, "full",
         R"({"ok":false,"error":"full"})"},
        {"200 that is not JSON", Fault::BadJson(200), false, 200, "http_200", "{}"},
        {"200 that is a list", Fault::Code(200, R"([{"ok":true}])"), false, 200, "http_200", "{}"},
        {"500 with a word", Fault::Code(500, R"({"error":"db_down"})"), false, 500, "db_down",
         R"({"error":"db_down"})"},
        {"500 with an empty body", Fault::Code(500), false, 500, "http_500", "{}"},
        {"404 with ok true", Fault::Code(404, R"({"ok":true})"), false, 404, "http_404", R"({"ok":true})"},
        {"503 with an empty error", Fault::Code(503, R"({"error":""})"), false, 503, "http_503", R"({"error":""})"},
        {"connection dropped", Fault::Dropped(), false, 0, "offline", "{}"},
    };
    // The cases share one path, so each queued fault must be used up by its own request or it
    // would hit the next case.
    for (auto& c : cases) {
        service_.FailNext("/api/app/any", c.fault);
        Sync::Response r = SendAndWait("GET", "/api/app/any", nullptr, "");
        EXPECT_EQ(r.Ok, c.ok) << c.name;
        EXPECT_EQ(r.Code, c.code) << c.name;
        EXPECT_EQ(r.Error, c.error) << c.name;
        ASSERT_TRUE(r.Json) << c.name;
        EXPECT_EQ(Json::Write(r.Json), c.json) << c.name;
    }
}

TEST_F(Requests, NoServiceIsOffline) {
    // With no listener on the port the connection itself fails, so there is no HTTP status to
    // report and the code stays 0.
    Sync::UseSite("http://127.0.0.1:" + std::to_string(FreePort()));

    Sync::Response r = SendAndWait("POST", "/api/app/me", Json::NewMap(), "tok_x");
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(r.Error, "offline");
    EXPECT_TRUE(r.Json->Empty());
}

TEST_F(Requests, PlainHttpToAnotherHostIsRefusedBeforeTheToken) {
    Sync::UseSite("http://tavrel.example");
    Sync::Response r = SendAndWait("GET", "/api/app/me", nullptr, "tok_x");
    // A refusal looks the same as an unreachable service, so one branch in the caller covers both.
    EXPECT_EQ(r.Error, "offline");
    EXPECT_EQ(r.Code, 0);
}

TEST_F(Requests, BodyAndHeadersAsSent) {
    // Keys out of alphabetical order and a non-ASCII letter show that the body keeps insertion
    // order and is sent as raw UTF-8.
    MapPtr body = Json::ParseObject(R"({"b":[1,2],"a":"é"})");
    SendAndWait("POST", "/api/app/any", body, "tok_abc");
    SendAndWait("GET", "/api/app/any", nullptr, "");
    auto requests = service_.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].Method, "POST");
    // The folder prefix is added by the sender; FailNext and Count take the path without it.
    EXPECT_EQ(requests[0].Path, "/Tavrel/api/app/any");
    EXPECT_EQ(requests[0].Body, R"({"b":[1,2],"a":"é"})");
    EXPECT_EQ(requests[0].Header("content-type"), "application/json");
    EXPECT_EQ(requests[0].Header("accept"), "application/json");
    EXPECT_EQ(requests[0].Header("authorization"), "Bearer tok_abc");
    EXPECT_EQ(requests[1].Method, "GET");
    EXPECT_EQ(requests[1].Body, "");
    EXPECT_EQ(requests[1].Header("content-type"), "");
    EXPECT_EQ(requests[1].Header("accept"), "application/json");
    // Looks in the header map itself, since comparing with "" could not tell an absent header from
    // an empty one.
    EXPECT_FALSE(requests[1].Headers.count("authorization"));
}

TEST_F(Requests, SlowServiceNeverHoldsUpAFrame) {
    service_.FailNext("/api/app/any", Fault::Held(60));
    bool done = false;
    sync_->Send("GET", "/api/app/any", nullptr, "", [&](const Sync::Response&) { done = true; });
    // The request must have reached the service first, or the frames below could pass before
    // anything was under way and prove nothing.
    ASSERT_TRUE(Until([&] { return service_.Count("/api/app/any") == 1; }));
    for (int i = 0; i < 30; ++i) Frame();  // each returns while the answer is held back
    EXPECT_FALSE(done);
    service_.Release();
    EXPECT_TRUE(Until([&] { return done; }));
}

TEST_F(Requests, FailedCallAlwaysCarriesItsErrorWord) {
    struct Case {
        const char* name;
        Fault fault;
        const char* json;
    } cases[] = {
        {"service word kept", Fault::Code(500, R"({"error":"db_down"})"), R"({"error":"db_down"})"},
        {"status word added", Fault::Code(500), R"({"error":"http_500"})"},
        {"offline added", Fault::Dropped(), R"({"error":"offline"})"},
    };
    for (auto& c : cases) {
        service_.FailNext("/api/app/board", c.fault);
        bool done = false, ok = true;
        MapPtr json;
        sync_->Call("GET", "/api/app/board", nullptr, [&](bool o, const MapPtr& j) {
            ok = o;
            json = j;
            done = true;
        });
        ASSERT_TRUE(Until([&] { return done; })) << c.name;
        EXPECT_FALSE(ok) << c.name;
        EXPECT_EQ(Json::Write(json), c.json) << c.name;
    }
}

}  // namespace
}  // namespace SyncTest
