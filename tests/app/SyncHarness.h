#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/Sync.h"
#include "app/PrefsDevice.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "core/FixedTimeZone.h"
#include "core/Json.h"
#include "core/LogEntry.h"
#include "core/Store.h"
#include "loc/Loc.h"
#include "platform/ManualTime.h"
#include "platform/Prefs.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "rules/Engine.h"
#include "service/LocalService.h"
#include "service/LiveRoutes.h"
#include "service/SyncRoutes.h"

namespace SyncTest {

namespace fs = std::filesystem;
using Tavrel::Sync;
using State = Tavrel::Sync::State;
using Tavrel::Core::Json;
using Tavrel::Core::Loc;
using Tavrel::Core::MapPtr;
using Tavrel::Service::Fault;
using Tavrel::Service::LocalService;

inline constexpr std::int64_t kNow = 1717243200000;  // 2024-06-01 12:00 UTC

inline std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A loopback port that was just free: nothing listens there, so a connection is refused at once.
inline int FreePort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    EXPECT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len), 0);
    ::close(fd);
    return ntohs(addr.sin_port);
}

// The app's own device over the real preference file, with the browser and the names faked.
class FakeDevice : public Tavrel::PrefsDevice {
public:
    explicit FakeDevice(const fs::path& folder) : PrefsDevice(prefs_), prefs_(folder.string()) {}

    std::vector<std::string> Opened;

    bool Has(const std::string& key) const { return prefs_.Has(key); }
    void OpenUrl(const std::string& url) override { Opened.push_back(url); }
    std::string DeviceName() override { return "Ann's phone"; }
    std::string Model() override { return "Pixel 7"; }
    std::string PlatformName() override { return "linux"; }

private:
    Tavrel::Platform::Prefs prefs_;
};

// A scene on manual time and the stand-in service on this machine, which the app takes as its
// site, with a scratch folder for the devices' files.
class StandInHarness : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tavrel-sync-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        ASSERT_TRUE(service_.Start());
        Sync::UseSite(service_.Site());
        Loc::Lang = "en";
    }
    void TearDown() override {
        scene_.reset();
        service_.Stop();
        Sync::UseSite("");
        Loc::Lang = "fa";
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    void Frame() {
        time_.Advance(1.0 / 60);
        scene_->Time().Tick();
        scene_->RunStarts();
        scene_->RunUpdates();
        scene_->Routines().Step();
        scene_->RunLateUpdates();
        scene_->Flush();
    }

    fs::path dir_;
    LocalService service_;
    // The service's records and photos, so that the syncs an account change starts find them.
    Tavrel::Service::SyncRoutes routes_{service_};
    Tavrel::Service::LiveRoutes live_{service_};
    Tavrel::Platform::ManualTime time_;
    std::unique_ptr<Tavrel::Platform::Scene> scene_;
};

// A client on a scene of its own, signed in against the stand-in service on this machine.
// Frames run on manual time; waits for the network end when the condition holds.
class SyncHarness : public StandInHarness {
protected:
    void SetUp() override {
        StandInHarness::SetUp();
        service_.AddAccount({"ann@tavrel.test", "Ann", "approved", Json::ParseObject(R"({"username":"ann"})"), ""});
        service_.AddAccount({"pat@tavrel.test", "Pat", "pending", nullptr, "panel-pass"});
        store_ = std::make_unique<Tavrel::Core::Store>(dir_ / "tavrel", db_, [] { return kNow; });
        engine_ = std::make_unique<Tavrel::Core::Engine>(db_, clock_);
        engine_->OnLog = [this](const Tavrel::Core::LogEntry& e) { logs_.push_back(e); };
        Restart();
    }

    // A new client over the same files, as after the app was closed and started again.
    void Restart() {
        scene_.reset();
        device_ = std::make_unique<FakeDevice>(dir_);
        scene_ = std::make_unique<Tavrel::Platform::Scene>(time_);
        auto* host = scene_->Create("Tavrel");
        sync_ = host->Add<Sync>(*device_, dir_ / "token.key");
        sync_->Init(db_, *store_, *engine_, clock_);
        changes_ = 0;
        sync_->AddChanged([this] { ++changes_; });
        Frame();
    }

    // Frames until the condition holds (the network needs real time between them).
    bool Until(const std::function<bool()>& done) {
        for (int i = 0; i < 10000; ++i) {
            if (done()) return true;
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // Until every request has been answered and handled.
    void Settle() {
        ASSERT_TRUE(Until([this] { return sync_->Transfers() == 0 && scene_->Routines().Count() == 0; }));
    }

    // The whole browser sign-in for an account of the stand-in.
    void SignIn(const std::string& email = "ann@tavrel.test") {
        sync_->StartSignIn();
        ASSERT_FALSE(device_->Opened.empty());
        sync_->HandleDeepLink(service_.SignIn(device_->Opened.back(), email));
        Settle();
    }

    Sync::Response SendAndWait(const std::string& method, const std::string& path, MapPtr body,
                               const std::string& token) {
        Sync::Response out;
        bool done = false;
        sync_->Send(method, path, body, token, [&](const Sync::Response& r) {
            out = r;
            done = true;
        });
        EXPECT_TRUE(Until([&] { return done; }));
        return out;
    }

    std::vector<std::string> LogTypes() const {
        std::vector<std::string> out;
        for (auto& e : logs_) out.push_back(e.Type);
        return out;
    }

    Tavrel::Core::Db db_;
    Tavrel::Core::Clock clock_{std::make_shared<Tavrel::Core::FixedTimeZone>(0), 4, [] { return kNow; }};
    std::unique_ptr<Tavrel::Core::Store> store_;
    std::unique_ptr<Tavrel::Core::Engine> engine_;
    std::vector<Tavrel::Core::LogEntry> logs_;
    std::unique_ptr<FakeDevice> device_;
    Sync* sync_ = nullptr;
    int changes_ = 0;
};

}  // namespace SyncTest
