#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppFixture.h"
#include "core/J.h"
#include "core/Json.h"
#include "service/SocialRoutes.h"
#include "service/SyncRoutes.h"

namespace Tavrel::UI {

// The booted app against the stand-in service with its public side (boards, profile, partner
// page) and sync, in English; Ann ("ann") and Bea ("bea") have usernames, Cy has none yet.
struct SocialTest : AppTest {
    explicit SocialTest(int height = 900) : AppTest(height) {}

    Service::SocialRoutes social{service};
    Service::SyncRoutes data{service};

    void SetUp() override {
        AppTest::SetUp();
        service.AddAccount({"bea@tavrel.test", "Bea", "approved", Core::Json::ParseObject(R"({"username":"bea"})"), ""});
        service.AddAccount({"cy@tavrel.test", "Cy", "approved", nullptr, ""});
        Lang("en");
        shell->ShowHome();
        d.Frames(1);
    }

    void TearDown() override {
        AppTest::TearDown();
        Sync::PictureWaiters().clear();
        Sync::Pictures().clear();
    }

    // Signed in through the browser and the deep link back, with every answer in.
    void SignIn(const std::string& email = "ann@tavrel.test") {
        Service().StartSignIn();
        ASSERT_FALSE(opened.empty());
        plugin->PushDeepLink(service.SignIn(opened.back(), email));
        App::I()->Resume(false);
        ASSERT_TRUE(Until([&] { return Service().Status == Sync::State::Approved && Settled(); }));
    }
    bool Settled() { return !Service().Busy && Service().Transfers() == 0; }
    void Settle() { ASSERT_TRUE(Until([&] { return Settled(); })); }

    // Bodies of the requests to a path, in order, as the service read them.
    std::vector<std::string> Bodies(const std::string& path) const {
        std::vector<std::string> out;
        for (const auto& r : service.Requests())
            if (r.Path == std::string(Service::LocalService::Root) + path) out.push_back(r.Body);
        return out;
    }

    static bool SameRgb(Platform::Color a, Platform::Color b) { return a.R == b.R && a.G == b.G && a.B == b.B; }
};

}  // namespace Tavrel::UI
