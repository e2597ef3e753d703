// Walk, CurrentStreak and Quits::Compute over one, two and five years of a heavy user's history
// (50 tasks of every schedule kind, most due days done, freezes, three clean-streak trackers with
// slips and daily urges). Prints each time, the growth from one to five years and its exponent:
// the work is days x tasks, so with the tasks fixed the exponent in days should stay near 1. A
// baseline of bare completion lookups shows how much of the growth is the store's, whose records
// outgrow the caches; the run exits with 1 when a rule grows faster than both allow.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Fastest.h"
#include "core/Clock.h"
#include "core/CompletionV.h"
#include "core/Days.h"
#include "core/Db.h"
#include "core/FixedTimeZone.h"
#include "core/Ids.h"
#include "core/Json.h"
#include "core/Kinds.h"
#include "core/QuitV.h"
#include "core/SettingsV.h"
#include "core/TaskV.h"
#include "rules/Progress.h"
#include "rules/Quits.h"

using namespace Tavrel::Core;

namespace {

constexpr int kTasks = 50;
constexpr int kYears[] = {1, 2, 5};
const std::int32_t kToday = Days::Parse("2026-12-27");

struct Heavy {
    Db db;
    std::int64_t now = std::int64_t{kToday} * Days::MsPerDay + 15 * Days::MsPerHour;
    Clock clock{std::make_shared<FixedTimeZone>(210), 4, [this] { return now; }};
    std::int64_t stamp = 1;

    void Put(std::string_view kind, const std::string& id, const std::string& json) {
        db.Put(std::make_shared<Doc>(kind, id, Json::ParseObject(json)), ++stamp);
    }
    void Mark(const std::string& task, std::int32_t day, const char* status) {
        Put(Kinds::Completion, Ids::Completion(task, day),
            R"({"taskId":")" + task + R"(","day":")" + Days::Key(day) + R"(","status":")" + status + R"(","xp":20})");
    }
};

std::unique_ptr<Heavy> MakeHeavy(int years) {
    auto h = std::make_unique<Heavy>();
    std::mt19937 rng(11);
    auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
    const std::int32_t first = kToday - years * 365 + 1;
    const std::string start = Days::Key(first);
    h->db.Settings().SetStartedAt(std::int64_t{first} * Days::MsPerDay);

    const char* schedules[] = {
        R"({"kind":"daily"})", R"({"kind":"daily"})", R"({"kind":"daily"})", R"({"kind":"daily"})",
        R"({"kind":"daily"})", R"({"kind":"weekdays","days":[1,3,5]})", R"({"kind":"interval","every":3})",
        R"({"kind":"perWeek","perWeek":3})", R"({"kind":"monthly","monthDays":[1,15,-1]})", R"({"kind":"todo"})",
    };
    for (int i = 0; i < kTasks; ++i) {
        std::string id = "t_" + std::to_string(i);
        std::string data = R"({"title":"Task )" + std::to_string(i) + R"(","order":)" + std::to_string(i) +
                           R"(,"mission":)" + (i % 7 == 0 ? "true" : "false") + R"(,"start":")" + start +
                           R"(","schedule":)" + schedules[i % 10] + "}";
        h->Put(Kinds::Task, id, data);
    }
    // Completions on roughly what each kind asks for: most due days done, a few skipped or half done.
    for (std::int32_t d = first; d <= kToday; ++d) {
        std::int32_t y, m, dom;
        Days::ToCivil(d, y, m, dom);
        std::int32_t w = Days::DayOfWeek(d);
        for (int i = 0; i < kTasks; ++i) {
            std::string id = "t_" + std::to_string(i);
            bool due = true;
            switch (i % 10) {
                case 5: due = w == 1 || w == 3 || w == 5; break;
                case 6: due = (d - first) % 3 == 0; break;
                case 7: due = chance(3.0 / 7); break;
                case 8: due = dom == 1 || dom == 15 || dom == Days::DaysInMonth(y, m); break;
                case 9: due = d == first + (i * 37) % (kToday - first + 1); break;
                default: break;
            }
            if (!due) continue;
            if (chance(0.85)) h->Mark(id, d, "done");
            else if (chance(0.3)) h->Mark(id, d, "skipped");
            else if (chance(0.3)) h->Mark(id, d, "progress");
        }
        if ((d - first) % 61 == 40) h->Put(Kinds::Freeze, Ids::Freeze(d), R"({"day":")" + Days::Key(d) + R"("})");
    }
    // Three trackers from the first day, a slip about every 25 days and most days an urge.
    for (int q = 0; q < 3; ++q) {
        std::string id = "q_" + std::to_string(q);
        h->Put(Kinds::Quit, id,
               R"({"title":"Quit","start":)" + std::to_string(std::int64_t{first} * Days::MsPerDay) +
                   R"(,"costPerDay":2.75,"minutesPerDay":30,"order":)" + std::to_string(q) + "}");
        int n = 0;
        for (std::int32_t d = first; d <= kToday; ++d) {
            std::int64_t at = std::int64_t{d} * Days::MsPerDay + (rng() % 86400) * 1000;
            if (chance(1.0 / 25))
                h->Put(Kinds::Slip, "s_" + id + "_" + std::to_string(++n),
                       R"({"quitId":")" + id + R"(","at":)" + std::to_string(at) + "}");
            if (chance(0.7))
                h->Put(Kinds::Urge, "u_" + id + "_" + std::to_string(++n),
                       R"({"quitId":")" + id + R"(","at":)" + std::to_string(at) + R"(,"day":")" + Days::Key(d) +
                           R"(","xp":15})");
        }
    }
    return h;
}

Heavy& HeavyOf(int years) {
    static std::map<int, std::unique_ptr<Heavy>> stores;
    auto& h = stores[years];
    if (!h) h = MakeHeavy(years);
    return *h;
}

void Walk(benchmark::State& st) {
    Heavy& h = HeavyOf(static_cast<int>(st.range(0)));
    for (auto _ : st) benchmark::DoNotOptimize(Progress::Walk(h.db, h.clock));
}
void CurrentStreak(benchmark::State& st) {
    Heavy& h = HeavyOf(static_cast<int>(st.range(0)));
    // A low bar makes every day good, so that the streak runs back over the whole history.
    SettingsV s = h.db.Settings();
    s.SetGoodDayPercent(10);
    for (auto _ : st) benchmark::DoNotOptimize(Progress::CurrentStreak(h.db, h.clock));
    s.SetGoodDayPercent(70);
}
void QuitsCompute(benchmark::State& st) {
    Heavy& h = HeavyOf(static_cast<int>(st.range(0)));
    QuitV quit = *Quits::Get(h.db, "q_0");
    for (auto _ : st) benchmark::DoNotOptimize(Quits::Compute(h.db, quit, h.clock, true));
}

// The floor under Walk: one completion lookup and status read per task and day, with no rules.
// Its growth is the store's own as the records outgrow the caches.
void StoreLookups(benchmark::State& st) {
    Heavy& h = HeavyOf(static_cast<int>(st.range(0)));
    std::vector<std::string> ids;
    for (int i = 0; i < kTasks; ++i) ids.push_back("t_" + std::to_string(i));
    const std::int32_t first = kToday - static_cast<std::int32_t>(st.range(0)) * 365 + 1;
    for (auto _ : st) {
        int done = 0;
        for (std::int32_t d = first; d <= kToday; ++d)
            for (const std::string& id : ids)
                if (DocPtr doc = h.db.CompletionFor(id, d)) done += CompletionV(doc).Status() == "done";
        benchmark::DoNotOptimize(done);
    }
}

// Nine repetitions rather than five: the three sizes run interleaved (see main).
#define HISTORY_BENCH(fn)                                                                                  \
    BENCHMARK(fn)->Arg(1)->Arg(2)->Arg(5)->ArgName("years")->Unit(benchmark::kMillisecond)->Repetitions(9) \
        ->ComputeStatistics("min", TavrelBench::Fastest)->ReportAggregatesOnly(true)

HISTORY_BENCH(Walk);
HISTORY_BENCH(CurrentStreak);
HISTORY_BENCH(QuitsCompute);
HISTORY_BENCH(StoreLookups);

}  // namespace

int main(int argc, char** argv) {
    // The machine may be busy: repetitions of the three sizes run interleaved, so that a change of
    // load falls on all of them alike, and each figure is the fastest of nine.
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    benchmark::AddCustomContext("figures", "fastest of 9");
    for (int years : kYears) {
        Heavy& h = HeavyOf(years);
        std::printf("%d year(s): %zu completions, %zu slips, %zu urges\n", years, h.db.Count(Kinds::Completion),
                    h.db.Count(Kinds::Slip), h.db.Count(Kinds::Urge));
    }
    TavrelBench::Collect report;
    benchmark::RunSpecifiedBenchmarks(&report);
    // Five years hold 5x the days of one (the tasks stay at 50), so exponent 1 is linear growth.
    std::map<std::string, double> exponent;
    for (const char* fn : {"Walk", "CurrentStreak", "QuitsCompute", "StoreLookups"}) {
        double one = report.fastest[std::string(fn) + "/years:1"], five = report.fastest[std::string(fn) + "/years:5"];
        if (one <= 0 || five <= 0) continue;
        exponent[fn] = std::log(five / one) / std::log(5.0);
        std::printf("%s: 1 year %.3f ms, 2 years %.3f ms, 5 years %.3f ms; growth 1->5 years %.2fx, exponent %.2f",
                    fn, one, report.fastest[std::string(fn) + "/years:2"], five, five / one, exponent[fn]);
        if (std::string(fn) != "QuitsCompute") std::printf(" (%.0f ns per day and task)", five * 1e6 / (5 * 365 * kTasks));
        std::printf("\n");
    }
    // The rules may grow no faster than the store's own lookups under them (plus noise), and at
    // worst as days x tasks with some allowance for caches.
    bool linear = true;
    for (const char* fn : {"Walk", "CurrentStreak", "QuitsCompute"})
        if (exponent.count(fn) && exponent[fn] > std::max(1.15, exponent["StoreLookups"] + 0.1)) linear = false;
    std::printf("%s\n", linear ? "growth: no faster than linear in days x tasks"
                               : "growth: FASTER than linear in days x tasks");
    benchmark::Shutdown();
    return linear ? 0 : 1;
}
