// Planner::Build for one heavy user: 50 tasks of every schedule kind with two reminders each (some
// of them alarms, some missions), three nudges, two quiet rules, four alarms, three clean-streak
// trackers with slips, three goals with deadlines (two of them linked to tasks), a running timer and
// five years of history. The host replans two seconds after every change, so a build has to stay well inside
// one 60 Hz frame; the run prints the fastest build and exits with 1 when it takes 16 ms or more.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>

#include "Fastest.h"
#include "core/Clock.h"
#include "core/Days.h"
#include "core/Db.h"
#include "core/FixedTimeZone.h"
#include "core/Ids.h"
#include "core/Json.h"
#include "core/Kinds.h"
#include "loc/Loc.h"
#include "rules/Planner.h"

using namespace Tavrel::Core;

namespace {

constexpr int kTasks = 50;
constexpr int kHistoryDays = 1826;
constexpr double kFrameMs = 16;
const std::int32_t kToday = Days::Parse("2026-03-02");

struct HeavyUser {
    Db db;
    // 10:00 local in UTC+03:30.
    std::int64_t now = std::int64_t{kToday} * Days::MsPerDay + (600 - 210) * Days::MsPerMinute;
    Clock clock{std::make_shared<FixedTimeZone>(210), 4, [this] { return now; }};
    std::int64_t stamp = 1;

    void Put(std::string_view kind, const std::string& id, const std::string& json) {
        db.Put(std::make_shared<Doc>(kind, id, Json::ParseObject(json)), ++stamp);
    }

    HeavyUser() {
        std::mt19937 rng(7);
        Put(Kinds::Settings, "settings", R"({"lang":"fa","briefing":true,"review":true,"discreet":true,
            "startedAt":1614600000000,"defaultSound":"tav_chime",
            "nudges":[{"id":"n_a","time":"11:00","days":[],"enabled":true},
                      {"id":"n_b","time":"16:30","days":[0,1,2,3,4],"enabled":true,"loud":true},
                      {"id":"n_c","time":"20:15","days":[5,6],"enabled":true,"sound":"tav_bell"}],
            "quiet":[{"id":"q_n","from":"23:00","to":"07:00","enabled":true,"alarms":true,"mode":"skip","days":[]},
                     {"id":"q_w","from":"13:00","to":"14:00","enabled":true,"alarms":false,"mode":"delay","days":[0,1,2,3]}]})");

        const char* schedules[] = {
            R"({"kind":"daily"})",
            R"({"kind":"weekdays","days":[0,2,4]})",
            R"({"kind":"interval","every":3})",
            R"({"kind":"perWeek","perWeek":4})",
            R"({"kind":"monthly","monthDays":[1,10,20,-1],"calendar":"gregorian"})",
            R"({"kind":"todo"})",
            R"({"kind":"once","date":"2026-03-12"})",
            R"({"kind":"daily"})",
        };
        std::int32_t first = kToday - kHistoryDays;
        std::vector<std::string> tasks;
        for (int i = 0; i < kTasks; ++i) {
            std::string id = "t_" + std::to_string(i);
            tasks.push_back(id);
            std::string morning = Days::FormatTime(6 * 60 + 13 * i % 300);
            std::string evening = Days::FormatTime(17 * 60 + 7 * i % 360);
            Put(Kinds::Task, id,
                R"({"title":"کار شماره )" + std::to_string(i) + R"(","order":)" + std::to_string(i) +
                    R"(,"start":")" + Days::Key(first) + R"(","mission":)" + (i % 10 == 3 ? "true" : "false") +
                    R"(,"goalId":")" + (i == 10 ? "g_1" : i == 20 ? "g_2" : "") + R"(","schedule":)" +
                    schedules[i % 8] + R"(,"reminders":[{"id":"r_m","time":")" + morning +
                    R"(","sound":"","loud":false,"alarm":)" + (i % 12 == 0 ? "true" : "false") +
                    R"(,"vibrate":true},{"id":"r_e","time":")" + evening + R"(","sound":"tav_soft"}]})");
        }
        for (std::int32_t d = first; d < kToday; ++d)
            for (int i = 0; i < kTasks; ++i) {
                if (i % 8 == 5 || rng() % 10 == 0) continue;  // to-dos stay open; some days are missed
                Put(Kinds::Completion, Ids::Completion(tasks[i], d),
                    R"({"taskId":")" + tasks[i] + R"(","day":")" + Days::Key(d) + R"(","status":")" +
                        (rng() % 15 ? "done" : "skipped") + R"(","value":1,"target":1,"xp":20,"coins":3})");
            }

        Put(Kinds::Alarm, "a_wake", R"({"label":"بیدار شو","time":"06:15","days":[0,1,2,3,6]})");
        Put(Kinds::Alarm, "a_weekend", R"({"time":"08:30","days":[4,5],"taskId":"t_0"})");
        Put(Kinds::Alarm, "a_flight", R"({"label":"Flight","time":"04:40","date":"2026-03-15"})");
        Put(Kinds::Alarm, "a_old", R"({"time":"05:00","date":"2025-01-01"})");

        for (int q = 0; q < 3; ++q) {
            std::string id = "q_" + std::to_string(q);
            Put(Kinds::Quit, id, R"({"title":"ترک )" + std::to_string(q) + R"(","order":)" + std::to_string(q) +
                                     R"(,"discreet":)" + (q == 0 ? "true" : "false") + R"(,"start":1614600000000})");
            for (int s = 0; s < 40; ++s)
                Put(Kinds::Slip, Ids::New("s"),
                    R"({"quitId":")" + id + R"(","at":)" +
                        std::to_string(1614600000000 + (s + 1) * (q + 1) * 9 * Days::MsPerDay) + "}");
        }

        // Goals with deadlines in the range: milestones only, distinct days of a linked task, and
        // the completions two linked tasks are scheduled for. The linked ones read five years of
        // their tasks' history.
        Put(Kinds::Goal, "g_0", R"({"title":"هدف ۰","start":")" + Days::Key(kToday - 40) + R"(","deadline":")" +
                                    Days::Key(kToday + 2) + R"(","milestones":[{"done":true},{"done":false},{"done":false}]})");
        Put(Kinds::Goal, "g_1", R"({"title":"هدف ۱","start":")" + Days::Key(kToday - 60) + R"(","deadline":")" +
                                    Days::Key(kToday + 9) + R"(","metric":"days","target":60})");
        Put(Kinds::Goal, "g_2", R"({"title":"هدف ۲","start":")" + Days::Key(kToday - 90) + R"(","deadline":")" +
                                    Days::Key(kToday + 16) + R"(","taskIds":["t_1"]})");
    }
};

HeavyUser& User() {
    static HeavyUser user;
    return user;
}

std::string Text(std::string_view key) { return Loc::T(key); }

void Build(benchmark::State& state) {
    HeavyUser& u = User();
    std::int64_t timerEnd = u.now + 25 * Days::MsPerMinute;
    std::size_t entries = 0;
    for (auto _ : state) {
        Plan plan = Planner::Build(u.db, u.clock, &Text, timerEnd, "تمرکز");
        entries = plan.Entries.size();
        benchmark::DoNotOptimize(plan);
    }
    state.counters["entries"] = static_cast<double>(entries);
}
TAVREL_BENCH(Build);

// What the host does with it: the plan as compact JSON.
void BuildAndWrite(benchmark::State& state) {
    HeavyUser& u = User();
    std::int64_t timerEnd = u.now + 25 * Days::MsPerMinute;
    for (auto _ : state) {
        std::string json = Json::Write(Json(Planner::Build(u.db, u.clock, &Text, timerEnd, "تمرکز").ToJson()));
        benchmark::DoNotOptimize(json);
    }
}
TAVREL_BENCH(BuildAndWrite);

}  // namespace

int main(int argc, char** argv) {
    Loc::Lang = "fa";
    User();
    benchmark::Initialize(&argc, argv);
    TavrelBench::Collect reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (!reporter.fastest.count("Build")) return 0;  // filtered out
    double build = reporter.fastest["Build"];
    std::printf("Planner::Build, heavy user: %.3f ms (budget %.0f ms); with the JSON: %.3f ms\n", build, kFrameMs,
                reporter.fastest["BuildAndWrite"]);
    return build < kFrameMs ? 0 : 1;
}
