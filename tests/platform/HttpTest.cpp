/*
 * Checks the rule on which addresses may be requested, first through Http::Allowed alone and then
 * through Start, which must refuse a disallowed address without leaving a transfer running.
 */
#include "platform/Http.h"

#include <gtest/gtest.h>

namespace {

using Tavrel::Platform::Http;

TEST(Http, PlainHttpOnlyToThisMachine) {
    struct Case {
        const char* name;
        const char* url;
        bool allowed;
    } cases[] = {
        {"https anywhere", "https://tavrel.example/Tavrel/api/app/me", true},
        {"loopback v4", "http://127.0.0.1:4711/Tavrel", true},
        {"loopback v6", "http://[::1]:4711/Tavrel", true},
        {"localhost", "http://localhost:4711/", true},
        {"upper-case scheme", "HTTPS://tavrel.example/", true},
        {"plain http elsewhere", "http://tavrel.example/Tavrel", false},
        {"loopback as a user name", "http://127.0.0.1@tavrel.example/", false},
        {"loopback as a sub-domain", "http://127.0.0.1.tavrel.example/", false},
        {"other loopback-looking host", "http://localhost.tavrel.example/", false},
        {"other scheme", "ftp://127.0.0.1/", false},
        {"file", "file:///etc/passwd", false},
        {"no address", "", false},
    };
    for (auto& c : cases) EXPECT_EQ(Http::Allowed(c.url), c.allowed) << c.name;
}

TEST(Http, RefusedAddressFailsAtOnceWithoutTheNetwork) {
    Http http;
    Http::Request request;
    request.Url = "http://tavrel.example/Tavrel/api/app/me";
    // Present so that the check on Error below can show that header values are not copied into the
    // message.
    request.Headers.emplace_back("Authorization", "Bearer tok_secret");
    auto t = http.Start(request);
    // Nothing is polled or waited for after Start, so the refusal must already be complete when it
    // returns. Status stays 0 because no response was received.
    EXPECT_TRUE(t->Done);
    EXPECT_TRUE(t->Failed);
    EXPECT_EQ(t->Status, 0);
    EXPECT_EQ(t->Error.find("tok_secret"), std::string::npos);
    EXPECT_EQ(http.Active(), 0);
}

}  // namespace
