/*
 * Takes a shot of the wizard's steps and of the account and settings screens in three languages,
 * each under a name that carries the language. The pictures are the result: the one assertion here
 * is that the wizard really is on top before its steps are walked.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AppFixture.h"
#include "ui/screens/AccountScreen.h"
#include "ui/screens/OnboardingScreen.h"
#include "ui/screens/SettingsScreen.h"

namespace Tavrel::UI {
namespace {

const char* const kLangs[] = {"fa", "en", "ja"};

struct GalleryTest : AppTest {
    explicit GalleryTest(int height = 900) : AppTest(height) {}

    // The screen S over the today tab in each language, as name-LANG.
    template <class S>
    void EachLanguage(const std::string& name) {
        shell->ShowHome();
        for (const char* lang : kLangs) {
            // Set before the push, so the screen is built in this language.
            Lang(lang);
            shell->Push(std::make_unique<S>(), false);
            Shot(name + "-" + lang);
            // Popped before the next round, so the screens do not pile up on the stack.
            shell->Pop();
            d.Seconds(0.5);
        }
    }
};

// Settings shown whole, on a screen taller than a phone's.
struct TallGalleryTest : GalleryTest {
    TallGalleryTest() : GalleryTest(1950) {}
};

TEST_F(GalleryTest, EveryWizardStep) {
    for (const char* lang : kLangs) {
        Lang(lang);
        shell->ShowOnboarding();
        d.Frames(2);
        auto* wizard = dynamic_cast<OnboardingScreen*>(shell->Top());
        ASSERT_NE(wizard, nullptr);
        for (int step = 0; step < OnboardingScreen::Steps; ++step) {
            // Jumps straight to the step, with no input given; the second English shot is
            // wizard-en-1.
            wizard->Go(step);
            Shot(std::string("wizard-") + lang + "-" + std::to_string(step));
        }
    }
}

TEST_F(GalleryTest, AccountSignedIn) {
    Service().SetToken("tok");
    Service().Status = Sync::State::Approved;
    Service().Email = "ann@tavrel.test";
    // Five minutes before the test's clock, in milliseconds.
    Service().LastSyncAt = now - 5 * 60000;
    EachLanguage<AccountScreen>("account");
}

TEST_F(TallGalleryTest, Settings) {
    App::SaveSettings([](Core::SettingsV& s) { s.SetName("Sara"); });
    EachLanguage<SettingsScreen>("settings");
}

}  // namespace
}  // namespace Tavrel::UI
