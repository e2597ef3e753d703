/*
 * Runs focus sessions from start to finish, failure or surrender and checks what is stored, what
 * is shown and what the local service was told. Time is the fixture's clock: a test moves now
 * forward, or calls Away to do so while the app is paused, and then runs frames so that the screen
 * notices. Requests to the service arrive later than the frames, so tests wait with Until before
 * they read LiveBodies. The sheet tests drive the setup panel by finding its cells and buttons
 * through their texts and icons.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FocusFixture.h"
#include "core/FocusStatus.h"
#include "core/J.h"
#include "rules/City.h"
#include "ui/Companion.h"
#include "ui/Confetti.h"
#include "ui/Modal.h"
#include "ui/screens/FocusTick.h"

namespace Tavrel::UI {
namespace {

using namespace Platform;
using Core::FocusStatus;

// Reads the reason for a failure straight from the stored document: "left" or "gave_up" in the
// tests below.
std::string Why(const Core::FocusV& f) { return Core::J::Str(f.D->Data, "why"); }

// The bits of each confetti burst on the effects layer.
std::vector<int> Bursts() {
    std::vector<int> out;
    for (Object* o : FocusTest::All(Shell::I->FxLayer, "Confetti")) out.push_back(static_cast<int>(o->Get<Confetti>()->Bits().size()));
    return out;
}

// The total over all bursts; 0 means that nothing was celebrated.
int ConfettiBits() {
    int n = 0;
    for (Object* o : FocusTest::All(Shell::I->FxLayer, "Confetti")) n += static_cast<int>(o->Get<Confetti>()->Bits().size());
    return n;
}

// The level sound is fetched from the art store when it plays; forgetting it first shows whether
// it was asked for.
struct FocusRun : FocusTest {
    void ForgetLevelSound() { Art::Clips.erase("Sfx/sfx_level"); }
    bool LevelSoundPlayed() const { return Art::Clips.count("Sfx/sfx_level") == 1; }
};

TEST(FocusClock, ShowsMinutesAndSecondsLeft) {
    struct Case {
        std::int64_t Ms;
        const char* En;
        const char* Fa;
    };
    // Part seconds are cut off, not rounded: 61999 ms is 61 whole seconds and reads 01:01. Minutes
    // do not roll over into hours, and time below zero stays at 00:00.
    const Case cases[] = {
        {25 * 60000, "25:00", "۲۵:۰۰"}, {249000, "04:09", "۰۴:۰۹"}, {61999, "01:01", "۰۱:۰۱"},
        {180 * 60000, "180:00", "۱۸۰:۰۰"}, {999, "00:00", "۰۰:۰۰"}, {-5000, "00:00", "۰۰:۰۰"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Ms);
        // No app is booted in this test, so the language is set directly on the translator.
        Core::Loc::Lang = "en";
        EXPECT_EQ(FocusTick::Clock(c.Ms), c.En);
        Core::Loc::Lang = "fa";
        EXPECT_EQ(FocusTick::Clock(c.Ms), c.Fa);
    }
}

TEST_F(FocusRun, TheCountdownRunsFromTheStoredStartAndTheBuildingRises) {
    FocusRunScreen* run = StartRun(25);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(FocusRunScreen::EndAt, kStart + 25 * 60000);
    EXPECT_EQ(App::Timer.FocusEndAt(), kStart + 25 * 60000);
    EXPECT_EQ(d.Scene().Screen().SleepTimeout, Platform::Screen::NeverSleep);
    EXPECT_NE(d.FindText("25:00"), nullptr);
    // Leaves exactly 61999 ms of the 1500000.
    now += 25 * 60000 - 61999;
    d.Seconds(0.3);
    EXPECT_NE(d.FindText("01:01"), nullptr);
    Object* building = All(run->Root, "Building")[0];
    // The building is filled by the share of time gone: 1 - 61999 / 1500000, about 0.9587.
    EXPECT_NEAR(building->Get<Image>()->FillAmount, 1 - 61999.0 / 1500000, 1e-4);
    EXPECT_EQ(Session(run->Session().Id()).Status(), FocusStatus::Running);
}

TEST_F(FocusRun, StrictModeFailsAfterMoreThanFifteenSecondsAway) {
    struct Case {
        const char* Name;
        bool Strict;
        std::int64_t AwayMs;
        bool Fails;
    };
    // The limit itself is still allowed: 15000 ms away keeps the session and 15001 ms fails it.
    // With strict mode off, even ten minutes away does no harm as long as the session has not run
    // out.
    const Case cases[] = {
        {"16 s away", true, 16000, true},
        {"15 s away", true, 15000, false},
        {"15.001 s away", true, 15001, true},
        {"strict mode off", false, 600000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        App::SaveSettings([&](Core::SettingsV& s) { s.SetFocusStrict(c.Strict); });
        OpenTab();
        FocusRunScreen* run = StartRun(25);
        std::string id = run->Session().Id();
        // Earlier cases leave their requests in the service's list, so the wait below is for one
        // more than this count.
        std::size_t sent = LiveBodies().size();
        Away(c.AwayMs);
        Core::FocusV f = Session(id);
        if (c.Fails) {
            EXPECT_EQ(f.Status(), FocusStatus::Failed);
            EXPECT_EQ(Why(f), "left");
            EXPECT_NE(d.FindText("You left the app — the building fell."), nullptr);
            EXPECT_EQ(Companion::LastLine(), "focus_fail");
            EXPECT_EQ(Run(), nullptr);
            ASSERT_TRUE(Until([&] { return LiveBodies().size() > sent; }));
            EXPECT_EQ(LiveBodies().back(), R"({"state":"end","done":false})");
        } else {
            EXPECT_EQ(f.Status(), FocusStatus::Running);
            ASSERT_NE(Run(), nullptr);
            App::Engine().FailFocus(f, "test");  // clear the way for the next case
        }
        // Puts an hour between the sessions of two cases.
        now += 3600000;
    }
}

TEST_F(FocusRun, ComingBackAfterThePlannedEndFinishesNormally) {
    FocusRunScreen* run = StartRun(10);
    std::string id = run->Session().Id();
    ForgetLevelSound();
    Away(10 * 60000 + 5 * 60000);  // past the end, but not ten minutes past
    d.Seconds(0.3);
    EXPECT_EQ(Session(id).Status(), FocusStatus::Done);
    EXPECT_TRUE(LevelSoundPlayed());
}

TEST_F(FocusRun, FinishingBuildsTheBuildingCelebratesAndTellsTheService) {
    OpenTab();
    FocusRunScreen* run = StartRun(50);
    std::string id = run->Session().Id();
    ForgetLevelSound();
    now += 50 * 60000;
    d.Seconds(0.3);
    Core::FocusV f = Session(id);
    EXPECT_EQ(f.Status(), FocusStatus::Done);
    EXPECT_EQ(f.Xp(), 60);
    EXPECT_EQ(Run(), nullptr);
    EXPECT_EQ(FocusRunScreen::EndAt, 0);
    // The run screen keeps the display awake while it counts down and must hand it back to the
    // system once it is done.
    EXPECT_EQ(d.Scene().Screen().SleepTimeout, Platform::Screen::SystemSetting);
    EXPECT_TRUE(LevelSoundPlayed());
    // The screen's own burst of 60 comes first; the presenter's "focusDone" adds its own.
    ASSERT_FALSE(Bursts().empty());
    EXPECT_EQ(Bursts()[0], 60);
    EXPECT_NE(d.FindText("House built! (+50 min)"), nullptr);  // the presenter had the reactions
    ASSERT_TRUE(Until([&] { return !LiveBodies().empty(); }));
    EXPECT_EQ(LiveBodies().back(), R"({"state":"end","done":true})");
    // Waits until no transfer is under way, so that a second request would have been counted too.
    ASSERT_TRUE(Until([] { return App::SyncService().Transfers() == 0; }));
    EXPECT_EQ(LiveBodies().size(), 1u);  // never sent twice
}

TEST_F(FocusRun, TheBackKeyAsksBeforeGivingUp) {
    FocusRunScreen* run = StartRun(25);
    std::string id = run->Session().Id();
    d.Back();
    d.Frames(30);
    ASSERT_EQ(shell->Modals().size(), 1u);
    EXPECT_NE(d.FindText("Give up this session?"), nullptr);
    shell->Modals()[0]->Close();  // dismissed: nothing happens
    d.Frames(30);
    EXPECT_EQ(Session(id).Status(), FocusStatus::Running);
    ASSERT_NE(Run(), nullptr);

    d.Back();
    d.Frames(30);
    Object* panel = shell->Modals()[0]->Panel;
    Object* ok = nullptr;
    // The dialog has more than one button, so the right one is found by the label inside it.
    for (Object* b : All(panel, "Button"))
        for (Object* t : All(b, "Text"))
            if (t->Get<Label>()->Value == "Give up") ok = b;
    ASSERT_NE(ok, nullptr);
    d.Tap(*ok);
    d.Frames(2);
    Core::FocusV f = Session(id);
    EXPECT_EQ(f.Status(), FocusStatus::Failed);
    EXPECT_EQ(Why(f), "gave_up");
    EXPECT_EQ(Run(), nullptr);
    ASSERT_TRUE(Until([&] { return !LiveBodies().empty(); }));
    // The whole list is compared: one request in all, so opening and dismissing the first dialog
    // sent nothing.
    EXPECT_EQ(LiveBodies(), std::vector<std::string>{R"({"state":"end","done":false})"});
}

TEST_F(FocusRun, AStaleSessionIsFailedOnResumeAndTheTabOffersANewStart) {
    OpenTab();
    // Started through the engine without pushing a run screen, so the tab stays on top and offers
    // the way back.
    App::Engine().StartFocus(25, "house", "", "", "");
    d.Frames(2);
    EXPECT_NE(d.FindText("Back to your session"), nullptr);
    // One millisecond more than ten minutes past the planned end, which is just enough to make the
    // session stale.
    Away(25 * 60000 + 10 * 60000 + 1);
    EXPECT_NE(d.FindText("Start focusing"), nullptr);
    EXPECT_NE(d.FindText("Ruin"), nullptr);
    Core::FocusV f = Core::City::Sessions(App::Db()).back();
    EXPECT_EQ(Why(f), "left");
}

TEST_F(FocusRun, ASessionTheHostFailedIsNotCelebratedWhenItsTimeRunsOut) {
    FocusRunScreen* run = StartRun(25);
    std::string id = run->Session().Id();
    ForgetLevelSound();
    // Back more than ten minutes after the end: the host fails it as left on resume, and the
    // run screen's next tick finds no time left.
    Away(25 * 60000 + 11 * 60000);
    d.Seconds(0.3);
    Core::FocusV f = Session(id);
    EXPECT_EQ(f.Status(), FocusStatus::Failed);
    EXPECT_EQ(Why(f), "left");
    EXPECT_EQ(Run(), nullptr);
    EXPECT_FALSE(LevelSoundPlayed());
    EXPECT_EQ(ConfettiBits(), 0);
    ASSERT_TRUE(Until([&] { return !LiveBodies().empty(); }));
    // Both the host and the run screen deal with the ended session, yet the service hears of it
    // once, and as not done.
    EXPECT_EQ(LiveBodies(), std::vector<std::string>{R"({"state":"end","done":false})"});
}

// The setup sheet's building grid, its stepper and its buttons.
struct FocusSheet : FocusRun {
    // Set by Open; the helpers below search under it, so Open has to come first.
    Object* panel = nullptr;
    // The minutes are saved before the sheet opens, because it takes its starting value from the
    // settings. The frames let it slide in before anything is tapped.
    void Open(int minutes) {
        App::SaveSettings([minutes](Core::SettingsV& s) { s.SetFocusMinutes(minutes); });
        OpenTab();
        FocusScreen::Setup(std::nullopt);
        d.Frames(30);
        ASSERT_EQ(shell->Modals().size(), 1u);
        panel = shell->Modals()[0]->Panel;
    }
    // Icon buttons are told apart by the sprite of their icon. Gives null when the panel has none
    // with that icon.
    Object* IconButton(std::string_view icon) const {
        for (Object* b : All(panel, "IconButton"))
            for (Object* i : All(b, "Icon"))
                if (i->Get<Image>()->Sprite == Art::Icon(icon)) return b;
        return nullptr;
    }
    // Finds a cell by the exact text of one of its labels. A building that is too long for the
    // minutes shows its minimum instead of its name, so it is found as "30 min", not as "Library".
    Object* Cell(const std::string& text) const {
        for (Object* c : All(panel, "Cell"))
            for (Object* t : All(c, "Text"))
                if (t->Get<Label>()->Value == text) return c;
        return nullptr;
    }
    // Scrolls the start button into reach, taps it and gives the id of the building that the new
    // session stored, or an empty string when no run screen opened.
    std::string Go() {
        ScrollDown(panel);
        EXPECT_TRUE(d.TapText("Start"));
        d.Frames(2);
        return Run() ? Run()->Session().Building() : std::string();
    }
};

TEST_F(FocusSheet, LoweringTheMinutesBelowTheChoiceTakesTheBestThatStillFits) {
    Open(60);
    ASSERT_TRUE(d.Tap(*Cell("Clock tower")));
    for (int i = 0; i < 3; ++i) d.Tap(*IconButton("minus"));  // 60 -> 45
    EXPECT_NE(d.FindText("45 min"), nullptr);
    // "tower" is also the id the next test gets after tapping "Apartment tower", so here the clock
    // tower was replaced by a building that fits 45 minutes.
    EXPECT_EQ(Go(), "tower");
}

TEST_F(FocusSheet, AChoiceThatStillFitsIsKept) {
    Open(50);
    ASSERT_TRUE(d.Tap(*Cell("Apartment tower")));
    d.Tap(*IconButton("minus"));  // 50 -> 45
    EXPECT_EQ(Go(), "tower");
}

TEST_F(FocusSheet, BuildingsTooLongForTheMinutesShowTheirMinimumAndRefuseATap) {
    Open(25);
    Object* library = Cell("30 min");
    ASSERT_NE(library, nullptr);
    EXPECT_FLOAT_EQ(library->Find("B")->Get<Image>()->Color.A, 0.35f);
    EXPECT_EQ(Cell("Library"), nullptr);
    ASSERT_TRUE(d.Tap(*library));
    EXPECT_NE(d.FindText("This one needs at least 30 minutes"), nullptr);
    // The refused tap changed nothing: the building proposed for 25 minutes is still the choice.
    EXPECT_EQ(Go(), "cafe");
}

TEST_F(FocusSheet, TheRoomComesFromThePreferenceAndATooShortCodeClearsIt) {
    App::Prefs().Set(FocusScreen::RoomKey, "STUDY1");
    Open(25);
    ASSERT_NE(d.FindText("STUDY1"), nullptr);
    // The answer is scripted before the tap, because the tap is what opens the prompt. Poll then
    // fetches it for the sheet.
    plugin->ScriptPrompt(std::string("x"));
    ASSERT_TRUE(d.Tap(*d.FindText("STUDY1")));
    Native::Poll();
    d.Frames(2);
    EXPECT_NE(d.FindText("No room"), nullptr);
    // Clearing the room stores an empty text and keeps the key, so Has is true and the fallback
    // "unset" is not returned.
    EXPECT_TRUE(App::Prefs().Has(FocusScreen::RoomKey));
    EXPECT_EQ(App::Prefs().Get(FocusScreen::RoomKey, "unset"), "");
}

TEST_F(FocusRun, TheGoButtonStartsTheSessionAndTellsTheService) {
    OpenTab();
    ASSERT_TRUE(d.TapText("Start focusing"));
    d.Frames(30);
    ASSERT_EQ(shell->Modals().size(), 1u);
    Object* panel = shell->Modals()[0]->Panel;
    Object* plus = nullptr;
    for (Object* b : All(panel, "IconButton"))
        for (Object* i : All(b, "Icon"))
            if (i->Get<Image>()->Sprite == Art::Icon("plus")) plus = b;
    ASSERT_NE(plus, nullptr);
    for (int i = 0; i < 5; ++i) d.Tap(*plus);  // 25 -> 50
    EXPECT_NE(d.FindText("50 min"), nullptr);
    ScrollDown(panel);
    ASSERT_TRUE(d.TapText("Start"));
    d.Frames(2);
    ASSERT_NE(Run(), nullptr);
    Core::FocusV f = Run()->Session();
    EXPECT_EQ(f.Minutes(), 50);
    EXPECT_EQ(f.Building(), "cafe");  // proposed for 25 minutes; more minutes keep the choice
    // The minutes chosen in the sheet are remembered as the setting.
    EXPECT_EQ(App::Settings().FocusMinutes(), 50);
    ASSERT_TRUE(Until([&] { return !LiveBodies().empty(); }));
    // The test has not moved the clock, so the session started at kStart and ends 50 minutes, or
    // 3000000 ms, later.
    EXPECT_EQ(LiveBodies()[0], R"({"state":"start","minutes":50,"endsAt":)" + std::to_string(kStart + 50 * 60000) +
                                   R"(,"room":""})");
    // The stand-in answers with the room map, as the service does: no room, count 0.
    ASSERT_TRUE(Until([] { return FocusRunScreen::RoomCount == 0; }));
}

}  // namespace
}  // namespace Tavrel::UI
