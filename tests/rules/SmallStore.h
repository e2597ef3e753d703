#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/Clock.h"
#include "core/CompletionV.h"
#include "core/Days.h"
#include "core/Db.h"
#include "core/Doc.h"
#include "core/FixedTimeZone.h"
#include "core/FreezeKeys.h"
#include "core/Ids.h"
#include "core/Json.h"
#include "core/Kinds.h"
#include "core/SettingsV.h"
#include "core/TaskV.h"

namespace Tavrel::Core::Testing {

// A store built record by record, with a clock in UTC (day start 04:00) whose now the test sets.
class SmallStore {
public:
    Db db;
    std::int64_t now = 0;
    Clock clock{std::make_shared<FixedTimeZone>(0), 4, [this] { return now; }};

    static std::int32_t D(std::string_view key) { return Days::Parse(key); }
    // Noon of the day, so that the logical day is the calendar day.
    static std::int64_t Noon(std::int32_t day) { return std::int64_t{day} * Days::MsPerDay + 12 * Days::MsPerHour; }
    static std::int64_t At(std::string_view dayKey, std::int32_t hour, std::int32_t minute = 0) {
        return std::int64_t{D(dayKey)} * Days::MsPerDay + hour * Days::MsPerHour + minute * Days::MsPerMinute;
    }

    // The instant of a day key and "HH:mm" on a clock offsetMinutes ahead of UTC.
    static std::int64_t LocalAt(std::string_view dayKey, std::string_view time, std::int32_t offsetMinutes = 0) {
        return (std::int64_t{D(dayKey)} * 1440 + Days::ParseTime(time) - offsetMinutes) * Days::MsPerMinute;
    }
    // A clock fixed at local noon of the day, for tests that need a zone or day start of their own.
    static Clock ClockOn(std::string_view dayKey, std::int32_t offsetMinutes = 0, std::int32_t dayStartHour = 4) {
        std::int64_t noon = LocalAt(dayKey, "12:00", offsetMinutes);
        return Clock(std::make_shared<FixedTimeZone>(offsetMinutes), dayStartHour, [noon] { return noon; });
    }

    void SetToday(std::int32_t day) { now = Noon(day); }
    void SetToday(std::string_view key) { SetToday(D(key)); }
    std::int32_t Today() const { return clock.Today(); }

    SettingsV Settings() { return db.Settings(); }

    DocPtr Put(std::string_view kind, std::string_view id, std::string_view json = "{}") {
        auto doc = std::make_shared<Doc>(kind, id, Json::ParseObject(json));
        db.Put(doc, ++stamp_);
        return doc;
    }

    void Delete(std::string_view kind, std::string_view id) { db.Delete(kind, id, ++stamp_); }

    // data is the task's whole data map as JSON, e.g. {"schedule": {"kind": "once"}, "start": "..."}.
    TaskV Task(std::string_view id, std::string_view data = "{}") { return TaskV(Put(Kinds::Task, id, data)); }

    CompletionV Mark(const TaskV& t, std::int32_t day, std::string_view status = "done") {
        auto doc = std::make_shared<Doc>(Kinds::Completion, Ids::Completion(t.Id(), day));
        CompletionV c(doc);
        c.SetTaskId(t.Id());
        c.SetDay(day);
        c.SetStatus(status);
        db.Put(doc, ++stamp_);
        return c;
    }
    // The task's completion of the day from its data as JSON; "taskId" and "day" are filled in
    // when the JSON leaves them out.
    DocPtr Complete(std::string_view taskId, std::string_view dayKey, std::string_view json = "{}") {
        MapPtr data = Json::ParseObject(json);
        if (!data->Has("taskId")) data->Set("taskId", Json(taskId));
        if (!data->Has("day")) data->Set("day", Json(dayKey));
        auto doc = std::make_shared<Doc>(Kinds::Completion, Ids::Completion(taskId, D(dayKey)), data);
        db.Put(doc, ++stamp_);
        return doc;
    }
    void Unmark(const TaskV& t, std::int32_t day) { db.Delete(Kinds::Completion, Ids::Completion(t.Id(), day), ++stamp_); }

    void Freeze(std::int32_t day) {
        auto doc = std::make_shared<Doc>(Kinds::Freeze, Ids::Freeze(day));
        doc->Set(FreezeKeys::Day, Json(Days::Key(day)));
        db.Put(doc, ++stamp_);
    }
    void Unfreeze(std::int32_t day) { db.Delete(Kinds::Freeze, Ids::Freeze(day), ++stamp_); }

private:
    std::int64_t stamp_ = 1000;
};

}  // namespace Tavrel::Core::Testing
