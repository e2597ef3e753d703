// The goal check on the heavy history the engine benchmark uses (50 tasks, ticked, counted and
// timed, used daily for one to five years), with twelve more active goals of every measure that
// began on the first day of that history, so that each one sums its linked tasks' completions over
// years. Prints the growth of each figure from one year to five.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "Fastest.h"
#include "HeavyHistory.h"
#include "core/Days.h"
#include "core/Db.h"
#include "core/GoalV.h"
#include "core/Json.h"
#include "core/Kinds.h"
#include "rules/Engine.h"
#include "rules/Goals.h"

using namespace Tavrel::Core;

namespace {

using HeavyHistory::Heavy;
using HeavyHistory::Today;
constexpr int kGoals = 12;

// The shared history with the goals added once per length of history.
Heavy& Store(int years) {
    static std::map<int, bool> added;
    Heavy& h = HeavyHistory::Store(years);
    if (added[years]) return h;
    added[years] = true;
    const std::int32_t first = Today - 365 * years;
    const char* metrics[] = {"days", "count", "minutes", "milestones"};
    for (int g = 0; g < kGoals; ++g) {
        std::string id = "g_all" + std::to_string(g);
        std::string ids;
        for (int k = 0; k < 4; ++k) ids += (k ? "," : "") + std::string(R"("t_)") + std::to_string(g * 4 + k) + '"';
        // A "milestones" goal without milestones is measured by its tasks' expected completions.
        h.Put(Kinds::Goal, id,
              Json::ParseObject(R"({"title":"Goal )" + std::to_string(g) + R"(","metric":")" + metrics[g % 4] +
                                R"(","target":10000000,"start":")" + Days::Key(first) + R"(","deadline":")" +
                                Days::Key(Today + 30) + R"(","taskIds":[)" + ids + "]}"));
    }
    // Every fourth task also names a goal itself instead of only being listed by it.
    for (int i = 3; i < HeavyHistory::Tasks; i += 4) {
        DocPtr task = h.db.Get(Kinds::Task, "t_" + std::to_string(i))->Copy();
        task->Set("goalId", Json("g_all" + std::to_string(i % kGoals)));
        h.db.Put(task, ++h.stamp);
    }
    return h;
}

// What a completion runs after its day check: no goal reaches its target, so nothing is written.
void EvaluateGoals(benchmark::State& st) {
    Heavy& h = Store(static_cast<int>(st.range(0)));
    for (auto _ : st) benchmark::DoNotOptimize(h.engine.EvaluateGoals());
}

// The progress of every goal, as the goal list shows it.
void GoalsCompute(benchmark::State& st) {
    Heavy& h = Store(static_cast<int>(st.range(0)));
    for (auto _ : st)
        for (const DocPtr& d : h.db.All(Kinds::Goal)) benchmark::DoNotOptimize(Goals::Compute(h.db, GoalV(d), Today));
}

#define GOALS_BENCH(fn) \
    BENCHMARK(fn)->Arg(1)->Arg(5)->ArgName("years")->Unit(benchmark::kMillisecond)->Repetitions(5)->ComputeStatistics( \
        "min", TavrelBench::Fastest)

GOALS_BENCH(EvaluateGoals);
GOALS_BENCH(GoalsCompute);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::AddCustomContext("figures", "fastest of 5");
    for (int years : {1, 5})
        std::printf("%d year(s): %zu completions, %zu goals\n", years, Store(years).db.Count(Kinds::Completion),
                    Store(years).db.Count(Kinds::Goal));
    TavrelBench::Collect report;
    benchmark::RunSpecifiedBenchmarks(&report);
    for (const char* fn : {"EvaluateGoals", "GoalsCompute"}) {
        double one = report.fastest[std::string(fn) + "/years:1"], five = report.fastest[std::string(fn) + "/years:5"];
        if (one > 0 && five > 0)
            std::printf("%s: %.3f ms with 1 year, %.3f ms with 5 years, growth %.2fx\n", fn, one, five, five / one);
    }
    benchmark::Shutdown();
    return 0;
}
