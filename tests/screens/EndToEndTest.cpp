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
#include "ScreenFixture.h"

namespace Tavrel::UI {
namespace {

// The app as a user meets it, from a fresh data folder through a restart over the same folder.
struct EndToEndTest : ScreenTest {
    // Ends this app as the system would and boots a new one over the same data folder.
    void Restart() {
        d.Seconds(App::SaveDelay + 0.5f);  // the store's delayed save
        d.Scene().Quit();
        App::I()->Owner().Destroy();
        d.Frames(1);
        App::Options options;
        options.DataFolder = root + "/data";
        options.NowMs = [this] { return now; };
        options.Resources = Staged();
        App::Boot(d.Scene(), std::move(options));
        Screens::Install();
        shell = App::Screens() ? App::Screens() : Shell::Create(&App::I()->Owner());
        d.Frames(2);
    }
    std::vector<std::string> DoneIds() const {
        std::vector<std::string> ids;
        for (const auto& c : App::Db().CompletionsOn(App::Today())) ids.push_back(Core::CompletionV(c).TaskId());
        return ids;
    }
};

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

TEST_F(EndToEndTest, FirstTickIsStoredAndSurvivesARestart) {
    EXPECT_FALSE(App::Settings().Onboarded()) << "a fresh folder starts with the wizard";
    Look("en");
    App::SaveSettings([](Core::SettingsV& s) { s.SetName("Sam"); });
    Core::TaskV water = AddTask("Drink water");
    AddTask("Read 20 pages");
    AddTask("Stretch");
    shell->SwitchTab("today");
    d.Frames(3);
    Logs.clear();

    // The tick as a row makes it: one engine action with the app as its source, handed to the presenter.
    Fx::Show(App::Engine().Complete(water, App::Today(), "app"));
    d.Seconds(1);
    EXPECT_EQ(DoneIds(), (std::vector<std::string>{water.Id()}));
    EXPECT_EQ(Logged("task.done"), 1);
    ASSERT_FALSE(Logs.empty());
    EXPECT_EQ(Core::CompletionV(App::Db().CompletionsOn(App::Today()).front()).Source(), "app");
    std::int64_t xp = Core::CompletionV(App::Db().CompletionsOn(App::Today()).front()).Xp();
    EXPECT_GT(xp, 0);

    Restart();
    EXPECT_EQ(App::Settings().Name(), "Sam");
    EXPECT_EQ(App::Settings().Lang(), "en");
    EXPECT_EQ(App::Db().Count("task"), 3u);
    EXPECT_EQ(DoneIds(), (std::vector<std::string>{water.Id()}));
    EXPECT_EQ(Core::CompletionV(App::Db().CompletionsOn(App::Today()).front()).Xp(), xp);
    std::vector<Core::LogEntry> kept = App::Store().RecentLogs(50);
    int done = 0;
    for (const Core::LogEntry& e : kept) done += e.Type == "task.done";
    EXPECT_EQ(done, 1) << "the activity log is kept";
}

}  // namespace
}  // namespace Tavrel::UI
