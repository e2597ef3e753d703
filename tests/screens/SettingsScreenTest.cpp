/*
 * Drives the settings screen by tapping its visible texts and checks each change where it lands:
 * in the stored settings, in live state such as Theme::Dark, the app clock and AppAudio, and in
 * the text on screen. The fixture boots the app and opens settings in English over the today tab.
 * A test that writes settings behind the open screen runs frames before it looks, and the backup
 * test reads the written file back from the plugin folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/AppAudio.h"
#include "AppFixture.h"
#include "core/J.h"
#include "core/Clock.h"
#include "ui/screens/AccountScreen.h"
#include "ui/screens/SettingsScreen.h"

namespace Tavrel::UI {
namespace {

using Core::J;

struct SettingsTest : AppTest {
    // The height is well above SocialTest's 900: no test here scrolls, so a row has to be in view
    // to be tapped.
    SettingsTest() : AppTest(1900) {}
    void SetUp() override {
        AppTest::SetUp();
        Open("en");
    }
    // Settings over the today tab, in a language.
    void Open(const std::string& lang) {
        Lang(lang);
        shell->ShowHome();
        shell->Push(std::make_unique<SettingsScreen>(), false);
        d.Frames(2);
    }
    static Core::SettingsV Stored() { return App::Settings(); }
};

TEST_F(SettingsTest, LanguageAndThemeRebuildEveryScreen) {
    // The settings screen from SetUp makes way for an account screen with settings on top, so that
    // a screen lies underneath whose title can prove the rebuild.
    shell->Pop();
    shell->Push(std::make_unique<AccountScreen>(), false);
    shell->Push(std::make_unique<SettingsScreen>(), false);
    d.Frames(2);
    EXPECT_EQ(Title(), "Settings");
    Tap("日本語");
    EXPECT_EQ(Stored().Lang(), "ja");
    EXPECT_EQ(Core::Loc::Lang, "ja");
    EXPECT_EQ(Title(), "設定");
    // The screen under it speaks the new language too.
    shell->Pop();
    d.Seconds(0.5);
    EXPECT_EQ(Title(), "アカウント");

    shell->Push(std::make_unique<SettingsScreen>(), false);
    d.Frames(2);
    Tap("ダーク");
    EXPECT_EQ(Stored().Theme(), "dark");
    EXPECT_TRUE(Theme::Dark);
    Tap("English");
    EXPECT_EQ(Title(), "Settings");
    Tap("Light");
    EXPECT_FALSE(Theme::Dark);
}

TEST_F(SettingsTest, DayStartIsAnHourFromMidnightToEight) {
    EXPECT_TRUE(Shows(Top(), "04:00"));
    Step("04:00", true);
    EXPECT_EQ(Stored().DayStart(), 5);
    EXPECT_EQ(App::Clock().DayStartHour, 5);
    // Four presses from 5: those on 05:00, 06:00 and 07:00 lead to 8, and the fourth, on 08:00,
    // already meets the upper end.
    for (int i = 0; i < 4; ++i) Step(Core::Loc::Time((5 + i) * 60), true);
    EXPECT_EQ(Stored().DayStart(), 8);
    EXPECT_TRUE(Shows(Top(), "08:00"));
    Step("08:00", true);  // no further
    EXPECT_EQ(Stored().DayStart(), 8);

    App::SaveSettings([](Core::SettingsV& s) { s.SetDayStart(0); });
    Open("fa");
    EXPECT_TRUE(Shows(Top(), "۰۰:۰۰"));
}

TEST_F(SettingsTest, VoiceVolumeShowsInTenths) {
    struct Case {
        double Stored;
        const char* Shown;
    };
    // Halves go to the even tenth: 0.35 is 3.5 tenths and shows 40%, 0.25 is 2.5 tenths and shows
    // 20%. A stored 0 still shows 10%.
    const Case cases[] = {{0.35, "40%"}, {0.25, "20%"}, {0.0, "10%"}, {0.9, "90%"}, {1.0, "100%"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Shown);
        App::SaveSettings([&](Core::SettingsV& s) { s.SetVoiceVolume(c.Stored); });
        d.Frames(2);
        EXPECT_TRUE(Shows(Top(), c.Shown));
    }
    App::SaveSettings([](Core::SettingsV& s) { s.SetVoiceVolume(0.25); });
    d.Frames(2);
    // The step starts from the 20% shown, not from the stored 0.25, which would lead to 0.35.
    // EXPECT_EQ compares exactly, so a plain double sum of 0.2 and 0.1, 0.30000000000000004, would
    // fail below.
    Step("20%", true);
    EXPECT_EQ(J::Num(App::Db().Get("settings", "settings")->Data, "voiceVolume"), 0.3);
    EXPECT_FLOAT_EQ(AppAudio::VoiceVolume, 0.3f);
    EXPECT_EQ(Companion::LastLine(), "tap_1");
    Step("30%", true);
    Step("40%", true);
    EXPECT_EQ(J::Num(App::Db().Get("settings", "settings")->Data, "voiceVolume"), 0.5);
}

TEST_F(SettingsTest, SoundSwitchesTakeEffectAtOnce) {
    Toggle("Sound effects");
    EXPECT_FALSE(Stored().Sfx());
    EXPECT_FALSE(AppAudio::SfxOn);

    Toggle("Mini Pell’s voice");
    EXPECT_FALSE(Stored().Voice());
    EXPECT_FALSE(AppAudio::VoiceOn);
    Companion::Say("tap_2", true);  // a line just said does not hold back the forced sample
    Toggle("Mini Pell’s voice");
    EXPECT_TRUE(AppAudio::VoiceOn);
    EXPECT_EQ(Companion::LastLine(), "tap_4");
}

TEST_F(SettingsTest, TheNameIsTrimmedAndMayBeEmptied) {
    plugin->ScriptPrompt("  Sara \t");
    Tap("—");
    // The prompt's answer may arrive after Tap returns, so the test waits for the stored name; the
    // frames that follow let the row show Sara before that text is tapped.
    ASSERT_TRUE(Until([] { return App::Settings().Name() == "Sara"; }));
    EXPECT_EQ(plugin->LastPrompt().MaxLength, 40);
    d.Frames(2);
    plugin->ScriptPrompt("   ");
    Tap("Sara");
    ASSERT_TRUE(Until([] { return App::Settings().Name().empty(); }));
    d.Frames(2);
    EXPECT_TRUE(Shows(Top(), "—"));
}

TEST_F(SettingsTest, AStoredValueOutsideTheOptionsSelectsTheFirst) {
    // 3 is neither Monday's 1 nor Saturday's 6, the values the two taps store.
    App::SaveSettings([](Core::SettingsV& s) { s.SetWeekStart(3); });
    d.Frames(2);
    Tap("Monday");
    EXPECT_EQ(Stored().WeekStart(), 1);
    Tap("Saturday");
    EXPECT_EQ(Stored().WeekStart(), 6);
}

std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Day 20523 of the Unix epoch is 11 March 2026 and 150 minutes are 02:30, before the 04:00 day
// start, hence 10 March in the file name. An hour later, at 03:30, the app day is unchanged, so
// the second export has to replace the first file.
TEST_F(SettingsTest, TheBackupIsNamedByTheAppDayAndHoldsEveryRecord) {
    App::Engine().Save(App::Engine().NewDoc("task", "t"));
    d.Frames(2);
    // 02:30 UTC on 11 March is still 10 March's app day (it begins at 04:00) on this UTC machine.
    now = (std::int64_t{20523} * 1440 + 150) * 60000;
    Tap("Save a backup");
    std::filesystem::path file = std::filesystem::path(root) / "plugin" / "tavrel-2026-03-10.json";
    ASSERT_TRUE(std::filesystem::exists(file));
    Core::MapPtr backup = Core::Json::ParseObject(Read(file));
    ASSERT_NE(backup, nullptr);
    EXPECT_EQ(J::Str(backup, "format"), "tavrel-export-1");
    EXPECT_EQ(J::Long(backup, "exportedAt"), now);
    int tasks = 0, settings = 0;
    for (const Core::Json& doc : *backup->Get("docs").AsList()) {
        tasks += J::Str(doc.AsMap(), "kind") == "task";
        settings += J::Str(doc.AsMap(), "kind") == "settings";
    }
    EXPECT_EQ(tasks, 1);
    EXPECT_EQ(settings, 1);
    EXPECT_TRUE(ToastShows("Backup saved: " + file.string()));

    // A second export on the same day writes the same file again.
    now += 3600000;
    d.Seconds(3);
    Tap("Save a backup");
    EXPECT_EQ(J::Long(Core::Json::ParseObject(Read(file)), "exportedAt"), now);
    int backups = 0;
    for (const auto& e : std::filesystem::directory_iterator(file.parent_path()))
        backups += e.path().filename().string().starts_with("tavrel-");
    EXPECT_EQ(backups, 1);
}

TEST_F(SettingsTest, AFailedExportSaysSo) {
    Platform::JavaBridge::Reset();  // no plugin answers
    Native::Reset();
    Tap("Save a backup");
    EXPECT_TRUE(ToastShows("Something went wrong"));
}

TEST_F(SettingsTest, TheAccountButtonOpensTheAccount) {
    Tap("Account & sync");
    d.Seconds(0.5);
    EXPECT_EQ(shell->Top()->Name(), "AccountScreen");
}

}  // namespace
}  // namespace Tavrel::UI
