/*
 * Runs the timer inside a booted host and checks its state, the text it stores, the minutes it
 * logs on a task's completion, and its toasts. Timer time comes from the test's now, which moves
 * only when a test assigns it, while frames move the scene's own time, on which replans fall due.
 * A test therefore starts the timer, shifts now, calls Pause, Resume, Add or Finish, and reads the
 * result. Restart() carries the state over through the stored text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "core/CompletionV.h"
#include "core/Ids.h"
#include "core/Kinds.h"
#include "loc/Loc.h"
#include "platform/Prefs.h"
#include "rules/Engine.h"
#include "HostFixture.h"
#include "ShownToasts.h"
#include "platform/Driver.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Scene.h"
#include "ui/Art.h"
#include "ui/Shell.h"
#include "ui/Theme.h"
#include "ui/Timer.h"

namespace Tavrel::UI {
namespace {

using namespace Tavrel::Core;

// 2024-03-10 12:00 UTC.
constexpr std::int32_t Day0 = 19792;
// Milliseconds since 1970: 19792 days of 86400000 ms make 1710028800000, and twelve hours add
// 43200000.
constexpr std::int64_t Noon0 = 1710072000000;
constexpr std::int64_t Sec = 1000;
constexpr std::int64_t Min = 60 * Sec;

// The running host with one timer task over a data folder of its own, on the test's clock;
// Restart() is a new run of the app over the same folder.
class TimerTest : public HostTest {
protected:
    TaskV task{std::make_shared<Doc>(Kinds::Task, "t_read")};  // stored in SetUp, once the host runs

    // Set in the constructor, so the clock already stands at noon when SetUp boots the host.
    TimerTest() { now = Noon0; }
    void SetUp() override {
        HostTest::SetUp();
        Companion::Rng = std::make_shared<Core::SeededRandom>();  // the greetings of each run draw
        // The toast test compares English text, so the language is fixed here.
        App::SaveSettings([](SettingsV& s) { s.SetLang("en"); });
        task = Task("t_read", R"({"title": "Read", "type": "timer", "target": 30})");
        // Lets the replans caused by this setup pass, so that Replanning() later reports only what
        // the test itself asked for.
        Settle();
    }

    // Stores a task built from JSON and returns a view over the same document. Using an id again
    // puts a new document under it.
    TaskV Task(std::string_view id, std::string_view json) {
        auto doc = std::make_shared<Doc>(Kinds::Task, id, Json::ParseObject(json));
        App::Db().Put(doc, now);
        return TaskV(doc);
    }
    // Saves, destroys the host and gives the scene a frame to finish that before booting again.
    // now does not move, so a test adds the time the app was closed by itself. The closing
    // Settle() clears the replans of the new start.
    void Restart() {
        App::I()->Save();
        App::I()->Owner().Destroy();
        d.Frames(1);
        Boot();
        Settle();
    }
    // Lets the replans the host has asked for so far run.
    void Settle() { d.Seconds(App::PlanDelay + 0.5f); }
    // Whether the timer asked for a replan since the host last planned: due within 0.1 s.
    bool Replanning() {
        // A negative time means that no plan is due. A plan due later than 0.1 s doesn't count,
        // and the extra 0.001 absorbs float rounding.
        float at = App::I()->PlanAt();
        return at >= 0 && at <= static_cast<float>(d.Scene().Time().Now()) + 0.1f + 1e-3f;
    }
    std::string Stored() const { return prefs->Get(Timer::Key); }
    // The toasts on the shell's effects layer: text, then icon and colour.
    static std::vector<std::string> Toasts() {
        std::vector<std::string> out;
        // Only the timer icon is looked for, so any other icon reads as "?", and a timer icon in
        // the wrong colour reads as "timer | ?".
        for (const ShownToast& t : ToastsOn(Shell::I->FxLayer, {"timer"}))
            out.push_back(t.Text + (t.Icon == "?" ? " | ?" : t.Tint == Theme::Sky ? " | timer | sky" : " | timer | ?"));
        return out;
    }
    // The minutes in progress (or done) on the task that day, 0 without a completion.
    std::int32_t Logged(std::int32_t day = Day0) const { return LoggedOn(task, day); }
    std::int32_t LoggedOn(const TaskV& t, std::int32_t day = Day0) const {
        DocPtr c = App::Db().CompletionFor(t.Id(), day);
        return c ? CompletionV(c).Value() : 0;
    }
};

TEST_F(TimerTest, StartStoresTheCompactFormInKeyOrderAndAsksForAReplan) {
    Timer::Start(task, Day0, 25);
    // The text is compared whole, so a changed key order fails too. endAt is the start plus 25 x
    // 60000 = 1500000 ms.
    EXPECT_EQ(Stored(), R"({"taskId":"t_read","title":"Read","day":19792,"endAt":1710073500000,)"
                        R"("pausedLeft":0,"startedAt":1710072000000,"minutes":25})");
    EXPECT_TRUE(Replanning());
    EXPECT_TRUE(Timer::Running());
    EXPECT_FALSE(Timer::Paused());
    EXPECT_EQ(Timer::Left(), 25 * Min);
}

TEST_F(TimerTest, FinishLogsTheElapsedMinutesRoundedHalfToEven) {
    struct Case {
        const char* name;
        std::int64_t after;
        std::int32_t logged;
    } cases[] = {
        {"10:29 rounds down", 10 * Min + 29 * Sec, 10},
        {"10:30 is a half and 10 is even", 10 * Min + 30 * Sec, 10},
        {"11:30 is a half and goes up to even 12", 11 * Min + 30 * Sec, 12},
        {"1:30 goes up to even 2", 1 * Min + 30 * Sec, 2},
        {"past the end counts the planned length only", 40 * Min, 25},
    };
    // Each case gets a task of its own, so minutes logged by one case can't add to the next.
    int n = 0;
    for (const Case& c : cases) {
        TaskV t = Task("t_case" + std::to_string(++n), R"({"title": "Case", "type": "timer", "target": 60})");
        now = Noon0;
        Timer::Start(t, Day0, 25);
        // The rounding works on elapsed minutes: 10.5 goes to 10 but 11.5 to 12. After 40 minutes
        // the 25 planned ones are the cap.
        now = Noon0 + c.after;
        Engine::Reactions r = Timer::Finish();
        EXPECT_EQ(LoggedOn(t), c.logged) << c.name;
        ASSERT_FALSE(r.empty()) << c.name;
        EXPECT_FALSE(Timer::Active()) << c.name;
        EXPECT_EQ(Timer::TaskId(), "") << c.name;
    }
}

TEST_F(TimerTest, LoggedMinutesAreToldInAToast) {
    Timer::Start(task, Day0, 25);
    now += 12 * Min;
    Timer::Finish();
    EXPECT_EQ(Toasts(), std::vector<std::string>{"12 minutes logged | timer | sky"});
}

TEST_F(TimerTest, AShortRunLogsNothingAndStillClears) {
    struct Case {
        const char* name;
        std::int64_t after;
    } cases[] = {{"at once", 0}, {"29 seconds", 29 * Sec}, {"30 seconds is a half of an even 0", 30 * Sec}};
    // The cases can share one task because none of them leaves minutes behind; 30 seconds is 0.5,
    // which rounds to the even 0.
    for (const Case& c : cases) {
        now = Noon0;
        Timer::Start(task, Day0, 25);
        now = Noon0 + c.after;
        EXPECT_TRUE(Timer::Finish().empty()) << c.name;
        EXPECT_EQ(Logged(), 0) << c.name;
        EXPECT_FALSE(Timer::Active()) << c.name;
    }
    EXPECT_TRUE(Toasts().empty());
}

TEST_F(TimerTest, PausedTimeNeverCountsAndResumeSetsANewEnd) {
    Timer::Start(task, Day0, 25);
    now += 5 * Min;
    Timer::Pause();
    EXPECT_TRUE(Timer::Paused());
    // While paused there is no end time; the rest is held as a length, so the hour that passes
    // next can't shorten it.
    EXPECT_EQ(Timer::EndAt(), 0);
    EXPECT_EQ(Timer::PausedLeft(), 20 * Min);
    now += 60 * Min;
    EXPECT_EQ(Timer::Left(), 20 * Min);
    Timer::Resume();
    EXPECT_EQ(Timer::EndAt(), now + 20 * Min);
    EXPECT_EQ(Timer::PausedLeft(), 0);
    // Finishing right after Resume leaves 20 of 25 minutes unrun, so 5 are logged although 65 have
    // passed since the start.
    Timer::Finish();
    EXPECT_EQ(Logged(), 5);
}

TEST_F(TimerTest, AddedMinutesCountOnlyOnceTheyHaveRun) {
    Timer::Start(task, Day0, 25);
    Timer::Add(5);
    Timer::Add(5);
    EXPECT_EQ(Timer::PlannedMinutes(), 35);
    now += 50 * Min;
    // Passing the end doesn't make the timer idle: it still counts as running, with what is left
    // held at 0 instead of going negative.
    EXPECT_TRUE(Timer::Running());
    EXPECT_EQ(Timer::Left(), 0);
    Timer::Finish();
    // 25 + 5 + 5 = 35 planned minutes cap the 50 that passed.
    EXPECT_EQ(Logged(), 35);
}

TEST_F(TimerTest, AddWhilePausedGrowsWhatIsLeft) {
    Timer::Start(task, Day0, 25);
    now += 10 * Min;
    Timer::Pause();
    Timer::Add(5);
    // 25 - 10 = 15 minutes were left at the pause, and the added 5 make 20.
    EXPECT_EQ(Timer::PausedLeft(), 20 * Min);
    EXPECT_EQ(Timer::PlannedMinutes(), 30);
}

TEST_F(TimerTest, AddOnAnIdleTimerOnlyGrowsThePlanAndSaves) {
    Timer::Add(5);
    // Without a task the added minutes don't start anything, yet they are stored and a replan is
    // asked for.
    EXPECT_FALSE(Timer::Active());
    EXPECT_EQ(Timer::PlannedMinutes(), 5);
    EXPECT_TRUE(Replanning());
    EXPECT_EQ(Stored(), R"({"taskId":"","title":"","day":0,"endAt":0,"pausedLeft":0,"startedAt":0,"minutes":5})");
}

TEST_F(TimerTest, PauseAndResumeOnlyApplyInTheirOwnState) {
    Timer::Pause();
    Timer::Resume();
    EXPECT_FALSE(Replanning());
    Timer::Start(task, Day0, 25);
    EXPECT_TRUE(Replanning());
    // Start's own replan has to run first; otherwise the last check couldn't tell it from one
    // asked for by Resume.
    Settle();
    Timer::Resume();  // running, not paused
    EXPECT_EQ(Timer::EndAt(), Noon0 + 25 * Min);
    EXPECT_FALSE(Replanning());
}

TEST_F(TimerTest, PausingWithNothingLeftGivesAnIdleTimer) {
    Timer::Start(task, Day0, 5);
    now += 6 * Min;
    // The time left is 0 here, so the pause keeps neither an end nor a rest, and the timer counts
    // as idle. Finish then has nothing to log.
    Timer::Pause();
    EXPECT_FALSE(Timer::Active());
    EXPECT_TRUE(Timer::Finish().empty());
}

TEST_F(TimerTest, FinishForADeletedTaskLogsNothingAndClears) {
    Timer::Start(task, Day0, 25);
    // The timer still holds the task's id, so Finish has to cope with a task that is gone: it logs
    // nothing, but clears.
    App::Db().Delete(Kinds::Task, task.Id(), 99);
    now += 10 * Min;
    EXPECT_TRUE(Timer::Finish().empty());
    EXPECT_EQ(Logged(), 0);
    EXPECT_FALSE(Timer::Active());
    EXPECT_TRUE(Toasts().empty());
}

TEST_F(TimerTest, FinishOnAnIdleTimerChangesNothing) {
    EXPECT_TRUE(Timer::Finish().empty());
    EXPECT_FALSE(Replanning());
    // Nothing was ever stored in this test, so an empty text shows that an idle Finish doesn't
    // even save.
    EXPECT_EQ(Stored(), "");
}

TEST_F(TimerTest, ClearKeepsTheDayAndTheStartInTheStoredObject) {
    Timer::Start(task, Day0, 25);
    Timer::Clear();
    // Only the task, title, end, rest and minutes are reset; day and startedAt keep their last
    // values and don't make the timer active.
    EXPECT_EQ(Stored(), R"({"taskId":"","title":"","day":19792,"endAt":0,"pausedLeft":0,)"
                        R"("startedAt":1710072000000,"minutes":0})");
}

TEST_F(TimerTest, MinutesGoToTheDayOfTheStartEvenPastMidnight) {
    Timer::Start(task, Day0, 25);
    now = Noon0 + 12 * 60 * Min + 10 * Min;  // 00:10 on the next calendar day
    Timer::Finish();
    // The day passed to Start decides where the minutes go, not the clock at Finish. 730 minutes
    // have passed, but 25 were planned.
    EXPECT_EQ(Logged(Day0), 25);
    EXPECT_EQ(Logged(Day0 + 1), 0);
}

TEST_F(TimerTest, PauseAndResumeSurviveARestart) {
    Timer::Start(task, Day0, 25);
    now += 5 * Min;
    Timer::Pause();
    Restart();
    now += 30 * Min;
    EXPECT_TRUE(Timer::Paused());
    EXPECT_EQ(Timer::TaskId(), "t_read");
    EXPECT_EQ(Timer::Title(), "Read");
    // The 30 minutes after the restart don't count, as the timer was stored paused with 20 left.
    EXPECT_EQ(Timer::Left(), 20 * Min);
    Timer::Resume();
    Restart();
    now += 8 * Min;
    EXPECT_TRUE(Timer::Running());
    EXPECT_EQ(Timer::Left(), 12 * Min);
    Timer::Finish();
    // 5 minutes before the pause and 8 after it make 13, the same as 25 planned less 12 left.
    EXPECT_EQ(Logged(), 13);
}

TEST_F(TimerTest, ARunningTimerKeepsCountingWhileTheAppIsClosed) {
    Timer::Start(task, Day0, 25);
    Restart();
    now += 2 * 60 * Min;
    EXPECT_TRUE(Timer::Running());
    // The stored end is a point in time, so two hours away use up the 25 minutes without the app
    // running.
    EXPECT_EQ(Timer::Left(), 0);
    Timer::Finish();
    EXPECT_EQ(Logged(), 25);
}

TEST_F(TimerTest, AStoredTimerThatIsNotReadableIsIdle) {
    struct Case {
        const char* name;
        const char* text;
    } cases[] = {
        {"empty object", "{}"},
        {"garbage", "not json {"},
        {"a list", R"([1, 2])"},
        {"unreadable values",
         R"({"taskId": null, "title": null, "day": "x", "endAt": "soon", "pausedLeft": {}, "minutes": []})"},
    };
    for (const Case& c : cases) {
        // The text goes in before the restart, so that the new run has to read it; whatever its
        // shape, the timer must come up idle with plain defaults.
        prefs->Set(Timer::Key, c.text);
        Restart();
        EXPECT_FALSE(Timer::Active()) << c.name;
        EXPECT_EQ(Timer::TaskId(), "") << c.name;
        EXPECT_EQ(Timer::Title(), "") << c.name;
        EXPECT_EQ(Timer::PlannedMinutes(), 0) << c.name;
        EXPECT_EQ(Timer::Left(), 0) << c.name;
    }
}

TEST_F(TimerTest, StartOverwritesAnotherTimerWithoutLoggingIt) {
    TaskV other = Task("t_other", R"({"title": "Other", "type": "timer", "target": 30})");
    Timer::Start(other, Day0, 25);
    now += 10 * Min;
    Timer::Start(task, Day0, 15);
    EXPECT_EQ(Timer::TaskId(), "t_read");
    // The 10 minutes run on the first task are dropped: it gets no completion at all.
    EXPECT_EQ(App::Db().CompletionFor(other.Id(), Day0), nullptr);
}

}  // namespace
}  // namespace Tavrel::UI
