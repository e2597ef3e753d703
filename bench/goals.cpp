// The goal check on a heavy store: 50 tasks (ticked, counted and timed) used daily for one to five
// years, and twelve active goals of every measure that began on the first day of that history,
// so that each one sums its linked tasks' completions over years. Prints the growth of each
// figure from one year to five.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "Fastest.h"
#include "core/Clock.h"
#include "core/Days.h"
#include "core/Db.h"
#include "core/FixedTimeZone.h"
#include "core/GoalV.h"
#include "core/Ids.h"
#include "core/Json.h"
#include "core/Kinds.h"
#include "rules/Engine.h"
#include "rules/Goals.h"
#include "rules/SeededRandom.h"

using namespace Tavrel::Core;

namespace {

const std::int32_t kToday = Days::Parse("2026-12-27");
constexpr int kTasks = 50;
constexpr int kGoals = 12;

struct Heavy {
    Db db;
    std::int64_t now = std::int64_t{kToday} * Days::MsPerDay + 15 * Days::MsPerHour;
    Clock clock{std::make_shared<FixedTimeZone>(210), 4, [this] { return now; }};
    Engine engine{db, clock, std::make_shared<SeededRandom>(3)};
    std::int64_t stamp = 1;

    void Put(std::string_view kind, const std::string& id, const std::string& json) {
        db.Put(std::make_shared<Doc>(kind, id, Json::ParseObject(json)), ++stamp);
    }

    explicit Heavy(int years) {
        std::mt19937 rng(5);
        const std::int32_t first = kToday - years * 365 + 1;
        const char* types[] = {"check", "count", "timer"};
        const int targets[] = {1, 8, 30};
        for (int i = 0; i < kTasks; ++i) {
            // Every fourth task names its goal itself instead of being listed by it.
            std::string goal = i % 4 == 3 ? R"(,"goalId":"g_)" + std::to_string(i % kGoals) + R"(")" : "";
            Put(Kinds::Task, "t_" + std::to_string(i),
                R"({"title":"Task )" + std::to_string(i) + R"(","type":")" + types[i % 3] + R"(","target":)" +
                    std::to_string(targets[i % 3]) + R"(,"order":)" + std::to_string(i) + goal + "}");
        }
        const char* metrics[] = {"days", "count", "minutes", "milestones"};
        for (int g = 0; g < kGoals; ++g) {
            std::string ids;
            for (int k = 0; k < 4; ++k) ids += (k ? "," : "") + std::string(R"("t_)") + std::to_string(g * 4 + k) + '"';
            // A "milestones" goal without milestones is measured by its tasks' expected completions.
            Put(Kinds::Goal, "g_" + std::to_string(g),
                R"({"title":"Goal )" + std::to_string(g) + R"(","metric":")" + metrics[g % 4] +
                    R"(","target":10000000,"start":")" + Days::Key(first) + R"(","deadline":")" +
                    Days::Key(kToday + 30) + R"(","taskIds":[)" + ids + "]}");
        }
        for (std::int32_t d = first; d < kToday; ++d) {
            for (int i = 0; i < kTasks; ++i) {
                if (rng() % 10 == 0) continue;
                std::string task = "t_" + std::to_string(i);
                const char* status = rng() % 20 == 0 ? "progress" : "done";
                Put(Kinds::Completion, Ids::Completion(task, d),
                    R"({"taskId":")" + task + R"(","day":")" + Days::Key(d) + R"(","status":")" + status +
                        R"(","value":)" + std::to_string(targets[i % 3]) + R"(,"xp":20,"coins":10})");
            }
        }
    }
};

Heavy& Store(int years) {
    static std::map<int, std::unique_ptr<Heavy>> stores;
    auto& s = stores[years];
    if (!s) s = std::make_unique<Heavy>(years);
    return *s;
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
        for (const DocPtr& d : h.db.All(Kinds::Goal)) benchmark::DoNotOptimize(Goals::Compute(h.db, GoalV(d), kToday));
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
