/*
 * Takes the alarm editor from the reminders screen through editing, saving, switching off and
 * deleting, and checks the result in three places: the draft, the stored alarms and the plan of
 * upcoming rings. The draft is a copy, so the store stays empty until a save succeeds. Tests move
 * the fixture's clock to decide whether 06:30, the time a new alarm starts with, is still ahead.
 * Waits between steps let screens slide and toasts disappear before the next tap or check.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RemindersFixture.h"
#include "core/AlarmV.h"
#include "core/Days.h"
#include "core/J.h"
#include "ui/screens/AlarmEditor.h"
#include "ui/screens/RemindersScreen.h"

namespace Tavrel::UI {
namespace {

using Core::J;

// Instants of 2026-03-10 (a Tuesday), UTC.
constexpr std::int64_t At0500 = 1773118800000;
// Together with At0500 this brackets the default 06:30: 90 minutes before it and one minute after.
constexpr std::int64_t At0631 = 1773124260000;

struct AlarmEditorTest : RemindersTest {
    // The editor for a new alarm, opened from the reminders screen.
    AlarmEditor* NewAlarm() {
        Open(std::make_unique<RemindersScreen>());
        EXPECT_TRUE(Tap("New alarm"));
        d.Seconds(0.5);  // the push slides in
        // Gives null when something other than an editor ended up on top.
        return dynamic_cast<AlarmEditor*>(shell->Top());
    }
    // Copies the store's alarms into a vector so that tests can count and index them.
    std::vector<Core::DocPtr> Alarms() const {
        std::vector<Core::DocPtr> all;
        for (const Core::DocPtr& doc : App::Db().All("alarm")) all.push_back(doc);
        return all;
    }
    // Searches only the header, so the same word elsewhere on the screen is not hit. True means
    // that the button was tapped, not that the alarm was stored: a refused save returns true as
    // well.
    bool TapSave() {
        Platform::Object* head = shell->Top()->Root->Find("Header");
        Platform::Object* save = head ? TextIn(head, "Save") : nullptr;
        bool hit = save && d.Tap(*save);
        d.Frames(2);
        return hit;
    }
};

TEST_F(AlarmEditorTest, NewAlarmDefaultsRingTheWorkWeekAndReachThePlan) {
    AlarmEditor* editor = NewAlarm();
    ASSERT_NE(editor, nullptr);
    const Core::AlarmV& a = editor->Draft();
    EXPECT_EQ(a.Time(), "06:30");
    // Days count from Sunday as 0, so this is Saturday, then Sunday to Wednesday.
    EXPECT_EQ(a.DaysOfWeek(), (std::vector<std::int32_t>{6, 0, 1, 2, 3}));
    EXPECT_EQ(a.Date(), "");
    EXPECT_EQ(J::Str(a.Data(), "sound", ""), "tav_alarm_rise");
    // The fallback passed to J differs from the expected value, so a missing key fails the check
    // instead of passing as the default.
    EXPECT_EQ(J::Long(a.Data(), "snooze", -1), 9);
    EXPECT_EQ(J::Long(a.Data(), "ringMinutes", -1), 5);
    EXPECT_TRUE(J::Bool(a.Data(), "boostVolume", false));
    EXPECT_TRUE(J::Bool(a.Data(), "voice", false));
    EXPECT_TRUE(J::Bool(a.Data(), "enabled", false));
    EXPECT_FALSE(a.Data()->Has("label"));
    EXPECT_TRUE(Shows("New alarm"));
    EXPECT_TRUE(Shows("06:30"));
    EXPECT_FALSE(Shows("Delete"));
    EXPECT_TRUE(Alarms().empty());  // nothing stored before save

    ASSERT_TRUE(TapSave());
    ASSERT_EQ(Alarms().size(), 1u);
    std::string id = Alarms()[0]->Id;
    EXPECT_TRUE(id.starts_with("a_"));
    EXPECT_TRUE(ToastShows("Saved"));
    EXPECT_FALSE(ToastShows(Core::Loc::T("perm.hint")));
    EXPECT_EQ(shell->Top()->Name(), "RemindersScreen");

    // Tuesday 06:30 has passed; Wednesday the 11th to Tuesday the 31st rings on Saturdays to
    // Wednesdays: the 11th, 14th-18th, 21st-25th and 28th-31st.
    std::vector<Core::MapPtr> alarms = Entries(Replanned(), "alarm");
    // 1 + 5 + 5 + 4 days, from the four runs of dates above.
    ASSERT_EQ(alarms.size(), 15u);
    // The stored id already begins with "a_", so a planned entry's id begins with "a_" twice; the
    // day at the end tells the rings of one alarm apart.
    EXPECT_EQ(J::Str(alarms[0], "id", ""), "a_" + id + "_2026-03-11");
    // 2026-03-11 06:30 UTC, a day of 86400000 ms after Tuesday's 1773124200000.
    EXPECT_EQ(J::Long(alarms[0], "at", 0), 1773210600000);
    EXPECT_EQ(J::Str(alarms.back(), "day", ""), "2026-03-31");
    EXPECT_EQ(J::Long(alarms[0], "snooze", 0), 9);
    EXPECT_EQ(J::Long(alarms[0], "ring", 0), 5);
    EXPECT_TRUE(J::Bool(alarms[0], "boost", false));
    EXPECT_TRUE(J::Bool(alarms[0], "voice", false));
    EXPECT_EQ(J::Str(alarms[0], "sound", ""), "tav_alarm_rise");

    // The list row shows the new alarm with its days.
    d.Seconds(0.5);
    EXPECT_TRUE(Shows("06:30"));
    EXPECT_FALSE(Shows("No alarms yet"));
}

TEST_F(AlarmEditorTest, OneOffTakesTheNextDayItsTimeCanStillRing) {
    struct Case {
        const char* Name;
        std::int64_t Now;
        const char* Date;
    };
    const Case cases[] = {
        {"before 06:30", At0500, "2026-03-10"},
        {"after 06:30", Start, "2026-03-11"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The clock is set before the editor opens, since choosing "Once" works out the date from
        // the current time: at 05:00 today's 06:30 is still ahead, later it has to be the 11th.
        now = c.Now;
        AlarmEditor* editor = NewAlarm();
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(Tap("Once"));
        EXPECT_TRUE(editor->Draft().DaysOfWeek().empty());
        EXPECT_EQ(editor->Draft().Date(), c.Date);
        EXPECT_TRUE(Shows(Core::Loc::Date(Core::Days::Parse(c.Date), true, true)));
        // Two pops, for the editor and for the reminders screen that NewAlarm opens beneath it, so
        // the next case starts from the same place.
        shell->Pop();
        d.Seconds(0.5);
        shell->Pop();
        d.Seconds(0.5);
    }
}

TEST_F(AlarmEditorTest, OneOffDateFollowsTheTimeAndWeekdaysComeBack) {
    now = At0500;
    AlarmEditor* editor = NewAlarm();
    ASSERT_TRUE(Tap("Once"));
    ASSERT_EQ(editor->Draft().Date(), "2026-03-10");
    // 04:00 has passed at 05:00: the alarm moves to tomorrow.
    ASSERT_TRUE(Tap("06:30"));
    // Hour and minutes are picked separately, and OK confirms the new time of 04:00.
    ASSERT_TRUE(TapOnSheet("04"));
    ASSERT_TRUE(TapOnSheet(":00"));
    ASSERT_TRUE(TapOnSheet("OK"));
    EXPECT_EQ(editor->Draft().Time(), "04:00");
    EXPECT_EQ(editor->Draft().Date(), "2026-03-11");

    // Choosing weekdays restores the default days and clears the date: an alarm has either days or
    // a date, not both.
    ASSERT_TRUE(Tap(Core::Loc::T("te.sch.weekdays")));
    EXPECT_EQ(editor->Draft().DaysOfWeek(), (std::vector<std::int32_t>{6, 0, 1, 2, 3}));
    EXPECT_EQ(editor->Draft().Date(), "");
}

TEST_F(AlarmEditorTest, OneOffBeforeAndAfterNow) {
    now = At0500;
    AlarmEditor* editor = NewAlarm();
    ASSERT_TRUE(Tap("Once"));
    ASSERT_EQ(editor->Draft().Date(), "2026-03-10");

    // A minute after its time, saving is refused and nothing is stored.
    now = At0631;
    ASSERT_TRUE(TapSave());
    EXPECT_TRUE(ToastShows("That time has already passed."));
    EXPECT_TRUE(Alarms().empty());
    // The refused save leaves the same editor open with its draft, which the second attempt below
    // stores unchanged.
    EXPECT_EQ(shell->Top(), editor);

    // Back before its time, it is stored and planned once.
    now = At0500;
    d.Seconds(3);  // the refusal's toast goes
    ASSERT_TRUE(TapSave());
    ASSERT_EQ(Alarms().size(), 1u);
    EXPECT_TRUE(ToastShows("Saved"));
    std::vector<Core::MapPtr> alarms = Entries(Replanned(), "alarm");
    ASSERT_EQ(alarms.size(), 1u);
    EXPECT_EQ(J::Long(alarms[0], "at", 0), 1773124200000);  // 2026-03-10 06:30 UTC
    EXPECT_EQ(J::Str(alarms[0], "day", ""), "2026-03-10");
}

TEST_F(AlarmEditorTest, MissingAlarmPermissionsWarnButDoNotStopTheSave) {
    struct Case {
        const char* Name;
        bool Exact, FullScreen, Warned;
    };
    const Case cases[] = {
        {"exact alarms refused", false, true, true},
        {"full-screen refused", true, false, true},
        {"both allowed", true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        plugin->ExactAlarms = c.Exact;
        plugin->FullScreen = c.FullScreen;
        // Alarms saved by earlier cases stay in the store, so the check is for one more than
        // before, not for a total of one.
        std::size_t before = Alarms().size();
        ASSERT_NE(NewAlarm(), nullptr);
        ASSERT_TRUE(TapSave());
        EXPECT_EQ(Alarms().size(), before + 1);
        EXPECT_TRUE(ToastShows("Saved"));
        EXPECT_EQ(ToastShows(Core::Loc::T("perm.hint")), c.Warned);
        EXPECT_EQ(shell->Top()->Name(), "RemindersScreen");
        // The last case expects no permission hint, and one still showing from the case before
        // would make it fail.
        d.Seconds(4);  // the toasts go
        shell->Pop();
        d.Seconds(0.5);
    }
}

TEST_F(AlarmEditorTest, SwitchOnTheListStoresACopyAndTheDeleteNamesTheTime) {
    AlarmEditor* editor = NewAlarm();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(TapSave());
    d.Seconds(0.5);
    std::string id = Alarms()[0]->Id;
    // Off from the list: stored, and gone from the plan.
    Platform::Object* row = Up(TextIn(shell->Top()->Root, "06:30"), "Row");
    ASSERT_NE(row, nullptr);
    // The switch is the last child of its row.
    ASSERT_TRUE(TapObject(row->Child(row->ChildCount() - 1)));
    // Fetched again by id, so the check reads the record the store holds now and not one taken
    // before the tap.
    EXPECT_FALSE(Core::AlarmV(App::Db().Get("alarm", id)).Enabled());
    EXPECT_TRUE(Entries(Replanned(), "alarm").empty());
    Platform::Object* time = TextIn(shell->Top()->Root, "06:30");
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->Get<Platform::Label>()->Color, Theme::Muted);

    ASSERT_TRUE(Tap("06:30"));
    d.Seconds(0.5);
    ASSERT_NE(dynamic_cast<AlarmEditor*>(shell->Top()), nullptr);
    EXPECT_TRUE(Shows("Edit alarm"));
    ASSERT_TRUE(Tap("Delete"));
    EXPECT_TRUE(SheetShows(Core::Loc::T("confirmDeleteText", "name", "06:30")));
    ASSERT_TRUE(TapOnSheet("Delete"));
    d.Seconds(0.5);
    // Deleting marks the record and keeps it: Get still returns it, with Deleted set, while the
    // list no longer shows it.
    EXPECT_TRUE(App::Db().Get("alarm", id)->Deleted);
    EXPECT_EQ(shell->Top()->Name(), "RemindersScreen");
    EXPECT_TRUE(Shows("No alarms yet"));
}

TEST_F(AlarmEditorTest, SnoozeSoundAndLinkedTaskAreSetOnTheCopy) {
    Core::DocPtr task = App::Engine().NewDoc("task", "t");
    Core::TaskV(task).SetTitle("Morning run");
    App::Engine().Save(task);
    AlarmEditor* editor = NewAlarm();
    ASSERT_NE(editor, nullptr);

    // Down from 9 to 0 and once more: it stays at 0, shown as off.
    Platform::Object* snooze = TextIn(shell->Top()->Root, "9 min");
    ASSERT_NE(snooze, nullptr);
    // The minus button is the first child of the stepper that holds the value's label.
    Platform::Object* minus = snooze->Parent()->Child(0);
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(TapObject(minus));
    EXPECT_EQ(editor->Draft().Snooze(), 0);
    EXPECT_TRUE(Shows("Off"));
    Platform::Object* ring = TextIn(shell->Top()->Root, "5 min");
    ASSERT_NE(ring, nullptr);
    minus = ring->Parent()->Child(0);
    // Four taps bring 5 down to 1 and the fifth changes nothing: ringing stops at one minute,
    // whereas snooze may go to 0.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(TapObject(minus));
    EXPECT_EQ(editor->Draft().RingMinutes(), 1);

    // The phone's own default sound is stored by name; the app's default is not offered.
    ASSERT_TRUE(Tap("Rising alarm"));
    EXPECT_FALSE(SheetShows(Core::Loc::T("rem.defaultSound")));
    ASSERT_TRUE(TapOnSheet("Phone default"));
    EXPECT_EQ(editor->Draft().Sound(), "default");

    // "None" is what the linked task field shows while no task is chosen; tapping it opens the
    // sheet of tasks.
    ASSERT_TRUE(Tap("None"));
    ASSERT_TRUE(TapOnSheet("Morning run"));
    EXPECT_EQ(editor->Draft().TaskId(), task->Id);
    EXPECT_TRUE(Shows("Morning run"));
    EXPECT_TRUE(App::Db().All("alarm").begin() == App::Db().All("alarm").end());  // still only the copy

    ASSERT_TRUE(TapSave());
    Core::AlarmV stored(Alarms().at(0));
    EXPECT_EQ(stored.Snooze(), 0);
    EXPECT_EQ(stored.RingMinutes(), 1);
    EXPECT_EQ(stored.Sound(), "default");
    EXPECT_EQ(stored.TaskId(), task->Id);
    std::vector<Core::MapPtr> alarms = Entries(Replanned(), "alarm");
    ASSERT_FALSE(alarms.empty());
    EXPECT_EQ(J::Str(alarms[0], "sound", ""), "default");
    // Zero is a real value here, meaning no snooze, so the fallback is -1 to tell it from a
    // missing key.
    EXPECT_EQ(J::Long(alarms[0], "snooze", -1), 0);
    EXPECT_EQ(J::Str(alarms[0], "taskId", ""), task->Id);
}

TEST_F(AlarmEditorTest, LeavingByBackStoresNothing) {
    AlarmEditor* editor = NewAlarm();
    ASSERT_NE(editor, nullptr);
    // Changes the draft first, so there is an edit for leaving to discard.
    ASSERT_TRUE(Tap("Once"));
    d.Back();
    d.Seconds(0.5);
    EXPECT_EQ(shell->Top()->Name(), "RemindersScreen");
    EXPECT_TRUE(Alarms().empty());
    // Neither an alarm nor a log entry of its creation may remain.
    EXPECT_EQ(Logged("alarm.create"), 0);
}

}  // namespace
}  // namespace Tavrel::UI
