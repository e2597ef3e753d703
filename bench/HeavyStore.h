/*
 * Makes about 99,600 records from JSON text, saves them through Store and keeps just the folder
 * and its totals. Folder's constructor runs the steps in order: make the directory, Fill a local
 * Db, save it, then count records and files; its destructor deletes the directory. That Db is gone
 * once the constructor returns, so a benchmark has to load the records back from root.
 */
#pragma once

// The device store of one heavy user over five years (50 tasks done daily, about 100,000 records),
// shared by the benchmarks that load it: written once to a temporary folder, removed at exit.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/Days.h"
#include "core/Db.h"
#include "core/Ids.h"
#include "core/Json.h"
#include "core/Store.h"

namespace HeavyStore {

using namespace Tavrel::Core;
namespace fs = std::filesystem;

constexpr int kTasks = 50;
constexpr int kDays = 1826;
// The same day as the date Fill parses into first. Times are counted from here and day keys from
// there, so change both together.
constexpr std::int64_t kStart = 1561939200000;  // 2019-07-01T00:00:00Z

MapPtr Obj(const std::string& text) { return Json::ParseObject(text); }

void Add(Db& db, std::string_view kind, const std::string& id, const std::string& data, std::int64_t at) {
    db.Put(std::make_shared<Doc>(kind, id, Obj(data)), at);
}

// Records shaped like the app's own: completions with the fields the rules write, and the other
// kinds in the numbers one busy user makes in five years.
void Fill(Db& db) {
    std::mt19937 rng(11);
    // Gives 0 to n - 1, so pick(20) is zero, and a completion skipped, about once in 20.
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const std::int32_t first = Days::Parse("2019-07-01");
    const char* titles[] = {"\u0645\u0637\u0627\u0644\u0639\u0647", "Morning run", "\u0646\u0648\u0634\u06cc\u062f\u0646 \u0622\u0628",
                            "Practice piano", "Journal"};
    std::vector<std::string> tasks;
    for (int t = 0; t < kTasks; ++t) {
        std::string id = Ids::New("t");
        tasks.push_back(id);
        // snprintf cuts the text at 511 bytes, and cut JSON would lack its closing braces, so
        // longer fields need a larger buffer.
        char buf[512];
        std::snprintf(buf, sizeof buf,
                      R"({"title":"%s %d","icon":"book","color":"#FF6FA6","category":"study","type":"%s",)"
                      R"("target":%d,"difficulty":%d,"order":%d,"start":"2019-07-01","part":"morning",)"
                      R"("schedule":{"kind":"daily","days":[]},"reminders":[{"id":"r_%d","time":"07:30","vibrate":true}]})",
                      titles[t % 5], t, t % 3 == 0 ? "timer" : "check", t % 3 == 0 ? 30 : 1, 1 + t % 4, t, t);
        Add(db, "task", id, buf, kStart);
    }
    for (std::int32_t d = 0; d < kDays; ++d) {
        std::int32_t day = first + d;
        std::string key = Days::Key(day);
        // 20:00 UTC on day d; for d = 1 this is 1562097600000. The cast keeps the product in 64
        // bits: from d = 25 it is past the range of a 32-bit int.
        std::int64_t at = kStart + static_cast<std::int64_t>(d) * Days::MsPerDay + 20 * Days::MsPerHour;
        for (int t = 0; t < kTasks; ++t) {
            char buf[512];
            // The value equals the target on skipped days too. xp falls in 10 to 39 and coins in 1
            // to 5; about one record in 12 is a crit, and one in 90 carries a photo and a note.
            std::snprintf(buf, sizeof buf,
                          R"({"taskId":"%s","day":"%s","at":%lld,"status":"%s","value":%d,"target":%d,"xp":%d,)"
                          R"("coins":%d,"crit":%s,"source":"app","mission":false,"title":"%s %d"%s})",
                          tasks[t].c_str(), key.c_str(), static_cast<long long>(at + t * 60000), pick(20) ? "done" : "skipped",
                          t % 3 == 0 ? 30 : 1, t % 3 == 0 ? 30 : 1, 10 + pick(30), 1 + pick(5), pick(12) ? "false" : "true",
                          titles[t % 5], t, pick(90) ? "" : R"(,"photoId":"ph_0123456789abcdef","note":"felt good")");
            Add(db, "completion", Ids::Completion(tasks[t], day), buf, at + t * 60000);
        }
        Add(db, "checkin", Ids::Checkin(day), R"({"day":")" + key + R"(","mood":4,"note":"ok"})", at);
        for (int f = 0; f < 2; ++f)
            Add(db, "focus", Ids::New("f"),
                R"({"status":"done","minutes":25,"startedAt":)" + std::to_string(at - 3600000) + R"(,"building":"cafe"})", at);
        // Even days get a photo and odd days a bonus, 913 of each. Day 0 passes each test against
        // zero here, so the redeems number 305: days 0, 6 and on to 1824.
        if (d % 2 == 0) Add(db, "photo", Ids::New("ph"), R"({"day":")" + key + R"(","uploaded":true})", at);
        if (d % 2 == 1) Add(db, "bonus", Ids::Bonus("perfect", key), R"({"xp":50,"coins":10})", at);
        if (d % 6 == 0) Add(db, "redeem", Ids::New("x"), R"({"rewardId":"w_1","cost":40})", at);
        if (d % 5 == 0) Add(db, "urge", Ids::New("u"), R"({"quitId":"q_vessa","level":3,"beaten":true})", at);
        if (d % 18 == 0) Add(db, "slip", Ids::New("s"), R"({"quitId":"q_vessa","note":"x"})", at);
        if (d % 30 == 0) Add(db, "freeze", Ids::Freeze(day), R"({"day":")" + key + R"("})", at);
    }
    for (int i = 0; i < 40; ++i) Add(db, "badge", Ids::Badge("b" + std::to_string(i)), R"({"at":1})", kStart);
    for (int i = 0; i < 20; ++i) Add(db, "goal", Ids::New("g"), R"({"title":"Goal","metric":"days","target":100})", kStart);
    for (int i = 0; i < 15; ++i) Add(db, "reward", Ids::New("w"), R"({"title":"Cake","cost":40})", kStart);
    Add(db, "quit", "q_vessa", R"({"title":"Sugar","since":"2019-07-01"})", kStart);
    Add(db, "settings", "settings", R"({"lang":"fa","dayStart":4,"onboarded":true})", kStart);
    db.Unsynced.clear();  // a signed-in user: everything but the latest change has been synced
}

// Owns its directory on disk. A copy would name the same path, and whichever was destroyed first
// would delete it for both.
struct Folder {
    fs::path base, root;
    std::size_t docs = 0, bytes = 0, files = 0;

    Folder() {
        std::string pattern = (fs::temp_directory_path() / "tavrel-bench-XXXXXX").string();
        // mkdtemp replaces the six X's in place, so it needs the string's writable buffer, and
        // pattern then holds the real path.
        if (!::mkdtemp(pattern.data())) std::abort();
        base = pattern;
        root = base / "tavrel";
        Db db;
        Fill(db);
        Store store(root, db);
        if (!store.Save()) std::abort();
        for (const auto& d : db.Everything()) (void)d, ++docs;
        // Looks at the top level of root only, without descending into subfolders.
        for (const auto& e : fs::directory_iterator(root)) {
            ++files;
            bytes += static_cast<std::size_t>(e.file_size());
        }
    }
    void PrintSize() const {
        std::printf("store: %zu records in %zu files, %.1f MB\n", docs, files, static_cast<double>(bytes) / (1 << 20));
    }
    ~Folder() {
        // With an error_code, remove_all reports a filesystem error without throwing; an exception
        // leaving a destructor would end the program.
        std::error_code ec;
        fs::remove_all(base, ec);
    }
};

}  // namespace HeavyStore
