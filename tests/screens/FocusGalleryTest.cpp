/*
 * Brings the focus tab, its setup sheet and the run screen into a telling state and saves a
 * picture of each in both languages. Each test sets the language first, because the screens are
 * opened after it, and ends with Shot.
 */
#include <gtest/gtest.h>

#include <string>

#include "FocusFixture.h"
#include "core/FocusStatus.h"
#include "rules/City.h"

namespace Tavrel::UI {
namespace {

// Pictures of the focus screens in Persian and English, for looking at.
struct FocusGallery : FocusTest, ::testing::WithParamInterface<const char*> {
    std::string Shot(const std::string& name) {
        // Gives slides and pop-ins time to settle before the picture is taken.
        d.Frames(40);
        std::string path = Picture("focus-" + name + "-" + GetParam() + ".png");
        EXPECT_TRUE(d.Screenshot(path)) << path;
        return path;
    }
};

TEST_P(FocusGallery, EmptyCity) {
    Lang(GetParam());
    OpenTab();
    Shot("empty");
}

TEST_P(FocusGallery, BuiltCity) {
    Lang(GetParam());
    // i runs on across both loops. Session i starts 30 - i hours before kStart, which also gives
    // each its own id, and those with i at 3, 10 and so on are stored as failed, so ruins stand
    // among the buildings.
    int i = 0;
    for (const auto& def : Core::City::Buildings)
        for (int k = 0; k < 2; ++k, ++i)
            Stored(kStart - (30 - i) * 3600000LL, i % 7 == 3 ? Core::FocusStatus::Failed : Core::FocusStatus::Done,
                   std::string(def.Id), def.MinMinutes);
    App::SaveSettings([](Core::SettingsV& s) { s.SetCityTheme("sunset"); });
    OpenTab();
    Shot("city");
}

TEST_P(FocusGallery, SetupSheet) {
    Lang(GetParam());
    App::Prefs().Set(FocusScreen::RoomKey, "STUDY1");
    OpenTab();
    FocusScreen::Setup(std::nullopt);
    Shot("setup");
}

TEST_P(FocusGallery, RunningSession) {
    Lang(GetParam());
    OpenTab();
    Core::FocusV s = App::Engine().StartFocus(45, "lighthouse", "", "Write the report", "STUDY1");
    shell->Push(std::make_unique<FocusRunScreen>(s), false);
    // 18 min 21 s into a 45 minute session, which leaves 26:39 on the clock.
    now += 18 * 60000 + 21000;
    Shot("run");
}

INSTANTIATE_TEST_SUITE_P(Lang, FocusGallery, ::testing::Values("fa", "en"));

}  // namespace
}  // namespace Tavrel::UI
