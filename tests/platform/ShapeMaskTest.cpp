#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/Canvas.h"
#include "platform/Driver.h"
#include "platform/Image.h"
#include "platform/Object.h"
#include "platform/ShapeMask.h"
#include "platform/demo/Demo.h"
#include "PlacedImage.h"

namespace Tavrel::Platform {
namespace {

// A 200 x 200 screen cleared to black; a round mask over the box (0, 0, 100, 100) in a faint
// blue, and under it a green child that reaches well past the mask on every side.
struct ShapeMaskTest : ::testing::Test {
    Driver d{200, 200};
    Object* canvas = d.Scene().Create("Canvas");
    Image* circle = nullptr;
    ShapeMask* mask = nullptr;
    void SetUp() override {
        canvas->Add<Canvas>()->Reference = {200, 200};
        circle = PlacedImage(d.Scene(), canvas, {0, 0, 100, 100}, Color{0, 0, 1, 0.25f});
        circle->Sprite = Demo::Circle();
        mask = circle->Owner().Add<ShapeMask>();
    }
    Image* Child(Rect r) { return PlacedImage(d.Scene(), &circle->Owner(), r, Color{0, 1, 0, 1}); }
    Frame::Rgba At(int x, int y) { return d.LastFrame().Pixel(x, y); }
};

TEST_F(ShapeMaskTest, ChildrenShowOnlyInsideTheShapeAtFullStrength) {
    Child({-50, -50, 200, 200});
    d.Frames(1);
    // The mask's own colour is a quarter opaque, yet the child inside shows whole: the shape is
    // the sprite's alpha, not the tint's.
    EXPECT_EQ(At(50, 50), (Frame::Rgba{0, 255, 0, 255})) << "centre";
    EXPECT_EQ(At(50, 2), (Frame::Rgba{0, 255, 0, 255})) << "inside near the top edge";
    EXPECT_EQ(At(3, 3), (Frame::Rgba{0, 0, 0, 255})) << "the box's corner lies outside the circle";
    EXPECT_EQ(At(96, 96), (Frame::Rgba{0, 0, 0, 255})) << "the other corner";
    EXPECT_EQ(At(150, 50), (Frame::Rgba{0, 0, 0, 255})) << "beside the mask";
    EXPECT_EQ(At(50, 150), (Frame::Rgba{0, 0, 0, 255})) << "below the mask";
}

TEST_F(ShapeMaskTest, TheMaskGraphicShowsUnlessTurnedOff) {
    Child({40, 40, 20, 20});  // a small child in the middle; around it only the mask can show
    struct Case {
        const char* Name;
        bool Show;
        int Blue;  // at (20, 50): a quarter of 255 over black, or nothing
    } cases[] = {{"shown", true, 64}, {"hidden", false, 0}};
    for (const Case& c : cases) {
        mask->ShowGraphic = c.Show;
        d.Frames(1);
        EXPECT_LE(std::abs(At(20, 50).B - c.Blue), 1) << c.Name << ": " << int(At(20, 50).B);
        EXPECT_EQ(At(50, 50), (Frame::Rgba{0, 255, 0, 255})) << c.Name;
    }
}

TEST_F(ShapeMaskTest, MasksNestAndTheOuterShapeStillCuts) {
    // A second round mask, offset to the lower right and half outside the first.
    Image* inner = Child({50, 50, 100, 100});
    inner->Sprite = Demo::Circle();
    inner->Color = Color{1, 0, 0, 1};
    inner->Owner().Add<ShapeMask>();
    PlacedImage(d.Scene(), &inner->Owner(), {-100, -100, 300, 300}, Color{1, 1, 1, 1});
    d.Frames(1);
    EXPECT_EQ(At(75, 75), (Frame::Rgba{255, 255, 255, 255})) << "inside both circles";
    EXPECT_EQ(At(95, 95), (Frame::Rgba{0, 0, 0, 255})) << "inside the inner circle, outside the outer";
    EXPECT_EQ(At(20, 50).G, 0) << "inside the outer circle only: no white";
}

}  // namespace
}  // namespace Tavrel::Platform
