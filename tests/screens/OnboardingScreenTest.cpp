/*
 * Runs the first-start wizard inside the real shell and checks what it leaves behind: settings,
 * tasks, log entries, the screen on top and the companion's last line. A test first stores the
 * state it starts from, then calls Show, which sets the language and brings up the wizard. From
 * there it moves by taps on visible text, or jumps with Go, and Finish presses the closing button
 * of step 5. What was chosen on the way is read back from the app's own stores rather than from
 * the wizard.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "core/J.h"
#include "core/LogEntry.h"
#include "core/Nudge.h"
#include "core/QuietRule.h"
#include "ui/screens/OnboardingScreen.h"
#include "ui/screens/Typed.h"

namespace Tavrel::UI {
namespace {

using Core::J;

struct WizardTest : AppTest {
    // The wizard as the shell shows it, in a language saved before.
    OnboardingScreen* Show(const std::string& lang = "en") {
        Lang(lang);
        shell->ShowOnboarding();
        d.Frames(2);
        return Wizard();
    }
    // Looked up afresh on every call, and null once another screen is on top, so callers must have
    // the wizard showing before they use the result.
    OnboardingScreen* Wizard() { return dynamic_cast<OnboardingScreen*>(shell->Top()); }
    // Keeps the stored order, so comparing the result also checks in which order the nudges were
    // saved.
    static std::vector<std::string> NudgeTimes() {
        std::vector<std::string> times;
        for (const Core::Nudge& n : App::Settings().Nudges()) times.push_back(n.Time());
        return times;
    }
    // Through the last step's finish button, then the frames of the hand-over.
    void Finish(std::string_view label = "Not now — let’s start") {
        // Go jumps to the last step without passing the ones between, so choices made earlier
        // stand and steps not visited keep their defaults. The default label fits English without
        // a signed-in account.
        Wizard()->Go(5);
        d.Frames(1);
        Tap(label);
        d.Frames(3);
    }
};

// The app started again over the same data folder, as after the process was ended.
void Restart(WizardTest& t) {
    t.Reboot();
}

TEST_F(WizardTest, AFreshInstallOpensTheWizardAndAnOnboardedOneTheToday) {
    App::Store().Save();
    Restart(*this);
    ASSERT_NE(shell, nullptr);
    // The wizard is the root of the stack, with no screen under it to go back to.
    ASSERT_EQ(shell->Depth(), 1);
    EXPECT_EQ(shell->Top()->Name(), "OnboardingScreen");
    EXPECT_FALSE(shell->Tabs()->ActiveSelf());

    App::SaveSettings([](Core::SettingsV& s) { s.SetOnboarded(true); });
    // Saved before the restart, so that the flag is in the data folder when the app reads it
    // again.
    App::Store().Save();
    Restart(*this);
    EXPECT_EQ(shell->Top()->Name(), "TodayScreen");
}

TEST_F(WizardTest, StepsMoveByStartNextAndBackWithTheirBar) {
    Show();
    EXPECT_EQ(Companion::LastLine(), "hello_first");
    // Step 0 is the welcome, which has no step bar.
    EXPECT_FALSE(Shows(Top(), "Step 0 of 5"));
    Tap("Let’s start");
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(Wizard()->Step(), n);
        EXPECT_TRUE(Shows(Top(), "Step " + std::to_string(n) + " of 5"));
        // Tapped four times, for n = 1 to 4, each tap leading to the step the next round expects;
        // step 5 has no such button.
        if (n < 5) Tap("Next");
    }
    EXPECT_FALSE(Shows(Top(), "Next"));
    Tap("Back");
    EXPECT_EQ(Wizard()->Step(), 4);

    // The back key steps back down to the welcome, which greets only once per wizard.
    Companion::Say("tap_2", true);
    // Four key presses from step 4, ending on 3, 2, 1 and 0.
    for (int n = 3; n >= 0; --n) {
        d.Back();
        d.Frames(1);
        EXPECT_EQ(Wizard()->Step(), n);
    }
    EXPECT_EQ(Companion::LastLine(), "tap_2");
    // On the welcome the wizard has no step to go back to, so it reports the key as not handled.
    EXPECT_FALSE(Wizard()->OnBack());
}

TEST_F(WizardTest, ChoosingALanguageSavesItAndRedrawsTheSameStep) {
    Show("en");
    Tap("Let’s start");
    Tap("日本語");
    EXPECT_EQ(App::Settings().Lang(), "ja");
    // The redraw may have replaced the screen, so the wizard is fetched again before its step is
    // read.
    ASSERT_NE(Wizard(), nullptr);
    EXPECT_EQ(Wizard()->Step(), 1);
    EXPECT_TRUE(Shows(Top(), "ステップ 1/5"));
    // Saving the language halfway must not count as having finished.
    EXPECT_FALSE(App::Settings().Onboarded());
}

TEST_F(WizardTest, FinishWritesTheDefaultsInEachLanguage) {
    struct Case {
        const char* Lang;
        const char* Later;
        const char* School;
    };
    const Case cases[] = {
        {"fa", "فعلاً نه، شروع کن", "ساعت مدرسه"},
        {"en", "Not now — let’s start", "School hours"},
        {"ja", "ログインせずに始める", "授業の時間"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Lang);
        // Each round starts from empty lists. Otherwise the quiet rule of the Persian round would
        // match in the English one and keep its Persian name.
        App::SaveSettings([](Core::SettingsV& s) {
            s.SetOnboarded(false);
            s.SetNudges({});
            s.SetQuiet({});
        });
        Show(c.Lang);
        Finish(c.Later);
        Core::SettingsV s = App::Settings();
        EXPECT_TRUE(s.Onboarded());
        EXPECT_TRUE(s.QuitsMigrated());
        EXPECT_TRUE(s.VessaEnabled());
        EXPECT_EQ(s.StartedAt(), Start);
        EXPECT_EQ(NudgeTimes(), (std::vector<std::string>{"09:00", "14:00", "18:00"}));
        for (const Core::Nudge& n : s.Nudges()) {
            EXPECT_TRUE(n.Loud());
            EXPECT_TRUE(n.Enabled());
            EXPECT_TRUE(n.DaysOfWeek().empty());
        }
        ASSERT_EQ(s.Quiet().size(), 1u);
        Core::QuietRule rule = s.Quiet()[0];
        EXPECT_EQ(rule.Name(), c.School);
        EXPECT_EQ(rule.From(), "06:00");
        EXPECT_EQ(rule.To(), "16:00");
        // The comparison is ordered: the days are stored beginning with 6, not sorted.
        EXPECT_EQ(rule.DaysOfWeek(), (std::vector<std::int32_t>{6, 0, 1, 2, 3}));
        EXPECT_TRUE(rule.AllowAlarms());

        std::vector<Core::LogEntry> done = Sent("onboarding.done");
        ASSERT_FALSE(done.empty());
        // Earlier rounds logged this event as well, so the newest entry is the one for this
        // language.
        const Core::MapPtr& data = done.back().Data;
        EXPECT_EQ(J::Long(data, "tasks"), 3);
        EXPECT_TRUE(J::Bool(data, "nudges"));
        EXPECT_TRUE(J::Bool(data, "school"));
        EXPECT_EQ(J::Str(data, "lang"), c.Lang);

        ASSERT_EQ(shell->Depth(), 1);
        EXPECT_EQ(shell->Top()->Name(), "TodayScreen");
        EXPECT_EQ(Companion::LastLine(), "mission_set");
    }
}

TEST_F(WizardTest, StoredNudgesAndAMatchingQuietRuleAreNotAddedAgain) {
    App::SaveSettings([](Core::SettingsV& s) {
        // Shares its time with one of the three defaults, so just 14:00 and 18:00 are added. Being
        // not loud tells it apart from a default, which would be loud.
        Core::Nudge morning = Core::Nudge::Create("09:00");
        morning.SetLoud(false);
        s.SetNudges({morning});
        // Name and days differ from the school rule; the same hours, 06:00 to 16:00, are enough
        // for a match.
        s.SetQuiet({Core::QuietRule::Create("Exams", "06:00", "16:00", {4})});
    });
    Show();
    Finish();
    EXPECT_EQ(NudgeTimes(), (std::vector<std::string>{"09:00", "14:00", "18:00"}));
    EXPECT_FALSE(App::Settings().Nudges()[0].Loud());  // the stored one is kept as it was
    ASSERT_EQ(App::Settings().Quiet().size(), 1u);
    EXPECT_EQ(App::Settings().Quiet()[0].Name(), "Exams");
}

TEST_F(WizardTest, SwitchedOffNudgesAndSchoolHoursAddNothing) {
    Show();
    Wizard()->Go(3);
    d.Frames(1);
    Toggle("Remind me during the day");
    // The options that depend on a switch disappear with it.
    EXPECT_FALSE(Shows(Top(), "Loud, even on silent"));
    Toggle("Quiet during school hours");
    EXPECT_FALSE(Shows(Top(), "Which days do you have school?"));
    Finish();
    EXPECT_TRUE(App::Settings().Nudges().empty());
    EXPECT_TRUE(App::Settings().Quiet().empty());
    const Core::MapPtr& data = Sent("onboarding.done").back().Data;
    EXPECT_FALSE(J::Bool(data, "nudges"));
    EXPECT_FALSE(J::Bool(data, "school"));
}

TEST_F(WizardTest, TheNameTypedIsTrimmedAndAnEmptyOneKeepsTheStored) {
    App::SaveSettings([](Core::SettingsV& s) { s.SetName("Old"); });
    Show();
    Tap("Let’s start");
    EXPECT_TRUE(Shows(Top(), "Old"));
    // The answer is scripted before the tap, because the tap opens the prompt. Three spaces trim
    // to nothing, which the field shows as a dash.
    plugin->ScriptPrompt("   ");
    Tap("Old");
    ASSERT_TRUE(Until([&] { return Shows(Top(), "—"); }));
    Finish();
    EXPECT_EQ(App::Settings().Name(), "Old");

    // Cleared before the wizard is shown again, since an open wizard leaves by itself when it sees
    // an onboarded record.
    App::SaveSettings([](Core::SettingsV& s) { s.SetOnboarded(false); });
    Show();
    Tap("Let’s start");
    plugin->ScriptPrompt("  Sara  ");
    Tap("Old");
    ASSERT_TRUE(Until([&] { return Shows(Top(), "Sara"); }));
    Finish();
    EXPECT_EQ(App::Settings().Name(), "Sara");
}

TEST_F(WizardTest, FinishingTwiceInOneFrameFinishesOnce) {
    OnboardingScreen* w = Show();
    // Called directly with no frame between, so the second call arrives before the hand-over has
    // run.
    w->Finish();
    w->Finish();
    d.Frames(3);
    EXPECT_EQ(Sent("onboarding.done").size(), 1u);
}

TEST_F(WizardTest, AnOnboardedRecordArrivingLeavesWithAWelcomeBack) {
    Show();
    Wizard()->Go(5);
    d.Frames(1);
    App::SaveSettings([](Core::SettingsV& s) { s.SetOnboarded(true); });  // as a restore from the service
    d.Frames(4);
    EXPECT_EQ(shell->Top()->Name(), "TodayScreen");
    EXPECT_TRUE(ToastShows("Welcome back! Your data is restored."));
    // Leaving this way is not finishing: neither the closing line nor the log entry of a finished
    // wizard may appear.
    EXPECT_NE(Companion::LastLine(), "mission_set");
    EXPECT_TRUE(Sent("onboarding.done").empty());
}

TEST_F(WizardTest, TheFinishButtonSaysWhetherTheAccountIsSignedIn) {
    struct Case {
        int Status;
        const char* Label;
    };
    const Case cases[] = {{0, "Not now — let’s start"}, {4, "Not now — let’s start"}, {2, "Let’s go!"},
                          {3, "Let’s go!"}};
    Show();
    Wizard()->Go(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Status);
        Service().Status = static_cast<Sync::State>(c.Status);
        // Announces the status set by hand above, so that the open wizard relabels its button
        // without any real sign-in.
        Service().Raise();
        d.Frames(2);
        EXPECT_TRUE(Shows(Top(), c.Label));
    }
}

// Archived tasks are included, and the titles are sorted so that the order in the store does not
// matter.
std::vector<std::string> TaskTitles() {
    std::vector<std::string> titles;
    for (const Core::TaskV& t : App::Db().Tasks(true)) titles.push_back(t.Title());
    std::sort(titles.begin(), titles.end());
    return titles;
}

TEST_F(WizardTest, TheFirstThreeStartersAreMadeUnlessTheirTitleIsTaken) {
    Show();  // in English, so that the study starter's title is "Study"
    Core::DocPtr doc = App::Engine().NewDoc("task", "t");
    Core::TaskV old(doc);
    old.SetTitle("  study ");  // case and spaces aside, the same title
    // An archived task still takes its title.
    old.SetArchived(true);
    App::Engine().Save(doc);
    Finish();
    // Two new starters and the old task, its title left as it was, spaces included.
    std::vector<std::string> want = {Core::Loc::T("starter.duolingo"), Core::Loc::T("starter.language"), "  study "};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(TaskTitles(), want);
    // Counts the ticked starters, not the tasks made: two were new here, yet 3 is logged.
    EXPECT_EQ(J::Long(Sent("onboarding.done").back().Data, "tasks"), 3);
}

TEST_F(WizardTest, UntickingEveryStarterMakesNoTask) {
    Show();
    Wizard()->Go(2);
    d.Frames(1);
    // The three start out ticked, so one tap on each clears it.
    for (const char* key : {"starter.duolingo", "starter.language", "starter.study"}) Tap(Core::Loc::T(key));
    EXPECT_TRUE(Shows(Top(), Core::Loc::T("ob.pick")));
    Finish();
    EXPECT_TRUE(TaskTitles().empty());
    EXPECT_EQ(J::Long(Sent("onboarding.done").back().Data, "tasks"), 0);
}


}  // namespace
}  // namespace Tavrel::UI
