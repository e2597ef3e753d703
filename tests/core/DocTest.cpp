/*
 * Exercises Doc, a record made of a kind, an id, two stamps, a deleted flag and a JSON data map,
 * from construction through its wire form and back. ToWire puts the record into a map that shares
 * the data, FromWire and TakeFromWire turn such a map into a record or null, and Copy gives a
 * record with containers of its own. Contents are compared as written JSON, so member order counts
 * as well as values, and map pointers are compared where sharing is the point.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Doc.h"
#include "core/J.h"
#include "core/Json.h"

using namespace Tavrel::Core;

namespace {

// Text that does not parse to an object gives null, so a mistyped literal shows up as a missing
// map and not as a parse error.
MapPtr Obj(const char* text) { return Json::ParseObject(text); }

TEST(Doc, NewHasEmptyDataAndNoStamps) {
    Doc doc("task", "t_1");
    // Stops the test on null, because the next line dereferences the map.
    ASSERT_TRUE(doc.Data);
    EXPECT_TRUE(doc.Data->Empty());
    EXPECT_EQ(doc.UpdatedAt, 0);
    EXPECT_EQ(doc.CreatedAt, 0);
    EXPECT_FALSE(doc.Deleted);

    auto data = Json::NewMap();
    Doc shared("task", "t_2", data);
    // Compares pointers: the document must hold the given map itself, and an equal copy would
    // fail.
    EXPECT_EQ(shared.Data, data);
}

TEST(Doc, AccessorsReadThroughTolerantGetters) {
    Doc doc("task", "t_1", Obj(R"({"title":"Run","n":7,"big":5000000000,"x":1.5,"on":true,"s":"12"})"));
    EXPECT_EQ(doc.S("title"), "Run");
    EXPECT_EQ(doc.S("missing", "fb"), "fb");
    EXPECT_EQ(doc.I("n"), 7);
    // Text that reads as a number is converted, so "12" gives 12, while "Run" on the next line has
    // no number in it and yields the fallback -1.
    EXPECT_EQ(doc.I("s"), 12);
    EXPECT_EQ(doc.I("title", -1), -1);
    EXPECT_EQ(doc.L("big"), 5000000000);
    EXPECT_DOUBLE_EQ(doc.N("x"), 1.5);
    EXPECT_TRUE(doc.B("on"));
    EXPECT_TRUE(doc.B("missing", true));

    doc.Set("n", 8);
    // A replaced key keeps its place and a new one goes last, which is why the text below still
    // has n second and ends with new.
    doc.Set("new", "v");
    EXPECT_EQ(Json::Write(Json(doc.Data)),
              R"({"title":"Run","n":8,"big":5000000000,"x":1.5,"on":true,"s":"12","new":"v"})");
}

TEST(Doc, WireFormIsSixMembersInOrderSharingData) {
    Doc doc("task", "t_1", Obj(R"({"title":"Run"})"));
    doc.UpdatedAt = 1717000000123;
    doc.CreatedAt = 5;
    EXPECT_EQ(Json::Write(Json(doc.ToWire())),
              R"({"kind":"task","id":"t_1","updatedAt":1717000000123,"createdAt":5,"deleted":false,"data":{"title":"Run"}})");
    // The wire map holds the document's own data map, so an edit through one is seen through the
    // other.
    EXPECT_EQ(J::Map(doc.ToWire(), "data"), doc.Data);
}

TEST(Doc, WireRoundTrip) {
    Doc doc("completion", "c_t_1_2024-05-01", Obj(R"({"day":"2024-05-01","nested":{"a":[1,2]}})"));
    // A negative stamp shows that neither direction clamps or rejects it.
    doc.UpdatedAt = -3;
    doc.CreatedAt = 1717000000000;
    doc.Deleted = true;

    // Through text, as the files and the service carry it, and straight from the map; read as it
    // is or with the texts taken out of the wire map.
    for (bool take : {false, true}) {
        for (bool throughText : {false, true}) {
            SCOPED_TRACE(std::string(throughText ? "text" : "map") + (take ? " taken" : ""));
            // Built anew in each pass, because TakeFromWire takes texts out of the map it is given
            // and a later pass would find them gone.
            MapPtr wire = doc.ToWire();
            if (throughText) wire = Obj(Json::Write(Json(wire)).c_str());
            DocPtr back = take ? Doc::TakeFromWire(wire) : Doc::FromWire(wire);
            ASSERT_TRUE(back);
            EXPECT_EQ(back->Kind, doc.Kind);
            EXPECT_EQ(back->Id, doc.Id);
            EXPECT_EQ(back->UpdatedAt, doc.UpdatedAt);
            EXPECT_EQ(back->CreatedAt, doc.CreatedAt);
            EXPECT_EQ(back->Deleted, doc.Deleted);
            EXPECT_EQ(Json::Write(Json(back->Data)), Json::Write(Json(doc.Data)));
            // The data map is the same object exactly when the wire map was used directly; going
            // through text makes the parser build a new one.
            EXPECT_EQ(back->Data == doc.Data, !throughText);
        }
    }
}

// An unknown or wrongly cased kind, or an id that is missing, null, empty or holds a forbidden
// character, costs the whole document. Data that is absent or not an object is merely replaced by
// an empty map, and an unknown member is ignored.
TEST(Doc, FromWireRejectsOrRepairs) {
    struct Case {
        const char* wire;
        bool accepted;
        const char* data;  // the data the accepted document holds
    } cases[] = {
        {R"({"kind":"tasks","id":"t_1"})", false, ""},
        {R"({"kind":"Task","id":"t_1"})", false, ""},
        {R"({"id":"t_1"})", false, ""},
        {R"({"kind":"task","id":"t 1"})", false, ""},
        {R"({"kind":"task","id":"../../etc/passwd"})", false, ""},
        {R"({"kind":"task","id":""})", false, ""},
        {R"({"kind":"task"})", false, ""},
        {R"({"kind":"task","id":null})", false, ""},
        {R"({"kind":"task","id":"t_1"})", true, "{}"},
        {R"({"kind":"task","id":"t_1","data":[1,2]})", true, "{}"},
        {R"({"kind":"task","id":"t_1","data":"x"})", true, "{}"},
        {R"({"kind":"task","id":"t_1","data":{"a":1},"extra":true})", true, R"({"a":1})"},
    };
    for (bool take : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.wire) + (take ? " taken" : ""));
            DocPtr doc = take ? Doc::TakeFromWire(Obj(c.wire)) : Doc::FromWire(Obj(c.wire));
            ASSERT_EQ(doc != nullptr, c.accepted);
            if (!doc) continue;
            // No row carries stamps or a deleted flag, so this covers their defaults.
            EXPECT_EQ(doc->UpdatedAt, 0);
            EXPECT_EQ(doc->CreatedAt, 0);
            EXPECT_FALSE(doc->Deleted);
            EXPECT_EQ(Json::Write(Json(doc->Data)), c.data);
        }
    }
    EXPECT_FALSE(Doc::FromWire(nullptr));
    EXPECT_FALSE(Doc::TakeFromWire(nullptr));
}

TEST(Doc, FromWireTakesTheParsedDataMapItself) {
    // The stamp is text and the flag a number on purpose: they are read leniently, as 12 and true.
    MapPtr wire = Obj(R"({"kind":"goal","id":"g_1","updatedAt":"12","deleted":1,"data":{"a":1}})");
    DocPtr doc = Doc::FromWire(wire);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->Data, J::Map(wire, "data"));
    EXPECT_EQ(doc->UpdatedAt, 12);
    EXPECT_TRUE(doc->Deleted);
}

TEST(Doc, CopyIsDeepAndKeepsStamps) {
    Doc doc("task", "t_1", Obj(R"({"title":"Run","tags":["a"],"schedule":{"kind":"daily"}})"));
    doc.UpdatedAt = 20;
    doc.CreatedAt = 10;
    doc.Deleted = true;

    DocPtr copy = doc.Copy();
    EXPECT_EQ(copy->Kind, "task");
    EXPECT_EQ(copy->Id, "t_1");
    EXPECT_EQ(copy->UpdatedAt, 20);
    EXPECT_EQ(copy->CreatedAt, 10);
    EXPECT_TRUE(copy->Deleted);

    copy->Set("title", "Walk");
    // These two edits reach inside nested containers. A copy of the top map alone would pass the
    // title check but let "b" and "once" show up in the original.
    J::List(copy->Data, "tags")->push_back(Json("b"));
    J::Map(copy->Data, "schedule")->Set("kind", "once");
    EXPECT_EQ(Json::Write(Json(doc.Data)), R"({"title":"Run","tags":["a"],"schedule":{"kind":"daily"}})");
    EXPECT_EQ(Json::Write(Json(copy->Data)), R"({"title":"Walk","tags":["a","b"],"schedule":{"kind":"once"}})");
}

}  // namespace
