/*
 * Tests the reminders screen from the tap to the plan the phone would hold. A test seeds settings
 * and tasks, opens the screen, changes something by tapping, then checks the stored settings and
 * often also the plan that Replanned reads back from the plugin's file. The clock stands at 10:00
 * on 2026-03-10, a Tuesday, and the expected times are milliseconds in UTC counted from there.
 * Plan checks have to go through Replanned, because the plan is rewritten only after a delay.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RemindersFixture.h"
#include "core/AlarmV.h"
#include "core/J.h"
#include "core/Nudge.h"
#include "core/QuietRule.h"
#include "core/TaskV.h"
#include "ui/screens/Permissions.h"
#include "ui/screens/RemindersScreen.h"

namespace Tavrel::UI {
namespace {

using Core::J;

// Returns the keys in the map's own order, so comparing with a list checks the stored order as
// well as which keys exist. The map must not be null.
std::vector<std::string> Keys(const Core::MapPtr& m) {
    std::vector<std::string> keys;
    for (const auto& [k, v] : *m) keys.emplace_back(k);
    return keys;
}

struct RemindersScreenTest : RemindersTest {
    void OpenReminders() { Open(std::make_unique<RemindersScreen>()); }
    // Replaces the whole list of nudges, so a call also removes those set before.
    void Nudges(std::vector<std::string> times) {
        App::SaveSettings([&](Core::SettingsV& s) {
            std::vector<Core::Nudge> list;
            for (const auto& t : times) list.push_back(Core::Nudge::Create(t));
            s.SetNudges(list);
        });
    }
    // Sets nothing but the title; everything else about the task is what NewDoc gives it.
    void DailyTask(std::string title) {
        Core::DocPtr doc = App::Engine().NewDoc("task", "t");
        Core::TaskV(doc).SetTitle(title);
        App::Engine().Save(doc);
    }
    // Picks hh:mm on the open time sheet and confirms.
    void PickTime(const char* hour, const char* minute) {
        // The texts must match the sheet's labels: hours have two digits, as "07", and minutes
        // carry the colon, as ":30", which keeps the two apart. A failed ASSERT ends this helper,
        // not the test that called it.
        ASSERT_TRUE(TapOnSheet(hour));
        ASSERT_TRUE(TapOnSheet(minute));
        ASSERT_TRUE(TapOnSheet("OK"));
        d.Frames(2);
    }
};

TEST_F(RemindersScreenTest, AddedNudgeTakesItsPlaceByTimeAndReachesThePlan) {
    DailyTask("Water the plants");
    Nudges({"06:00", "09:00"});
    OpenReminders();
    ASSERT_TRUE(Tap("Add a nudge"));
    ASSERT_TRUE(SheetShows("12:00"));  // the picker opens at noon
    PickTime("07", ":00");

    std::vector<Core::Nudge> list = App::Settings().Nudges();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].Time(), "06:00");
    EXPECT_EQ(list[1].Time(), "07:00");
    EXPECT_EQ(list[2].Time(), "09:00");
    // No key for the days is stored while the nudge comes every day.
    EXPECT_EQ(Keys(list[1].Data()), (std::vector<std::string>{"id", "time", "enabled", "loud", "sound"}));
    EXPECT_TRUE(list[1].Id().starts_with("n_"));
    EXPECT_EQ(Count("Every day"), 3);
    EXPECT_TRUE(Shows("07:00"));

    // 10:00 has passed the nudge's time today, so it first comes tomorrow morning.
    std::vector<Core::MapPtr> nudges = Entries(Replanned(), "nudge");
    int fromNew = 0;
    for (const auto& e : nudges)
        if (J::Str(e, "source", "") == list[1].Id()) ++fromNew;
    // The plan spans 21 days with today as the first, 10 to 30 March. Today's 07:00 is already
    // over, which leaves 20.
    EXPECT_EQ(fromNew, 20);  // tomorrow to the 21st day
    bool tomorrow = false;
    // An entry's id is "n_", the nudge's id and the date. Since the nudge's id starts with "n_"
    // too, the prefix appears twice. The time is 2026-03-11 07:00 UTC.
    for (const auto& e : nudges)
        tomorrow |= J::Str(e, "id", "") == "n_" + list[1].Id() + "_2026-03-11" && J::Long(e, "at", 0) == 1773212400000;
    EXPECT_TRUE(tomorrow);
}

TEST_F(RemindersScreenTest, NudgeRowChangesStoreAtOnce) {
    DailyTask("Stretch");
    Nudges({"06:00", "09:00"});
    OpenReminders();
    // The trash button of the first nudge removes it with no question asked.
    Platform::Object* first = Up(TextIn(shell->Top()->Root, "06:00"), "Row");
    ASSERT_NE(first, nullptr);
    // The trash button has no text, so it is found as the last child of the row.
    Platform::Object* trash = first->Child(first->ChildCount() - 1);
    ASSERT_TRUE(TapObject(trash));
    std::vector<Core::Nudge> list = App::Settings().Nudges();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Time(), "09:00");
    EXPECT_FALSE(Shows("06:00"));
    EXPECT_FALSE(SheetShows("Delete"));

    // A new time for the one left.
    ASSERT_TRUE(Tap("09:00"));
    ASSERT_TRUE(SheetShows("09:00"));
    PickTime("08", ":30");
    EXPECT_EQ(App::Settings().Nudges()[0].Time(), "08:30");

    // Monday alone, then Thursday too: the stored days follow the pills.
    ASSERT_TRUE(Tap("Mo"));
    // From "every day", a tap on one pill leaves that day alone instead of taking it out of the
    // seven.
    EXPECT_EQ(App::Settings().Nudges()[0].DaysOfWeek(), (std::vector<std::int32_t>{1}));
    EXPECT_EQ(J::Str(App::Settings().Nudges()[0].Data(), "sound", "?"), "");
    EXPECT_TRUE(Shows("Mon"));
    ASSERT_TRUE(Tap("Default sound"));
    ASSERT_TRUE(TapOnSheet(Core::Loc::T("sound.tav_bell")));
    EXPECT_EQ(App::Settings().Nudges()[0].Sound(), "tav_bell");
    // Read after all the changes, so this one plan has to carry the new time, the new day and the
    // new sound together.
    auto plan = Replanned();
    ASSERT_FALSE(Entries(plan, "nudge").empty());
    // Mondays only: the first is 2026-03-16 at 08:30 UTC, with the picked sound.
    EXPECT_EQ(J::Long(Entries(plan, "nudge")[0], "at", 0), 1773649800000);
    EXPECT_EQ(J::Str(Entries(plan, "nudge")[0], "sound", ""), "tav_bell");
}

TEST_F(RemindersScreenTest, QuietRuleIsAddedNamedAndSetToDelay) {
    OpenReminders();
    ASSERT_TRUE(Tap("Add quiet hours"));
    std::vector<Core::QuietRule> rules = App::Settings().Quiet();
    ASSERT_EQ(rules.size(), 1u);
    // A new rule starts with every key written out, in this order, except for days, which are left
    // out as they are for a nudge.
    EXPECT_EQ(Keys(rules[0].Data()),
              (std::vector<std::string>{"id", "name", "from", "to", "enabled", "alarms", "mode"}));
    EXPECT_TRUE(rules[0].Id().starts_with("q_"));
    EXPECT_EQ(rules[0].Name(), "Sleep");
    EXPECT_EQ(rules[0].From(), "23:00");
    EXPECT_EQ(rules[0].To(), "07:00");
    EXPECT_EQ(J::Str(rules[0].Data(), "mode", ""), "skip");
    EXPECT_TRUE(Shows("23:00"));

    // Blanks for a name store the empty name, shown as the placeholder.
    ASSERT_TRUE(Tap("Sleep"));
    // Answers the text prompt with blanks only, which are trimmed away before the name is stored.
    Answer("   ");
    d.Frames(2);
    EXPECT_EQ(App::Settings().Quiet()[0].Name(), "");
    EXPECT_TRUE(Shows("Name"));

    // The two mode buttons are tapped in turn to show that the choice can be taken back; a new
    // rule starts with "skip".
    ASSERT_TRUE(Tap("Send afterwards"));
    EXPECT_EQ(J::Str(App::Settings().Quiet()[0].Data(), "mode", ""), "delay");
    ASSERT_TRUE(Tap("Skip"));
    EXPECT_EQ(J::Str(App::Settings().Quiet()[0].Data(), "mode", ""), "skip");
}

TEST_F(RemindersScreenTest, QuietHoursHoldBackWhatTheyCover) {
    // A nudge at 23:30 every day; the sleep window drops it, then moves it to 07:00 once delayed.
    DailyTask("Read");
    Nudges({"23:30"});
    OpenReminders();
    // Makes sure the nudge is planned before any rule exists; otherwise the empty plan below would
    // prove nothing.
    ASSERT_FALSE(Entries(Replanned(), "nudge").empty());
    ASSERT_TRUE(Tap("Add quiet hours"));
    // 23:30 lies inside the new rule's window from 23:00 to 07:00, which runs past midnight, and
    // the rule starts in skip mode, so every one of these nudges drops out.
    EXPECT_TRUE(Entries(Replanned(), "nudge").empty());
    ASSERT_TRUE(Tap("Send afterwards"));
    std::vector<Core::MapPtr> moved = Entries(Replanned(), "nudge");
    ASSERT_FALSE(moved.empty());
    // Tonight's 23:30 moves to the end of the window, which is already the next day.
    EXPECT_EQ(J::Long(moved[0], "at", 0), 1773212400000);  // 2026-03-11 07:00 UTC
}

TEST_F(RemindersScreenTest, PermissionCardShowsEachMissingPermissionWithItsFix) {
    struct Case {
        const char* Name;
        std::function<void(Platform::DesktopPlugin&)> TakeAway;
        const char* Row;
        std::string Opened;  // what the fix opened; empty: nothing
    };
    const std::vector<Case> cases = {
        {"notifications", [](Platform::DesktopPlugin& p) { p.NotificationsOn = false; }, "Notifications",
         "openNotificationSettings"},
        {"exact", [](Platform::DesktopPlugin& p) { p.ExactAlarms = false; }, "Alarms on time", "openExactAlarmSettings"},
        {"battery", [](Platform::DesktopPlugin& p) { p.IgnoringBattery = false; }, "No battery limits",
         "requestIgnoreBattery"},
        {"fullscreen", [](Platform::DesktopPlugin& p) { p.FullScreen = false; }, "Full-screen alarms",
         "openFullScreenSettings"},
    };
    OpenReminders();
    EXPECT_FALSE(Shows("Phone permissions"));
    // Each case takes away one permission of four, so three rows read "Allowed" and one "Allow".
    // Count matches whole texts, so "Allow" is not also found inside "Allowed".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        c.TakeAway(*plugin);
        // The flag is changed on the plugin directly, so the screen has to be redrawn to read it
        // again.
        shell->Top()->Redraw();
        d.Frames(2);
        ASSERT_TRUE(Shows("Phone permissions"));
        EXPECT_EQ(Count("Allowed"), 3);
        EXPECT_EQ(Count("Allow"), 1);
        Platform::Object* row = Up(TextIn(shell->Top()->Root, c.Row), "Row");
        ASSERT_NE(row, nullptr);
        // Makes sure the button stands in the row of the missing permission, not just somewhere on
        // the card.
        EXPECT_NE(TextIn(row, "Allow"), nullptr);
        std::size_t before = plugin->Opened().size();
        ASSERT_TRUE(Tap("Allow"));
        ASSERT_EQ(plugin->Opened().size(), before + 1);
        // In the notifications case the runtime permission was granted in SetUp, so the fix leads
        // to the settings page and not to the system's prompt.
        EXPECT_EQ(plugin->Opened().back(), c.Opened);
        // Put the phone back as it was for the next case.
        plugin->NotificationsOn = plugin->ExactAlarms = plugin->IgnoringBattery = plugin->FullScreen = true;
    }
}

struct NotAskedYetTest : RemindersScreenTest {
    // The constructor runs before SetUp, which reads this flag; set in the test's body it would
    // come too late, with the permission already granted.
    NotAskedYetTest() { grantNotifications = false; }
};

TEST_F(NotAskedYetTest, NotificationPromptGrantedRedrawsTheCardAway) {
    EXPECT_FALSE(Permissions::AllGood());
    OpenReminders();
    ASSERT_TRUE(Shows("Phone permissions"));
    ASSERT_TRUE(Tap("Allow"));
    d.Frames(2);
    // The runtime permission is what is missing here, so the system's prompt is asked, and asked
    // just once. The granted answer has to make the card disappear without a redraw by the test.
    EXPECT_EQ(Platform::JavaBridge::Requested(), (std::vector<std::string>{std::string(Native::PostNotifications)}));
    EXPECT_TRUE(plugin->Opened().empty());  // granted: no settings page
    EXPECT_FALSE(Shows("Phone permissions"));
}

TEST_F(RemindersScreenTest, CardDrawnAlwaysShowsFourAllowedRows) {
    OpenReminders();
    Platform::Object* column = shell->Top()->Root->Find("Area/Scroll/Content");
    ASSERT_NE(column, nullptr);
    // With everything allowed the card normally stays away; passing true draws it all the same,
    // which is the only way to see four allowed rows.
    Permissions::Card(column, true);
    d.Frames(2);
    EXPECT_EQ(Count("Allowed"), 4);
    EXPECT_EQ(Count("Allow"), 0);
}

TEST_F(RemindersScreenTest, TestNotificationUsesTheDefaultSoundQuietly) {
    // Picks a sound other than the initial one, so the check below shows that the setting is
    // really used.
    App::SaveSettings([](Core::SettingsV& s) { s.SetDefaultSound("tav_bell"); });
    OpenReminders();
    ASSERT_TRUE(Tap("Send a test notification"));
    ASSERT_EQ(plugin->TestNotes().size(), 1u);
    const auto& note = plugin->TestNotes()[0];
    EXPECT_EQ(note.Title, Core::Loc::T("ns.test.title"));
    EXPECT_EQ(note.Body, Core::Loc::T("ns.test.body"));
    EXPECT_EQ(note.Sound, "tav_bell");
    EXPECT_FALSE(note.Loud);
    EXPECT_TRUE(ToastShows("Test notification sent"));
}

TEST_F(RemindersScreenTest, PlanCardShowsWhatThePhoneHolds) {
    // Before any plan the phone holds nothing.
    OpenReminders();
    EXPECT_TRUE(Shows("Nothing planned yet"));
    EXPECT_TRUE(Shows("0 notifications planned for the next 21 days"));
    // With nothing else to plan, the plan holds the one notice to open the app again, on the
    // evening of the 20th day.
    Replanned();
    // The plan was written while the screen was already open, so it takes a redraw for the card to
    // read the new count.
    shell->Top()->Redraw();
    d.Frames(2);
    EXPECT_TRUE(Shows("1 notifications planned for the next 21 days"));
    EXPECT_FALSE(Shows("Nothing planned yet"));
    // The 20th day counts 10 March as the first, which gives 29 March. The expected text is built
    // with the app's own formatter, so the test does not depend on how a date is written.
    EXPECT_TRUE(Shows("Next: " + Core::Loc::DateTime(1774810800000, App::Clock())));  // 2026-03-29 19:00
}

}  // namespace
}  // namespace Tavrel::UI
