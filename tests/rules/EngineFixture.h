#pragma once

// The rules' small store (a fixed UTC clock, day start 04:00) with the engine, a forced random
// source and the log entries it wrote. Records go in as JSON texts and come back out as compact
// JSON, so a test states the very data it expects; "NOW" in an expected text stands for the
// clock's now.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "SmallStore.h"
#include "core/Days.h"
#include "core/Doc.h"
#include "core/GoalV.h"
#include "core/Ids.h"
#include "core/Json.h"
#include "core/Kinds.h"
#include "core/LogEntry.h"
#include "core/Reaction.h"
#include "core/TaskV.h"
#include "rules/Engine.h"
#include "rules/Rewards.h"
#include "rules/ScriptedRandom.h"

namespace Tavrel::Core::EngineTesting {

// 2024-03-10, a Sunday.
constexpr std::int32_t T = 19792;

inline std::int64_t TimeOf(std::int32_t day, std::int32_t hour, std::int32_t minute = 0) {
    return std::int64_t{day} * Days::MsPerDay + hour * Days::MsPerHour + minute * Days::MsPerMinute;
}

// The rules' small store with the engine over it.
class EngineTest : public ::testing::Test, protected Testing::SmallStore {
protected:
    std::shared_ptr<ScriptedRandom> rng = std::make_shared<ScriptedRandom>(std::initializer_list<ScriptedRandom::Draw>{});
    Engine engine{db, clock, rng};
    std::vector<LogEntry> logs;

    EngineTest() {
        now = TimeOf(T, 12);
        engine.OnLog = [this](const LogEntry& e) { logs.push_back(e); };
    }

    // The draws the next operations must make, in order; a draw off the script fails the test.
    void Script(std::initializer_list<ScriptedRandom::Draw> draws) {
        rng = std::make_shared<ScriptedRandom>(draws);
        engine.Rng = rng;
    }
    static ScriptedRandom::Draw NoCrit() { return ScriptedRandom::D(0.5); }

    void Tombstone(std::string_view kind, std::string_view id, std::string_view json = "{}") {
        Put(kind, id, json);
        Delete(kind, id);
    }
    GoalV Goal(std::string_view id, std::string_view json) { return GoalV(Put(Kinds::Goal, id, json)); }
    TaskV Stored(std::string_view id) { return TaskV(db.Get(Kinds::Task, id)); }
    // A done completion written straight into the store.
    void Done(const TaskV& t, std::int32_t day, std::int64_t at = 0) {
        Complete(t.Id(), Days::Key(day), R"({"status": "done", "at": )" + std::to_string(at) + "}");
    }
    // Experience and coins from elsewhere, to place the level and the balance.
    void Seed(std::int32_t xp, std::int32_t coins = 0) {
        Put(Kinds::Bonus, "b_seed_" + std::to_string(++seeds_),
            R"({"type": "seed", "xp": )" + std::to_string(xp) + R"(, "coins": )" + std::to_string(coins) + "}");
    }
    // Every badge of the table is held but these, so only they can be earned.
    void HoldBadges(std::initializer_list<std::string_view> except = {}) {
        for (const Rewards::BadgeDef& b : Rewards::Badges()) {
            bool skip = false;
            for (std::string_view e : except) skip = skip || e == b.Code;
            if (!skip) Put(Kinds::Badge, Ids::Badge(b.Code), R"({"code": ")" + b.Code + "\"}");
        }
    }

    // The record's data as compact JSON, "deleted " in front of a tombstone, "none" when absent.
    std::string Data(std::string_view kind, std::string_view id) const {
        DocPtr d = db.Get(kind, id);
        if (!d) return "none";
        return (d->Deleted ? "deleted " : "") + Json::Write(Json(d->Data));
    }
    std::string Completion(const TaskV& t, std::int32_t day = T) const {
        return Data(Kinds::Completion, Ids::Completion(t.Id(), day));
    }
    // "NOW" replaced by the clock's now.
    std::string Expand(std::string_view text) const {
        std::string s(text), n = std::to_string(now);
        for (std::size_t at = s.find("NOW"); at != std::string::npos; at = s.find("NOW", at + n.size()))
            s.replace(at, 3, n);
        return s;
    }

    // Each reaction as its type and the fields it sets.
    static std::vector<std::string> Shown(const Engine::Reactions& list) {
        std::vector<std::string> out;
        for (const Reaction& r : list) {
            std::string s = r.Type;
            if (r.Xp) s += " Xp=" + std::to_string(r.Xp);
            if (r.Coins) s += " Coins=" + std::to_string(r.Coins);
            if (r.Level) s += " Level=" + std::to_string(r.Level);
            if (!r.Code.empty()) s += " Code=" + r.Code;
            if (!r.TaskId.empty()) s += " TaskId=" + r.TaskId;
            if (!r.Title.empty()) s += " Title=" + r.Title;
            if (r.Gem) s += " Gem";
            if (r.Days) s += " Days=" + std::to_string(r.Days);
            out.push_back(s);
        }
        return out;
    }
    // Each entry logged since the last call as type, "@" day key and the data as compact JSON.
    std::vector<std::string> Logged() {
        std::vector<std::string> out;
        for (const LogEntry& e : logs) out.push_back(e.Type + "@" + e.Day + " " + Json::Write(Json(e.Data)));
        logs.clear();
        return out;
    }
    std::vector<std::string> Expanded(std::initializer_list<std::string_view> lines) const {
        std::vector<std::string> out;
        for (std::string_view l : lines) out.push_back(Expand(l));
        return out;
    }

private:
    std::int32_t seeds_ = 0;
};

using Lines = std::vector<std::string>;

}  // namespace Tavrel::Core::EngineTesting
