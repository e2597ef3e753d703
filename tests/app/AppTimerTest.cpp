/*
 * Checks that a task timer whose time is up is finished once, either by its own screen or by the
 * host. The host looks for it on return to the foreground and on a tick every twenty seconds, and
 * asks the FinishOnScreen hook first. If the hook returns true the host leaves the timer alone;
 * otherwise it ends the timer and logs the progress. The hook is shared state and is reset after
 * each AppTimer test.
 */
#include "AppFixture.h"
#include "core/Ids.h"
#include "core/J.h"
#include "core/TaskV.h"
#include "ui/Timer.h"

using namespace Tavrel;

namespace {

struct FinishCase {
    const char* name;
    bool viaResume;  // else the tick
    bool onScreen;   // the timer's own screen is on top and finishes it
};

class AppTimer : public AppFixture, public ::testing::WithParamInterface<FinishCase> {
protected:
    void TearDown() override {
        // The hooks set in these tests refer to their locals, so they must not outlive the test
        // body into the next start.
        App::Timer = App::Timers{};
        AppFixture::TearDown();
    }
};

TEST_P(AppTimer, AnElapsedTimerIsFinishedOnce) {
    const FinishCase& c = GetParam();
    Start();
    auto doc = std::make_shared<Core::Doc>("task", "t_read");
    doc->Set("title", "Read");
    doc->Set("type", "timer");
    doc->Set("target", 30);
    App::Db().Put(doc, Now());
    std::vector<std::string> asked;
    App::Timer.FinishOnScreen = [&](const std::string& taskId) {
        asked.push_back(taskId);
        return c.onScreen;
    };
    Until(1);
    UI::Timer::Start(Core::TaskV(doc), App::Today(), 10);
    EXPECT_TRUE(UI::Timer::Running());
    // One second short of the tick at 20 s, so that the jump below falls between two checks.
    Until(19);
    EXPECT_TRUE(asked.empty()) << "checked before its time was up";
    // Only the wall clock jumps. Scene time stays at 19 s, so the timer is over but the tick still
    // comes at 20 s.
    jump_ += 10 * 60000;  // ten minutes later by the wall clock
    if (c.viaResume) {
        // The return checks at once and doesn't wait for the tick.
        d_->Scene().Pause();
        d_->Scene().Resume();
    } else {
        Until(20.5);
    }
    ASSERT_EQ(asked, std::vector<std::string>{"t_read"});
    if (c.onScreen) {
        EXPECT_TRUE(UI::Timer::Running()) << "the screen finishes it, not the host";
        return;
    }
    EXPECT_FALSE(UI::Timer::Running());
    auto progress = Logged("task.progress");
    ASSERT_EQ(progress.size(), 1u);
    // The ten minutes the timer ran for, not the task's target of 30.
    EXPECT_EQ(Core::J::Long(progress[0].Data, "value"), 10);
    Until(45);  // the next tick finds nothing to finish
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(Logged("task.progress").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, AppTimer,
                         ::testing::Values(FinishCase{"onTick", false, false}, FinishCase{"onResume", true, false},
                                           FinishCase{"byItsScreen", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppTimer, TheTickRunsOnTheFirstFrameThenEveryTwentySeconds) {
    // An elapsed timer whose screen always takes it counts every check without ending.
    int checks = 0;
    Start();
    auto doc = std::make_shared<Core::Doc>("task", "t_read");
    doc->Set("title", "Read");
    doc->Set("type", "timer");
    App::Db().Put(doc, Now());
    UI::Timer::Start(Core::TaskV(doc), App::Today(), 0);  // running, with nothing left
    App::Timer.FinishOnScreen = [&](const std::string&) { return ++checks, true; };
    d_->Frames(1);
    EXPECT_EQ(checks, 2);  // the first return to the foreground, then the first tick
    // The checks stand just before and just after 20 s, then past 40 s, so a tick that comes early
    // or twice would show in the count.
    Until(19.95);
    EXPECT_EQ(checks, 2);
    Until(20.05);
    EXPECT_EQ(checks, 3);
    Until(40.05);
    EXPECT_EQ(checks, 4);
}

TEST_F(AppFixture, ARunningTimerSurvivesARestartInThePreferences) {
    Start();
    auto doc = std::make_shared<Core::Doc>("task", "t_read");
    doc->Set("title", "Read");
    doc->Set("type", "timer");
    App::Db().Put(doc, Now());
    UI::Timer::Start(Core::TaskV(doc), App::Today(), 25);
    const std::int64_t end = UI::Timer::EndAt();
    Restart();
    EXPECT_TRUE(UI::Timer::Running());
    // The very same end, not 25 minutes counted afresh: time spent closed is time off the timer.
    EXPECT_EQ(UI::Timer::EndAt(), end);
    EXPECT_EQ(UI::Timer::TaskId(), "t_read");
}

}  // namespace
