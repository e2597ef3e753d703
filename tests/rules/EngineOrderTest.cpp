// Moving tasks within a list and applying the smart order of the day.

#include "EngineFixture.h"

namespace Tavrel::Core::EngineTesting {
namespace {

class EngineOrder : public EngineTest {
protected:
    std::vector<TaskV> Three(const char* firstOrder = "0") {
        return {Task("a", std::string(R"({"order": )") + firstOrder + "}"), Task("b", R"({"order": 1})"),
                Task("c", R"({"order": 2})")};
    }
    static std::string Ids(const std::vector<TaskV>& list) {
        std::string s;
        for (const TaskV& t : list) s += t.Id();
        return s;
    }
    // The tasks the engine wrote (at its now), in store order.
    std::string Written() const {
        std::string s;
        for (const DocPtr& d : db.All(Kinds::Task))
            if (d->UpdatedAt == now) s += d->Id;
        return s;
    }
};

TEST_F(EngineOrder, MovingATaskStoresOnlyTheTasksOutOfPlace) {
    struct Case {
        const char* name;
        const char* firstOrder;
        const char* id;
        std::int32_t delta;
        const char* order;    // the list afterwards
        const char* written;  // the tasks stored
        const char* orders;   // the stored orders of a, b, c
    };
    const Case cases[] = {
        {"the last one up swaps two", "0", "c", -1, "acb", "bc", "0,2,1"},
        {"the first one to the end", "0", "a", 2, "bca", "abc", "2,0,1"},
        {"a fractional order is settled too", "0.5", "c", -1, "acb", "abc", "0,2,1"},
        {"the first one up", "0", "a", -1, "abc", "", "0,1,2"},
        {"the last one down", "0", "c", 1, "abc", "", "0,1,2"},
        {"not in the list", "0", "x", 1, "abc", "", "0,1,2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.Clear();
        logs.clear();
        std::vector<TaskV> list = Three(c.firstOrder);
        engine.MoveTask(list, c.id, c.delta);
        EXPECT_EQ(Ids(list), c.order);
        EXPECT_EQ(Written(), c.written);
        std::string orders;
        for (const char* id : {"a", "b", "c"}) orders += (orders.empty() ? "" : ",") + Json::Write(Json(Stored(id).Order()));
        EXPECT_EQ(orders, c.orders);
        if (std::string_view(c.written).empty()) {
            EXPECT_TRUE(logs.empty());
            continue;
        }
        EXPECT_EQ(Logged(), Lines({std::string(R"(task.order@2024-03-10 {"id":")") + c.id + R"(","delta":)" +
                                   std::to_string(c.delta) + "}"}));
        // The list holds the stored tasks, so a second move starts from their new orders.
        for (const TaskV& t : list) EXPECT_EQ(t.D, db.Get(Kinds::Task, t.Id()));
    }
}

TEST_F(EngineOrder, TheSmartDaySetsOrdersAndTheUsualPartOfTheDay) {
    Task("a", R"({"title": "A", "order": 0})");
    TaskV b = Task("b", R"({"title": "B", "order": 1, "part": "evening"})");
    Task("c", R"({"title": "C", "order": 2, "part": "night"})");
    Task("d", R"({"title": "D", "order": 3, "reminders": [{"time": "13:00"}]})");
    // B is usually done in the morning.
    Done(b, T - 1, TimeOf(T - 1, 8));
    Done(b, T - 2, TimeOf(T - 2, 8, 30));

    EXPECT_EQ(engine.ApplySmartDay(), 3);
    EXPECT_EQ(Data(Kinds::Task, "b"), R"({"title":"B","order":0,"part":"morning"})");
    // A part D has only from its reminder is not written to it.
    EXPECT_EQ(Data(Kinds::Task, "d"), R"({"title":"D","order":1,"reminders":[{"time":"13:00"}]})");
    EXPECT_EQ(Data(Kinds::Task, "c"), R"({"title":"C","order":2,"part":"night"})");
    EXPECT_EQ(Data(Kinds::Task, "a"), R"({"title":"A","order":3})");
    EXPECT_EQ(Written(), "abd");
    EXPECT_EQ(Logged(), Lines({R"(task.smartday@2024-03-10 {"changed":3})"}));

    now += Days::MsPerMinute;
    EXPECT_EQ(engine.ApplySmartDay(), 0);
    EXPECT_EQ(Written(), "");
    EXPECT_EQ(Logged(), Lines({R"(task.smartday@2024-03-10 {"changed":0})"}));
}

}  // namespace
}  // namespace Tavrel::Core::EngineTesting
