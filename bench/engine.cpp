// Complete, AddProgress, Undo and Skip on a heavy store (50 daily tasks used for one to five years, with check-ins,
// urges, focus sessions, goals and badges), with the checks they run timed apart, and the growth
// of each figure from one year of history to five.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Fastest.h"
#include "core/Clock.h"
#include "core/Days.h"
#include "core/Db.h"
#include "core/Doc.h"
#include "core/FixedTimeZone.h"
#include "core/FocusV.h"
#include "core/Ids.h"
#include "core/Json.h"
#include "core/Kinds.h"
#include "core/TaskV.h"
#include "rules/Engine.h"
#include "rules/Progress.h"
#include "rules/Rewards.h"
#include "rules/SeededRandom.h"
#include "rules/Stats.h"

using namespace Tavrel::Core;

namespace {

constexpr std::int32_t Today = 20454;  // 2026-01-01
constexpr int Tasks = 50;

std::int64_t Noon(std::int32_t day) { return std::int64_t{day} * Days::MsPerDay + 12 * Days::MsPerHour; }

struct Heavy {
    Db db;
    std::int64_t now = Noon(Today);
    Clock clock{std::make_shared<FixedTimeZone>(210), 4, [this] { return now; }};
    Engine engine{db, clock, std::make_shared<SeededRandom>(7)};
    std::int64_t stamp = 1;

    DocPtr Put(std::string_view kind, std::string id, MapPtr data) {
        auto doc = std::make_shared<Doc>(kind, std::move(id), std::move(data));
        db.Put(doc, ++stamp);
        return doc;
    }

    explicit Heavy(int years) {
        std::mt19937 rng(11);
        auto chance = [&](int percent) { return static_cast<int>(rng() % 100) < percent; };
        std::int32_t first = Today - 365 * years;
        auto settings = Json::NewMap();
        settings->Set("startedAt", Json(Noon(first)));
        settings->Set("vessaStart", Json(Noon(first)));
        Put(Kinds::Settings, std::string(Ids::SettingsId), settings);

        const char* types[] = {"check", "check", "count", "timer"};
        for (int i = 0; i < Tasks; ++i) {
            auto m = Json::NewMap();
            m->Set("title", Json("Task " + std::to_string(i)));
            m->Set("type", Json(types[i % 4]));
            m->Set("target", Json(i % 4 == 2 ? 8 : i % 4 == 3 ? 30 : 1));
            m->Set("difficulty", Json(1 + i % 4));
            m->Set("order", Json(i));
            Put(Kinds::Task, "t_" + std::to_string(i), m);
        }
        for (int g = 0; g < 5; ++g) {
            auto m = Json::NewMap();
            m->Set("title", Json("Goal " + std::to_string(g)));
            m->Set("metric", Json(g % 2 ? "count" : "days"));
            m->Set("target", Json(100000));
            auto ids = Json::NewList();
            for (int k = 0; k < 3; ++k) ids->emplace_back("t_" + std::to_string(g * 3 + k));
            m->Set("taskIds", Json(ids));
            Put(Kinds::Goal, "g_" + std::to_string(g), m);
        }
        // Every task is done on nine days of ten; today (and task 0's yesterday) stays open.
        for (std::int32_t day = first; day < Today; ++day) {
            std::string key = Days::Key(day);
            for (int i = 0; i < Tasks; ++i) {
                if (!chance(90)) continue;
                std::string taskId = "t_" + std::to_string(i);
                auto m = Json::NewMap();
                m->Set("taskId", Json(taskId));
                m->Set("day", Json(key));
                m->Set("at", Json(Noon(day) - 3 * Days::MsPerHour + i * 600000));
                m->Set("status", Json(chance(3) ? "skipped" : "done"));
                m->Set("value", Json(i % 4 == 2 ? 8 : i % 4 == 3 ? 30 : 1));
                m->Set("target", Json(i % 4 == 2 ? 8 : i % 4 == 3 ? 30 : 1));
                m->Set("xp", Json(20));
                m->Set("coins", Json(10));
                m->Set("source", Json("app"));
                m->Set("title", Json("Task " + std::to_string(i)));
                Put(Kinds::Completion, Ids::Completion(taskId, day), m);
            }
            auto k = Json::NewMap();
            k->Set("day", Json(key));
            k->Set("mood", Json(3));
            k->Set("xp", Json(10));
            k->Set("coins", Json(5));
            Put(Kinds::Checkin, Ids::Checkin(day), k);
            for (int u = 0; u < 2; ++u) {
                auto m = Json::NewMap();
                m->Set("at", Json(Noon(day) + u * 3600000));
                m->Set("day", Json(key));
                m->Set("intensity", Json(3));
                m->Set("xp", Json(19));
                m->Set("coins", Json(8));
                Put(Kinds::Urge, Ids::New("u"), m);
            }
            auto f = Json::NewMap();
            f->Set("startedAt", Json(Noon(day)));
            f->Set("minutes", Json(25));
            f->Set("status", Json("done"));
            f->Set("building", Json("cafe"));
            f->Set("day", Json(key));
            f->Set("xp", Json(25));
            f->Set("coins", Json(12));
            Put(Kinds::Focus, Ids::New("f"), f);
            if (day % 40 == 0) {
                auto s = Json::NewMap();
                s->Set("at", Json(Noon(day)));
                s->Set("day", Json(key));
                Put(Kinds::Slip, Ids::New("s"), s);
            }
        }
        db.Delete(Kinds::Completion, Ids::Completion("t_0", Today - 1), ++stamp);
        engine.EvaluateBadges();  // the badges the history has earned are held already
    }
};

Heavy& Store(int years) {
    static std::map<int, std::unique_ptr<Heavy>> stores;
    auto& s = stores[years];
    if (!s) s = std::make_unique<Heavy>(years);
    return *s;
}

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
