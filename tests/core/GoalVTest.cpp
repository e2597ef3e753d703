/*
 * Checks GoalV's reads and writes over a goal's data map. Getters supply defaults, raise a
 * negative target to 0, replace unknown choices and drop list entries of the wrong kind, while
 * setters store their arguments as given. Milestones are views on maps held in the goal's data, so
 * changing one changes the goal, whereas the task ids come back as a separate list.
 */
#include <gtest/gtest.h>

#include "ViewCases.h"
#include "core/GoalV.h"

using namespace Tavrel::Core;
using namespace ViewCases;

TEST(GoalV, ReadsDefaultsBoundsAndAllowedValues) {
    auto S = [](auto get) { return Show<GoalV>(get); };
    // Bad list entries are skipped one by one: of the four stored milestones the two maps remain,
    // and a null among the task ids vanishes. A lone text where a list belongs reads as an empty
    // list.
    CheckReads<GoalV>({
        {"title", S(&GoalV::Title), R"("")", {{R"("Fit")", R"("Fit")"}}},
        {"why", S(&GoalV::Why), R"("")", {{R"("health")", R"("health")"}}},
        {"icon", S(&GoalV::Icon), R"("target")", {{R"("star")", R"("star")"}}},
        {"color", S(&GoalV::Color), R"("#5FD0FF")", {{R"("#111111")", R"("#111111")"}}},
        {"deadline", S(&GoalV::Deadline), R"("")", {{R"("2024-12-31")", R"("2024-12-31")"}}},
        {"start", S(&GoalV::Start), R"("")", {{R"("2024-01-01")", R"("2024-01-01")"}}},
        {"metric", S(&GoalV::Metric), R"("milestones")",
         {{R"("minutes")", R"("minutes")"}, {R"("count")", R"("count")"}, {R"("days")", R"("days")"},
          {R"("Minutes")", R"("milestones")"}, {R"("hours")", R"("milestones")"}}},
        {"target", S(&GoalV::Target), "0", {{"-5", "0"}, {"12.5", "12.5"}, {R"("7")", "7"}}},
        {"taskIds", S(&GoalV::TaskIds), "[]", {{R"(["t_1",null,"t_2"])", R"(["t_1","t_2"])"}, {R"("t_1")", "[]"}}},
        {"reward", S(&GoalV::RewardText), R"("")", {{R"("cake")", R"("cake")"}}},
        {"status", S(&GoalV::Status), R"("active")",
         {{R"("done")", R"("done")"}, {R"("dropped")", R"("dropped")"}, {R"("Done")", R"("active")"}}},
        {"doneAt", S(&GoalV::DoneAt), "0", {{"1717000000123", "1717000000123"}}},
        {"milestones", S(&GoalV::Milestones), "[]",
         {{R"([{"id":"m_1"},"x",3,{"title":"b"}])", R"([{"id":"m_1"},{"title":"b"}])"}}},
    });
}

TEST(GoalV, SettersStoreTypedValuesAndListsOfTheGivenMaps) {
    auto g = MakeFrom<GoalV>("{}");
    g.SetTitle("Fit");
    g.SetWhy("w");
    g.SetIcon("star");
    g.SetColor("#000000");
    g.SetDeadline("2024-12-31");
    g.SetStart("2024-01-01");
    g.SetMetric("Days");
    g.SetTarget(-5);
    g.SetTaskIds({"t_1", "t_2"});
    g.SetRewardText("cake");
    g.SetStatus("done");
    g.SetDoneAt(1717000000123);
    // Keeps a handle on the parsed map, so that the test can later tell whether the goal stores
    // this map or a copy.
    auto m = Milestone(Json::ParseObject(R"({"id":"m_1"})"));
    g.SetMilestones({m});
    EXPECT_EQ(Written(g.Data()),
              R"({"title":"Fit","why":"w","icon":"star","color":"#000000","deadline":"2024-12-31",)"
              R"("start":"2024-01-01","metric":"Days","target":-5,"taskIds":["t_1","t_2"],"reward":"cake",)"
              R"("status":"done","doneAt":1717000000123,"milestones":[{"id":"m_1"}]})");
    // The written text shows -5 for an integer and a double alike, so the stored kind needs its
    // own check.
    EXPECT_TRUE(J::Get(g.Data(), "target").IsDouble());
    EXPECT_EQ(g.Target(), 0);
    EXPECT_EQ(g.Metric(), "milestones");

    // Ticking a milestone read from the goal edits the goal's data at once.
    g.Milestones()[0].SetDone(true);
    EXPECT_EQ(Written(J::Get(g.Data(), "milestones").AsList()->at(0).AsMap()), R"({"id":"m_1","done":true})");
    // Compares pointers: the goal's list holds the very map passed in, so m sees the tick as well.
    EXPECT_EQ(J::List(g.Data(), "milestones")->at(0).AsMap(), m.M);

    // The id list read is a copy.
    auto ids = g.TaskIds();
    ids.push_back("t_3");
    // A second read still gives two ids, so the push above did not reach the stored list.
    EXPECT_EQ(g.TaskIds().size(), 2u);
}
