// A fresh process from start to a loaded five-year heavy-user store (the store of bench/store), one
// history walk and one notification plan: what the app does before its first frame can show. Each
// run spawns bench_startup_child and times it to the byte it writes when it got there ("Ready")
// and to its exit ("Exit", freeing included).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "Fastest.h"
#include "HeavyStore.h"

extern char** environ;

namespace {

HeavyStore::Folder& Data() {
    static HeavyStore::Folder f;
    return f;
}

double Now() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Seconds from the spawn to the child's byte and to its exit; negative when it failed.
std::pair<double, double> RunOnce() {
    int fds[2];
    if (::pipe(fds) != 0) return {-1, -1};
    std::string root = Data().root.string(), fd = std::to_string(fds[1]);
    char* args[] = {const_cast<char*>(TAVREL_STARTUP_CHILD), root.data(), fd.data(), nullptr};
    double start = Now();
    pid_t pid = 0;
    if (::posix_spawn(&pid, TAVREL_STARTUP_CHILD, nullptr, nullptr, args, environ) != 0) return {-1, -1};
    ::close(fds[1]);
    char c = 0;
    bool ready = ::read(fds[0], &c, 1) == 1;
    double at = Now();
    int status = 0;
    ::waitpid(pid, &status, 0);
    double end = Now();
    ::close(fds[0]);
    if (!ready || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {-1, -1};
    return {at - start, end - start};
}

template <bool ToExit>
void Startup(benchmark::State& st) {
    for (auto _ : st) {
        auto [ready, exit] = RunOnce();
        if (ready < 0) {
            st.SkipWithError("the child failed");
            break;
        }
        st.SetIterationTime(ToExit ? exit : ready);
    }
}
void Startup_Ready(benchmark::State& st) { Startup<false>(st); }
void Startup_Exit(benchmark::State& st) { Startup<true>(st); }

TAVREL_BENCH(Startup_Ready)->UseManualTime();
TAVREL_BENCH(Startup_Exit)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::AddCustomContext("figures", "fastest of 5");
    Data().PrintSize();
    TavrelBench::Collect report;
    benchmark::RunSpecifiedBenchmarks(&report);
    if (report.fastest.count("Startup_Ready"))
        std::printf("start to a loaded store, one walk and one plan: %.0f ms (target under 250 ms); to exit %.0f ms\n",
                    report.fastest["Startup_Ready"], report.fastest["Startup_Exit"]);
    benchmark::Shutdown();
    return 0;
}
