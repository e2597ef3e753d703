/*
 * Opens the day screen on days around Day0 and checks the progress line, the layers of each task's
 * tick and the check-in section. Each test writes its tasks and results through the engine first
 * and pushes the screen last, so the screen is built from the finished data. Expected texts come
 * from the same translation keys the app uses, so the checks do not depend on the language.
 */
#include <memory>
#include <string>

#include "app/App.h"
#include "rules/Engine.h"

#include "DayFixture.h"

namespace Tavrel::UI {
namespace {

using Core::Loc;

using DayScreenTest = DayTest;

TEST_F(DayScreenTest, APastDayShowsItsProgressRowsAndCheckIn) {
    Task("t_a", R"({"title": "Read", "type": "check", "start": "2024-03-01"})");
    Task("t_b", R"({"title": "Walk", "type": "check", "start": "2024-03-01"})");
    App::Engine().Complete(Db().Task("t_a"), Day0 - 1);
    App::Engine().Skip(*Db().Task("t_b"), Day0 - 1);
    App::Engine().Checkin(Day0 - 1, 4, 0, "Long day", "Tea");
    Push(std::make_unique<DayScreen>(Day0 - 1));
    EXPECT_TRUE(ShowsKey("yesterday"));
    EXPECT_TRUE(Shows(Loc::Date(Day0 - 1, true, true)));
    // Two tasks are due but the total is 1: the skipped one leaves the count, which makes it 1 of
    // 1.
    EXPECT_TRUE(Shows(Loc::T("today.progress", "done", 1, "total", 1)));
    EXPECT_EQ(TickLayers("Read"), "Ring Fill Check");
    EXPECT_EQ(TickLayers("Walk"), "Ring Skip");
    EXPECT_TRUE(Shows(Loc::T("jr.mood") + ": " + Loc::T("mood.4")));
    EXPECT_TRUE(Shows("Long day"));
    EXPECT_TRUE(Shows("Tea"));
    // Every due task counted and done: the day was perfect.
    EXPECT_TRUE(ShowsKey("cal.perfect"));
    EXPECT_FALSE(ShowsKey("cal.freeze"));
}

TEST_F(DayScreenTest, AFutureDayListsItsTasksWithNothingDone) {
    Task("t_a", R"({"title": "Read", "type": "check"})");
    Push(std::make_unique<DayScreen>(Day0 + 1));
    EXPECT_TRUE(ShowsKey("tomorrow"));
    EXPECT_TRUE(Shows(Loc::T("today.progress", "done", 0, "total", 1)));
    EXPECT_EQ(TickLayers("Read"), "Ring Icon");
    // A day still to come shows no check-in section.
    EXPECT_FALSE(ShowsKey("jr.title"));
    EXPECT_FALSE(ShowsKey("cal.perfect"));
}

TEST_F(DayScreenTest, ADayWithoutTasksSaysSo) {
    // No task is stored in this test, so the progress reads 0 of 0 and the day must not count as
    // perfect by accident of an empty list.
    Push(std::make_unique<DayScreen>(Day0 - 3));
    EXPECT_TRUE(ShowsKey("cal.empty"));
    EXPECT_TRUE(Shows(Loc::T("today.progress", "done", 0, "total", 0)));
}

}  // namespace
}  // namespace Tavrel::UI
