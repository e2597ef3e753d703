#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SmallStore.h"
#include "rules/SmartDay.h"

using namespace Tavrel::Core;
using Testing::SmallStore;

namespace {

struct Sampled {
    const char* id;
    const char* task;  // the task's JSON
    std::vector<std::pair<const char*, const char*>> done;  // day key and local time of done completions
};

// Tasks in the given order (their "order" is their position unless the JSON sets one).
void Fill(SmallStore& s, const std::vector<Sampled>& tasks) {
    for (const Sampled& t : tasks) {
        s.Task(t.id, t.task);
        for (const auto& [day, time] : t.done)
            s.Complete(t.id, day, "{\"at\":" + std::to_string(SmallStore::LocalAt(day, time)) + "}");
    }
}

std::string Show(const std::vector<SmartSlot>& slots) {
    std::string out;
    for (const SmartSlot& s : slots)
        out += s.Task.Id() + ":" + s.Part + "@" + std::to_string(s.Minute) + "#" +
               std::to_string(static_cast<int>(s.Order)) + " ";
    return out;
}

}  // namespace

TEST(SmartDay, SuggestOrdersByUsualTimeInTheLogicalDay) {
    SmallStore s;
    Fill(s, {
                // 23:30, 00:30, 01:00 in the logical day; the middle is 00:30.
                {"late", R"({"order":0})", {{"2024-05-10", "23:30"}, {"2024-05-11", "00:30"}, {"2024-05-12", "01:00"}}},
                // Around the day start: 04:00, 04:01, then 03:59 at the end of the logical day.
                {"dawn", R"({"order":1})", {{"2024-05-10", "03:59"}, {"2024-05-11", "04:00"}, {"2024-05-12", "04:01"}}},
                // Two samples: the upper middle, 03:55, still night.
                {"early", R"({"order":2})", {{"2024-05-10", "03:50"}, {"2024-05-11", "03:55"}}},
                {"noon1", R"({"order":3,"part":"noon"})", {{"2024-05-10", "08:00"}}},
                {"noon2", R"({"order":4,"part":"evening"})", {{"2024-05-10", "13:00"}, {"2024-05-11", "12:00"}}},
                {"any1", R"({"order":5,"difficulty":4})", {}},
                {"any2", R"({"order":1.5,"difficulty":4})", {}},
                {"any3", R"({"order":0.5,"difficulty":1})", {}},
                // 45 days back from the 15th is the 31st of March: the 30th is too old.
                {"old", R"({"order":6,"part":"evening"})", {{"2024-03-30", "09:00"}, {"2024-03-30", "10:00"}}},
                {"edge", R"({"order":7})", {{"2024-03-31", "18:00"}, {"2024-04-01", "19:00"}}},
                {"gone", R"({"order":8,"archived":true})", {{"2024-05-10", "05:00"}, {"2024-05-11", "05:00"}}},
            });
    // Records that give no sample: skipped, without a time, in progress.
    s.Complete("noon1", "2024-05-11", R"({"at":1,"status":"skipped"})");
    s.Complete("noon1", "2024-05-12", R"({"at":0})");
    s.Complete("noon1", "2024-05-13", "{\"at\":" + std::to_string(SmallStore::LocalAt("2024-05-13", "12:00")) + R"(,"status":"progress"})");

    std::vector<SmartSlot> slots = SmartDay::Suggest(s.db, SmallStore::ClockOn("2024-05-15"));
    EXPECT_EQ(Show(slots),
              "dawn:morning@241#0 noon2:noon@780#1 noon1:noon@-1#2 edge:evening@1140#3 old:evening@-1#4 "
              "late:night@30#5 early:night@235#6 any2:@-1#7 any1:@-1#8 any3:@-1#9 ");
}

TEST(SmartDay, SuggestWithMidnightDayStart) {
    SmallStore s;
    Fill(s, {{"late", "{}", {{"2024-05-10", "23:30"}, {"2024-05-11", "00:30"}, {"2024-05-12", "01:00"}}},
             {"eve", "{}", {{"2024-05-10", "23:00"}, {"2024-05-11", "23:10"}}}});
    // From midnight the samples run 00:30, 01:00, 23:30.
    std::vector<SmartSlot> slots = SmartDay::Suggest(s.db, SmallStore::ClockOn("2024-05-15", 0, 0));
    EXPECT_EQ(Show(slots), "late:night@60#0 eve:night@1390#1 ");
    // With the day starting at 04:00, 23:10 comes before 00:30.
    slots = SmartDay::Suggest(s.db, SmallStore::ClockOn("2024-05-15", 0, 4));
    EXPECT_EQ(Show(slots), "eve:night@1390#0 late:night@30#1 ");
}

TEST(SmartDay, SortForDay) {
    SmallStore s;
    s.Task("a", R"({"part":"morning","order":2})");
    s.Task("m1", R"({"mission":true,"part":"night","order":5})");
    s.Task("c", R"({"order":0})");
    s.Task("b", R"({"part":"morning","order":1})");
    s.Task("e", R"({"order":0,"reminders":[{"time":"13:00"}]})");
    s.Task("d", R"({"part":"morning","order":1})");
    s.Task("m2", R"({"mission":true,"part":"morning","order":9})");
    auto list = [&](std::vector<const char*> ids) {
        std::vector<TaskV> tasks;
        for (const char* id : ids) tasks.push_back(*s.db.Task(id));
        return tasks;
    };
    auto ids = [](const std::vector<TaskV>& tasks) {
        std::vector<std::string> out;
        for (const TaskV& t : tasks) out.push_back(t.Id());
        return out;
    };
    std::vector<TaskV> tasks = list({"a", "m1", "c", "b", "e", "d", "m2"});
    SmartDay::SortForDay(tasks);
    EXPECT_EQ(ids(tasks), (std::vector<std::string>{"m2", "m1", "b", "d", "a", "e", "c"}));
    // Ties keep the order they were given in.
    tasks = list({"d", "c", "b"});
    SmartDay::SortForDay(tasks);
    EXPECT_EQ(ids(tasks), (std::vector<std::string>{"d", "b", "c"}));
    tasks.clear();
    SmartDay::SortForDay(tasks);
    EXPECT_TRUE(tasks.empty());
}
