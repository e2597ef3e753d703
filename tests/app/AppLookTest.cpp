/*
 * Saves settings into a running app and checks what follows: the theme, language, sound, haptics
 * and day start in force, the pixels drawn, and the handlers told of a change. Tests start the app
 * through the shared fixture, change settings with App::SaveSettings and read the result from
 * globals, the log, the plugin or the last frame. A save applies its values at once, while screens
 * already built keep their old colours until App::Relook. Change handlers run later, on the next
 * frame.
 */
#include <array>

#include "AppFixture.h"
#include "app/AppAudio.h"
#include "core/Clock.h"
#include "rules/Engine.h"
#include "ui/Theme.h"

using namespace Tavrel;

namespace {

struct ThemeCase {
    const char* name;
    const char* theme;
    std::optional<std::int32_t> uiMode;  // none: the system's mode cannot be read
    bool dark;
};

class AppTheme : public AppFixture, public ::testing::WithParamInterface<ThemeCase> {};

TEST_P(AppTheme, TheSettingAndTheSystemsNightModeChooseTheTheme) {
    const ThemeCase& c = GetParam();
    Start();
    // The mode has to be in place before the save below, because saving is what makes the app
    // choose its theme again.
    Platform::JavaBridge::SetUiMode(c.uiMode);
    const int handles = Platform::JavaBridge::LiveHandles();  // the plugin's class, kept by the bridge
    App::SaveSettings([&](Core::SettingsV& s) { s.SetTheme(c.theme); });
    EXPECT_EQ(UI::Theme::Dark, c.dark);
    EXPECT_EQ(Platform::JavaBridge::LiveHandles(), handles) << "a handle of the night-mode read was kept";
}

// The first two cases set the word against the system's mode, so an explicit choice must win over
// it. 0x21 and 0x2F differ only in their low digit and both give dark under auto. An unknown word
// gives light even at 0x21, so it is not treated as auto.
INSTANTIATE_TEST_SUITE_P(Cases, AppTheme,
                         ::testing::Values(ThemeCase{"dark", "dark", 0x11, true},
                                           ThemeCase{"light", "light", 0x21, false},
                                           ThemeCase{"autoAtNight", "auto", 0x21, true},
                                           ThemeCase{"autoByDay", "auto", 0x11, false},
                                           ThemeCase{"autoUnreadable", "auto", std::nullopt, false},
                                           ThemeCase{"autoOtherBits", "auto", 0x2F, true},
                                           ThemeCase{"unknownWord", "sepia", 0x21, false}),
                         [](const auto& info) { return std::string(info.param.name); });

class AppLook : public AppFixture {};

TEST_F(AppLook, ASettingsChangeReappliesTheLookAtOnce) {
    Start();
    App::SaveSettings([](Core::SettingsV& s) {
        s.SetLang("ja");
        s.SetSfx(false);
        s.SetVoice(false);
        s.SetVoiceVolume(0.25);
        s.SetDayStart(6);
    });
    // No frame runs between the save and these checks, so the values must be applied inside the
    // call itself.
    EXPECT_EQ(Core::Loc::Lang, "ja");
    EXPECT_FALSE(AppAudio::SfxOn);
    EXPECT_FALSE(AppAudio::VoiceOn);
    EXPECT_FLOAT_EQ(AppAudio::VoiceVolume, 0.25f);
    EXPECT_EQ(App::Clock().DayStartHour, 6);
    // Five setters in one call make one log entry, and its data is empty: the log tells that
    // settings changed, not which.
    ASSERT_EQ(Logged("settings.edit").size(), 1u);
    EXPECT_EQ(Core::Json::Write(Core::Json(Logged("settings.edit")[0].Data)), "{}");
}

TEST_F(AppLook, ASettingsChangeKeepsTheScreensAndRelookRebuildsThemAndReplansSoon) {
    Start();
    Until(3);
    // Low on the screen, below everything the first screen (the wizard's welcome) draws.
    auto background = [&] {
        Platform::Frame::Rgba p = d_->LastFrame().Pixel(210, 860);
        return std::array<int, 3>{p.R, p.G, p.B};
    };
    const std::array<int, 3> light{0xFF, 0xF8, 0xEC}, dark{0x16, 0x12, 0x26};
    EXPECT_EQ(background(), light);
    App::SaveSettings([](Core::SettingsV& s) { s.SetTheme("dark"); });
    // Two frames give a rebuild time to show. The theme flag has turned by then, yet the pixel
    // must stay light.
    d_->Frames(2);
    EXPECT_TRUE(UI::Theme::Dark);
    EXPECT_EQ(background(), light) << "the screens were rebuilt by a settings change alone";
    App::Relook();
    // No frame has run since Relook, so the replan time is exactly 0.2 s from now and the
    // tolerance only absorbs rounding.
    EXPECT_NEAR(App::I()->PlanAt(), T() + 0.2, 1e-4);
    d_->Frames(2);
    EXPECT_EQ(background(), dark);
}

TEST_F(AppLook, SavingSettingsRevivesADeletedRecordStampedNow) {
    Start();
    App::SaveSettings([](Core::SettingsV& s) { s.SetName("Sara"); });
    Until(1);
    App::Db().Delete("settings", "settings", Now());
    // Moves the clock past the deletion, so that a stamp equal to Now() can only come from the
    // save that follows.
    Until(2);
    App::SaveSettings([](Core::SettingsV& s) { s.SetSfx(false); });
    Core::DocPtr s = App::Db().Get("settings", "settings");
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->Deleted);
    EXPECT_EQ(s->UpdatedAt, Now());
    // The name was set before the deletion, so the revived record must carry its old fields on and
    // not start from defaults.
    EXPECT_EQ(App::Settings().Name(), "Sara");
    EXPECT_FALSE(App::Settings().Sfx());
}

TEST_F(AppLook, HapticsFollowTheSetting) {
    App::Haptic(30, 100);  // no host yet: nothing, and no crash
    App::MarkChanged();
    Start();
    App::Haptic(30, 100);
    App::SaveSettings([](Core::SettingsV& s) { s.SetHaptics(false); });
    App::Haptic(40, 200);
    // One entry, though the same values were asked for twice: the request made before the start is
    // dropped, not held back for later.
    EXPECT_EQ(Plugin().Vibrations(), (std::vector<std::pair<std::int64_t, std::int32_t>>{{30, 100}}));
}

TEST_F(AppLook, ChangedIsRaisedOnceAFrameAndAThrowingHandlerEndsThatRaise) {
    Start();
    // Lets the changes of the start be announced first, so that they don't count in the totals
    // below.
    Until(1);
    int first = 0, second = 0;
    bool raise = true;
    int a = App::AddChanged([&] {
        ++first;
        if (raise) throw std::runtime_error("handler failed");
    });
    // Added after the throwing handler and so run after it, which is why it stays at 0 in the
    // first raise.
    int b = App::AddChanged([&] { ++second; });
    App::MarkChanged();
    App::Engine().Save(std::make_shared<Core::Doc>("task", "t_a"));
    App::Engine().Save(std::make_shared<Core::Doc>("task", "t_b"));
    d_->Frames(1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_TRUE(std::any_of(logged_.begin(), logged_.end(),
                            [](const std::string& l) { return l.find("handler failed") != std::string::npos; }));
    d_->Frames(1);  // announced already, though a handler failed
    EXPECT_EQ(first, 1);
    raise = false;
    App::MarkChanged();
    d_->Frames(1);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 1);
    // Both handlers hold references to locals of this test, so they must be gone before it
    // returns.
    App::RemoveChanged(a);
    App::RemoveChanged(b);
}

}  // namespace
