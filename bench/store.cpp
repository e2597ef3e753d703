// The device store of one heavy user over five years (50 tasks done daily, about 100,000 records):
// LoadAll, a Save after one change and ExportJson, with LoadAll printed as a ratio to reading the
// same files and parsing them with our Json alone (the cost of building the records on top), and
// the memory a loaded record holds.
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
#include "HeapCount.h"
#include "HeavyStore.h"
#include "core/Json.h"
#include "core/Store.h"

using namespace Tavrel::Core;
namespace fs = std::filesystem;

namespace {

using HeavyStore::Folder;

Folder& Data() {
    static Folder f;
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
    Data().PrintSize();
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
                    "records add %.0f%% (target under 40%%)\n",
                    andFree ? "freeing included" : "building only", pairLoad, pairParse, pairLoad / pairParse,
                    (pairLoad / pairParse - 1) * 100);
    }
    {
        std::size_t live = HeapCount::Live(), heap = HeapCount::MallocInUse();
        Loaded kept = LoadAll();
        double docs = static_cast<double>(Data().docs);
        std::printf("memory per loaded record: %.0f bytes (%.0f in the C heap), %.0f bytes on disk\n",
                    static_cast<double>(HeapCount::Live() - live) / docs,
                    static_cast<double>(HeapCount::MallocInUse() - heap) / docs, static_cast<double>(Data().bytes) / docs);
    }
    benchmark::Shutdown();
    return 0;
}
