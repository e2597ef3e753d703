#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "SmallStore.h"
#include "core/Days.h"
#include "core/FixedTimeZone.h"
#include "core/Json.h"
#include "rules/Plan.h"
#include "rules/Planner.h"

namespace Tavrel::Core::Testing {

// A small store in a fixed zone, UTC+03:30 with the day starting at 04:00, at Monday 2024-03-04
// 10:00 local time, and a text table whose templates show which placeholders were filled.
class PlannerStore : public SmallStore {
public:
    static constexpr std::int32_t Offset = 210;

    PlannerStore() {
        clock.Zone = std::make_shared<FixedTimeZone>(Offset);
        now = Local("2024-03-04 10:00");
    }

    // "yyyy-MM-dd HH:mm" local time as a UTC instant, worked out apart from the clock.
    static std::int64_t Local(std::string_view when) {
        std::int32_t day = Days::Parse(when.substr(0, 10));
        std::int32_t minute = Days::ParseTime(when.substr(11));
        return std::int64_t{day} * Days::MsPerDay + std::int64_t{minute - Offset} * Days::MsPerMinute;
    }

    // Texts with placeholders get short templates; every other key reads as itself.
    static std::string T(std::string_view key) {
        static const std::map<std::string, std::string, std::less<>> texts = {
            {"notif.task.body.0", "body0 {task}"},
            {"notif.task.body.1", "body1 {task}"},
            {"notif.task.body.2", "body2 {task}"},
            {"notif.mission.body", "mission {task}"},
            {"notif.briefing.body", "brief {task} {total}"},
            {"notif.briefing.mission", " +{task}"},
            {"notif.quit.title", "{task} {n}d"},
            {"notif.vessa.title.discreet", "record {n}"},
            {"notif.vessa.body", "body {n} {task}"},
            {"notif.goal.title", "{goal} in {n}"},
            {"notif.goal.title.today", "{goal} today"},
            {"notif.goal.behind", "behind {percent}% {days}"},
            {"notif.goal.body", "{percent}% {goal}"},
        };
        auto it = texts.find(key);
        return it != texts.end() ? it->second : std::string(key);
    }

    Plan Build(std::int64_t timerEndAt = 0, std::string_view timerTitle = "") {
        return Planner::Build(db, clock, &PlannerStore::T, timerEndAt, timerTitle);
    }

    // The expected plan: JSON in which every "@yyyy-MM-dd HH:mm@" stands for that local instant,
    // brought to the writer's form so that both sides compare as text.
    static std::string Golden(std::string_view text) {
        std::string out;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '@') {
                out.push_back(text[i]);
                continue;
            }
            std::size_t close = text.find('@', i + 1);
            out += std::to_string(Local(text.substr(i + 1, close - i - 1)));
            i = close;
        }
        return Json::Write(Json::Parse(out), true);
    }
    static std::string Written(const Plan& plan) { return Json::Write(Json(plan.ToJson()), true); }
};

}  // namespace Tavrel::Core::Testing
