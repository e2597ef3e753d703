/*
 * Checks the small UI animations in two ways. The AnimatorCurves tests call static functions of
 * time and compare them with values worked out by hand, without a shell. The Animators tests add
 * the components to elements of a running shell, step a counted number of frames and read what was
 * written to the element and when it goes away.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/FadeGroup.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "ShellFixture.h"
#include "ui/Bob.h"
#include "ui/Confetti.h"
#include "ui/Fade.h"
#include "ui/FloatUp.h"
#include "ui/Pop.h"
#include "ui/Rise.h"
#include "ui/Shake.h"
#include "ui/Spin.h"

namespace Tavrel::UI {
namespace {

using namespace Platform;

// One sample of a curve: a time in seconds and the value wanted there.
struct Instant {
    float T;
    float Want;
};

TEST(AnimatorCurves, FadeIsFullyVisibleFrom018To21Seconds) {
    // With a life of 2.4 the ramp up takes 0.18 s and the ramp down the last 0.3 s. At 2.25 there
    // are 0.15 s left, and 0.15 / 0.3 = 0.5. Past the end the value stays at 0.
    const Instant cases[] = {{0, 0}, {0.09f, 0.5f}, {0.18f, 1}, {1, 1}, {2.1f, 1}, {2.25f, 0.5f}, {2.4f, 0}, {3, 0}};
    for (const auto& c : cases) EXPECT_NEAR(Fade::AlphaAt(c.T, 2.4f), c.Want, 1e-5) << c.T;
}

TEST(AnimatorCurves, PopOvershootsSettlesAndPulses) {
    // Halfway from 0.3 to 1.12 is 0.71, and halfway back from 1.12 to 1 is 1.06. At 0.4 the pulse
    // takes over with its sine already at 1.2, so the value there is about 1.028 and not 1.
    const Instant cases[] = {{0, 0.3f}, {0.125f, 0.71f}, {0.25f, 1.12f}, {0.325f, 1.06f}, {0.4f, 1 + 0.03f * std::sin(1.2f)}};
    for (const auto& c : cases) EXPECT_NEAR(Pop::ScaleAt(c.T), c.Want, 1e-5) << c.T;
    // The pulse has to stay within 0.03 of full size; the 1e-6 allows for float rounding.
    for (float t = 0.4f; t < 10; t += 0.05f) {
        EXPECT_GE(Pop::ScaleAt(t), 0.97f - 1e-6);
        EXPECT_LE(Pop::ScaleAt(t), 1.03f + 1e-6);
    }
}

TEST(AnimatorCurves, AFloatingTextPopsRisesAndFades) {
    struct Case {
        float T, Y, Scale, Alpha;
    };
    // p = t / 1.3, q = 1 - p: y = 40 + 140 (1 - q^2); alpha = q / 0.3 once p > 0.7.
    const Case cases[] = {
        {0, 40, 0.6f, 1},
        {0.15f, 40 + 140 * (1 - (1 - 0.15f / 1.3f) * (1 - 0.15f / 1.3f)), 1.15f, 1},
        {0.25f, 40 + 140 * (1 - (1 - 0.25f / 1.3f) * (1 - 0.25f / 1.3f)), 1.075f, 1},
        {0.35f, 40 + 140 * (1 - (1 - 0.35f / 1.3f) * (1 - 0.35f / 1.3f)), 1, 1},
        {0.65f, 145, 1, 1},
        {1.105f, 40 + 140 * (1 - 0.15f * 0.15f), 1, 0.5f},
        {1.3f, 180, 1, 0},
    };
    // The scale peaks at 1.15 and is back at 1 by 0.35 s, so 0.25 s is halfway at 1.075. At 1.105
    // s p is 0.85 and q is 0.15, which makes alpha 0.15 / 0.3 = 0.5.
    for (const auto& c : cases) {
        FloatUp::Pose p = FloatUp::At(c.T);
        EXPECT_NEAR(p.Y, c.Y, 1e-3) << c.T;
        EXPECT_NEAR(p.Scale, c.Scale, 1e-5) << c.T;
        EXPECT_NEAR(p.Alpha, c.Alpha, 1e-4) << c.T;
    }
}

TEST(AnimatorCurves, TheChestWobblesHalfASecondEvery16Seconds) {
    // At 0.25 s half the wobble is over, so the swing of 6 is damped by 0.5. 1.85 is 0.25 s into
    // the second period of 1.6 s and must give the same angle.
    const Instant cases[] = {{0, 0}, {0.25f, 0.5f * std::sin(10.0f) * 6}, {0.5f, 0}, {1.0f, 0}, {1.85f, 0.5f * std::sin(10.0f) * 6}};
    for (const auto& c : cases) EXPECT_NEAR(Shake::AngleAt(c.T), c.Want, 1e-4) << c.T;
}

// The components on the effects layer, on frames of 10 ms.
using Animators = ShellTest;

TEST_F(Animators, RiseLiftsAPanelToItsPlaceIn024Seconds) {
    Object* panel = UIX::New("Panel", shell->Overlay);
    // Set before Add, because Rise takes the current place as its goal and at once moves the panel
    // 400 below it: -26 - 400 = -426.
    panel->Rt().Position = {0, -26};
    panel->Add<Rise>();
    EXPECT_FLOAT_EQ(panel->Rt().Position.Y, -426);
    d.Frames(12);  // a = 0.5, e = 0.875
    // e = 1 - 0.5^3, so an eighth of the 400 units is still to go, which is 50.
    EXPECT_NEAR(panel->Rt().Position.Y, -26 - 50, 1e-3);
    // 25 frames are 0.25 s, just past the rise. By then the component has removed itself.
    d.Frames(13);
    EXPECT_FLOAT_EQ(panel->Rt().Position.Y, -26);
    EXPECT_EQ(panel->Get<Rise>(), nullptr);
}

TEST_F(Animators, FadeDestroysItsElementAtTheEndOfItsLife) {
    Object* bubble = UIX::New("Bubble", shell->FxLayer);
    UIX::Img(bubble, nullptr, Theme::Ink);
    // Adding Fade also puts a FadeGroup on the element at alpha 0, so it does not flash at full
    // strength before the first frame.
    bubble->Add<Fade>()->Life = 1;
    auto* group = bubble->Get<FadeGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(group->BlocksTouches);
    EXPECT_EQ(group->Alpha, 0);
    // 0.09 s is half of the ramp up. With a life of 1 the ramp down starts at 0.7 s, so 0.85 s is
    // halfway down.
    d.Frames(9);
    EXPECT_NEAR(group->Alpha, 0.5f, 1e-4);
    d.Frames(76);  // 0.85 s
    EXPECT_NEAR(group->Alpha, 0.5f, 1e-4);
    // 99 frames fall short of the life and 101 go past it. Frame 100 itself is left out, since
    // rounding could put it on either side.
    d.Frames(14);
    EXPECT_FALSE(bubble->Destroyed());
    d.Frames(2);
    EXPECT_TRUE(bubble->Destroyed());
}

TEST_F(Animators, FloatUpPosesItsTextAndRemovesIt) {
    Object* holder = UIX::New("Holder", shell->FxLayer);
    Label* text = UIX::Label(holder, "+12", 20, Theme::Gold);
    Object* o = &text->Owner();
    o->Add<FloatUp>();
    EXPECT_FLOAT_EQ(o->Rt().Scale.X, 0.6f);  // no frame at full size
    d.Frames(15);
    EXPECT_NEAR(o->Rt().Scale.X, 1.15f, 1e-4);
    d.Frames(20);
    EXPECT_NEAR(o->Rt().Scale.Y, 1, 1e-4);
    // Makes 129 frames, or 1.29 s, just short of the end at 1.3 s; two more go past it.
    d.Frames(94);
    EXPECT_FALSE(o->Destroyed());
    EXPECT_NEAR(text->Color.A, 0.01f / 1.3f / 0.3f, 1e-3);  // q = 0.01 / 1.3 before the end
    d.Frames(2);
    EXPECT_TRUE(o->Destroyed());
}

TEST_F(Animators, SpinAndBobRunOnFrameTime) {
    Object* sun = UIX::New("Sun", shell->FxLayer);
    sun->Add<Spin>();
    d.Frames(50);
    // Half a second at 18 degrees a second.
    EXPECT_NEAR(sun->Rt().Rotation, 9, 1e-3);
    Object* chest = UIX::New("Chest", shell->FxLayer);
    chest->Rt().Position = {10, 20};
    // Seeded before Add, where the phase is drawn, so each run gets the same one.
    Bob::Rng.seed(5);
    auto* bob = chest->Add<Bob>();
    EXPECT_GE(bob->Phase(), 0);
    EXPECT_LT(bob->Phase(), 6);
    d.Frames(100);
    EXPECT_FLOAT_EQ(chest->Rt().Position.X, 10);
    EXPECT_NEAR(chest->Rt().Position.Y, 20 + 4 * std::sin(1.0 * 2.2 + bob->Phase()), 1e-3);
}

TEST_F(Animators, ShakeLeavesItsElementUprightWhenRemoved) {
    Object* chest = UIX::New("Chest", shell->FxLayer);
    auto* shake = chest->Add<Shake>();
    d.Frames(25);
    EXPECT_NEAR(chest->Rt().Rotation, Shake::AngleAt(0.25f), 1e-3);
    // The chest leans at this moment and would keep that angle if the removal did not reset it.
    shake->Destroy();
    EXPECT_EQ(chest->Rt().Rotation, 0);
}

// On a short screen the spread still uses 600 units of height; pieces are gone by their lives.
TEST_F(Animators, ConfettiSpreadsOverAtLeast600By300AndIsGoneAfter28Seconds) {
    d.Screen().SetSize(420, 300);
    d.Frames(1);
    Confetti::Rng.seed(1);
    Confetti* burst = Confetti::Burst(90);
    ASSERT_NE(burst, nullptr);
    Object* o = &burst->Owner();
    ASSERT_EQ(burst->Bits().size(), 90u);
    for (const auto& b : burst->Bits()) {
        EXPECT_FLOAT_EQ(b.Rt->Rt().Position.Y, 30);
        EXPECT_LE(std::fabs(b.Rt->Rt().Position.X), 84);
        // 0.35 to 0.85 of 600 is 210 to 510. Taken from the real height of 300 the range would be
        // 105 to 255.
        EXPECT_GE(b.V.Y, 0.35f * 600);
        EXPECT_LE(b.V.Y, 0.85f * 600);
        EXPECT_GE(b.Life, 1.6f);
        EXPECT_LE(b.Life, 2.6f);
        EXPECT_EQ(b.Rt->Rt().Rotation, std::floor(b.Rt->Rt().Rotation));
    }
    // 2.6 s is the longest life, so no piece is visible any more. The holder stays until 2.8 s:
    // 279 frames are short of that and 281 past it.
    d.Frames(260);
    for (const auto& b : burst->Bits()) EXPECT_EQ(b.Img->Color.A, 0);
    d.Frames(19);
    EXPECT_FALSE(o->Destroyed());
    d.Frames(2);
    EXPECT_TRUE(o->Destroyed());
}

TEST_F(Animators, AnEmptyBurstStillEndsAndNothingBurstsWithoutAShell) {
    Confetti* burst = Confetti::Burst(0);
    ASSERT_NE(burst, nullptr);
    EXPECT_TRUE(burst->Bits().empty());
    Object* o = &burst->Owner();
    d.Frames(282);
    EXPECT_TRUE(o->Destroyed());
    host->Destroy();
    d.Frames(1);
    EXPECT_EQ(Shell::I, nullptr);
    EXPECT_EQ(Confetti::Burst(30), nullptr);
}

}  // namespace
}  // namespace Tavrel::UI
