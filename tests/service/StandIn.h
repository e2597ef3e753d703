/*
 * Starts a LocalService with one account before each test and talks to it over HTTP. For a
 * sign-in, a test gets a code for a device and nonce from Code, packs it with the same pair
 * through Exchange, hands that body to Fetch and reads a refusal with ErrorOf. Service and client
 * are members, so they last as long as one test.
 */
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "core/J.h"
#include "core/Json.h"
#include "platform/Http.h"
#include "service/LocalService.h"

// The stand-in service on loopback with one approved account, and plain requests to it: shared
// by the tests of its endpoints. Each test file has its own copy (an unnamed namespace).
namespace {

using Tavrel::Core::J;
using Tavrel::Core::Json;
using Tavrel::Core::MapPtr;
using Tavrel::Platform::Http;
using Tavrel::Service::Fault;
using Tavrel::Service::LocalService;
using Tavrel::Service::Reply;
using Tavrel::Service::Request;

class StandIn : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed start ends SetUp here, and GoogleTest then skips the test body.
        ASSERT_TRUE(service_.Start());
        service_.AddAccount({"ann@tavrel.test", "Ann", "approved", Json::ParseObject(R"({"username":"ann"})"), ""});
    }

    Http::Transfer Fetch(const std::string& method, const std::string& path, const std::string& body = "",
                         const std::string& token = "") {
        Http::Request r;
        r.Method = method;
        r.Url = service_.Site() + "/Tavrel" + path;
        r.Body = body;
        r.HasBody = !body.empty();
        if (!token.empty()) r.Headers.emplace_back("Authorization", "Bearer " + token);
        auto t = http_.Start(r);
        // Pumps the client until the transfer is done. 10000 rounds with a sleep of 1 ms make the
        // limit at least ten seconds.
        for (int i = 0; i < 10000 && !t->Done; ++i) {
            http_.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(t->Done);
        return *t;
    }
    static std::string ErrorOf(const Http::Transfer& t) { return J::Str(Json::ParseObject(t.Body), "error"); }

    // A sign-in code as the browser would bring it back, unescaped.
    std::string Code(const std::string& device, const std::string& nonce) {
        std::string link = service_.SignIn(service_.Site() + "/Tavrel/oauth/start?device=" + device + "&nonce=" + nonce,
                                           "ann@tavrel.test");
        // Takes the rest of the link, so code must be its last parameter.
        std::string escaped = link.substr(link.find("code=") + 5);
        std::string code;
        for (std::size_t i = 0; i < escaped.size(); ++i) {
            if (escaped[i] == '%') {
                // Two hex digits make one byte: %2B becomes 0x2B, a plus sign. The extra 2 and the
                // loop's own step pass the whole escape.
                code += static_cast<char>(std::stoi(escaped.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                code += escaped[i];
            }
        }
        return code;
    }
    static std::string Exchange(const std::string& code, const std::string& nonce, const std::string& device) {
        MapPtr m = Json::NewMap();
        m->Set("code", code);
        m->Set("nonce", nonce);
        m->Set("device", device);
        return Json::Write(m);
    }

    LocalService service_;
    Http http_;
};

}  // namespace

