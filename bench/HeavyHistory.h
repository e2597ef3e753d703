/*
 * Writes a whole history straight into a Db, without the engine's own actions, then lets the
 * engine award the badges it has earned. Settings, tasks and goals come first, then one pass over
 * the days, then one deletion, each of these writes taking the next value of stamp. Store gives
 * every caller the same Heavy for a given number of years, so a benchmark that changes it has to
 * put it back before the next one runs.
 */
#pragma once

// The history of one heavy user, shared by the benchmarks of the rules: 50 daily tasks (ticked,
// counted and timed) used for one to five years, with check-ins, urges, focus sessions, slips,
// goals and the badges the history has earned, in a store built once per length of history.
#include <map>
#include <memory>
#include <random>
#include <string>

#include "core/Clock.h"
#include "core/Days.h"
#include "core/Db.h"
#include "core/Doc.h"
#include "core/FixedTimeZone.h"
#include "core/Ids.h"
#include "core/Json.h"
#include "core/Kinds.h"
#include "rules/Engine.h"
#include "rules/SeededRandom.h"

namespace HeavyHistory {

using namespace Tavrel::Core;

constexpr std::int32_t Today = 20454;  // 2026-01-01
constexpr int Tasks = 50;

inline std::int64_t Noon(std::int32_t day) { return std::int64_t{day} * Days::MsPerDay + 12 * Days::MsPerHour; }

// The clock's lambda captures this and reads now, and the engine is built from db and clock, so
// the members must keep this order and a Heavy must stay at one address.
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
        // True for draws 0 to percent - 1 out of 0 to 99. The seed is fixed, so an extra call in
        // the loops shifts every later draw.
        auto chance = [&](int percent) { return static_cast<int>(rng() % 100) < percent; };
        std::int32_t first = Today - 365 * years;
        auto settings = Json::NewMap();
        settings->Set("startedAt", Json(Noon(first)));
        settings->Set("vessaStart", Json(Noon(first)));
        Put(Kinds::Settings, std::string(Ids::SettingsId), settings);

        // Indexed by i % 4: tasks 2, 6, 10 and so on have target 8, tasks 3, 7, 11 and so on have
        // 30, the rest 1. The completions repeat these numbers as value and target, so change them
        // together.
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
        // Goals take three tasks each, t_0 to t_14 in all. The target stays out of reach: even
        // with values summed, goal 3 (tasks 9 to 11) gets at most 1 + 8 + 30 = 39 a day, 71175
        // over 1825 days.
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
            // Tests the day number itself, not the distance from first: one year (20089 to 20453)
            // holds 9 multiples of 40, five years hold 46.
            if (day % 40 == 0) {
                auto s = Json::NewMap();
                s->Set("at", Json(Noon(day)));
                s->Set("day", Json(key));
                Put(Kinds::Slip, Ids::New("s"), s);
            }
        }
        // The id is rebuilt from task and day just as the loop made it. The 90% draw may have left
        // this day empty already; it ends up open either way.
        db.Delete(Kinds::Completion, Ids::Completion("t_0", Today - 1), ++stamp);
        engine.EvaluateBadges();  // the badges the history has earned are held already
    }
};

inline Heavy& Store(int years) {
    static std::map<int, std::unique_ptr<Heavy>> stores;
    // A new key gives an empty pointer, filled once below. Each Heavy has its own heap block, so
    // references handed out earlier stay valid when another length is added.
    auto& s = stores[years];
    if (!s) s = std::make_unique<Heavy>(years);
    return *s;
}

}  // namespace HeavyHistory
