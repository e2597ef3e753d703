#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "app/App.h"
#include "app/desktop/Desktop.h"
#include "core/Db.h"
#include "core/J.h"
#include "core/Store.h"
#include "platform/Driver.h"
#include "platform/Log.h"
#include "rules/Engine.h"

using namespace Tavrel;
namespace fs = std::filesystem;

namespace {

constexpr int kKills = 12;
constexpr std::int64_t kBase = 1773133200000;

// The app, killed at random while it saves: every change it reported saved must be there when it
// starts again. Each step adds a task and renames the user; a step is reported once the host's
// save timer has run out and the save it made succeeded. Before each frame in which a save is due
// the app says so on `saving`, so the kill can be aimed at the save.
[[noreturn]] void RunApp(const fs::path& data, int report, int saving) {
    ::alarm(30);  // never outlive a parent that failed to kill us
    Platform::Log::SetSink([](Platform::Log::Level, std::string_view) {});
    Platform::Driver d;
    Desktop::Options o;
    o.DataFolder = data;
    o.Assets = TAVREL_ASSETS_DIR;
    o.NowMs = [&d] { return kBase + static_cast<std::int64_t>(d.Scene().Time().Now() * 1000); };
    Desktop::Start(d.Scene(), o);
    d.Frames(1);
    std::int64_t g = 0;
    for (const auto& t : App::Db().All("task")) g = std::max<std::int64_t>(g, Core::J::Long(t->Data, "gen") + 1);
    for (;; ++g) {
        auto task = std::make_shared<Core::Doc>("task", "t_" + std::to_string(g));
        task->Set("title", "Step " + std::to_string(g));
        task->Set("gen", g);
        App::Engine().Save(task);
        App::SaveSettings([g](Core::SettingsV& s) { s.SetName("Step " + std::to_string(g)); });
        while (App::I()->SaveAt() >= 0) {
            if (d.Scene().Time().Now() + d.FrameTime() >= App::I()->SaveAt() && ::write(saving, "s", 1) != 1) ::_exit(4);
            d.Frames(1);
        }
        if (::write(report, &g, sizeof g) != sizeof g) ::_exit(3);
    }
}

TEST(AppKill, EveryReportedSaveSurvivesAKillWhileSaving) {
    char pattern[] = "/tmp/tavrel-kill-XXXXXX";
    const fs::path root = mkdtemp(pattern);
    const fs::path data = root / "data";
    std::random_device entropy;
    const unsigned seed = entropy();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> pause(0, 3000);  // microseconds after a save began

    std::int64_t lastDone = -1;
    for (int round = 0; round < kKills; ++round) {
        int fds[2], marks[2];
        ASSERT_EQ(::pipe(fds), 0);
        ASSERT_EQ(::pipe(marks), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            ::close(marks[0]);
            RunApp(data, fds[1], marks[1]);
        }
        ::close(fds[1]);
        ::close(marks[1]);
        std::int64_t g = 0;
        pollfd wait{fds[0], POLLIN, 0};
        if (::poll(&wait, 1, 10000) == 1 && ::read(fds[0], &g, sizeof g) == sizeof g) lastDone = g;
        // Aim at the next save: the marks so far are old, the next one comes before its frame.
        char mark[256];
        pollfd any{marks[0], POLLIN, 0};
        while (::poll(&any, 1, 0) == 1 && ::read(marks[0], mark, sizeof mark) > 0) {
        }
        if (::poll(&any, 1, 10000) == 1) (void)!::read(marks[0], mark, 1);
        ::usleep(static_cast<useconds_t>(pause(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the app ended on its own: " << status;
        while (::read(fds[0], &g, sizeof g) == sizeof g) lastDone = g;
        ::close(fds[0]);
        ::close(marks[0]);
        SCOPED_TRACE("after kill " + std::to_string(round + 1) + ", last reported step " + std::to_string(lastDone));

        Core::Db db;
        Core::Store store(data / "tavrel", db);
        store.LoadAll();
        for (std::int64_t s = 0; s <= lastDone; ++s) {
            Core::DocPtr t = db.Get("task", "t_" + std::to_string(s));
            ASSERT_TRUE(t && !t->Deleted) << "step " << s << " is lost";
            EXPECT_EQ(Core::J::Long(t->Data, "gen", -1), s);
        }
        std::string name = db.Settings().Name();
        ASSERT_TRUE(name.starts_with("Step ")) << name;
        EXPECT_GE(std::stoll(name.substr(5)), lastDone);
        std::size_t opens = 0;
        for (const auto& e : store.RecentLogs(1000000)) opens += e.Type == "app.open";
        EXPECT_GE(opens, 1u);
        if (HasFailure()) break;
    }
    EXPECT_GE(lastDone + 1, kKills) << "a round reported no save";
    std::printf("[kill] %d kills over %lld reported saves\n", kKills, static_cast<long long>(lastDone + 1));
    fs::remove_all(root);
}

}  // namespace
