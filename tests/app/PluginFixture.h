/*
 * Clears the process-wide state of the Java bridge and of Native before and after each test, so
 * that tests can share one process. A test calls Install() itself; until then no plugin class is
 * registered and native calls fail. Log lines gather in logged_, and the plugin reads its time
 * from now_, so a test can check warnings and move the clock.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Native.h"
#include "platform/DesktopPlugin.h"
#include "platform/JavaBridge.h"
#include "platform/Log.h"

// A fresh process for each test: no classes, no pending calls, the desktop plugin installed over
// a temporary data folder on a fixed clock, and every log line kept.
class PluginFixture : public ::testing::Test {
protected:
    static constexpr std::int64_t kNow = 1767225600000;  // 2026-01-01 00:00 UTC

    void SetUp() override {
        Tavrel::Platform::JavaBridge::Reset();
        Tavrel::Native::Reset();
        char pattern[] = "/tmp/tavrel-plugin-XXXXXX";
        // mkdtemp writes the final name over the X characters, so the pattern has to be a writable
        // array.
        root_ = mkdtemp(pattern);
        saved_ = Tavrel::Platform::Log::SetSink(
            [this](Tavrel::Platform::Log::Level, std::string_view m) { logged_.emplace_back(m); });
    }

    void TearDown() override {
        // The sink captures this fixture, so it must be replaced before the fixture is destroyed.
        Tavrel::Platform::Log::SetSink(saved_);
        Tavrel::Native::Reset();
        Tavrel::Platform::JavaBridge::Reset();
        std::filesystem::remove_all(root_);
    }

    Tavrel::Platform::DesktopPlugin& Install(Tavrel::Platform::DesktopPlugin::Options o = {}) {
        if (o.DataFolder.empty()) o.DataFolder = Path("data");
        if (o.TempFolder.empty()) o.TempFolder = Path("tmp");
        // The clock reads now_ at each call, so a test can assign it later.
        if (!o.Now) o.Now = [this] { return now_; };
        std::filesystem::create_directories(o.DataFolder);
        // Sharing ownership keeps the returned reference valid after the bridge is reset.
        plugin_ = Tavrel::Platform::DesktopPlugin::Install(std::string(Tavrel::Native::Class), std::move(o));
        return *plugin_;
    }

    std::string Path(const std::string& name) const { return (std::filesystem::path(root_) / name).string(); }

    std::int64_t now_ = kNow;
    std::string root_;
    std::vector<std::string> logged_;
    std::shared_ptr<Tavrel::Platform::DesktopPlugin> plugin_;

private:
    Tavrel::Platform::Log::Sink saved_;
};
