#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <set>
#include <string>

#include "StoreTestUtil.h"
#include "core/Days.h"
#include "core/Db.h"
#include "core/Ids.h"
#include "core/Json.h"
#include "core/Store.h"

using namespace Tavrel::Core;
using namespace StoreTest;

namespace {

constexpr std::int64_t kBase = 1717200000000;
constexpr int kKills = 40;

std::int64_t NowOf(int g) { return kBase + static_cast<std::int64_t>(g) * 1000; }
std::string TaskOf(int g) { return "t_task" + std::to_string(g % 5); }
std::int32_t DayOf(int g) { return Days::Parse("2023-01-01") + g; }  // a new month every thirty steps

// Step g of the growing store, the same in the child that saves it and in the check that
// replays it: a completion on a new day, an edit of one task, every fourth step a delete.
void Mutate(Db& db, int g) {
    std::int64_t now = NowOf(g);
    auto c = std::make_shared<Doc>("completion", Ids::Completion(TaskOf(g), DayOf(g)));
    c->Set("taskId", TaskOf(g));
    c->Set("day", Days::Key(DayOf(g)));
    c->Set("value", g);
    c->Set("note", std::string(200, static_cast<char>('a' + g % 26)));
    db.Put(c, now);

    DocPtr old = db.Get("task", TaskOf(g));
    DocPtr t = old ? old->Copy() : std::make_shared<Doc>("task", TaskOf(g));
    t->Set("title", "Task " + std::to_string(g % 5));
    t->Set("gen", g);
    db.Put(t, now);

    if (g % 4 == 3) db.Delete("completion", Ids::Completion(TaskOf(g - 2), DayOf(g - 2)), now);
}

LogEntry LogOf(int g) {
    LogEntry e;
    e.Id = "l_" + std::to_string(g);
    e.At = NowOf(g);
    e.Type = "task.done";
    e.Day = Days::Key(DayOf(g));
    e.Data = Json::NewMap();
    return e;
}

// Saves step after step and reports each completed Save's step on the pipe (8 bytes, so one
// report is written whole or not at all).
[[noreturn]] void RunChild(const fs::path& root, int start, int report) {
    ::alarm(20);  // never outlive a parent that failed to kill us
    Db db;
    Store store(root, db);
    store.LoadAll();
    for (std::int64_t g = start;; ++g) {
        Mutate(db, static_cast<int>(g));
        store.AppendLog(LogOf(static_cast<int>(g)));
        if (store.Save() && ::write(report, &g, sizeof g) != sizeof g) ::_exit(3);
    }
}

bool IsDataFile(const std::string& name) {
    auto ends = [&](const char* s) { return name.size() >= std::strlen(s) && name.ends_with(s); };
    return (name.starts_with("docs-") || name.starts_with("log-") || name == "meta.json" || name == "outbox.json") &&
           ends(".json");
}

class StoreCrash : public TempFolder {};

TEST_F(StoreCrash, EveryReportedSaveSurvivesKills) {
    std::random_device entropy;
    const unsigned seed = entropy();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> pause(0, 40000);  // microseconds before the kill

    int lastDone = -1, kills = 0, loneTmps = 0, cutFirstWrites = 0;
    fs::create_directories(root_);  // a saver killed before its store exists still leaves a folder to check
    for (int round = 0; round < kKills; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            RunChild(root_, lastDone + 1, fds[1]);
        }
        ::close(fds[1]);
        std::int64_t g = 0;
        // Most kills land in the saving loop, after the round's first save; every fourth may land
        // anywhere, start-up and loading included.
        if (round % 4 != 3) {
            pollfd wait{fds[0], POLLIN, 0};
            if (::poll(&wait, 1, 3000) == 1 && ::read(fds[0], &g, sizeof g) == sizeof g) lastDone = static_cast<int>(g);
        }
        ::usleep(static_cast<useconds_t>(pause(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the saver ended on its own: " << status;
        while (::read(fds[0], &g, sizeof g) == sizeof g) lastDone = static_cast<int>(g);
        ::close(fds[0]);
        ++kills;
        SCOPED_TRACE("after kill " + std::to_string(kills) + ", last reported step " + std::to_string(lastDone));

        // No file under its final name is ever broken; a ".tmp" alone is an interrupted first write.
        std::set<std::string> lone;
        for (const auto& name : Names(root_)) {
            if (IsDataFile(name)) {
                EXPECT_TRUE(Json::ParseObject(ReadText(root_ / name))) << name << " does not parse";
            } else if (name.ends_with(".tmp") && IsDataFile(name.substr(0, name.size() - 4)) &&
                       !fs::exists(root_ / name.substr(0, name.size() - 4))) {
                lone.insert(name.substr(0, name.size() - 4));
            }
        }
        loneTmps += static_cast<int>(lone.size());

        Db got;
        Store store(root_, got);
        store.LoadAll();
        if (!store.LastError.empty()) {
            const std::string prefix = "broken file: ";
            ASSERT_TRUE(store.LastError.starts_with(prefix)) << store.LastError;
            EXPECT_TRUE(lone.count(store.LastError.substr(prefix.size()))) << store.LastError;
            ++cutFirstWrites;
        }

        Db want;
        for (int s = 0; s <= lastDone; ++s) Mutate(want, s);
        for (const auto& d : want.Everything()) {
            DocPtr on = got.Get(d->Kind, d->Id);
            ASSERT_TRUE(on) << d->Kind << "/" << d->Id << " is lost";
            ASSERT_GE(on->UpdatedAt, d->UpdatedAt) << d->Kind << "/" << d->Id << " went back";
            if (on->UpdatedAt == d->UpdatedAt) {
                EXPECT_EQ(on->Deleted, d->Deleted) << d->Id;
                EXPECT_EQ(Json::Write(Json(on->Data)), Json::Write(Json(d->Data))) << d->Id;
            }
        }
        // Nothing ever synced, so every record on disk must still be marked unsynced.
        for (const auto& d : got.Everything())
            EXPECT_TRUE(got.Unsynced.count(Db::Key(d->Kind, d->Id))) << d->Id << " looks synced";
        std::set<std::string> outbox;
        for (const auto& e : store.Outbox) outbox.insert(e.Id);
        std::set<std::string> logs;
        for (const auto& e : store.RecentLogs(1000000)) logs.insert(e.Id);
        for (int s = 0; s <= lastDone; ++s) {
            EXPECT_TRUE(outbox.count("l_" + std::to_string(s))) << "outbox lost step " << s;
            EXPECT_TRUE(logs.count("l_" + std::to_string(s))) << "log lost step " << s;
        }
        if (HasFailure()) break;
    }
    EXPECT_GT(lastDone, 0) << "no save completed between the kills";
    std::printf("[crash] survived %d kills over %d reported saves; %d lone .tmp files seen, %d cut first writes "
                "quarantined\n",
                kills, lastDone + 1, loneTmps, cutFirstWrites);
    RecordProperty("kills", kills);
    RecordProperty("saves", lastDone + 1);
}

}  // namespace
