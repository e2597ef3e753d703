// The device store of one heavy user over five years (50 tasks done daily, about 100,000 records):
// LoadAll, a Save after one change and ExportJson, with LoadAll printed as a ratio to reading the
// same files and parsing them with our Json alone (the cost of building the records on top).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/Days.h"
#include "core/Db.h"
#include "core/Ids.h"
#include "Fastest.h"
#include "core/Json.h"
#include "core/Store.h"

using namespace Tavrel::Core;
namespace fs = std::filesystem;

namespace {

constexpr int kTasks = 50;
constexpr int kDays = 1826;
constexpr std::int64_t kStart = 1561939200000;  // 2019-07-01T00:00:00Z

MapPtr Obj(const std::string& text) { return Json::ParseObject(text); }

void Add(Db& db, std::string_view kind, const std::string& id, const std::string& data, std::int64_t at) {
    db.Put(std::make_shared<Doc>(kind, id, Obj(data)), at);
}

// Records shaped like the app's own: completions with the fields the rules write, and the other
// kinds in the numbers one busy user makes in five years.
void Fill(Db& db) {
    std::mt19937 rng(11);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const std::int32_t first = Days::Parse("2019-07-01");
    const char* titles[] = {"\u0645\u0637\u0627\u0644\u0639\u0647", "Morning run", "\u0646\u0648\u0634\u06cc\u062f\u0646 \u0622\u0628",
                            "Practice piano", "Journal"};
    std::vector<std::string> tasks;
    for (int t = 0; t < kTasks; ++t) {
        std::string id = Ids::New("t");
        tasks.push_back(id);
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
        std::int64_t at = kStart + static_cast<std::int64_t>(d) * Days::MsPerDay + 20 * Days::MsPerHour;
        for (int t = 0; t < kTasks; ++t) {
            char buf[512];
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

struct Fixture {
    fs::path base, root;
    std::size_t docs = 0, bytes = 0, files = 0;

    Fixture() {
        std::string pattern = (fs::temp_directory_path() / "tavrel-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        base = pattern;
        root = base / "tavrel";
        Db db;
        Fill(db);
        Store store(root, db);
        if (!store.Save()) std::abort();
        for (const auto& d : db.Everything()) (void)d, ++docs;
        for (const auto& e : fs::directory_iterator(root)) {
            ++files;
            bytes += static_cast<std::size_t>(e.file_size());
        }
    }
    ~Fixture() {
        std::error_code ec;
        fs::remove_all(base, ec);
    }
};

Fixture& Data() {
    static Fixture f;
    return f;
}

std::string ReadFile(const fs::path& path) {
    std::string text;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return text;
    struct stat st {};
    if (::fstat(fd, &st) == 0) text.reserve(static_cast<std::size_t>(st.st_size));
    char buf[1 << 16];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
    ::close(fd);
    return text;
}

// Each call returns what it built, so that a timing can stop before it is dropped: start-up waits
// for the building, the end of the process pays for the freeing.
struct Loaded {
    std::unique_ptr<Db> db = std::make_unique<Db>();
};

Loaded LoadAll() {
    Loaded out;
    Store store(Data().root, *out.db);
    benchmark::DoNotOptimize(store.LoadAll());
    return out;
}

// The floor under LoadAll: the same files read and parsed, every tree kept.
std::vector<Json> ReadAndParse() {
    std::vector<Json> trees;
    trees.reserve(Data().files);
    for (const auto& e : fs::directory_iterator(Data().root)) trees.push_back(Json::Parse(ReadFile(e.path())));
    return trees;
}

// The table gives the whole cost of a call, dropping what it built included.
template <class F>
void Timed(benchmark::State& st, F f) {
    for (auto _ : st) benchmark::DoNotOptimize(f());
}

void Store_LoadAll(benchmark::State& st) {
    Timed(st, LoadAll);
    st.counters["docs"] = static_cast<double>(Data().docs);
}

void Json_ReadAndParse(benchmark::State& st) {
    Timed(st, ReadAndParse);
    st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations() * Data().bytes));
}

// CPU milliseconds of one call, CPU time so that other work on a shared machine counts less. With
// `andFree` the time includes dropping what the call built (the whole cost), else only building it
// (what start-up waits for).
template <class F>
double CpuMs(F f, bool andFree) {
    timespec a{}, b{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &a);
    {
        auto kept = f();
        if (!andFree) ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &b);
    }
    if (andFree) ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &b);
    return static_cast<double>(b.tv_sec - a.tv_sec) * 1e3 + static_cast<double>(b.tv_nsec - a.tv_nsec) / 1e6;
}

std::map<std::string, std::uint64_t> Inodes(const fs::path& root) {
    std::map<std::string, std::uint64_t> out;
    for (const auto& e : fs::directory_iterator(root)) {
        struct stat st {};
        ::stat(e.path().c_str(), &st);
        out[e.path().filename().string()] = st.st_ino;
    }
    return out;
}

void Store_SaveAfterOneChange(benchmark::State& st) {
    Db db;
    Store store(Data().root, db);
    store.LoadAll();
    std::vector<DocPtr> picks;
    for (const auto& d : db.All("completion")) picks.push_back(d);
    std::size_t n = 0;
    auto change = [&] {
        DocPtr edit = picks[(n++ * 7919) % picks.size()]->Copy();
        edit->Set("value", static_cast<std::int64_t>(n));
        db.Put(edit, edit->UpdatedAt + 1);
    };
    // A rename gives a rewritten file a new inode: count what one save replaced.
    auto before = Inodes(Data().root);
    change();
    if (!store.Save()) st.SkipWithError(store.LastError.c_str());
    auto after = Inodes(Data().root);
    int rewritten = 0;
    for (const auto& [name, ino] : after) rewritten += before.count(name) && before[name] == ino ? 0 : 1;
    if (rewritten != 2 || after.size() != before.size()) st.SkipWithError("a save after one change wrote other files");
    for (auto _ : st) {
        change();
        if (!store.Save()) st.SkipWithError(store.LastError.c_str());
    }
    st.counters["files"] = rewritten;
}

void Store_ExportJson(benchmark::State& st) {
    Db db;
    Store store(Data().root, db);
    store.LoadAll();
    std::size_t size = 0;
    for (auto _ : st) {
        std::string text = store.ExportJson();
        size = text.size();
        benchmark::DoNotOptimize(text);
    }
    st.counters["MB"] = static_cast<double>(size) / (1 << 20);
}

TAVREL_BENCH(Json_ReadAndParse);
TAVREL_BENCH(Store_LoadAll);
TAVREL_BENCH(Store_SaveAfterOneChange);
TAVREL_BENCH(Store_ExportJson);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::AddCustomContext("figures", "fastest of 5");
    std::printf("store: %zu records in %zu files, %.1f MB\n", Data().docs, Data().files,
                static_cast<double>(Data().bytes) / (1 << 20));
    TavrelBench::Collect report;
    benchmark::RunSpecifiedBenchmarks(&report);
    double load = report.fastest["Store_LoadAll"], parse = report.fastest["Json_ReadAndParse"];
    if (load > 0 && parse > 0)
        std::printf("LoadAll %.1f ms, read and parse %.1f ms (fastest wall time): ratio %.2fx\n", load, parse,
                    load / parse);
    // The two in turns, fastest CPU time of each, so that a busy machine weighs on both alike.
    for (bool andFree : {true, false}) {
        double pairLoad = 1e300, pairParse = 1e300;
        for (int i = 0; i < 7; ++i) {
            pairParse = std::min(pairParse, CpuMs(ReadAndParse, andFree));
            pairLoad = std::min(pairLoad, CpuMs(LoadAll, andFree));
        }
        std::printf("in turns, %s: LoadAll %.1f ms, read and parse %.1f ms (fastest CPU time of 7): ratio %.2fx, "
                    "records add %.0f%% (target under 50%%)\n",
                    andFree ? "freeing included" : "building only", pairLoad, pairParse, pairLoad / pairParse,
                    (pairLoad / pairParse - 1) * 100);
    }
    benchmark::Shutdown();
    return 0;
}
