/*
 * Opens the task editor on a headless screen, works it by tapping the texts a user would see, and
 * then checks the stored document, the toast shown and whether the editor is still on top. A test
 * first stores its task, then calls Edit, makes its changes and taps save; Edit reads the task
 * from the database at that moment, so a second Edit in a test starts from what the last save
 * stored. Texts come from the key table in the current language, which makes the language part of
 * the state the helpers share. Schedules and whole documents are compared as JSON text, so key
 * order and leftover keys count too.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TaskScreenFixture.h"
#include "core/Days.h"
#include "core/Reminder.h"
#include "rules/Engine.h"
#include "ui/screens/TaskEditor.h"

namespace Tavrel::UI {
namespace {

using namespace Tavrel::Core;

struct TaskEditorTest : TaskScreenTest {
    // An existing task is passed in as a value, which is what lets the tests tell the editor's
    // edits from the stored document; New passes nullopt instead.
    TaskEditor* Edit(std::string_view id) {
        return Open(std::make_unique<TaskEditor>(std::optional<TaskV>(Db().Task(id))));
    }
    TaskEditor* New() { return Open(std::make_unique<TaskEditor>(std::nullopt)); }
    bool OnEditor() const { return dynamic_cast<TaskEditor*>(Top()) != nullptr; }
    // The only task the editor stored, none when it stored nothing.
    std::optional<TaskV> Stored(std::size_t before) {
        // The true brings archived tasks in as well, so before has to count those too.
        std::vector<TaskV> all = Db().Tasks(true);
        if (all.size() != before + 1) return std::nullopt;
        // A generated id is "t_" and 16 more characters. The ids the tests make up, such as
        // t_old12, are shorter, so this finds the new task among them.
        for (const TaskV& t : all)
            if (t.Id().starts_with("t_") && t.Id().size() == 18) return t;
        return std::nullopt;
    }
    // Picks a schedule kind through its chooser.
    void PickKind(std::string_view current, std::string_view kind) {
        // The chooser is found by the kind it shows now, so current must match the editor's state.
        // A failed ASSERT leaves only this helper; the test that called it runs on.
        ASSERT_TRUE(TapShown(Loc::T("te.sch." + std::string(current))));
        ASSERT_TRUE(TapInSheet(Loc::T("te.sch." + std::string(kind))));
    }
    // Goes through the stored task, not the open editor, so after a refused save it still gives
    // the old schedule.
    std::string Schedule(std::string_view id) {
        std::optional<TaskV> t = Db().Task(id);
        return t ? Json::Write(Json(t->Schedule())) : "none";
    }
    bool Toasted(std::string_view key) { return Shows(Loc::T(key)); }
};

TEST_F(TaskEditorTest, ANewTaskTakesTheNextPaletteColourAndOrderAndTheDefaults) {
    // Thirteen tasks are stored and t_old4 is archived. The new one is expected at order 13, not
    // 12, so archived tasks take up a place in the numbering.
    for (int i = 0; i < 13; ++i) {
        Task("t_old" + std::to_string(i), i == 4 ? R"({"title": "Old", "archived": true})" : R"({"title": "Old"})");
    }
    New();
    EXPECT_TRUE(ShowsKey("te.titleNew"));
    // A task without a name shows a dash in the name field, and that dash is what gets tapped. The
    // spaces around the name are there to be trimmed.
    ASSERT_TRUE(Type("\u2014", "  Read a book  "));
    ASSERT_TRUE(Tap("save"));
    std::optional<TaskV> t = Stored(13);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Title(), "Read a book");
    EXPECT_EQ(t->Icon(), "square-check-big");
    EXPECT_EQ(t->Color(), "#F6B92B");
    EXPECT_EQ(t->Order(), 13);
    EXPECT_EQ(t->Category(), "other");
    EXPECT_EQ(t->Type(), "check");
    EXPECT_EQ(t->Difficulty(), 2);
    // Today by the fixture's clock, which stands at noon on 2024-03-10.
    EXPECT_EQ(t->Start(), "2024-03-10");
    EXPECT_EQ(Json::Write(Json(t->Schedule())), R"({"kind":"daily"})");
    EXPECT_FALSE(OnEditor());
    EXPECT_TRUE(Toasted("saved"));
}

TEST_F(TaskEditorTest, ABlankNameIsRefusedWithItsToastAndNothingIsStored) {
    New();
    // Spaces alone are trimmed to nothing, so they count as no name at all.
    ASSERT_TRUE(Type("\u2014", "   "));
    ASSERT_TRUE(Tap("save"));
    EXPECT_TRUE(Toasted("te.needName"));
    EXPECT_TRUE(OnEditor());
    EXPECT_TRUE(Db().Tasks(true).empty());
}

TEST_F(TaskEditorTest, ALongNameIsCutTo80Characters) {
    New();
    // Five characters too many: the name is shortened to 80 and saved, where a blank one would be
    // refused.
    ASSERT_TRUE(Type("\u2014", std::string(85, 'a')));
    Tap("save");
    std::optional<TaskV> t = Stored(0);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Title(), std::string(80, 'a'));
}

TEST_F(TaskEditorTest, TypeChangesSetTheirTargetsFromTheStoredOne) {
    // The target follows from the stored type and target. A count of 1 is replaced by 30 for a
    // timer while 8 is carried over, and a timer's 30 passes to a count unchanged. A check's
    // target is not carried: even a stored 4 becomes 30 for a timer. The last case passes through
    // check and still ends at 8, so the step in between does not lose the stored number.
    struct Case {
        const char* name;
        const char* data;
        std::vector<const char*> taps;  // type texts, in order
        const char* type;
        std::int64_t target;
    } cases[] = {
        {"count 1 to timer gets 30", R"({"type": "count", "target": 1})", {"te.type.timer"}, "timer", 30},
        {"count 8 to timer keeps 8", R"({"type": "count", "target": 8})", {"te.type.timer"}, "timer", 8},
        {"timer 30 to count keeps 30", R"({"type": "timer", "target": 30})", {"te.type.count"}, "count", 30},
        {"check with no target to count gets 5", R"({"type": "check"})", {"te.type.count"}, "count", 5},
        {"check 4 to timer gets 30", R"({"type": "check", "target": 4})", {"te.type.timer"}, "timer", 30},
        {"to check and back keeps the stored 8", R"({"type": "count", "target": 8})",
         {"te.type.check", "te.type.count"}, "count", 8},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A fresh id for each case keeps one case's saved task from being the next one's starting
        // point.
        std::string id = "t_case" + std::to_string(++n);
        MapPtr data = Json::ParseObject(c.data);
        // A case lists only type and target; without a title the save would be refused.
        data->Set("title", Json(std::string_view("Case")));
        Task(id, Json::Write(Json(data)));
        Edit(id);
        for (const char* key : c.taps) ASSERT_TRUE(Tap(key)) << c.name << " " << key;
        ASSERT_TRUE(Tap("save")) << c.name;
        // Reads the keys of the stored document directly, not through the TaskV getters.
        DocPtr stored = Db().Get(Kinds::Task, id);
        EXPECT_EQ(J::Str(stored->Data, "type"), c.type) << c.name;
        EXPECT_EQ(J::Long(stored->Data, "target"), c.target) << c.name;
    }
}

TEST_F(TaskEditorTest, WeekdaysStartSaturdayToWednesdayAndNoneAreRefused) {
    Task("t_a", R"({"title": "Walk"})");
    Edit("t_a");
    // The task has no schedule, and the editor shows that as daily.
    PickKind("daily", "weekdays");
    Tap("save");
    // Days are numbered from Sunday as 0, so Saturday to Wednesday is 6, 0, 1, 2, 3, kept in that
    // order and not sorted by number.
    EXPECT_EQ(Schedule("t_a"), R"({"kind":"weekdays","days":[6,0,1,2,3]})");

    Edit("t_a");
    // Each tap turns one chosen day off, and after the fifth none is left.
    for (const char* day : {"Sa", "Su", "Mo", "Tu", "We"}) ASSERT_TRUE(TapShown(day)) << day;
    Tap("save");
    EXPECT_TRUE(Toasted("te.needDays"));
    EXPECT_TRUE(OnEditor());
    // The refused save wrote nothing, so the five days from the first save are still stored.
    EXPECT_EQ(Schedule("t_a"), R"({"kind":"weekdays","days":[6,0,1,2,3]})");
}

TEST_F(TaskEditorTest, MonthDaysKeepTheOrderTheyWereTappedIn) {
    Task("t_a", R"({"title": "Rent"})");
    Edit("t_a");
    PickKind("daily", "monthly");
    // Picking monthly has already chosen day 1. The 15 and the last day, stored as -1, are added
    // behind it, so -1 is not sorted to the front.
    ASSERT_TRUE(TapShown("15"));
    ASSERT_TRUE(Tap("te.monthLast"));
    Tap("save");
    EXPECT_EQ(Schedule("t_a"), R"({"kind":"monthly","monthDays":[1,15,-1],"calendar":"gregorian"})");

    Edit("t_a");
    // Tapping a chosen day takes it out and leaves the others in their order.
    ASSERT_TRUE(TapShown("1"));
    Tap("save");
    EXPECT_EQ(Schedule("t_a"), R"({"kind":"monthly","monthDays":[15,-1],"calendar":"gregorian"})");
}

TEST_F(TaskEditorTest, MonthlyTakesTheCalendarOfTheLanguageEveryTimeItIsPicked) {
    Task("t_a", R"({"title": "Rent"})");
    Edit("t_a");
    PickKind("daily", "monthly");
    Tap("save");
    EXPECT_EQ(Schedule("t_a"), R"({"kind":"monthly","monthDays":[1],"calendar":"gregorian"})");

    Look("fa", false);
    Edit("t_a");
    // The task is already monthly, so the kind has to go to daily and back to be picked again.
    // That second pick, made in Persian, replaces the stored gregorian with jalali.
    PickKind("monthly", "daily");
    PickKind("daily", "monthly");
    ASSERT_TRUE(Tap("save"));
    EXPECT_EQ(Schedule("t_a"), R"({"kind":"monthly","monthDays":[1],"calendar":"jalali"})");
}

TEST_F(TaskEditorTest, OtherKindsKeepTheirKeysWhenTheKindChanges) {
    Task("t_a", R"({"title": "Walk", "schedule": {"kind": "weekdays", "days": [1, 3]}})");
    Edit("t_a");
    PickKind("weekdays", "interval");
    Tap("save");
    // Only kind is replaced. The days stay although an interval has no use for them, and no every
    // is added, so a stored interval schedule can be without one.
    EXPECT_EQ(Schedule("t_a"), R"({"kind":"interval","days":[1,3]})");
}

TEST_F(TaskEditorTest, SavingAOneOffOrAToDoSetsItsStartAndClearsItsEnd) {
    struct Case {
        const char* name;
        const char* data;
        const char* start;
    } cases[] = {
        {"a one-off starts on its date", R"({"schedule": {"kind": "once", "date": "2024-03-20"}})", "2024-03-20"},
        {"a to-do keeps a valid start", R"({"start": "2024-02-01", "schedule": {"kind": "todo"}})", "2024-02-01"},
        {"a to-do without a valid start starts today", R"({"start": "someday", "schedule": {"kind": "todo"}})",
         "2024-03-10"},
    };
    int n = 0;
    for (const Case& c : cases) {
        std::string id = "t_case" + std::to_string(++n);
        MapPtr data = Json::ParseObject(c.data);
        data->Set("title", Json(std::string_view("Case")));
        // Every case begins with an end date, so an empty one afterwards shows that the save
        // cleared it.
        data->Set("end", Json(std::string_view("2024-12-31")));
        // The one-off gets a start that differs from its date: 2024-01-01 has to be overwritten
        // with 2024-03-20, not just filled in where missing.
        if (!data->Has("start")) data->Set("start", Json(std::string_view("2024-01-01")));
        Task(id, Json::Write(Json(data)));
        Edit(id);
        ASSERT_TRUE(Tap("save")) << c.name;
        DocPtr stored = Db().Get(Kinds::Task, id);
        EXPECT_EQ(J::Str(stored->Data, "start"), c.start) << c.name;
        EXPECT_EQ(J::Str(stored->Data, "end"), "") << c.name;
    }
}

TEST_F(TaskEditorTest, TheEndIsPickedOnADayAndTakenAwayWithNone) {
    Task("t_a", R"({"title": "Course", "start": "2024-03-01"})");
    Edit("t_a");
    ASSERT_TRUE(Tap("te.noEnd"));
    ASSERT_TRUE(TapInSheet("25"));
    ASSERT_TRUE(Tap("save"));
    EXPECT_EQ(Db().Task("t_a")->End(), "2024-04-25");  // the picker opens a month ahead

    Edit("t_a");
    // Once an end is set the field shows the date in place of the no-end text, so the tap needs
    // the same date format as the field.
    ASSERT_TRUE(TapShown(Loc::Date(Days::Parse("2024-04-25"), true, false)));
    ASSERT_TRUE(TapInSheet(Loc::T("none")));
    EXPECT_TRUE(ShowsKey("te.noEnd"));
    ASSERT_TRUE(Tap("save"));
    EXPECT_EQ(Db().Task("t_a")->End(), "");
}

TEST_F(TaskEditorTest, AOneOffTaskWithoutAValidDateIsRefused) {
    // Written like a date, but February 2024 has only 29 days. The refusal uses the same toast as
    // a weekday schedule with no days.
    Task("t_a", R"({"title": "Dentist", "schedule": {"kind": "once", "date": "2024-02-30"}})");
    Edit("t_a");
    Tap("save");
    EXPECT_TRUE(Toasted("te.needDays"));
    EXPECT_TRUE(OnEditor());
}

TEST_F(TaskEditorTest, ANewToDoStartsTodayEvenAfterAStartWasPicked) {
    // Moves today to 2024-03-13 before the editor opens, so the expected start cannot be mistaken
    // for the fixture's usual day.
    now += 3 * 86400000LL;
    New();
    Type("\u2014", "Call mum");
    ASSERT_TRUE(TapShown(Loc::Date(Day0 + 3, true, false)));
    ASSERT_TRUE(TapInSheet("20"));
    // The 20th is ten days after Day0, the 10th. This proves that the pick took effect before the
    // kind changes.
    EXPECT_TRUE(Shows(Loc::Date(Day0 + 10, true, false)));
    PickKind("daily", "todo");
    Tap("save");
    std::optional<TaskV> t = Stored(0);
    ASSERT_TRUE(t);
    // The picked 2024-03-20 gives way to today. An existing to-do with a valid start keeps it, as
    // the one-off and to-do cases above show.
    EXPECT_EQ(t->Start(), "2024-03-13");
    EXPECT_EQ(t->End(), "");
}

TEST_F(TaskEditorTest, BackThrowsTheCopyAway) {
    Task("t_a", R"({"title": "Walk", "schedule": {"kind": "daily"}})");
    // The whole document as text, so a change to any key would show up in the comparison at the
    // end.
    std::string before = Data(Kinds::Task, "t_a");
    Edit("t_a");
    ASSERT_TRUE(Type("Walk", "Run"));
    ASSERT_TRUE(Tap("te.type.count"));
    // Makes sure the edit reached the screen; otherwise an unchanged document would prove nothing.
    EXPECT_TRUE(Shows("Run"));
    d.Back();
    d.Frames(2);
    EXPECT_FALSE(OnEditor());
    EXPECT_EQ(Data(Kinds::Task, "t_a"), before);
}

TEST_F(TaskEditorTest, DeleteAsksFirstAndDropsUnsavedEdits) {
    Task("t_a", R"({"title": "Walk", "schedule": {"kind": "daily"}})");
    Edit("t_a");
    ASSERT_TRUE(Type("Walk", "Run"));
    ASSERT_TRUE(Tap("delete"));
    ASSERT_TRUE(SheetOpen());
    // The question names the task as edited, Run, although the database still has Walk.
    EXPECT_TRUE(Shows(Loc::T("confirmDeleteText", "name", "Run")));
    ASSERT_TRUE(TapInSheet(Loc::T("cancel")));
    EXPECT_FALSE(Db().Get(Kinds::Task, "t_a")->Deleted);
    EXPECT_TRUE(OnEditor());

    ASSERT_TRUE(Tap("delete"));
    // The screen below has a delete text as well, so the tap must be kept to the sheet.
    ASSERT_TRUE(TapInSheet(Loc::T("delete")));
    // Deleting marks the document and keeps its data. The title is still Walk, so the unsaved Run
    // was not written along with it.
    EXPECT_EQ(Data(Kinds::Task, "t_a"), R"(deleted {"title":"Walk","schedule":{"kind":"daily"}})");
    EXPECT_FALSE(OnEditor());
}

TEST_F(TaskEditorTest, ArchivingSavesAndARefusedSaveLeavesTheFlagAsItWas) {
    Task("t_a", R"({"title": "Walk"})");
    Edit("t_a");
    // Archiving saves and closes by itself, with no tap on save.
    ASSERT_TRUE(Tap("te.archive"));
    EXPECT_TRUE(J::Bool(Db().Get(Kinds::Task, "t_a")->Data, "archived"));
    EXPECT_FALSE(OnEditor());

    // The empty name makes the save inside archiving fail, which is the case where the flag has to
    // be undone.
    Task("t_b", R"({"title": "", "archived": false})");
    Edit("t_b");
    ASSERT_TRUE(Tap("te.archive"));
    EXPECT_TRUE(Toasted("te.needName"));
    EXPECT_TRUE(OnEditor());
    // The button still offers archiving: the copy was put back.
    EXPECT_TRUE(ShowsKey("te.archive"));
}

TEST_F(TaskEditorTest, TheGoalFieldListsActiveGoalsAndShowsNoneForAFinishedLink) {
    Task("t_a", R"({"title": "Walk"})");
    Edit("t_a");
    EXPECT_FALSE(ShowsKey("te.goal"));
    // Closes the first editor before goals exist, so the next one is built with them.
    shell->Pop();

    auto goal = [&](std::string_view id, std::string_view json) {
        App::Engine().Save(std::make_shared<Doc>(Kinds::Goal, id, Json::ParseObject(json)));
    };
    goal("g_one", R"({"title": "Marathon", "status": "active"})");
    goal("g_two", R"({"title": "Read more", "status": "active"})");
    goal("g_old", R"({"title": "Finished", "status": "done"})");
    Task("t_b", R"({"title": "Walk", "goalId": "g_old"})");
    Edit("t_b");
    EXPECT_TRUE(ShowsKey("te.goal"));
    // The link to g_old is still stored, but its goal is done, so the field reads none and is
    // opened by that text.
    ASSERT_TRUE(Tap("none"));
    ASSERT_TRUE(TapInSheet("Read more"));
    EXPECT_TRUE(Shows("Read more"));
    Tap("save");
    EXPECT_EQ(J::Str(Db().Get(Kinds::Task, "t_b")->Data, "goalId"), "g_two");
}

TEST_F(TaskEditorTest, RemindersAreKeptInTheOrderOfTheDay) {
    Task("t_a", R"({"title": "Pills"})");
    Edit("t_a");
    // Added out of order, evening first, so the order of the day cannot come from the order of the
    // taps.
    for (auto [hour, minute] : {std::pair{"21", ":00"}, {"07", ":30"}, {"12", ":00"}}) {
        ASSERT_TRUE(Tap("te.reminderAdd"));
        ASSERT_TRUE(TapInSheet(hour)) << hour;
        ASSERT_TRUE(TapInSheet(minute)) << minute;
        ASSERT_TRUE(TapInSheet(Loc::T("ok")));
    }
    // Shown in that order too, each with its own card.
    std::vector<float> ys;
    for (const char* time : {"07:30", "12:00", "21:00"}) {
        Platform::Object* o = d.FindText(time);
        ASSERT_NE(o, nullptr) << time;
        ys.push_back(d.CenterOf(*o).Y);
    }
    EXPECT_LT(ys[0], ys[1]);
    EXPECT_LT(ys[1], ys[2]);

    // The bin beside 12:00 takes that one away.
    Platform::Object* row = d.FindText("12:00");
    while (row && !(row->Name() == "Row" && row->Find("IconButton"))) row = row->Parent();
    // The loop climbs from the 12:00 label to the nearest Row that has an IconButton, so the
    // button belongs to that reminder; null means no such row was found.
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(TapObject(*row->Find("IconButton")));
    ASSERT_TRUE(Tap("save"));
    std::vector<std::string> stored;
    for (const Reminder& r : Db().Task("t_a")->Reminders()) {
        // A reminder that is not plain (vibration on, not loud, no alarm, no sound of its own)
        // gets " ?" after its time. One stored as loud would read "07:30 ?" and fail the
        // comparison, so this checks the defaults together with the times.
        stored.push_back(r.Time() + (r.Vibrate() && !r.Loud() && !r.Alarm() && r.Sound().empty() ? "" : " ?"));
    }
    EXPECT_EQ(stored, (std::vector<std::string>{"07:30", "21:00"}));
}

TEST_F(TaskEditorTest, TheSoundPickerPreviewsLoudForALoudOrAlarmReminderAndSetsTheSound) {
    // The second reminder has loud off and alarm on, so a loud preview for it can only come from
    // the alarm.
    Task("t_a", R"({"title": "Pills", "reminders": [
        {"id": "r_1", "time": "08:00", "sound": "tav_bell", "loud": false, "alarm": false, "vibrate": true},
        {"id": "r_2", "time": "20:00", "sound": "", "loud": false, "alarm": true, "vibrate": true}]})");
    Edit("t_a");
    // Opens the picker from the field showing the given text, finds the chime's row in the newest
    // sheet and taps the button in that row, not the row itself, which would choose the sound.
    auto preview = [&](std::string_view field) {
        EXPECT_TRUE(TapShown(field)) << field;
        Platform::Object* row = nullptr;
        for (int i = shell->Overlay->ChildCount() - 1; i >= 0 && !row; --i)
            row = FindIn(shell->Overlay->Child(i), Loc::T("sound.tav_chime"));
        while (row && row->Name() != "Sound") row = row->Parent();
        ASSERT_NE(row, nullptr);
        TapObject(*row->Find("IconButton"));
        ASSERT_FALSE(plugin->Previews().empty());
    };
    preview(Loc::T("sound.tav_bell"));
    // The plugin records the sound and whether it was played loud.
    EXPECT_EQ(plugin->Previews().back(), (std::pair<std::string, bool>{"tav_chime", false}));
    // Closes the first picker without a choice. The second one stays open, and tav_pop is picked
    // in it.
    d.Back();
    d.Frames(2);
    preview(Loc::T("rem.defaultSound"));
    EXPECT_EQ(plugin->Previews().back(), (std::pair<std::string, bool>{"tav_chime", true}));
    ASSERT_TRUE(TapInSheet(Loc::T("sound.tav_pop")));
    ASSERT_TRUE(Tap("save"));
    std::vector<std::string> sounds;
    for (const Reminder& r : Db().Task("t_a")->Reminders()) sounds.push_back(r.Time() + " " + r.Sound());
    // The first reminder keeps tav_bell although the chime was previewed for it: listening does
    // not choose.
    EXPECT_EQ(sounds, (std::vector<std::string>{"08:00 tav_bell", "20:00 tav_pop"}));
}

// Runs without the screen fixture: SoundName is static, and the test sets the language by hand.
TEST(TaskEditorSoundNameTest, NamesTheAppDefaultAPhoneSoundAndBuiltInSounds) {
    Loc::Lang = "en";
    EXPECT_EQ(TaskEditor::SoundName(""), Loc::T("rem.defaultSound"));
    EXPECT_EQ(TaskEditor::SoundName("content://media/internal/audio/7"), "Another sound on the phone");
    EXPECT_EQ(TaskEditor::SoundName("tav_chime"), Loc::T("sound.tav_chime"));
    // Also the language that TaskScreenTest leaves behind in TearDown.
    Loc::Lang = "fa";
    EXPECT_EQ(TaskEditor::SoundName("content://x"),
              "\u0635\u062F\u0627\u06CC \u062F\u06CC\u06AF\u0631\u06CC \u0627\u0632 \u06AF\u0648\u0634\u06CC");
}

}  // namespace
}  // namespace Tavrel::UI
