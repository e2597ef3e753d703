/*
 * Checks which screen the shell puts on top for each tab and each outside request. The shell
 * stands on a bare host object here, without the booted app, so the tests look at names, titles,
 * depth and the tab bar rather than at records. Setup puts the language, theme, art and fonts in
 * place, then installs the screen library, and creates the shell last.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "loc/Loc.h"
#include "platform/Driver.h"
#include "platform/Fonts.h"
#include "platform/Label.h"
#include "platform/Resources.h"
#include "ui/Art.h"
#include "ui/ScreenLink.h"
#include "ui/Shell.h"
#include "ui/Theme.h"
#include "ui/UIX.h"
#include "ui/screens/Screens.h"
#include "ui/screens/TimerScreen.h"

namespace Tavrel::UI {
namespace {

using namespace Platform;

struct ScreensTest : ::testing::Test {
    Driver d;
    Object* host = nullptr;
    Shell* shell = nullptr;

    void SetUp() override {
        static auto res = std::make_shared<Resources>(TAVREL_ASSETS_DIR);
        Core::Loc::Lang = "en";
        Theme::Apply(false);
        // The resources are static and outlive each test. UIX is told to forget only when another
        // test's art was in use.
        if (Art::Source() != res.get()) {
            Art::Use(res);
            UIX::Forget();
        }
        if (!FontAsset::Default()) Fonts::Load(*res);
        ScreenLink::Reset();
        Screens::Install();
        host = d.Scene().Create("Tavrel");
        shell = Shell::Create(host);
        d.Frames(2);
    }
    void TearDown() override {
        host->Destroy();
        // Lets the destruction take effect before the link is reset.
        d.Frames(1);
        ScreenLink::Reset();
        Core::Loc::Lang = "fa";
    }
    // Only for screens that have a header with text; the lookup is not checked for null.
    std::string Title() const { return shell->Top()->Root->Find("Header/Text")->Get<Label>()->Value; }
};

TEST_F(ScreensTest, EveryTabOpensItsOwnRootScreen) {
    struct Case {
        const char* Tab;
        const char* Screen;
        const char* Title;
    };
    // The today and task screens read the host's records, so without a host they show nothing.
    const Case cases[] = {
        {"today", "TodayScreen", nullptr}, {"tasks", "TasksScreen", nullptr}, {"focus", "FocusScreen", "Focus"},
        {"vessa", "VessaScreen", "Quit"},  {"stats", "StatsScreen", "Statistics"}, {"more", "MoreScreen", "More"},
        {"elsewhere", "TodayScreen", nullptr},
    };
    // The last case is an unknown tab name, which must fall back to the today screen.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Tab);
        shell->SwitchTab(c.Tab);
        d.Frames(1);
        // Each switch must leave the root screen alone on the stack.
        ASSERT_EQ(shell->Depth(), 1);
        EXPECT_EQ(shell->Top()->Name(), c.Screen);
        EXPECT_EQ(shell->Top()->Root->Name(), c.Screen);
        EXPECT_TRUE(shell->Top()->IsTabRoot());
        if (c.Title) {
            EXPECT_EQ(Title(), c.Title);
        }
        EXPECT_TRUE(shell->Tabs()->ActiveSelf());
    }
}

TEST_F(ScreensTest, TheShellsRequestsOpenThePushedScreens) {
    shell->ShowHome();
    shell->OpenFromNotification("timer", "", "");
    auto* timer = dynamic_cast<TimerScreen*>(shell->Top());
    ASSERT_NE(timer, nullptr);
    // The empty id from the notification reaches the timer unchanged.
    EXPECT_EQ(timer->TaskId(), "");
    EXPECT_FALSE(timer->RedrawOnChange());
    shell->ShowAccount();
    EXPECT_EQ(shell->Top()->Name(), "AccountScreen");
    EXPECT_FALSE(shell->Top()->IsTabRoot());
    // Without an id there is no single goal to open, so the list comes up.
    shell->OpenFromNotification("goal", "", "");
    EXPECT_EQ(shell->Top()->Name(), "GoalsScreen");
    shell->ShowOnboarding();
    EXPECT_EQ(shell->Top()->Name(), "OnboardingScreen");
    EXPECT_FALSE(shell->Tabs()->ActiveSelf());
    // An unknown name gives null, so callers of Make can test for it.
    EXPECT_EQ(Screens::Make("NoSuchScreen"), nullptr);
}

}  // namespace
}  // namespace Tavrel::UI
