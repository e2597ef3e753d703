/*
 * Drives elements made tappable by UIX::Tap with simulated pointer input and checks what follows:
 * the sound and vibration cues, the action and the press scaling. The tests attach an action to an
 * element under the fixture's root, then run Lay() for one frame before touching it, so that it
 * has a place on screen. Cues are read from the shared Feedback queue, which the fixture clears in
 * SetUp.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Image.h"
#include "ui/Press.h"
#include "UiFixture.h"

namespace Tavrel::UI {
namespace {

using namespace Platform;
using Taps = UiTest;

// The fields are sound name, volume, vibration milliseconds and vibration strength, so each
// constant leaves the other half unset.
const Feedback::Cue TapSound{"sfx_tap", 0.8f, 0, 0};
const Feedback::Cue Buzz{"", 0, 12, 60};

Object* Box(Object* root, const char* name = "Box") {
    Image* img = UIX::Rounded(root, Theme::Accent, 10, name);
    UIX::Stretch(&img->Owner(), 100, 300, 100, 500);
    return &img->Owner();
}

TEST_F(Taps, SoundAndVibrationComeBeforeTheAction) {
    std::vector<std::size_t> seen;
    Object* box = Box(root);
    // The action records how many cues exist at the moment it runs; a 2 means both were queued
    // before it.
    UIX::Tap(box, [&] { seen.push_back(Feedback::Asked().size()); });
    Lay();
    EXPECT_TRUE(d.Tap(*box));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], 2u);
    EXPECT_EQ(Feedback::Asked(), (std::deque<Feedback::Cue>{TapSound, Buzz}));
}

TEST_F(Taps, AThrowingActionIsLoggedAndTheFeedbackStays) {
    Object* box = Box(root);
    UIX::Tap(box, [] { throw std::runtime_error("broken action"); });
    Lay();
    d.Tap(*box);
    EXPECT_EQ(Feedback::Asked(), (std::deque<Feedback::Cue>{TapSound, Buzz}));
    auto lines = Core::Sink::Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("UIX.Tap"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("broken action"), std::string::npos) << lines[0];
    // The screen goes on: the next tap works.
    d.Tap(*box);
    // The queue is not emptied between taps, so two taps at two cues each make 4.
    EXPECT_EQ(Feedback::Asked().size(), 4u);
}

TEST_F(Taps, FlagsAndASecondTapReplacingTheFirst) {
    int first = 0, second = 0;
    Object* box = Box(root);
    UIX::Tap(box, [&] { ++first; });
    // The flags turn on sound and vibration, in that order, so this second call leaves only Buzz
    // and drops the first action.
    Button* b = UIX::Tap(box, [&] { ++second; }, false, true);
    Lay();
    d.Tap(*box);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(b->ListenerCount(), 1);
    EXPECT_EQ(Feedback::Asked(), (std::deque<Feedback::Cue>{Buzz}));
    UIX::Tap(box, nullptr, true, false);
    d.Tap(*box);
    EXPECT_EQ(Feedback::Asked().back(), TapSound);
    int presses = 0;
    // Three Tap calls on one box must share a single Press, or several would drive the same scale.
    for (auto& c : box->Components()) presses += dynamic_cast<Press*>(c.get()) != nullptr;
    EXPECT_EQ(presses, 1);
}

TEST_F(Taps, AnElementWithoutGraphicGetsAClearTarget) {
    Object* bare = UIX::Stretch(UIX::New("Bare", root), 0, 0, 0, 800);
    int taps = 0;
    UIX::Tap(bare, [&] { ++taps; });
    auto* img = bare->Get<Image>();
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->Color, Color::Clear());
    EXPECT_TRUE(img->RaycastTarget);
    Lay();
    d.Tap(*bare);
    EXPECT_EQ(taps, 1);
}

// At 60 frames a second the scale moves 1.6 / 60 = 0.02667 a frame.
TEST_F(Taps, PressShrinksAndSpringsBackOnUnscaledTime) {
    Object* box = Box(root);
    UIX::Tap(box, [] {});
    Lay();
    Press* p = box->Get<Press>();
    Vec2 at = d.CenterOf(*box);
    d.Scene().Input().PointerDown(at);
    d.Frames(1);
    EXPECT_FLOAT_EQ(p->Target(), 0.96f);
    // The first frame gives 1 - 0.02667 = 0.97333; a second full step would reach 0.94667, so it
    // stops at the 0.96 target.
    EXPECT_NEAR(box->Rt().Scale.X, 1 - 1.6 / 60, 1e-4);
    d.Frames(1);
    EXPECT_FLOAT_EQ(box->Rt().Scale.X, 0.96f);
    EXPECT_FLOAT_EQ(box->Rt().Scale.Y, 0.96f);
    d.Frames(3);
    EXPECT_FLOAT_EQ(box->Rt().Scale.X, 0.96f);
    d.Scene().Input().PointerUp(at);
    d.Frames(1);
    // Going back, 0.96 + 0.02667 = 0.98667, and the next step is cut at 1.
    EXPECT_NEAR(box->Rt().Scale.X, 0.96 + 1.6 / 60, 1e-4);
    d.Frames(1);
    EXPECT_FLOAT_EQ(box->Rt().Scale.X, 1);
}

TEST_F(Taps, DraggingOffTheElementReturnsItToFullSize) {
    Object* box = Box(root);
    int taps = 0;
    UIX::Tap(box, [&] { ++taps; });
    Lay();
    d.Drag(*box, {0, 400}, 4);
    d.Frames(3);
    EXPECT_FLOAT_EQ(box->Rt().Scale.X, 1);
    EXPECT_EQ(taps, 0);
}

TEST_F(Taps, HidingAPressedElementResetsItsScale) {
    Object* box = Box(root);
    UIX::Tap(box, [] {});
    Lay();
    d.Scene().Input().PointerDown(d.CenterOf(*box));
    d.Frames(2);
    ASSERT_FLOAT_EQ(box->Rt().Scale.X, 0.96f);
    // No frame runs after hiding, so the reset has to happen within SetActive itself.
    box->SetActive(false);
    EXPECT_EQ(box->Rt().Scale, (Vec2{1, 1}));
    EXPECT_FLOAT_EQ(box->Get<Press>()->Current(), 1);
    EXPECT_FLOAT_EQ(box->Get<Press>()->Target(), 1);
}

TEST_F(Taps, TheHostSeamGetsEveryRequest) {
    std::vector<std::string> host;
    Feedback::OnSfx = [&](std::string_view name, float v) { host.push_back(std::string(name) + "@" + std::to_string(v)); };
    Feedback::OnHaptic = [&](int ms, int amp) { host.push_back(std::to_string(ms) + "ms/" + std::to_string(amp)); };
    Object* box = Box(root);
    UIX::Tap(box, [] {});
    Lay();
    d.Tap(*box);
    // The hooks outlive the test and capture the local vector by reference, so they must be unset
    // before it goes away.
    Feedback::OnSfx = nullptr;
    Feedback::OnHaptic = nullptr;
    EXPECT_EQ(host, (std::vector<std::string>{"sfx_tap@0.800000", "12ms/60"}));
}

}  // namespace
}  // namespace Tavrel::UI
