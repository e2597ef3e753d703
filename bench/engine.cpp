// Complete, AddProgress, Undo and Skip on a heavy store (50 daily tasks used for one to five years, with check-ins,
// urges, focus sessions, goals and badges), with the checks they run timed apart, and the growth
// of each figure from one year of history to five.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "Fastest.h"
#include "HeavyHistory.h"
#include "core/FocusV.h"
#include "core/Kinds.h"
#include "core/TaskV.h"
#include "rules/Engine.h"
#include "rules/Progress.h"
#include "rules/Rewards.h"
#include "rules/Stats.h"

using namespace Tavrel::Core;

namespace {

using HeavyHistory::Heavy;
using HeavyHistory::Store;
using HeavyHistory::Today;

TaskV Task0(Heavy& h) { return TaskV(h.db.Get(Kinds::Task, "t_0")); }

// Each Complete is undone (and each Undo prepared) outside the measured time, so the store is
// the same on every iteration.
void Complete(benchmark::State& st) {
    Heavy& h = Store(static_cast<int>(st.range(0)));
    TaskV t = Task0(h);
    for (auto _ : st) {
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(h.engine.Complete(t, Today));
        st.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        h.engine.Undo(t, Today);
    }
}

void Undo(benchmark::State& st) {
    Heavy& h = Store(static_cast<int>(st.range(0)));
    TaskV t = Task0(h);
    for (auto _ : st) {
        h.engine.Complete(t, Today);
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(h.engine.Undo(t, Today));
        st.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

// The step that brings a counted task (target 8) to its target, which completes it.
void AddProgress(benchmark::State& st) {
    Heavy& h = Store(static_cast<int>(st.range(0)));
    TaskV t(h.db.Get(Kinds::Task, "t_2"));
    for (auto _ : st) {
        h.engine.AddProgress(t, Today, 7);
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(h.engine.AddProgress(t, Today, 1));
        st.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        h.engine.Undo(t, Today);
    }
}

void Skip(benchmark::State& st) {
    Heavy& h = Store(static_cast<int>(st.range(0)));
    TaskV t = Task0(h);
    for (auto _ : st) {
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(h.engine.Skip(t, Today));
        st.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        h.engine.Undo(t, Today);
    }
}

// A focus session linked to a check task completes it: the completion's checks run nested
// inside the session's, which share the badge check.
void FocusCompletes(benchmark::State& st) {
    Heavy& h = Store(static_cast<int>(st.range(0)));
    TaskV t = Task0(h);
    for (auto _ : st) {
        FocusV f = h.engine.StartFocus(25, "cafe", t.Id(), "");
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(h.engine.FinishFocus(f));
        st.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        h.engine.Undo(t, Today);
        h.engine.Remove(Kinds::Focus, f.Id());
    }
}

// The checks one completion runs, each on its own.
void Totals(benchmark::State& st) {
    Heavy& h = Store(static_cast<int>(st.range(0)));
    for (auto _ : st) benchmark::DoNotOptimize(Rewards::Compute(h.db));
}
void HistoryWalk(benchmark::State& st) {
    Heavy& h = Store(static_cast<int>(st.range(0)));
    for (auto _ : st) benchmark::DoNotOptimize(Progress::Walk(h.db, h.clock));
}
void BadgeSnapshot(benchmark::State& st) {
    Heavy& h = Store(static_cast<int>(st.range(0)));
    for (auto _ : st) benchmark::DoNotOptimize(Stats::Snapshot(h.db, h.clock));
}
void GoalCheck(benchmark::State& st) {
    Heavy& h = Store(static_cast<int>(st.range(0)));
    for (auto _ : st) benchmark::DoNotOptimize(h.engine.EvaluateGoals());
}

#define ENGINE_BENCH(fn) \
    BENCHMARK(fn)->Arg(1)->Arg(5)->ArgName("years")->Unit(benchmark::kMillisecond)->Repetitions(5)->ComputeStatistics( \
        "min", TavrelBench::Fastest)

ENGINE_BENCH(Complete)->UseManualTime()->Iterations(4);
ENGINE_BENCH(AddProgress)->UseManualTime()->Iterations(4);
ENGINE_BENCH(Undo)->UseManualTime()->Iterations(4);
ENGINE_BENCH(Skip)->UseManualTime()->Iterations(4);
ENGINE_BENCH(FocusCompletes)->UseManualTime()->Iterations(4);
ENGINE_BENCH(Totals);
ENGINE_BENCH(HistoryWalk);
ENGINE_BENCH(BadgeSnapshot);
ENGINE_BENCH(GoalCheck);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::AddCustomContext("figures", "fastest of 5");
    for (int years : {1, 5}) {
        Heavy& h = Store(years);
        std::printf("%d year(s): %zu completions, %zu check-ins, urges and focus sessions\n", years,
                    h.db.Count(Kinds::Completion, true),
                    h.db.Count(Kinds::Checkin) + h.db.Count(Kinds::Urge) + h.db.Count(Kinds::Focus));
    }
    TavrelBench::Collect report;
    benchmark::RunSpecifiedBenchmarks(&report);
    for (const char* fn : {"Complete", "AddProgress", "Undo", "Skip", "FocusCompletes", "Totals", "HistoryWalk", "BadgeSnapshot", "GoalCheck"}) {
        double one = report.fastest[std::string(fn) + "/years:1"], five = report.fastest[std::string(fn) + "/years:5"];
        if (one > 0 && five > 0)
            std::printf("%s: %.3f ms per operation with 1 year, %.3f ms with 5 years, growth %.2fx\n", fn, one, five,
                        five / one);
    }
    benchmark::Shutdown();
    return 0;
}
