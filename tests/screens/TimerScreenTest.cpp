/*
 * Drives the timer screen by tapping its texts and then reads the ring, the static Timer and the
 * completions in the store. Time has two sources here: tests move `now` by hand to let minutes
 * pass, and d.Seconds or d.Frames then runs frames so that the app notices. The numbers rely on
 * frames leaving `now` alone. Timer holds one running or paused timer outside any screen, so
 * closing, reopening or restarting can pick it up again. Ends are reached three ways: the finish
 * button, time running out on screen, and the host's own check.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "TaskScreenFixture.h"
#include "core/CompletionV.h"
#include "core/Ids.h"
#include "rules/Engine.h"
#include "ui/Companion.h"
#include "ui/screens/TimerScreen.h"

namespace Tavrel::UI {
namespace {

using namespace Tavrel::Core;

// Milliseconds, the unit of `now` and of the argument to Clock.
constexpr std::int64_t Sec = 1000;
constexpr std::int64_t Min = 60 * Sec;

// The hour form begins at exactly 3600 s: 3599 s gives 59:59, 3600 s gives 1:00:00. Part seconds
// are dropped rather than rounded, so 61,999 ms is 61 whole seconds and reads 01:01.
TEST(TimerClockTest, ShowsMinutesAndSecondsUnderAnHourAndHoursFromThenOnInTheLanguagesDigits) {
    struct Case {
        const char* name;
        const char* lang;
        std::int64_t ms;
        const char* text;
    } cases[] = {
        {"last second under an hour", "en", 3599 * Sec, "59:59"},
        {"one hour", "en", 3600 * Sec, "1:00:00"},
        {"a part second is cut off", "en", 61 * Sec + 999, "01:01"},
        {"ten hours are not padded", "en", 36000 * Sec + 65 * Sec, "10:01:05"},
        {"negative shows zero", "en", -5 * Sec, "00:00"},
        {"Persian digits", "fa", 3599 * Sec, "\u06F5\u06F9:\u06F5\u06F9"},
        {"Persian hour", "fa", 3600 * Sec, "\u06F1:\u06F0\u06F0:\u06F0\u06F0"},
        {"Japanese keeps ASCII digits", "ja", 125 * Sec, "02:05"},
    };
    for (const Case& c : cases) {
        Loc::Lang = c.lang;
        EXPECT_EQ(TimerScreen::Clock(c.ms), c.text) << c.name;
    }
    // Loc::Lang is static and outlives this test; without this line the last case's "ja" would
    // stay set until something else changed it.
    Loc::Lang = "fa";
}

struct TimerScreenTest : TaskScreenTest {
    // The title goes into the JSON unescaped, so it must hold no quotes or backslashes. The target
    // is a plain number of minutes.
    TaskV Timed(std::string_view id, int target, std::string_view title = "Read") {
        return Task(id, R"({"title": ")" + std::string(title) + R"(", "type": "timer", "target": )" +
                            std::to_string(target) + "}");
    }
    // Looks the task up again by id, so the screen gets the stored record and not the caller's
    // copy, which may be older than a restart.
    TimerScreen* OpenTimer(const TaskV& t, std::int32_t day = Day0) {
        return Open(std::make_unique<TimerScreen>(std::optional<TaskV>(Db().Task(t.Id())), day));
    }
    // The minutes in progress (or done) on the task that day.
    std::int32_t Logged(const TaskV& t, std::int32_t day = Day0) {
        // A day with no completion has a null record and counts as 0, so 0 does not tell "nothing
        // logged" from "0 logged".
        DocPtr c = Db().CompletionFor(t.Id(), day);
        return c ? CompletionV(c).Value() : 0;
    }
    // The stepper's plus button beside the value it shows.
    Platform::Object* Plus(std::string_view shown) {
        // Depends on the row's layout: the button is the last child of the label's parent. The
        // text must be the value shown before the tap; any other gives null.
        Platform::Object* label = d.FindText(shown);
        if (!label) return nullptr;
        Platform::Object* row = label->Parent();
        return row->Child(row->ChildCount() - 1);
    }
    std::string RingText() {
        Platform::Object* ring = Top()->Root->Find("Area");
        return ring ? FirstText(*ring, "Ring") : std::string();
    }
    // Depth-first search for a label at or below the element named `under`. `inside` is handed
    // down once that element has been passed, so labels elsewhere are skipped. An empty string
    // means "not found" to the loop, so an empty label does not stop the search among its
    // siblings.
    static std::string FirstText(Platform::Object& o, std::string_view under, bool inside = false) {
        bool in = inside || o.Name() == under;
        if (in) {
            if (auto* l = o.Get<Platform::Label>()) return l->Value;
        }
        for (int i = 0; i < o.ChildCount(); ++i) {
            std::string s = FirstText(*o.Child(i), under, in);
            if (!s.empty()) return s;
        }
        return {};
    }
};

// The opening length is target minus progress, held between 5 and 120 minutes: 45 - 20 = 25 stays,
// 45 - 43 = 2 is raised to 5, and 200 is lowered to 120, shown as 2:00:00.
TEST_F(TimerScreenTest, OpensWithWhatIsLeftOfTheTargetWithinItsBounds) {
    struct Case {
        const char* name;
        int target;
        int progress;  // minutes already in progress that day; 0 for none
        const char* ring;
    } cases[] = {
        {"no progress", 30, 0, "30:00"},
        {"20 of 45 in progress", 45, 20, "25:00"},
        {"43 of 45 in progress leaves at least 5", 45, 43, "05:00"},
        {"a target of 3 opens with 5", 3, 0, "05:00"},
        {"a target of 200 opens with 120", 200, 0, "2:00:00"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case needs its own id, because progress added for one stays in the store for the
        // rest of the test.
        TaskV t = Timed("t_case" + std::to_string(++n), c.target);
        if (c.progress > 0) App::Engine().AddProgress(t, Day0, c.progress, "app");
        OpenTimer(t);
        EXPECT_EQ(RingText(), c.ring) << c.name;
        EXPECT_TRUE(ShowsKey("task.startTimer")) << c.name;
        shell->Pop();
        d.Frames(1);
    }
}

TEST_F(TimerScreenTest, TheStepperGoesUpTo240AndShowsItsMinutesOnTheRing) {
    TaskV t = Timed("t_long", 200);
    OpenTimer(t);
    // Each tap adds 5 to the opening 120, so 24 taps reach 240. The label is looked up by the
    // value before the tap, and std::min keeps it at 240 for the last six taps, which must change
    // nothing.
    for (int i = 0; i < 30; ++i) {
        Platform::Object* plus = Plus(Loc::T("minutesN", "n", 120 + 5 * std::min(i, 24)));
        ASSERT_NE(plus, nullptr) << i;
        TapObject(*plus);
    }
    EXPECT_TRUE(Shows("240 min"));
    EXPECT_EQ(RingText(), "4:00:00");
    TapShown(Loc::T("task.startTimer"));
    // The stepper may pass the 120 that limits the opening value; the started timer takes the
    // stepped length.
    EXPECT_EQ(Timer::PlannedMinutes(), 240);
}

TEST_F(TimerScreenTest, StartShowsTheRunningControlsAndTheTimerRunsForTheTaskAndDay) {
    TaskV t = Timed("t_read", 25);
    OpenTimer(t, Day0);
    ASSERT_TRUE(Tap("task.startTimer"));
    EXPECT_TRUE(Timer::Running());
    EXPECT_EQ(Timer::TaskId(), "t_read");
    EXPECT_EQ(Timer::Day(), Day0);
    // Exact equality works because `now` stands still while the button is tapped.
    EXPECT_EQ(Timer::EndAt(), now + 25 * Min);
    EXPECT_TRUE(ShowsKey("timer.pause"));
    EXPECT_TRUE(ShowsKey("timer.plus5"));
    EXPECT_TRUE(ShowsKey("timer.finish"));
    EXPECT_FALSE(ShowsKey("task.startTimer"));

    // The ring follows the clock four times a second.
    now += 61 * Sec;
    // Slightly longer than a quarter second, so at least one ring update falls inside it. 1500 s
    // less 61 s is 1439 s, or 23:59.
    d.Seconds(0.3);
    EXPECT_EQ(RingText(), "23:59");
}

// The countdown's digits differ in width: it is sized once for the widest, so it neither changes
// size from second to second nor grows past the ring's hole (0.6 x its 230 across).
TEST_F(TimerScreenTest, TheCountdownKeepsOneSizeInsideTheRing) {
    for (const char* lang : {"fa", "en"}) {
        Loc::Lang = lang;
        // The timer is static: one left running from the round before would open the screen with
        // the running controls and no start button.
        Timer::Clear();
        TaskV t = Timed(std::string("t_steady_") + lang, 25);
        OpenTimer(t, Day0);
        ASSERT_TRUE(Tap("task.startTimer")) << lang;
        // The label is found by its text once and the pointer is kept while the text changes,
        // which works only as long as the screen updates this label in place instead of rebuilding
        // it.
        Platform::Label* clock = d.FindText(RingText())->Get<Platform::Label>();
        ASSERT_NE(clock, nullptr) << lang;
        float first = -1;
        // 24:59, 24:48, 24:11, 20:00 and 11:11: wide and narrow digits alike.
        for (std::int64_t step : {1 * Sec, 11 * Sec, 37 * Sec, 251 * Sec, 529 * Sec}) {
            // The steps add up to 1, 12, 49, 300 and 829 seconds gone out of 1500.
            now += step;
            d.Seconds(0.3);
            const float size = clock->UsedFontSize();
            // The first size measured is the reference for the other four, so no font size is
            // fixed here beyond the upper limit.
            if (first < 0) first = size;
            EXPECT_FLOAT_EQ(size, first) << lang << " " << clock->Value;
            // The size limit is 55.2 and the width limit below is 138, with a hundredth to spare
            // for float rounding.
            EXPECT_LE(size, 0.24f * 230) << lang;
            EXPECT_LE(clock->Laid().Width, 0.6f * 230 + 0.01f) << lang << " " << clock->Value;
        }
        EXPECT_EQ(RingText(), TimerScreen::Clock(11 * Min + 11 * Sec)) << lang;
        Timer::Clear();
        shell->Pop();
        d.Frames(1);
    }
    Loc::Lang = "fa";
}

TEST_F(TimerScreenTest, APausedTimerStandsStillAndResumesFromWhereItWas) {
    TaskV t = Timed("t_read", 25);
    OpenTimer(t);
    Tap("task.startTimer");
    now += 5 * Min;
    d.Seconds(0.3);
    ASSERT_TRUE(Tap("timer.pause"));
    EXPECT_TRUE(Timer::Paused());
    EXPECT_EQ(RingText(), "20:00");
    // Ten minutes pass while paused. They must not count, so after the resume and 30 s more the
    // ring reads 19:30, not 9:30.
    now += 10 * Min;
    d.Seconds(1);
    EXPECT_EQ(RingText(), "20:00");
    ASSERT_TRUE(Tap("timer.resume"));
    EXPECT_TRUE(Timer::Running());
    now += 30 * Sec;
    d.Seconds(0.3);
    EXPECT_EQ(RingText(), "19:30");
    ASSERT_TRUE(Tap("timer.plus5"));
    EXPECT_EQ(RingText(), "24:30");
    // Plus five lengthens the plan as well as the time left: 25 becomes 30 planned, 19:30 becomes
    // 24:30 left.
    EXPECT_EQ(Timer::PlannedMinutes(), 30);
}

TEST_F(TimerScreenTest, FinishLogsTheMinutesAndClosesTheScreen) {
    TaskV t = Timed("t_read", 60);
    OpenTimer(t);
    Tap("task.startTimer");
    // The 20 odd seconds are dropped from the log: only whole minutes count, and only those that
    // passed, not the 60 planned.
    now += 12 * Min + 20 * Sec;
    ASSERT_TRUE(Tap("timer.finish"));
    EXPECT_EQ(Logged(t), 12);
    EXPECT_FALSE(Timer::Active());
    EXPECT_EQ(dynamic_cast<TimerScreen*>(Top()), nullptr);
}

TEST_F(TimerScreenTest, TheTimeRunningOutOnScreenLogsTheWholeLengthAndCloses) {
    TaskV t = Timed("t_read", 25);
    OpenTimer(t);
    Tap("task.startTimer");
    // Two seconds past the end. The log gets the planned 25 minutes, however late the frame that
    // notices it.
    now += 25 * Min + 2 * Sec;
    d.Seconds(1);
    EXPECT_EQ(Logged(t), 25);
    EXPECT_FALSE(Timer::Active());
    EXPECT_EQ(dynamic_cast<TimerScreen*>(Top()), nullptr);
}

// A task deleted meanwhile logs nothing, so the presenter adds no sound or line of its own.
TEST_F(TimerScreenTest, TheEndRingsOnceVibratesOnceAndTheMascotSaysSoEvenWhenNothingIsLogged) {
    TaskV t = Timed("t_read", 25);
    OpenTimer(t);
    Tap("task.startTimer");
    // Removed after the start, so the timer itself still runs to its end and only the logging
    // finds no task.
    App::Engine().Remove(Kinds::Task, "t_read");
    // Forgets the cues asked for while opening and starting, so that the counts below cover the
    // end alone.
    Feedback::Clear();
    now += 25 * Min + 2 * Sec;
    d.Seconds(1);
    EXPECT_EQ(Db().CompletionFor("t_read", Day0), nullptr);
    EXPECT_FALSE(Timer::Active());
    EXPECT_EQ(dynamic_cast<TimerScreen*>(Top()), nullptr);
    int rings = 0, buzzes = 0;
    for (const Feedback::Cue& c : Feedback::Asked()) {
        // Each comparison adds 0 or 1. A cue with a sound counts as a ring, one without a sound
        // but with this length and strength as a buzz.
        rings += c.Sound == "sfx_level" && c.Volume == 0.8f;
        buzzes += c.Sound.empty() && c.Ms == 200 && c.Amplitude == 255;
    }
    EXPECT_EQ(rings, 1);
    EXPECT_EQ(buzzes, 1);
    EXPECT_EQ(Companion::LastLine(), "timer_done");
}

TEST_F(TimerScreenTest, StartingWhileAnotherTasksTimerRunsLogsThatOneFirst) {
    TaskV other = Timed("t_other", 60, "Other");
    TaskV t = Timed("t_read", 25);
    // Started directly, without a screen, for a different task than the one opened next.
    Timer::Start(Db().Task("t_other").value(), Day0, 30);
    now += 8 * Min;
    OpenTimer(t);
    EXPECT_TRUE(Shows(Loc::T("timer.title") + std::string(Loc::Sep()) + "Other"));
    Tap("task.startTimer");
    // Only one timer exists, so starting the second must first settle the first: 8 of its 30
    // planned minutes have passed and are logged to its own task.
    EXPECT_EQ(Logged(other), 8);
    EXPECT_EQ(Timer::TaskId(), "t_read");
    EXPECT_EQ(Timer::PlannedMinutes(), 25);
}

TEST_F(TimerScreenTest, BackLeavesTheTimerRunningAndComingBackShowsItsControls) {
    TaskV t = Timed("t_read", 25);
    OpenTimer(t);
    Tap("task.startTimer");
    d.Back();
    d.Frames(2);
    EXPECT_EQ(dynamic_cast<TimerScreen*>(Top()), nullptr);
    EXPECT_TRUE(Timer::Running());
    // Time goes on with no timer screen open. The new screen must work out 20:00 from the timer's
    // end, as no earlier screen is left to ask.
    now += 5 * Min;
    OpenTimer(t);
    EXPECT_TRUE(ShowsKey("timer.pause"));
    EXPECT_EQ(RingText(), "20:00");
}

TEST_F(TimerScreenTest, ATimerNotificationOpensTheRunningTimersTaskOrAnErrorWhenItIsGone) {
    TaskV t = Timed("t_read", 25);
    Timer::Start(Db().Task("t_read").value(), Day0, 25);
    now += 5 * Min;
    // Only the kind is given; the screen has to learn the task from the running timer.
    shell->OpenFromNotification("timer", "", "");
    d.Seconds(0.5);
    auto* screen = dynamic_cast<TimerScreen*>(Top());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->TaskId(), "t_read");
    EXPECT_EQ(RingText(), "20:00");
    EXPECT_TRUE(ShowsKey("timer.pause"));
    shell->Pop();

    // The timer is still running here, but its task can no longer be looked up.
    App::Engine().Remove(Kinds::Task, "t_read");
    shell->OpenFromNotification("timer", "", "");
    d.Seconds(0.5);
    EXPECT_TRUE(ShowsKey("error"));
}

TEST_F(TimerScreenTest, WithoutATaskItShowsAnError) {
    // An empty optional is an allowed argument: the screen opens with the error in place of the
    // controls.
    Open(std::make_unique<TimerScreen>(std::nullopt, Day0));
    EXPECT_TRUE(ShowsKey("error"));
    EXPECT_FALSE(ShowsKey("task.startTimer"));
    EXPECT_EQ(static_cast<TimerScreen*>(Top())->TaskId(), "");
}

TEST_F(TimerScreenTest, TheHostsCheckFinishesThroughTheScreenOnTopForThatTask) {
    TaskV t = Timed("t_read", 25);
    OpenTimer(t);
    Tap("task.startTimer");
    now += 26 * Min;
    // Asks the host directly instead of waiting for its next tick. 26 minutes have passed, yet 25
    // are logged, and the screen closes as it does when it notices the end itself.
    App::I()->CheckTimer();
    d.Frames(1);
    EXPECT_EQ(Logged(t), 25);
    EXPECT_EQ(dynamic_cast<TimerScreen*>(Top()), nullptr);
}

TEST_F(TimerScreenTest, TheHostsTickFinishesATimerRunOutWithoutItsScreen) {
    TaskV t = Timed("t_read", 25);
    Timer::Start(Db().Task("t_read").value(), Day0, 25);
    now += 26 * Min;
    // One second more than the interval, so at least one check falls inside it.
    d.Seconds(21);  // the host checks the timer every 20 seconds
    EXPECT_EQ(Logged(t), 25);
    EXPECT_FALSE(Timer::Active());
}

TEST_F(TimerScreenTest, ATimerRunningAcrossARestartIsShownAgain) {
    TaskV t = Timed("t_read", 25);
    OpenTimer(t);
    Tap("task.startTimer");
    now += 5 * Min;
    Tap("timer.pause");
    // The pause must survive with its 20 minutes left. The hour added afterwards would end a timer
    // that was restored as running.
    Restart();
    now += 60 * Min;
    EXPECT_TRUE(Timer::Paused());
    OpenTimer(t);
    EXPECT_EQ(RingText(), "20:00");
    ASSERT_TRUE(Tap("timer.resume"));
    // Exactly the time left, so this also checks that the end itself counts as run out.
    now += 20 * Min;
    d.Seconds(0.5);
    EXPECT_EQ(Logged(t), 25);
}

}  // namespace
}  // namespace Tavrel::UI
