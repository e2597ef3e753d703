/*
 * Photographs the task editor and the timer screen in fixed states, once for each pairing of
 * language and theme. Looks sets a look and calls the test's callback, which opens a screen,
 * shoots it under a name ending in the look's suffix and pops it, so the next picture starts from
 * the same stack. The checks ask only that each screenshot succeeds; how it looks is left to the
 * eye. Stored tasks are written once, before the looks begin.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "TaskScreenFixture.h"
#include "rules/Engine.h"
#include "ui/screens/TaskEditor.h"
#include "ui/screens/TimerScreen.h"

namespace Tavrel::UI {
namespace {

using namespace Tavrel::Core;

// Pictures of the task editor (every schedule kind, the three types among them) and of the timer
// screen, idle and running, in Persian and English, light and dark, for looking at.
struct ScreenGallery : TaskScreenTest {
    ScreenGallery() : TaskScreenTest(2300) {}

    // Runs shoot four times within one test. The suffix carries the dash and the extension, so
    // task-editor-new becomes task-editor-new-fa-light.png. State the callback changes lasts into
    // the next look, so it has to put back what it needs.
    void Looks(const std::function<void(const std::string& suffix)>& shoot) {
        for (const char* lang : {"fa", "en"}) {
            for (bool dark : {false, true}) {
                Look(lang, dark);
                shoot(std::string("-") + lang + (dark ? "-dark" : "-light") + ".png");
            }
        }
    }
};

TEST_F(ScreenGallery, TaskEditor) {
    // The weekdays task below names g_run as its goal, so that goal has to exist under this id.
    App::Engine().Save(std::make_shared<Doc>(Kinds::Goal, "g_run", Json::ParseObject(
        R"({"title": "Marathon", "status": "active"})")));
    // kind makes both the task id and the picture's name, so a repeated one would overwrite an
    // earlier task and picture.
    struct Shot {
        const char* kind;
        const char* data;
    } shots[] = {
        {"daily", R"({"title": "Morning walk", "type": "check", "icon": "footprints", "color": "#4CC983",
                     "reminders": [{"id": "r_1", "time": "07:30", "sound": "", "loud": false, "alarm": false,
                                    "vibrate": true},
                                   {"id": "r_2", "time": "21:00", "sound": "tav_bell", "loud": true,
                                    "alarm": false, "vibrate": true}]})"},
        {"weekdays", R"({"title": "Study", "type": "timer", "target": 45, "color": "#5FD0FF", "icon": "book-open",
                        "schedule": {"kind": "weekdays", "days": [6, 0, 1, 2, 3]}, "goalId": "g_run"})"},
        {"interval", R"({"title": "Water plants", "type": "count", "target": 3, "unit": "pots",
                        "schedule": {"kind": "interval", "every": 3}, "difficulty": 1})"},
        {"perWeek", R"({"title": "Gym", "type": "check", "difficulty": 4, "mission": true, "missionXp": 150,
                       "schedule": {"kind": "perWeek", "perWeek": 3}, "part": "evening"})"},
        {"monthly", R"({"title": "Review budget", "type": "timer", "target": 30,
                       "schedule": {"kind": "monthly", "monthDays": [1, 15, -1], "calendar": "jalali"}})"},
        {"once", R"({"title": "Dentist", "type": "count", "target": 2, "photo": "bonus",
                    "schedule": {"kind": "once", "date": "2024-03-20"}})"},
        {"todo", R"({"title": "Call mum", "type": "check", "note": "Ask about the weekend",
                    "schedule": {"kind": "todo", "date": ""}})"},
    };
    for (const Shot& s : shots) {
        std::string id = std::string("t_") + s.kind;
        Task(id, s.data);
    }
    Looks([&](const std::string& suffix) {
        for (const Shot& s : shots) {
            std::string id = std::string("t_") + s.kind;
            Open(std::make_unique<TaskEditor>(std::optional<TaskV>(Db().Task(id))));
            d.Frames(2);
            EXPECT_TRUE(d.Screenshot(Picture(std::string("task-editor-") + s.kind + suffix))) << s.kind;
            // Seven tasks in four looks open 28 editors; without the pop they would pile up on the
            // shell.
            shell->Pop();
            d.Frames(1);
        }
    });
}

TEST_F(ScreenGallery, TaskEditorNew) {
    Looks([&](const std::string& suffix) {
        Open(std::make_unique<TaskEditor>(std::nullopt));
        EXPECT_TRUE(d.Screenshot(Picture("task-editor-new" + suffix)));
        shell->Pop();
        d.Frames(1);
    });
}

TEST_F(ScreenGallery, TimerScreen) {
    Task("t_read", R"({"title": "Reading", "type": "timer", "target": 45})");
    Task("t_other", R"({"title": "Piano", "type": "timer", "target": 20})");
    Looks([&](const std::string& suffix) {
        // The look before this one left t_read's timer running, which would spoil the idle
        // picture.
        Timer::Clear();
        Open(std::make_unique<TimerScreen>(Db().Task("t_read"), Day0));
        EXPECT_TRUE(d.Screenshot(Picture("timer-idle" + suffix)));
        Tap("task.startTimer");
        // Moves the clock on 727,000 ms, so 12:07 of the 45 minutes have run; the frames after it
        // let the screen catch up.
        now += 12 * 60000 + 7000;
        d.Seconds(0.3);
        EXPECT_TRUE(d.Screenshot(Picture("timer-running" + suffix)));
        shell->Pop();
        // Another task's timer runs: its title shows under the card.
        Open(std::make_unique<TimerScreen>(Db().Task("t_other"), Day0));
        EXPECT_TRUE(d.Screenshot(Picture("timer-other" + suffix)));
        shell->Pop();
        d.Frames(1);
    });
}

}  // namespace
}  // namespace Tavrel::UI
