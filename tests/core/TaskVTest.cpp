/*
 * Checks how a task's fields are read from and written to the JSON map behind it. Reading is
 * lenient: a missing, mistyped or out-of-range value comes back as a default or is clamped, while
 * most setters store what they are given, so limits apply on the way out. Many tests therefore
 * compare the getter's result and the written JSON text separately, and key order counts in that
 * text. The schedule map and the reminders are handed out as the stored maps, so changes made
 * through them reach the task, whereas the schedule's day lists are copies.
 */
#include <gtest/gtest.h>

#include "ViewCases.h"
#include "core/TaskV.h"

using namespace Tavrel::Core;
using namespace ViewCases;

// Each row gives the key, the getter, the reading when the key is absent, then pairs of a stored
// JSON value and its expected reading. Difficulty shows the numeric rules together: 9 clamps to 4,
// 0 to 1, 2.5 is cut to 2, the string "4" counts as 4, "hard" falls back to 2, and 3000000000, too
// big for 32 bits, ends at 4 instead of wrapping.
TEST(TaskV, ReadsDefaultsBoundsAndAllowedValues) {
    auto S = [](auto get) { return Show<TaskV>(get); };
    // Fixed word sets match by exact case, so the type "Timer" reads as "check" and the part
    // "Morning" as empty. Category and schedule kind are open instead and return unknown words
    // unchanged. The schedule rows share one key because their getters read different entries of
    // the same nested map.
    CheckReads<TaskV>({
        {"title", S(&TaskV::Title), R"("")", {{R"(" Run ")", R"(" Run ")"}, {"12", R"("12")"}, {"true", R"("true")"}}},
        {"note", S(&TaskV::Note), R"("")", {{R"("n")", R"("n")"}}},
        {"icon", S(&TaskV::Icon), R"("square-check-big")", {{R"("book")", R"("book")"}, {"null", R"("square-check-big")"}}},
        {"color", S(&TaskV::Color), R"("#FF6FA6")", {{R"("#000000")", R"("#000000")"}}},
        {"category", S(&TaskV::Category), R"("other")", {{R"("study")", R"("study")"}, {R"("anything")", R"("anything")"}}},
        {"type", S(&TaskV::Type), R"("check")",
         {{R"("timer")", R"("timer")"}, {R"("count")", R"("count")"}, {R"("Timer")", R"("check")"}, {"3", R"("check")"}}},
        {"unit", S(&TaskV::Unit), R"("")", {{R"("pages")", R"("pages")"}}},
        {"difficulty", S(&TaskV::Difficulty), "2",
         {{"9", "4"}, {"0", "1"}, {"3", "3"}, {"2.5", "2"}, {R"("4")", "4"}, {"3000000000", "4"}, {R"("hard")", "2"}}},
        {"photo", S(&TaskV::Photo), R"("off")",
         {{R"("bonus")", R"("bonus")"}, {R"("required")", R"("required")"}, {R"("Required")", R"("off")"}}},
        {"mission", S(&TaskV::Mission), "false", {{"true", "true"}, {"1", "true"}, {R"("yes")", "false"}}},
        {"missionXp", S(&TaskV::MissionXp), "100", {{"-5", "0"}, {"0", "0"}, {"250", "250"}}},
        {"goalId", S(&TaskV::GoalId), R"("")", {{R"("g_1")", R"("g_1")"}}},
        {"archived", S(&TaskV::Archived), "false", {{"true", "true"}}},
        {"paused", S(&TaskV::Paused), "false", {{"true", "true"}}},
        {"order", S(&TaskV::Order), "0", {{"1.5", "1.5"}, {"-3", "-3"}}},
        {"start", S(&TaskV::Start), R"("")", {{R"("2024-05-01")", R"("2024-05-01")"}}},
        {"end", S(&TaskV::End), R"("")", {{R"("2024-06-01")", R"("2024-06-01")"}}},
        {"part", S(&TaskV::Part), R"("")",
         {{R"("morning")", R"("morning")"}, {R"("noon")", R"("noon")"}, {R"("evening")", R"("evening")"},
          {R"("night")", R"("night")"}, {R"("Morning")", R"("")"}, {R"("dawn")", R"("")"}}},
        {"schedule", S(&TaskV::ScheduleKindValue), R"("daily")",
         {{R"({"kind":"weekdays"})", R"("weekdays")"}, {R"({"kind":"fortnightly"})", R"("fortnightly")"}, {"{}", R"("daily")"}}},
        {"schedule", S(&TaskV::ScheduleDays), "[]", {{R"({"days":[1,3,5]})", "[1,3,5]"}, {R"({"days":"1"})", "[]"}}},
        {"schedule", S(&TaskV::ScheduleEvery), "2", {{R"({"every":1})", "2"}, {R"({"every":10})", "10"}}},
        {"schedule", S(&TaskV::SchedulePerWeek), "3",
         {{R"({"perWeek":0})", "1"}, {R"({"perWeek":12})", "7"}, {R"({"perWeek":5})", "5"}}},
        {"schedule", S(&TaskV::ScheduleMonthDays), "[]", {{R"({"monthDays":[1,15,-1]})", "[1,15,-1]"}}},
        {"schedule", S(&TaskV::ScheduleDate), R"("")", {{R"({"date":"2024-05-01"})", R"("2024-05-01")"}}},
        {"reminders", S(&TaskV::Reminders), "[]",
         {{R"([5,null,{"time":"08:00"},[1],"x",{"id":"r_1"}])", R"([{"time":"08:00"},{"id":"r_1"}])"}, {"{}", "[]"}}},
    });
}

// The target depends on the type as read, not as stored: "Timer" reads as "check", so its target
// of 5 is ignored and 1 comes back. For real timer and count tasks, 0 and -3 are raised to 1.
TEST(TaskV, TargetIsOneForCheckTasksAndAtLeastOneOtherwise) {
    struct Case {
        const char* data;
        int target;
    } cases[] = {
        {R"({})", 1},
        {R"({"target":5})", 1},
        {R"({"type":"check","target":5})", 1},
        {R"({"type":"Timer","target":5})", 1},
        {R"({"type":"count","target":0})", 1},
        {R"({"type":"count","target":-3})", 1},
        {R"({"type":"timer"})", 1},
        {R"({"type":"timer","target":30})", 30},
        {R"({"type":"count","target":"8"})", 8},
    };
    // The data is printed on failure because all rows share this one line.
    for (const auto& c : cases) EXPECT_EQ(MakeFrom<TaskV>(c.data).Target(), c.target) << c.data;
}

// XP is looked up from the difficulty after clamping, so a stored 0 earns 10 like level 1, a
// stored 9 earns 60 like level 4, and a missing value earns the 20 of the default level 2.
TEST(TaskV, BaseXpFollowsClampedDifficulty) {
    struct Case {
        const char* data;
        int xp;
    } cases[] = {
        {R"({"difficulty":1})", 10}, {R"({"difficulty":2})", 20}, {R"({"difficulty":3})", 35},
        {R"({"difficulty":4})", 60}, {R"({"difficulty":0})", 10}, {R"({"difficulty":9})", 60},
        {R"({})", 20},
    };
    for (const auto& c : cases) EXPECT_EQ(MakeFrom<TaskV>(c.data).BaseXp(), c.xp) << c.data;
}

TEST(TaskV, SettersStoreValuesUncheckedAsTypedJson) {
    auto t = MakeFrom<TaskV>("{}");
    t.SetTitle(" Read ");
    t.SetNote("n");
    t.SetIcon("book");
    t.SetColor("#123456");
    t.SetCategory("study");
    // Deliberately not a known type: it must be stored as given and only be turned into "check"
    // when read.
    t.SetType("Timer");
    t.SetTarget(0);
    t.SetUnit("pages");
    t.SetDifficulty(9);
    t.SetPhoto("bonus");
    t.SetMission(true);
    t.SetMissionXp(-5);
    t.SetGoalId("g_1");
    t.SetArchived(true);
    t.SetPaused(false);
    t.SetOrder(2.5);
    t.SetStart("2024-05-01");
    t.SetEnd("2024-06-01");
    t.SetPart("noon");
    // No schedule exists yet, so this call also creates the map, which is why "schedule" stands
    // between "part" and "reminders" in the expected text.
    t.SetScheduleKindValue("perWeek");
    t.SetReminders({Reminder(Json::ParseObject(R"({"time":"07:00"})"))});
    // Keys appear in the order they were first set, so moving a setter above changes this text.
    EXPECT_EQ(Written(t.Data()),
              R"({"title":" Read ","note":"n","icon":"book","color":"#123456","category":"study","type":"Timer",)"
              R"("target":0,"unit":"pages","difficulty":9,"photo":"bonus","mission":true,"missionXp":-5,)"
              R"("goalId":"g_1","archived":true,"paused":false,"order":2.5,"start":"2024-05-01",)"
              R"("end":"2024-06-01","part":"noon","schedule":{"kind":"perWeek"},"reminders":[{"time":"07:00"}]})");
    // The number's kind is checked apart from the text, since a whole double and an integer can
    // look alike once written.
    EXPECT_TRUE(J::Get(t.Data(), "difficulty").IsInt());
    EXPECT_TRUE(J::Get(t.Data(), "order").IsDouble());
    // The same stored 9, -5 and "Timer" now pass through the getters, which apply the limits.
    EXPECT_EQ(t.Difficulty(), 4);
    EXPECT_EQ(t.MissionXp(), 0);
    EXPECT_EQ(t.Type(), "check");

    t.SetOrder(3);
    EXPECT_TRUE(J::Get(t.Data(), "order").IsDouble());
}

// Unlike the other setters, this one filters its input, with no trimming or case folding: " noon"
// and "Night" both become empty.
TEST(TaskV, PartSetterStoresEmptyForAnythingButAPart) {
    struct Case {
        const char* given;
        const char* stored;
    } cases[] = {
        {"morning", "morning"}, {"noon", "noon"}, {"evening", "evening"}, {"night", "night"},
        {"", ""},               {"Night", ""},    {"dawn", ""},           {" noon", ""},
    };
    for (const auto& c : cases) {
        // Starting from "morning" shows that a rejected value clears the old part instead of
        // leaving it in place.
        auto t = MakeFrom<TaskV>(R"({"part":"morning"})");
        t.SetPart(c.given);
        EXPECT_EQ(Written(t.Data()), std::string(R"({"part":")") + c.stored + R"("})") << c.given;
    }
}

// A schedule getter has a side effect: a missing or non-map schedule is replaced by an empty map,
// keeping the key's position if it had one. An existing map is left alone.
TEST(TaskV, ReadingTheScheduleStoresAnEmptyMapInPlace) {
    struct Case {
        const char* data;
        const char* after;
    } cases[] = {
        {R"({"title":"a"})", R"({"title":"a","schedule":{}})"},
        {R"({"schedule":"weekly","title":"a"})", R"({"schedule":{},"title":"a"})"},
        {R"({"schedule":[1]})", R"({"schedule":{}})"},
        {R"({"schedule":null})", R"({"schedule":{}})"},
        {R"({"schedule":{"kind":"once"}})", R"({"schedule":{"kind":"once"}})"},
    };
    for (const auto& c : cases) {
        auto doc = std::make_shared<Doc>("task", "t_1", Json::ParseObject(c.data));
        // A marker value: the repair done while reading must not count as an edit of the document.
        doc->UpdatedAt = 77;
        TaskV t(doc);
        // This read triggers the repair, so it has to come before the check of the written data.
        EXPECT_EQ(t.ScheduleEvery(), 2) << c.data;
        EXPECT_EQ(Written(doc->Data), c.after) << c.data;
        EXPECT_EQ(doc->UpdatedAt, 77);
    }

    // The map returned is the stored one: keys without a setter are written straight into it.
    auto t = MakeFrom<TaskV>("{}");
    t.Schedule()->Set("every", 3);
    t.SetScheduleKindValue("interval");
    EXPECT_EQ(t.ScheduleEvery(), 3);
    EXPECT_EQ(Written(t.Data()), R"({"schedule":{"every":3,"kind":"interval"}})");
}

TEST(TaskV, ScheduleListsAreCopies) {
    auto t = MakeFrom<TaskV>(R"({"schedule":{"days":[1,2],"monthDays":[3]}})");
    auto days = t.ScheduleDays();
    days.push_back(6);
    auto monthDays = t.ScheduleMonthDays();
    monthDays.clear();
    EXPECT_EQ(Written(t.Data()), R"({"schedule":{"days":[1,2],"monthDays":[3]}})");
}

TEST(TaskV, RemindersWrapTheStoredMaps) {
    auto t = MakeFrom<TaskV>(R"({"reminders":[7,null,{"time":"08:00"}]})");
    auto reminders = t.Reminders();
    // Stops the test here on a wrong count, as the lines below index the first element.
    ASSERT_EQ(reminders.size(), 1u);
    EXPECT_EQ(reminders[0].Time(), "08:00");
    EXPECT_EQ(reminders[0].Id(), "");
    EXPECT_TRUE(reminders[0].Vibrate());

    // Changes the stored map directly, so 7 and null are still in the list afterwards; only
    // writing the whole list back removes them.
    reminders[0].SetTime("09:15");
    EXPECT_EQ(Written(t.Data()), R"({"reminders":[7,null,{"time":"09:15"}]})");

    // A second read is a new list over the same maps.
    auto again = t.Reminders();
    EXPECT_EQ(again[0].M, reminders[0].M);

    // Writing the list back keeps the maps themselves, not copies, and drops the non-maps.
    auto added = Reminder(Json::ParseObject(R"({"time":"20:00"})"));
    reminders.push_back(added);
    t.SetReminders(reminders);
    EXPECT_EQ(Written(t.Data()), R"({"reminders":[{"time":"09:15"},{"time":"20:00"}]})");
    // Fetches the raw list so that map pointers can be compared; equal text could not tell a
    // shared map from a copy.
    auto stored = J::List(t.Data(), "reminders");
    EXPECT_EQ((*stored)[0].AsMap(), reminders[0].M);
    EXPECT_EQ((*stored)[1].AsMap(), added.M);
}

TEST(TaskV, IdIsTheDocumentId) {
    TaskV t(std::make_shared<Doc>("task", "t_abc", nullptr));
    EXPECT_EQ(t.Id(), "t_abc");
}

// These words are what task data holds, so changing one would make existing tasks read
// differently; a stored type that no longer matched would fall back to "check".
TEST(TaskV, TypeAndScheduleKindConstants) {
    EXPECT_EQ(TaskType::Check, "check");
    EXPECT_EQ(TaskType::Timer, "timer");
    EXPECT_EQ(TaskType::Count, "count");
    EXPECT_EQ(ScheduleKind::Daily, "daily");
    EXPECT_EQ(ScheduleKind::Weekdays, "weekdays");
    EXPECT_EQ(ScheduleKind::Interval, "interval");
    EXPECT_EQ(ScheduleKind::PerWeek, "perWeek");
    EXPECT_EQ(ScheduleKind::Monthly, "monthly");
    EXPECT_EQ(ScheduleKind::Once, "once");
    EXPECT_EQ(ScheduleKind::Todo, "todo");
}
