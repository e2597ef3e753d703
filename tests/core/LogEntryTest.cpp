/*
 * Covers the log entry in both directions, from fields to JSON and back. Writing has a fixed key
 * order and fills in empty values. Reading insists on a usable id but is lenient with the rest, so
 * the table compares what an accepted entry writes again, which shows both what was converted and
 * what was dropped.
 */
#include <gtest/gtest.h>

#include "core/Json.h"
#include "core/LogEntry.h"

using namespace Tavrel::Core;

namespace {

TEST(LogEntry, ToJsonWritesKeysInOrder) {
    LogEntry e;
    e.Id = "l_0123456789abcdef";
    e.At = 1717000000000;
    e.Type = "task.done";
    e.Day = "2024-05-29";
    e.Data = Json::ParseObject(R"({"taskId":"t_1"})");
    MapPtr m = e.ToJson();
    // The comparison is on text, so a changed key order fails as well as a changed value.
    EXPECT_EQ(Json::Write(Json(m)),
              R"({"id":"l_0123456789abcdef","at":1717000000000,"type":"task.done","day":"2024-05-29","data":{"taskId":"t_1"}})");
    // Compares the map pointers, not their contents: the written record shares the data map with
    // the entry, so a later change through one shows in the other.
    EXPECT_EQ(m->Get("data").AsMap(), e.Data);
}

TEST(LogEntry, EmptyEntryWritesEmptyTextsAndMap) {
    EXPECT_EQ(Json::Write(Json(LogEntry().ToJson())), R"({"id":"","at":0,"type":"","day":"","data":{}})");
}

// An id that is absent, empty or contains a blank rejects the entry. Other faults are repaired:
// "at":"7" is read as the number 7, a list under data becomes {}, and the unknown key x is not
// written back.
TEST(LogEntry, FromJson) {
    struct Case {
        const char* json;
        bool accepted;
        const char* written;  // ToJson of the accepted entry
    } cases[] = {
        {R"({"at":5,"type":"app.open"})", false, ""},
        {R"({"id":"","at":5})", false, ""},
        {R"({"id":"l 1"})", false, ""},
        {R"({"id":"l_1"})", true, R"({"id":"l_1","at":0,"type":"","day":"","data":{}})"},
        {R"({"id":"l_1","at":"7","type":"app.open","day":"2024-05-01","data":[1]})", true,
         R"({"id":"l_1","at":7,"type":"app.open","day":"2024-05-01","data":{}})"},
        {R"({"id":"l_1","at":9,"data":{"version":"1.2.0"},"x":1})", true,
         R"({"id":"l_1","at":9,"type":"","day":"","data":{"version":"1.2.0"}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        auto e = LogEntry::FromJson(Json::ParseObject(c.json));
        ASSERT_EQ(e.has_value(), c.accepted);
        // A rejected case leaves e empty, and dereferencing an empty optional is undefined.
        if (e) {
            EXPECT_EQ(Json::Write(Json(e->ToJson())), c.written);
        }
    }
    EXPECT_FALSE(LogEntry::FromJson(nullptr));
}

}  // namespace
