/*
 * Drives pointer input through a small scene and checks which object is hit, which events it
 * receives and when button listeners run. The fixture supplies a canvas with a Raycaster, and
 * boxes are added to it as touch targets. Gestures go in through the Driver or the scene's input
 * queue and take effect as frames run. Handlers then append to the fixture's log, whose order is
 * what the tests compare.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/Driver.h"
#include "platform/FadeGroup.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/PointerHandler.h"
#include "platform/Raycaster.h"
#include "platform/RectMask.h"

namespace Tavrel::Platform {
namespace {

// Writes each event as the owner's name plus a suffix, such as "A.down", so one log shows both
// order and receiver. The log is borrowed and must outlive the component.
struct Recorder : Component, PointerHandler {
    std::vector<std::string>* log;
    explicit Recorder(std::vector<std::string>* l) : log(l) {}
    // Declares the kinds this handler takes. No drag kind is included, which the click expectation
    // after a move within the element relies on.
    unsigned PointerKinds() const override { return Down | Up | Enter | Exit | Click; }
    void OnPointerDown(PointerEvent&) override { log->push_back(Owner().Name() + ".down"); }
    void OnPointerUp(PointerEvent&) override { log->push_back(Owner().Name() + ".up"); }
    void OnPointerEnter(PointerEvent&) override { log->push_back(Owner().Name() + ".enter"); }
    void OnPointerExit(PointerEvent&) override { log->push_back(Owner().Name() + ".exit"); }
    void OnPointerClick(PointerEvent&) override { log->push_back(Owner().Name() + ".click"); }
};

// A 200 x 200 screen at one pixel per unit; boxes are placed from the top-left corner.
struct InputTest : ::testing::Test {
    Driver d{200, 200};
    Object* canvas = d.Scene().Create("Canvas");
    std::vector<std::string> log;
    void SetUp() override {
        canvas->Add<Canvas>()->Reference = {200, 200};
        canvas->Add<Raycaster>();
    }
    // Anchors and pivot sit at the top left, where y grows upwards, so r.Y is negated: {50, 50,
    // 100, 100} gets position (50, -50) and covers pixels 50 to 150 both ways. Later siblings lie
    // on top of earlier ones.
    Object* Box(const char* name, Rect r, Object* parent = nullptr, bool target = true) {
        Object* o = d.Scene().Create(name, parent ? parent : canvas);
        o->Rt().SetAnchors({0, 1}, {0, 1});
        o->Rt().Pivot = {0, 1};
        o->Rt().Position = {r.X, -r.Y};
        o->Rt().SizeDelta = {r.W, r.H};
        o->Add<Image>()->RaycastTarget = target;
        return o;
    }
    // Runs a frame first so that boxes just added or changed are laid out before the hit test. An
    // empty string means nothing was hit.
    std::string HitName(Vec2 at) {
        d.Frames(1);
        Object* o = d.Loop().Events().HitAt(at);
        return o ? o->Name() : "";
    }
};

TEST_F(InputTest, TheTopmostTouchTargetWins) {
    Object* under = Box("Under", {0, 0, 100, 100});
    Box("Over", {50, 50, 100, 100});
    Box("Glass", {0, 0, 200, 200}, nullptr, false);  // drawn on top but not a target
    Object* clip = Box("Clip", {150, 0, 50, 50});
    clip->Add<RectMask>();
    Box("Overhang", {0, 0, 200, 20}, clip);  // sticks out of its mask
    Object* ghost = Box("Ghost", {0, 150, 50, 50});
    ghost->Add<FadeGroup>()->BlocksTouches = false;
    struct Case {
        Vec2 at;
        const char* want;
    } cases[] = {
        {{20, 20}, "Under"}, {{70, 70}, "Over"}, {{120, 120}, "Over"}, {{175, 10}, "Overhang"},
        {{120, 10}, ""},   // the overhang's part outside the mask is not there
        {{175, 30}, "Clip"}, {{25, 175}, ""},
    };
    // (70, 70) lies in both Under and Over, and the later Over wins. (175, 30) is below the
    // 20-high Overhang but still inside Clip, which spans 150 to 200 across and 0 to 50 down. (25,
    // 175) falls on Ghost, whose group lets touches through.
    for (const Case& c : cases) EXPECT_EQ(HitName(c.at), c.want) << c.at.X << "," << c.at.Y;
    under->SetActive(false);
    EXPECT_EQ(HitName({20, 20}), "");
    // Over still covers (70, 70), so the empty result comes from the disabled Raycaster alone.
    canvas->Get<Raycaster>()->SetEnabled(false);
    EXPECT_EQ(HitName({70, 70}), "");
}

TEST_F(InputTest, PressReleaseAndLeavingTheElement) {
    Object* a = Box("A", {0, 0, 100, 100});
    a->Add<Recorder>(&log);
    Object* inner = Box("Inner", {10, 10, 20, 20}, a);
    d.TapAt(d.CenterOf(*inner));  // the event goes up to the nearest handler
    EXPECT_EQ(log, (std::vector<std::string>{"A.enter", "A.down", "A.up", "A.click", "A.exit"}));

    // Pressed, then dragged off and released outside: up but no click. No drag handler here, so
    // moving within the element keeps the click.
    log.clear();
    auto& in = d.Scene().Input();
    in.PointerDown({50, 50});
    // A frame after each step has the move handled separately from the press and the release. The
    // exit is logged when the pointer leaves A, so the release outside adds only the up.
    d.Frames(1);
    in.PointerMove({150, 150});
    d.Frames(1);
    in.PointerUp({150, 150});
    d.Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"A.enter", "A.down", "A.exit", "A.up"}));
    log.clear();
    in.PointerDown({50, 50});
    // All three steps are queued before a single frame, yet must give the same events in the same
    // order as a tap. (90, 90) is still inside the 100 x 100 box, so no exit comes before the
    // click.
    in.PointerMove({90, 90});
    in.PointerUp({90, 90});
    d.Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"A.enter", "A.down", "A.up", "A.click", "A.exit"}));
}

TEST_F(InputTest, ButtonsRunTheirListenersWhileInteractable) {
    Object* b = Box("B", {0, 0, 100, 100});
    auto* button = b->Add<Button>();
    int runs = 0;
    // Added first on purpose: the second listener can only count its run if the exception is
    // caught for each listener rather than around the whole list.
    button->AddListener([] { throw std::runtime_error("bad action"); });
    button->AddListener([&] { ++runs; });
    std::vector<std::string> logged;
    auto old = Log::SetSink([&](Log::Level, std::string_view m) { logged.emplace_back(m); });
    EXPECT_TRUE(d.Tap(*b));
    // The sink captures the local vector by reference, so the old one goes back as soon as the tap
    // is done.
    Log::SetSink(old);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(logged, (std::vector<std::string>{"click on B: bad action"}));
    button->Interactable = false;
    d.Tap(*b);
    EXPECT_EQ(runs, 1);
    // Enabled again before the listeners are removed, so that an unchanged count proves the
    // removal and not the disabled state.
    button->Interactable = true;
    button->RemoveAllListeners();
    d.Tap(*b);
    EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace Tavrel::Platform
