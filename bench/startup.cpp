// A fresh process from start to a loaded five-year heavy-user store (the store of bench/store), one
// history walk and one notification plan: what the app does before its first frame can show. Each
// run spawns bench_startup_child and times it to the byte it writes when it got there ("Ready")
// and to its exit ("Exit", freeing included). App_FirstFrame does the same for the app itself,
// started headless over that store to its first drawn frame (bench_startup_app_child), and prints
// how that time splits.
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

// The app child's own split of each run, in ms: start-up step (store, services, fonts), first
// frame, first plan; and the process's start before main (the total less the first two).
struct Split {
    std::vector<double> fonts, startup, frame, plan, process;
};
Split& Splits() {
    static Split s;
    return s;
}

// Seconds from the spawn to the child's byte and to its exit; negative when it failed. What the
// child writes after the byte is kept in tail.
std::pair<double, double> RunOnce(const char* child, const std::string& folder, std::string* tail = nullptr) {
    int fds[2];
    if (::pipe(fds) != 0) return {-1, -1};
    std::string root = folder, fd = std::to_string(fds[1]);
    char* args[] = {const_cast<char*>(child), root.data(), fd.data(), nullptr};
    double start = Now();
    pid_t pid = 0;
    if (::posix_spawn(&pid, child, nullptr, nullptr, args, environ) != 0) return {-1, -1};
    ::close(fds[1]);
    char c = 0;
    bool ready = ::read(fds[0], &c, 1) == 1;
    double at = Now();
    char buf[256];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
        if (tail) tail->append(buf, static_cast<std::size_t>(n));
    int status = 0;
    ::waitpid(pid, &status, 0);
    double end = Now();
    ::close(fds[0]);
    if (!ready || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {-1, -1};
    return {at - start, end - start};
}

std::pair<double, double> RunOnce() { return RunOnce(TAVREL_STARTUP_CHILD, Data().root.string()); }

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

void App_FirstFrame(benchmark::State& st) {
    for (auto _ : st) {
        std::string tail;
        auto [ready, exit] = RunOnce(TAVREL_STARTUP_APP, Data().base.string(), &tail);
        double fonts = 0, startup = 0, frame = 0, plan = 0;
        if (ready < 0 || std::sscanf(tail.c_str(), "%lf %lf %lf %lf", &fonts, &startup, &frame, &plan) != 4) {
            st.SkipWithError("the app child failed");
            break;
        }
        Splits().fonts.push_back(fonts);
        Splits().startup.push_back(startup);
        Splits().frame.push_back(frame);
        Splits().plan.push_back(plan);
        Splits().process.push_back(ready * 1000 - fonts - startup - frame);
        st.SetIterationTime(ready);
    }
}
TAVREL_BENCH(App_FirstFrame)->UseManualTime();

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
    if (report.fastest.count("App_FirstFrame")) {
        const Split& s = Splits();
        std::printf("app start to its first frame, headless: %.0f ms (target under 600 ms); fastest parts: process "
                    "start %.0f ms, fonts %.0f ms, start-up step (store load and services) %.0f ms, first frame "
                    "%.0f ms; the first plan, due a second later, %.0f ms\n",
                    report.fastest["App_FirstFrame"], TavrelBench::Fastest(s.process), TavrelBench::Fastest(s.fonts),
                    TavrelBench::Fastest(s.startup), TavrelBench::Fastest(s.frame), TavrelBench::Fastest(s.plan));
    }
    benchmark::Shutdown();
    return 0;
}
