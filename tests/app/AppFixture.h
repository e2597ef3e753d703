#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Native.h"
#include "app/desktop/Desktop.h"
#include "core/Db.h"
#include "core/Days.h"
#include "core/FileSystem.h"
#include "core/Json.h"
#include "core/Store.h"
#include "loc/Loc.h"
#include "platform/DesktopPlugin.h"
#include "platform/Driver.h"
#include "platform/JavaBridge.h"
#include "platform/Log.h"
#include "platform/Scene.h"

// The disk, with failures on request and a record of the files written and when (the scene time
// of the frame), so a test can see when the host saved without a clock of its own.
class WatchedDisk : public Tavrel::Core::FileSystem {
public:
    bool Fail = false;
    std::function<double()> Clock;
    std::vector<double> Attempts;  // a file created for writing
    std::vector<double> Written;   // a file renamed into place

    int Read(const std::string& path, std::string& text) override { return Disk().Read(path, text); }
    int Create(const std::string& path, Handle& file) override {
        Attempts.push_back(Clock ? Clock() : 0);
        if (Fail) return EIO;
        return Disk().Create(path, file);
    }
    int Write(Handle file, std::string_view bytes) override { return Disk().Write(file, bytes); }
    int Sync(Handle file) override { return Disk().Sync(file); }
    int Close(Handle file) override { return Disk().Close(file); }
    int Rename(const std::string& from, const std::string& to) override {
        Written.push_back(Clock ? Clock() : 0);
        return Disk().Rename(from, to);
    }
    int MoveAside(const std::string& from, const std::string& to) override { return Disk().MoveAside(from, to); }
    int Remove(const std::string& path) override { return Disk().Remove(path); }
    int SyncFolder(const std::string& path) override { return Disk().SyncFolder(path); }
    int List(const std::string& folder, std::vector<std::string>& names) override { return Disk().List(folder, names); }
    int MakeFolders(const std::string& path) override { return Disk().MakeFolders(path); }
};

// Stands in front of the desktop plugin and counts each method's calls with the scene time of
// each, so "called once, at 1 s" can be checked.
class PluginSpy : public Tavrel::Platform::JavaClass {
public:
    explicit PluginSpy(std::shared_ptr<Tavrel::Platform::JavaClass> inner) : inner_(std::move(inner)) {}
    std::function<double()> Clock;
    std::map<std::string, std::vector<double>, std::less<>> Calls;

    const Method* Find(std::string_view method) const override { return inner_->Find(method); }
    Tavrel::Platform::JavaValue Invoke(std::string_view method,
                                       const std::vector<Tavrel::Platform::JavaValue>& args) override {
        Calls[std::string(method)].push_back(Clock ? Clock() : 0);
        return inner_->Invoke(method, args);
    }
    std::optional<std::int32_t> StaticInt(std::string_view f) const override { return inner_->StaticInt(f); }
    std::size_t Count(std::string_view method) const {
        auto it = Calls.find(method);
        return it == Calls.end() ? 0 : it->second.size();
    }

private:
    std::shared_ptr<Tavrel::Platform::JavaClass> inner_;
};

// A fresh process per run of the app: a temporary data folder, the desktop plugin behind a spy,
// manual frame time (60 a second) and a wall clock that follows it from a fixed instant, plus
// whatever jump a test adds. Restart ends the run and starts another on the same folder.
class AppFixture : public ::testing::Test {
protected:
    // 2026-03-10 09:00 UTC, a Tuesday.
    static constexpr std::int64_t kBase = 1773133200000;

    void SetUp() override {
        char pattern[] = "/tmp/tavrel-app-XXXXXX";
        root_ = mkdtemp(pattern);
        saved_ = Tavrel::Platform::Log::SetSink(
            [this](Tavrel::Platform::Log::Level, std::string_view m) { logged_.emplace_back(m); });
        disk_.Clock = [this] { return T(); };
    }

    void TearDown() override {
        Stop();
        Tavrel::Platform::Log::SetSink(saved_);
        Tavrel::Platform::JavaBridge::SetUiMode(0x11);
        Tavrel::Core::Loc::Lang = "fa";
        std::filesystem::remove_all(root_);
    }

    void Start() {
        Tavrel::Platform::JavaBridge::Reset();
        Tavrel::Native::Reset();
        d_ = std::make_unique<Tavrel::Platform::Driver>();
        Tavrel::Desktop::Options o;
        o.DataFolder = Data();
        o.Assets = TAVREL_ASSETS_DIR;
        o.NowMs = [this] { return Now(); };
        o.Files = &disk_;
        Tavrel::Desktop::Start(d_->Scene(), o);
        auto spy = std::make_shared<PluginSpy>(
            std::shared_ptr<Tavrel::Platform::JavaClass>(Tavrel::Desktop::Plugin()->shared_from_this()));
        spy->Clock = [this] { return T(); };
        spy_ = spy;
        Tavrel::Platform::JavaBridge::Register(std::string(Tavrel::Native::Class), spy);
    }

    void Stop() {
        if (!d_) return;
        offset_ += static_cast<std::int64_t>(T() * 1000);
        d_.reset();
        spy_.reset();
        Tavrel::Native::Reset();
        Tavrel::Platform::JavaBridge::Reset();
    }

    void Restart() {
        Stop();
        Start();
    }

    std::filesystem::path Data() const { return std::filesystem::path(root_) / "data"; }
    std::filesystem::path StoreDir() const { return Data() / "tavrel"; }
    // Scene time of the current frame.
    double T() const { return d_ ? d_->Scene().Time().Now() : 0; }
    std::int64_t Now() const { return kBase + offset_ + jump_ + static_cast<std::int64_t>(T() * 1000 + 0.5); }
    Tavrel::Platform::DesktopPlugin& Plugin() { return *Tavrel::Desktop::Plugin(); }
    // Frames until the scene time reaches t.
    void Until(double t) {
        while (T() + 1e-9 < t) d_->Frames(1);
    }

    // The activity log's entries of a type, oldest first.
    std::vector<Tavrel::Core::LogEntry> Logged(std::string_view type) {
        std::vector<Tavrel::Core::LogEntry> out;
        for (auto& e : Tavrel::App::Store().RecentLogs(100000))
            if (e.Type == type) out.insert(out.begin(), e);
        return out;
    }

    std::unique_ptr<Tavrel::Platform::Driver> d_;
    std::shared_ptr<PluginSpy> spy_;
    WatchedDisk disk_;
    std::string root_;
    std::vector<std::string> logged_;
    std::int64_t jump_ = 0;    // added by a test, to move the wall clock alone
    std::int64_t offset_ = 0;  // wall time of the runs before this one

private:
    Tavrel::Platform::Log::Sink saved_;
};
