#pragma once

// A small store and a fixed clock for the rules' tests. Records are written as JSON texts, so a
// test reads like the data it stands on.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/Clock.h"
#include "core/Days.h"
#include "core/Db.h"
#include "core/Doc.h"
#include "core/FixedTimeZone.h"
#include "core/Ids.h"
#include "core/Json.h"
#include "core/Kinds.h"

namespace RulesTest {

using namespace Tavrel::Core;

inline std::int32_t Day(const char* key) { return Days::Parse(key); }

// The UTC instant of a day key and "HH:mm" read at the given offset.
inline std::int64_t At(const char* key, const char* time, std::int32_t offsetMinutes = 0) {
    return (std::int64_t{Days::Parse(key)} * 1440 + Days::ParseTime(time) - offsetMinutes) * Days::MsPerMinute;
}

inline Clock FixedClock(std::int64_t nowMs, std::int32_t offsetMinutes = 0, std::int32_t dayStartHour = 4) {
    return Clock(std::make_shared<FixedTimeZone>(offsetMinutes), dayStartHour, [nowMs] { return nowMs; });
}

// Noon of a day: the logical day is that day for any day-start hour.
inline Clock ClockOn(const char* key, std::int32_t offsetMinutes = 0, std::int32_t dayStartHour = 4) {
    return FixedClock(At(key, "12:00", offsetMinutes), offsetMinutes, dayStartHour);
}

struct TestStore {
    Db db;
    std::int64_t now = 1000;

    DocPtr Put(std::string_view kind, std::string_view id, std::string_view json = "{}") {
        MapPtr data = Json::ParseObject(json);
        EXPECT_TRUE(data) << "not a JSON object: " << json;
        auto doc = std::make_shared<Doc>(kind, id, data);
        db.Put(doc, now++);
        return doc;
    }
    void Delete(std::string_view kind, std::string_view id) { db.Delete(kind, id, now++); }

    DocPtr Task(std::string_view id, std::string_view json = "{}") { return Put(Kinds::Task, id, json); }
    // The completion of a task on a day, under its derived id; json adds or overrides keys.
    DocPtr Completion(std::string_view taskId, const char* dayKey, std::string_view json = "{}") {
        MapPtr data = Json::ParseObject(json);
        EXPECT_TRUE(data) << "not a JSON object: " << json;
        if (!data->Has("taskId")) data->Set("taskId", Json(taskId));
        if (!data->Has("day")) data->Set("day", Json(dayKey));
        auto doc = std::make_shared<Doc>(Kinds::Completion, Ids::Completion(taskId, Days::Parse(dayKey)), data);
        db.Put(doc, now++);
        return doc;
    }
    void Settings(std::string_view json) { Put(Kinds::Settings, Ids::SettingsId, json); }
};

}  // namespace RulesTest
