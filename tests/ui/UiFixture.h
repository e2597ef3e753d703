#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Sink.h"
#include "loc/Loc.h"
#include "platform/Canvas.h"
#include "platform/Driver.h"
#include "platform/Fonts.h"
#include "platform/Object.h"
#include "platform/Raycaster.h"
#include "platform/Resources.h"
#include "platform/Space.h"
#include "ui/Art.h"
#include "ui/Feedback.h"
#include "ui/Theme.h"
#include "ui/UIX.h"

namespace Tavrel::UI {

// A 420 x 900 headless screen at one pixel per unit with a stretched root under its canvas, the
// app's staged resources, the light theme, and a language chosen per test (Persian by default).
struct UiTest : ::testing::Test {
    Platform::Driver d;
    Object* canvas = nullptr;
    Object* root = nullptr;

    static std::shared_ptr<Platform::Resources> Staged() {
        static auto res = std::make_shared<Platform::Resources>(TAVREL_ASSETS_DIR);
        return res;
    }
    // English, the light theme, the staged art and fonts, and no feedback or swallowed errors kept.
    static void Stage() {
        Core::Loc::Lang = "en";
        Theme::Apply(false);
        if (Art::Source() != Staged().get()) {
            Art::Use(Staged());
            UIX::Forget();
        }
        if (!Platform::FontAsset::Default()) Platform::Fonts::Load(*Staged());
        Feedback::Clear();
        Core::Sink::Clear();
    }

    void SetUp() override {
        Stage();
        canvas = d.Scene().Create("Canvas");
        canvas->Add<Platform::Canvas>();
        canvas->Add<Platform::Raycaster>();
        root = UIX::Stretch(UIX::New("Root", canvas));
        d.Frames(2);  // the first frame has no frame time
    }
    void TearDown() override {
        Core::Loc::Lang = "fa";
        Theme::Apply(false);
    }

    void Lay() { d.Frames(1); }
    // The element's rectangle from the screen's top-left corner, y down.
    static Platform::Rect At(const Object& o) { return Platform::Space::TopLeft(o); }
    static Platform::Rect At(const Platform::Component* c) { return At(c->Owner()); }
};

inline void ExpectColor(Platform::Color got, Platform::Color want, const std::string& what = {}) {
    EXPECT_NEAR(got.R, want.R, 1e-4) << what;
    EXPECT_NEAR(got.G, want.G, 1e-4) << what;
    EXPECT_NEAR(got.B, want.B, 1e-4) << what;
    EXPECT_NEAR(got.A, want.A, 1e-4) << what;
}

}  // namespace Tavrel::UI
