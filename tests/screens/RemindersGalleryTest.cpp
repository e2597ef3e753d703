/*
 * Takes pictures of the reminders screen and the alarm editor in two languages, for people to look
 * at. Seed fills the settings and the store once, the plan is given time to be written, and each
 * pass of the loop then opens the screens afresh, saves three files named after the language and
 * pops both screens again. The assertions cover only that the scroll area exists and the pictures
 * could be taken.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RemindersFixture.h"
#include "core/AlarmV.h"
#include "core/Nudge.h"
#include "core/QuietRule.h"
#include "core/TaskV.h"
#include "ui/screens/AlarmEditor.h"
#include "ui/screens/RemindersScreen.h"

namespace Tavrel::UI {
namespace {

// Pictures of the reminders screen (top and scrolled to the end) and the alarm editor, in
// English and Persian, for looking at.
struct RemindersGalleryTest : RemindersTest {
    // Puts varied rows on one screen: a plain nudge beside a loud one on Monday, Wednesday and
    // Friday, a quiet window that crosses midnight, a weekly alarm and a dated one that is
    // switched off.
    void Seed() {
        App::SaveSettings([](Core::SettingsV& s) {
            Core::Nudge morning = Core::Nudge::Create("07:30");
            Core::Nudge evening = Core::Nudge::Create("18:00");
            evening.SetDays({1, 3, 5});
            evening.SetLoud(true);
            s.SetNudges({morning, evening});
            Core::QuietRule sleep = Core::QuietRule::Create("", "23:00", "07:00", {});
            sleep.SetMode("delay");
            s.SetQuiet({sleep});
        });
        Core::DocPtr task = App::Engine().NewDoc("task", "t");
        Core::TaskV(task).SetTitle("Morning run");
        App::Engine().Save(task);
        Core::DocPtr weekly = App::Engine().NewDoc("alarm", "a");
        Core::AlarmV w(weekly);
        w.SetTime("06:15");
        w.SetLabel("Wake up");
        w.SetDays({6, 0, 1, 2, 3});
        App::Engine().Save(weekly);
        Core::DocPtr once = App::Engine().NewDoc("alarm", "a");
        Core::AlarmV o(once);
        o.SetTime("14:00");
        o.SetDate("2026-03-12");
        o.SetEnabled(false);
        App::Engine().Save(once);
        // Takes one permission away so that the permission card is drawn too.
        plugin->ExactAlarms = false;
    }
};

TEST_F(RemindersGalleryTest, RemindersAndAlarmEditorInEnglishAndPersian) {
    Seed();
    d.Seconds(App::PlanDelay + 0.5);  // the phone holds the plan the summary reads
    for (const char* lang : {"en", "fa"}) {
        SCOPED_TRACE(lang);
        Look(lang);
        Open(std::make_unique<RemindersScreen>());
        d.Seconds(0.5);
        std::string l(lang);
        ASSERT_TRUE(d.Screenshot(Picture("reminders-" + l + ".png")));
        Platform::Object* area = shell->Top()->Root->Find("Area/Scroll");
        ASSERT_NE(area, nullptr);
        // Scrolls far down so that the second picture shows the end of the list.
        d.Scroll(area->Path(), -60);
        d.Seconds(0.5);
        ASSERT_TRUE(d.Screenshot(Picture("reminders-end-" + l + ".png")));
        shell->Push(std::make_unique<AlarmEditor>(std::nullopt), false);
        d.Seconds(0.5);
        ASSERT_TRUE(d.Screenshot(Picture("alarm-editor-" + l + ".png")));
        // Two pops, for the editor and then the reminders screen, so the next language does not
        // stack on top of this one.
        shell->Pop();
        shell->Pop();
        d.Seconds(0.5);
    }
}

}  // namespace
}  // namespace Tavrel::UI
