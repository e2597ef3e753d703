#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CompletionV.h"
#include "core/LogEntry.h"
#include "core/Store.h"
#include "core/Reaction.h"
#include "ui/Fx.h"
#include "ui/screens/MoreScreen.h"
#include "ui/screens/OnboardingScreen.h"
#include "ui/screens/TodayScreen.h"
#include "DayFixture.h"

namespace Tavrel::UI {
namespace {

// Ends the app as the system would and boots a new one over the same data folder.
void Restart(ScreenTest& t) {
    t.d.Seconds(App::SaveDelay + 0.5f);  // the store's delayed save
    t.d.Scene().Quit();
    t.Reboot();
}

std::vector<std::string> DoneIds() {
    std::vector<std::string> ids;
    for (const auto& c : App::Db().CompletionsOn(App::Today())) ids.push_back(Core::CompletionV(c).TaskId());
    return ids;
}

// The app as a user meets it, from a fresh data folder.
using EndToEndTest = ScreenTest;

TEST_F(EndToEndTest, EveryTabAndEveryMoreScreenIsReachedByTaps) {
    Look("en");
    shell->SwitchTab("today");
    d.Frames(3);
    for (const char* tab : {"Tasks", "Focus", "Quit", "More", "Today"}) {
        ASSERT_TRUE(Tap(tab)) << tab;
        d.Seconds(0.5);
        EXPECT_EQ(shell->Depth(), 1) << tab;
    }
    ASSERT_TRUE(Tap("More"));
    d.Seconds(0.5);
    ASSERT_NE(Top<MoreScreen>(), nullptr);
    for (const char* key : {"pf.title", "lb.title", "tab.stats", "more.goals", "more.rewards", "more.reminders",
                            "more.journal", "more.photos", "more.log", "more.account", "more.settings",
                            "more.about"}) {
        ASSERT_TRUE(TapBelow(Core::Loc::T(key))) << key;
        d.Seconds(0.5);
        EXPECT_EQ(shell->Depth(), 2) << key;
        d.Back();
        d.Seconds(0.5);
        ASSERT_NE(Top<MoreScreen>(), nullptr) << key;
    }
    d.Back();  // the back key leaves a tab root for the today tab
    d.Seconds(0.5);
    EXPECT_EQ(shell->CurrentTab(), "today");
}

// The first day: the greeting by name, three tasks, the first tick and its celebration, then a
// restart over the same folder.
struct FirstDayTest : DayTest {
    FirstDayTest() { AsLaunched = true; }
    std::string Hello() const {
        Platform::Object* o = Named(Screen(), "Hello");
        return o ? TextOf(*o) : std::string("(no greeting)");
    }
    // Closes the sheet on top through its own button, as a user would.
    void CloseSheet() {
        Platform::Object* button = Named(shell->Overlay, "Button");
        if (button) TapObject(*button);
        d.Seconds(0.6);
    }
};

TEST_F(FirstDayTest, FirstTickIsStoredAndSurvivesARestart) {
    ASSERT_FALSE(App::Settings().Onboarded());
    ASSERT_NE(dynamic_cast<OnboardingScreen*>(Top()), nullptr) << "a fresh folder starts with the wizard";
    ASSERT_TRUE(TapShown("English"));
    EXPECT_EQ(App::Settings().Lang(), "en") << "the language is saved at once";
    ASSERT_TRUE(Tap("ob.start"));
    ASSERT_TRUE(Type("\u2014", "  Sam ")) << "the empty name field";
    EXPECT_TRUE(Shows("Sam"));
    for (int step = 1; step <= 4; ++step) ASSERT_TRUE(Tap("next")) << step;
    EXPECT_EQ(App::Settings().Name(), "") << "nothing but the language is written before the end";
    ASSERT_TRUE(Tap("ob.later"));
    d.Frames(3);  // the hand-over to the home tab waits a frame
    ASSERT_NE(dynamic_cast<TodayScreen*>(Top()), nullptr);
    EXPECT_TRUE(shell->Tabs()->ActiveSelf());
    EXPECT_TRUE(App::Settings().Onboarded());
    EXPECT_EQ(Logged("onboarding.done"), 1);

    // The wizard's three starters are the day's tasks.
    const std::string lesson = Core::Loc::T("starter.duolingo");
    const std::vector<std::string> titles = {lesson, Core::Loc::T("starter.language"), Core::Loc::T("starter.study")};
    ASSERT_EQ(App::Db().Count("task"), 3u);
    std::string lessonId;
    for (const Core::TaskV& t : App::Db().Tasks(false))
        if (t.Title() == lesson) lessonId = t.Id();
    ASSERT_FALSE(lessonId.empty());
    EXPECT_NE(Hello().find("Sam"), std::string::npos) << Hello();
    for (const std::string& title : titles) EXPECT_NE(RowOf(title), nullptr) << title;
    Logs.clear();

    ASSERT_TRUE(TapTick(lesson));
    if (Named(shell->Overlay, "Button")) CloseSheet();
    d.Frames(3);
    EXPECT_EQ(Named(shell->Overlay, "Button"), nullptr) << "the celebration is closed";

    ASSERT_EQ(DoneIds(), (std::vector<std::string>{lessonId}));
    Core::CompletionV done(App::Db().CompletionsOn(App::Today()).front());
    EXPECT_EQ(done.Source(), "app");
    ASSERT_GT(done.Xp(), 0);
    std::string xp = Core::Loc::Xp(done.Xp(), true);
    ASSERT_TRUE(TapShown("Done (1)")) << "the done group opens";
    EXPECT_NE(Meta(lesson).find(xp), std::string::npos) << Meta(lesson);
    EXPECT_EQ(Logged("task.done"), 1);
    EXPECT_EQ(App::Settings().Name(), "Sam");

    d.Screenshot(Picture("first-day-en-light.png"));
    Restart(*this);
    d.Frames(3);
    ASSERT_NE(dynamic_cast<TodayScreen*>(Top()), nullptr) << "an onboarded folder opens on the day";
    EXPECT_NE(Hello().find("Sam"), std::string::npos) << Hello();
    EXPECT_EQ(App::Db().Count("task"), 3u);
    EXPECT_EQ(DoneIds(), (std::vector<std::string>{lessonId}));
    EXPECT_TRUE(App::Settings().Onboarded());
    EXPECT_EQ(App::Settings().Lang(), "en");
    ASSERT_TRUE(TapShown("Done (1)"));
    EXPECT_NE(Meta(lesson).find(xp), std::string::npos) << Meta(lesson);
    int kept = 0;
    for (const Core::LogEntry& e : App::Store().RecentLogs(50)) kept += e.Type == "task.done";
    EXPECT_EQ(kept, 1) << "the activity log is kept";
}

}  // namespace
}  // namespace Tavrel::UI
