/*
 * Builds the today screen from tasks put in the store and checks which cards, rows and mascot pose
 * it shows. Most tests store their tasks first and then call Home to draw; later changes of the
 * clock need Redraw, while changes made by tapping or through SaveSettings are expected to show
 * after some frames. Day0 is 2024-03-10, and times of day are given in minutes since midnight.
 * Cards are looked up by element name, texts by their language key.
 */
#include <memory>
#include <string>

#include "app/App.h"
#include "core/Json.h"
#include "core/Store.h"
#include "rules/Engine.h"
#include "ui/CompanionView.h"
#include "ui/Companion.h"

#include "DayFixture.h"

namespace Tavrel::UI {
namespace {

using Core::Loc;

struct TodayScreenTest : DayTest {
    // Completes through the engine, not by a tap, so it can be used before the screen exists.
    void Done(std::string_view id, std::int32_t day) { App::Engine().Complete(Db().Task(id), day); }
    // Gives the first CompanionView met while walking the mascot card, or null if there is none;
    // callers that are not sure of it must check.
    CompanionView* Mascot() {
        Platform::Object* card = Named(Screen(), "Mascot");
        CompanionView* view = nullptr;
        Walk(card, [&](Platform::Object* o) {
            if (!view) view = o->Get<CompanionView>();
        });
        return view;
    }
    bool Has(std::string_view name) { return Named(Screen(), name) != nullptr; }
};

TEST_F(TodayScreenTest, TheGreetingFollowsTheMinuteOfTheDay) {
    struct Case {
        int Minute;
        const char* Key;
    };
    // Each pair sits on both sides of a boundary: 04:00, 12:00, 16:00 and 21:00. Night therefore
    // runs over midnight, from minute 1260 to 239.
    const Case cases[] = {
        {239, "hello.night"}, {240, "hello.morning"}, {719, "hello.morning"}, {720, "hello.noon"},
        {959, "hello.noon"},  {960, "hello.evening"}, {1259, "hello.evening"}, {1260, "hello.night"},
    };
    Home();
    for (const Case& c : cases) {
        // The greeting is worked out when the screen is drawn, so moving the clock has to be
        // followed by a redraw.
        now = At(Day0, c.Minute);
        Redraw();
        EXPECT_TRUE(ShowsKey(c.Key)) << c.Minute;
    }
    App::SaveSettings([](Core::SettingsV& s) { s.SetName("Sara"); });
    d.Frames(2);
    // The loop left the clock at 21:00, which is why the name is expected with the night greeting.
    EXPECT_TRUE(Shows(Loc::T("hello.withName", "hello", Loc::T("hello.night"), "name", "Sara")));
}

// With no task at all, not even the mission card appears; one stored task, even one not due, is
// enough to bring it back, as the next test shows.
TEST_F(TodayScreenTest, AFreshInstallShowsOnlyTheGreetingTheMascotAndTheFirstTask) {
    Home();
    EXPECT_TRUE(ShowsKey("tasks.empty"));
    EXPECT_TRUE(ShowsKey("today.addFirst"));
    EXPECT_TRUE(Has("Mascot"));
    for (const char* card : {"Summary", "Tasks", "Mission", "Focus", "Checkin", "Yesterday"})
        EXPECT_FALSE(Has(card)) << card;
    ASSERT_NE(Mascot(), nullptr);
    EXPECT_EQ(Mascot()->RestFrame(), Companion::Frame("idle", "happy"));
#if __has_include("ui/screens/TaskEditor.h")
    // Built only where the editor's header exists. The 30 frames let the new screen finish opening
    // before it is asked for.
    ASSERT_TRUE(Tap("today.addFirst"));
    d.Frames(30);
    EXPECT_EQ(Top()->Name(), "TaskEditor");
#endif
}

TEST_F(TodayScreenTest, WithNothingDueTheRingIsEmptyAndTheTasksCardSaysSo) {
    // Due two days after Day0: the store is not empty, but today's count is 0 of 0.
    Task("t_later", R"({"title": "Dentist", "type": "check", "schedule": {"kind": "once", "date": "2024-03-12"}})");
    Home();
    EXPECT_TRUE(Shows(Loc::DigitsOnly("0/0")));
    EXPECT_TRUE(ShowsKey("today.nothing"));
    EXPECT_TRUE(Has("Mission"));
    EXPECT_EQ(Mascot()->RestFrame(), Companion::Frame("idle", "happy"));
}

TEST_F(TodayScreenTest, DoneRowsHideBehindTheToggleWhileOpenRowsRemain) {
    Task("t_a", R"({"title": "Read", "type": "check", "order": 0})");
    Task("t_b", R"({"title": "Walk", "type": "check", "order": 1})");
    // Done before Home, so the very first drawing already has one open and one finished row.
    Done("t_a", Day0);
    Home();
    EXPECT_TRUE(Shows(Loc::T("today.leftSection", "n", 1)));
    // The finished row is absent from the tree, not just folded, until the toggle is tapped.
    EXPECT_EQ(RowOf("Read"), nullptr);
    Platform::Object* toggle = Named(Screen(), "DoneToggle");
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(Shows(Loc::T("today.doneSection", "n", 1)));
    ASSERT_TRUE(TapObject(*toggle));
    EXPECT_NE(RowOf("Read"), nullptr);
    EXPECT_TRUE(static_cast<TodayScreen*>(Top())->ShowDone());
    // A data change keeps the choice; a tab switch makes a new screen without it.
    ASSERT_TRUE(TapTick("Walk"));
    EXPECT_NE(RowOf("Read"), nullptr);
    shell->SwitchTab("tasks");
    d.Frames(30);
    shell->SwitchTab("today");
    d.Frames(30);
    EXPECT_FALSE(static_cast<TodayScreen*>(Top())->ShowDone());
}

// Hiding finished rows makes sense only while open ones remain. With 2 of 2 done there is nothing
// left to hide them behind, so they show at once.
TEST_F(TodayScreenTest, AllDoneShowsTheDoneRowsWithoutAToggleAndTheMascotRestsInHeart) {
    Task("t_a", R"({"title": "Read", "type": "check"})");
    Task("t_b", R"({"title": "Walk", "type": "check"})");
    Done("t_a", Day0);
    Done("t_b", Day0);
    Home();
    EXPECT_TRUE(Shows(Loc::T("today.doneSection", "n", 2)));
    EXPECT_FALSE(Has("DoneToggle"));
    EXPECT_NE(RowOf("Read"), nullptr);
    EXPECT_NE(RowOf("Walk"), nullptr);
    EXPECT_TRUE(ShowsKey("today.allDone"));
    EXPECT_EQ(Mascot()->RestFrame(), Companion::Frame("heart", "happy"));
    EXPECT_TRUE(Shows(Loc::DigitsOnly("2/2")));
}

TEST_F(TodayScreenTest, RowsFollowThePartsOfTheDayWithTheMissionFirst) {
    // The order values run against the expected result: evening 0, noon 1, any 2, mission 3. Only
    // sorting by part before order can pass.
    Task("t_eve", R"({"title": "Journal", "type": "check", "part": "evening", "order": 0})");
    Task("t_noon", R"({"title": "Lunch walk", "type": "check", "part": "noon", "order": 1})");
    Task("t_any", R"({"title": "Water", "type": "check", "order": 2})");
    Task("t_mission", R"({"title": "Ship it", "type": "check", "mission": true, "order": 3,
                         "schedule": {"kind": "once", "date": "2024-03-10"}})");
    Home();
    std::vector<std::string> shown = Texts(Named(Screen(), "Tasks"));
    std::vector<std::string> heads;
    // Keeps just the headings, in the order they appear on the card, and turns each back into its
    // key. A heading shown twice would be listed twice and fail the comparison.
    for (const auto& t : shown)
        for (const char* k : {"part.mission", "part.noon", "part.evening", "part.any", "part.now"})
            if (t == Loc::T(k)) heads.push_back(k);
    EXPECT_EQ(heads, (std::vector<std::string>{"part.mission", "part.noon", "part.now", "part.evening", "part.any"}));
    EXPECT_FALSE(Has("Mission"));  // a mission due today, done or not, hides the mission card

    // With the setting off the headings go away altogether.
    App::SaveSettings([](Core::SettingsV& s) { s.SetTodayByPart(false); });
    d.Frames(2);
    EXPECT_FALSE(Has("PartHead"));
}

TEST_F(TodayScreenTest, TheYesterdayCardShowsUntilTwoInTheAfternoon) {
    // Started on March 1, so it was due yesterday and left open; that makes the count 1.
    Task("t_a", R"({"title": "Read", "type": "check", "start": "2024-03-01"})");
    Home();
    // 13:59, the last minute with the card; 840 is 14:00, the first without it.
    now = At(Day0, 839);
    Redraw();
    ASSERT_TRUE(Has("Yesterday"));
    EXPECT_TRUE(Shows(Loc::T("today.yesterdayOpen", "n", 1)));
    now = At(Day0, 840);
    Redraw();
    EXPECT_FALSE(Has("Yesterday"));
    // Back to 10:00. The card returns because it depends on the clock at drawing and not on having
    // been shown before.
    now = At(Day0, 600);
    Redraw();
    ASSERT_TRUE(Tap("today.logYesterday"));
    d.Frames(30);
    auto* day = dynamic_cast<DayScreen*>(Top());
    ASSERT_NE(day, nullptr);
    EXPECT_EQ(day->Day(), Day0 - 1);
}

TEST_F(TodayScreenTest, ANewMissionIsADifficultOneDayTaskForToday) {
    Task("t_a", R"({"title": "Read", "type": "check"})");
    Home();
    // Spaces alone are refused: the store still holds one task afterwards.
    ASSERT_TRUE(Type(Loc::T("mission.set"), "   "));
    EXPECT_EQ(Db().Tasks(false).size(), 1u);
    ASSERT_TRUE(Type(Loc::T("mission.set"), "  Call mom \n"));
    std::vector<Core::TaskV> tasks = Db().Tasks(false);
    ASSERT_EQ(tasks.size(), 2u);
    // Takes whichever task is not t_a, so the test does not depend on the order Tasks returns.
    const Core::TaskV& m = tasks[0].Id() == "t_a" ? tasks[1] : tasks[0];
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(m.Id().rfind("t_", 0), 0u);
    EXPECT_EQ(m.Title(), "Call mom");
    EXPECT_EQ(m.Icon(), "flag");
    EXPECT_EQ(m.Color(), "#F6B92B");
    EXPECT_EQ(m.Category(), "other");
    EXPECT_EQ(m.Type(), "check");
    EXPECT_EQ(m.Difficulty(), 3);
    EXPECT_TRUE(m.Mission());
    EXPECT_EQ(m.MissionXp(), 100);
    EXPECT_EQ(m.Start(), "2024-03-10");
    // Compared as text, so the schedule's keys must also keep this order.
    EXPECT_EQ(Core::Json::Write(Core::Json(m.Schedule())), R"({"kind":"once","date":"2024-03-10"})");
    auto logs = App::Store().RecentLogs(10);
    ASSERT_FALSE(logs.empty());
    EXPECT_EQ(logs[0].Type, "task.create");
    EXPECT_NE(RowOf("Call mom"), nullptr);
    // The new task is itself a mission due today, which removes the card it was typed into.
    EXPECT_FALSE(Has("Mission"));
}

TEST_F(TodayScreenTest, AMoodPickStoresTodaysCheckInAndDropsTheCard) {
    Task("t_a", R"({"title": "Read", "type": "check"})");
    Home();
    Platform::Object* mood = Named(Screen(), "Mood4");
    ASSERT_NE(mood, nullptr);
    ASSERT_TRUE(TapObject(*mood));
    // The record's id is derived from the day, so the check-in can be looked up without searching.
    Core::DocPtr doc = Db().Get("checkin", Core::Ids::Checkin(Day0));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->I("mood", 0), 4);
    EXPECT_FALSE(Has("Checkin"));
}

}  // namespace
}  // namespace Tavrel::UI
