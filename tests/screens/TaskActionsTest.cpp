/*
 * Ticks and taps task rows on the home and day screens and checks what comes of it: the stored
 * completion, the layers of the tick, the row's text, sounds, toasts and the sheet that opens.
 * Each test first stores its tasks from JSON, then opens a screen and acts on rows by title. Day0
 * is today; days next to it show how the same tick differs for the past and the future. Camera and
 * gallery answers are scripted on the plugin just before the tap that asks for them.
 */
#include <filesystem>
#include <memory>
#include <string>

#include "core/Days.h"
#include "ui/screens/TaskActions.h"
#include "ui/screens/TimerScreen.h"

#include "DayFixture.h"

namespace Tavrel::UI {
namespace {

using Core::Loc;

struct TaskActionsTest : DayTest {
    // A small picture the image picker hands over, as the phone's camera would.
    std::string Picture() {
        // Copied under the test's own root so that the seed stays untouched; overwriting lets one
        // test ask for a picture more than once.
        std::string path = root + "/picked.jpg";
        std::filesystem::copy_file(std::string(TAVREL_SOURCE_DIR) + "/fuzz/platform/decoder.seeds/grey.jpg", path,
                                   std::filesystem::copy_options::overwrite_existing);
        return path;
    }
};

TEST_F(TaskActionsTest, TickingACheckTaskCompletesItAndTheRowShowsItDoneOnTheNextFrame) {
    Task("t_read", R"({"title": "Read", "type": "check"})");
    Home();
    EXPECT_EQ(TickLayers("Read"), "Ring Icon");
    // Forgets earlier sounds, so that Played answers for this tick alone. Either of two sounds may
    // follow it.
    Feedback::Clear();
    ASSERT_TRUE(TapTick("Read"));
    EXPECT_EQ(Completion("t_read", Day0), "done 1");
    EXPECT_TRUE(Played("sfx_done") || Played("sfx_crit"));  // the reactions went to the presenter
    EXPECT_EQ(TickLayers("Read"), "Ring Fill Check");
    // The amount of XP is read from the stored completion rather than written here, so the row is
    // checked against whatever was awarded.
    Core::CompletionV c(Db().CompletionFor("t_read", Day0));
    EXPECT_EQ(Meta("Read"), Loc::Xp(c.Xp(), true));
}

TEST_F(TaskActionsTest, ThreeTicksOfACountTaskOfTargetThreeCompleteIt) {
    Task("t_water", R"({"title": "Water", "type": "count", "target": 3, "unit": "glasses"})");
    Home();
    struct Step {
        std::string Stored, Layers, Meta;
    };
    auto progress = [](int n) { return Loc::T("task.progressOf", "done", n, "total", 3, "unit", "glasses"); };
    const Step steps[] = {
        {"progress 1", "Ring Part Icon", progress(1)},
        {"progress 2", "Ring Part Icon", progress(2)},
        {"done 3", "Ring Fill Check", ""},
    };
    // The first two ticks only add progress, 1 and 2 of 3; the third reaches the target and turns
    // the record from progress to done.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i + 1);
        ASSERT_TRUE(TapTick("Water"));
        EXPECT_EQ(Completion("t_water", Day0), steps[i].Stored);
        EXPECT_EQ(TickLayers("Water"), steps[i].Layers);
        if (i < 2) {
            EXPECT_EQ(Meta("Water"), steps[i].Meta);
        }
    }
    // rfind with position 0 returns 0 only when the text begins with the progress, so the done row
    // may carry more after it.
    EXPECT_EQ(Meta("Water").rfind(progress(3), 0), 0u) << Meta("Water");
}

TEST_F(TaskActionsTest, ADayAfterTodayOnlyToastsAndStoresNothing) {
    Task("t_read", R"({"title": "Read", "type": "check"})");
    Push(std::make_unique<DayScreen>(Day0 + 1));
    ASSERT_TRUE(TapTick("Read"));
    EXPECT_TRUE(ShowsKey("task.notYet"));
    EXPECT_EQ(Completion("t_read", Day0 + 1), "none");
    // The check after the row tap tells something only if the toast from the tick has gone by
    // then.
    d.Seconds(3);
    ASSERT_TRUE(TapRow("Read"));
    EXPECT_EQ(Sheet(), nullptr);
    EXPECT_TRUE(ShowsKey("task.notYet"));
    EXPECT_EQ(Completion("t_read", Day0 + 1), "none");
}

TEST_F(TaskActionsTest, ATimerTaskTickedForYesterdayAsksForMinutes) {
    struct Case {
        const char* Name;
        int Target;
        int Start;    // shown when the sheet opens
        int Presses;  // on minus (< 0) or plus (> 0)
        std::string Stored;
    };
    // The start is the target held between 5 and 30. From 5, one press on minus would reach 0 and
    // stops at 1, where the second leaves it. From 30, 114 presses on plus reach 600 and the 115th
    // changes nothing. Each result stays below its target, so the record is progress, not done.
    const Case cases[] = {
        {"target above 30 starts at 30", 45, 30, 0, "progress 30"},
        {"target below 5 starts at 5, minus stops at 1", 3, 5, -2, "progress 1"},
        {"plus goes by 5 up to 600", 700, 30, 115, "progress 600"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string id = "t_run" + std::to_string(c.Target);
        // For target 45 the pieces join to the title "Run 45" and the target 45; the title differs
        // per case because rows are found by it.
        Task(id, R"({"title": "Run )" + std::to_string(c.Target) + R"(", "type": "timer", "target": )" +
                     std::to_string(c.Target) + "}");
        Push(std::make_unique<DayScreen>(Day0 - 1));
        ASSERT_TRUE(TapTick("Run " + std::to_string(c.Target)));
        ASSERT_NE(Sheet(), nullptr);
        EXPECT_TRUE(ShowsKey("task.logMinutes"));
        EXPECT_TRUE(Shows(Loc::T("minutesN", "n", c.Start)));
        Platform::Object* shown = d.FindText(Loc::T("minutesN", "n", c.Start));
        ASSERT_NE(shown, nullptr);
        // The buttons are found by their place beside the value, the first and last child of its
        // parent.
        Platform::Object* stepper = shown->Parent();  // minus, the value, plus
        Platform::Object* minus = stepper->Child(0);
        Platform::Object* plus = stepper->Child(stepper->ChildCount() - 1);
        for (int i = 0; i < std::abs(c.Presses); ++i) d.Tap(*(c.Presses < 0 ? minus : plus));
        ASSERT_TRUE(Tap("ok"));
        EXPECT_EQ(Completion(id, Day0 - 1), c.Stored);
        shell->Pop();
        d.Frames(2);
    }
}

TEST_F(TaskActionsTest, ATimerTaskTickedTodayOpensItsTimer) {
    Task("t_run", R"({"title": "Run", "type": "timer", "target": 20})");
    Home();
    ASSERT_TRUE(TapTick("Run"));
    d.Frames(30);
    auto* timer = dynamic_cast<TimerScreen*>(Top());
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->TaskId(), "t_run");
    // Opening the timer records nothing by itself.
    EXPECT_EQ(Completion("t_run", Day0), "none");
}

TEST_F(TaskActionsTest, TickingADoneTaskOpensItsSheetAndLeavesItDone) {
    Task("t_read", R"({"title": "Read", "type": "check"})");
    Task("t_walk", R"({"title": "Walk", "type": "check"})");  // keeps the day from being perfect
    Push(std::make_unique<DayScreen>(Day0));  // done rows stay in place there
    // The first tick completes the task and the second meets it done. A done task is not switched
    // back by its tick; undoing takes a button on the sheet.
    ASSERT_TRUE(TapTick("Read"));
    Dismiss();
    ASSERT_TRUE(TapTick("Read"));
    ASSERT_NE(Sheet(), nullptr);
    EXPECT_TRUE(ShowsKey("undo"));
    EXPECT_FALSE(ShowsKey("task.markDone"));
    EXPECT_EQ(Completion("t_read", Day0), "done 1");
}

TEST_F(TaskActionsTest, SkipWithAReasonThenTheTickCompletesTheSkippedTask) {
    Task("t_read", R"({"title": "Read", "type": "check"})");
    Push(std::make_unique<DayScreen>(Day0));  // done rows stay in place there
    ASSERT_TRUE(TapRow("Read"));
    // The spaces and the line break around the reason are trimmed before it is stored as the note.
    ASSERT_TRUE(Type(Loc::T("skip"), "  too tired \n"));
    EXPECT_EQ(Completion("t_read", Day0), "skipped 0");
    EXPECT_EQ(Core::CompletionV(Db().CompletionFor("t_read", Day0)).Note(), "too tired");
    EXPECT_EQ(TickLayers("Read"), "Ring Skip");
    // Unlike a done task, a skipped one is completed by its tick at once, without the sheet.
    ASSERT_TRUE(TapTick("Read"));
    EXPECT_EQ(Completion("t_read", Day0), "done 1");
}

TEST_F(TaskActionsTest, UndoRemovesTheDaysCompletion) {
    Task("t_read", R"({"title": "Read", "type": "check"})");
    Task("t_walk", R"({"title": "Walk", "type": "check"})");
    Push(std::make_unique<DayScreen>(Day0));  // done rows stay in place there
    ASSERT_TRUE(TapTick("Read"));
    Dismiss();
    ASSERT_TRUE(TapRow("Read"));
    // Drops the sounds of the first tick, so that sfx_undo can only come from the undo.
    Feedback::Clear();
    ASSERT_TRUE(Tap("undo"));
    EXPECT_EQ(Completion("t_read", Day0), "none");
    EXPECT_TRUE(Played("sfx_undo"));
    EXPECT_EQ(TickLayers("Read"), "Ring Icon");
}

TEST_F(TaskActionsTest, ARequiredPhotoIsAskedFirstAndCompletesTheTaskWithIt) {
    Task("t_gym", R"({"title": "Gym", "type": "check", "photo": "required"})");
    Home();
    ASSERT_TRUE(TapTick("Gym"));
    ASSERT_TRUE(ShowsKey("task.takePhoto"));
    EXPECT_FALSE(ShowsKey("task.noPhoto"));
    // An empty answer stands for a cancelled camera: nothing is stored, and the task can be ticked
    // again.
    plugin->ScriptImage(std::nullopt);  // the user backs out of the camera
    ASSERT_TRUE(Tap("task.takePhoto"));
    d.Frames(30);
    EXPECT_EQ(Completion("t_gym", Day0), "none");

    ASSERT_TRUE(TapTick("Gym"));
    plugin->ScriptImage(Picture());
    ASSERT_TRUE(Tap("task.takePhoto"));
    d.Frames(30);
    EXPECT_EQ(Completion("t_gym", Day0), "done 1");
    std::string photo = Core::CompletionV(Db().CompletionFor("t_gym", Day0)).PhotoId();
    EXPECT_FALSE(photo.empty());
    // The completion holds only the photo's id, so the photo document it refers to is looked up as
    // well.
    EXPECT_NE(Db().Get("photo", photo), nullptr);
}

TEST_F(TaskActionsTest, ThePhotoOfADoneTaskIsAttachedNotCompletedAgain) {
    Task("t_gym", R"({"title": "Gym", "type": "check", "photo": "bonus"})");
    Task("t_walk", R"({"title": "Walk", "type": "check"})");
    Push(std::make_unique<DayScreen>(Day0));  // done rows stay in place there
    ASSERT_TRUE(TapTick("Gym"));
    EXPECT_TRUE(ShowsKey("task.photoBonus"));  // the toast after the reactions
    Dismiss();
    // Kept from before the photo, since the top-up is checked as a gain and not as a fixed amount.
    int xp = Core::CompletionV(Db().CompletionFor("t_gym", Day0)).Xp();
    Platform::Object* camera = Named(RowOf("Gym"), "Camera");
    ASSERT_NE(camera, nullptr);
    ASSERT_TRUE(TapObject(*camera));
    d.Seconds(0.6);
    plugin->ScriptImage(Picture());
    ASSERT_TRUE(Tap("task.pickPhoto"));
    d.Frames(30);
    Core::CompletionV c(Db().CompletionFor("t_gym", Day0));
    EXPECT_FALSE(c.PhotoId().empty());
    EXPECT_GT(c.Xp(), xp);  // the photo top-up
    // With a photo attached the row has no camera button any more.
    EXPECT_EQ(Named(RowOf("Gym"), "Camera"), nullptr);
}

TEST_F(TaskActionsTest, TheSheetOffersWhatFitsTheTaskAndItsDay) {
    Task("t_read", R"({"title": "Read", "type": "check"})");
    Task("t_water", R"({"title": "Water", "type": "count", "target": 3})");
    Task("t_run", R"({"title": "Run", "type": "timer", "target": 20})");
    struct Case {
        const char* Id;
        std::int32_t Day;
        std::vector<std::string> Buttons;
    };
    // The two t_run cases differ only in the day: the timer can be started today, while for
    // yesterday only its minutes can be logged. Counting is offered to the count task alone.
    const Case cases[] = {
        {"t_read", Day0, {"task.markDone", "skip", "task.openEditor"}},
        {"t_water", Day0, {"task.logCount", "task.markDone", "skip", "task.openEditor"}},
        {"t_run", Day0, {"task.startTimer", "task.logMinutes", "task.markDone", "skip", "task.openEditor"}},
        {"t_run", Day0 - 1, {"task.logMinutes", "task.markDone", "skip", "task.openEditor"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Id) + " " + std::to_string(c.Day));
        TaskActions::Open(*Db().Task(c.Id), c.Day);
        d.Frames(2);
        ASSERT_NE(Sheet(), nullptr);
        std::vector<std::string> want = {Loc::RelativeDay(c.Day, Day0)};
        for (const auto& key : c.Buttons) want.push_back(Loc::T(key));
        std::vector<std::string> shown = Texts(Sheet());
        shown.erase(shown.begin());  // the sheet's title
        // Equal lists mean that a missing, an added or a misplaced button fails. The day's name
        // comes before the buttons, and the title was taken off above because it differs per task.
        EXPECT_EQ(shown, want);
        d.Back();
        d.Frames(30);
    }
}

}  // namespace
}  // namespace Tavrel::UI

namespace Tavrel::UI {
namespace {

// Two ways in that use no row: the notification names the task by id with a day key, and the late
// photo passes the task itself with a day number.
TEST_F(TaskActionsTest, ANotificationTapAndALatePhotoOpenTheTasksSheet) {
    Task("t_gym", R"({"title": "Gym", "type": "check", "photo": "required"})");
    Home();
    shell->OpenFromNotification("task", "t_gym", "2024-03-10");
    d.Seconds(0.6);
    ASSERT_NE(Sheet(), nullptr);
    EXPECT_TRUE(ShowsKey("task.addPhoto"));
    Dismiss();
    // Yesterday is passed on purpose: its name on the sheet shows that the given day is used and
    // not today.
    shell->AskPhotoLater(*Db().Task("t_gym"), Day0 - 1);
    d.Seconds(0.6);
    ASSERT_NE(Sheet(), nullptr);
    EXPECT_TRUE(Shows(Core::Loc::RelativeDay(Day0 - 1, Day0)));
}

}  // namespace
}  // namespace Tavrel::UI
