#include <gtest/gtest.h>

#include <memory>

#include "platform/Canvas.h"
#include "platform/Driver.h"
#include "platform/FadeGroup.h"
#include "platform/Image.h"
#include "platform/Object.h"
#include "platform/RectMask.h"
#include "platform/Texture.h"
#include "platform/demo/Demo.h"
#include "PlacedImage.h"

namespace Tavrel::Platform {
namespace {

constexpr Color Fill{1, 0, 0, 1};

// A 200 x 200 screen at one pixel per unit, cleared to black.
struct DrawTest : ::testing::Test {
    Driver d{200, 200};
    Object* canvas = d.Scene().Create("Canvas");
    void SetUp() override { canvas->Add<Canvas>()->Reference = {200, 200}; }
    Image* Box(Rect r, Color c, Object* parent = nullptr) {
        return PlacedImage(d.Scene(), parent ? parent : canvas, r, c);
    }
    Frame::Rgba At(int x, int y) { return d.LastFrame().Pixel(x, y); }
    bool Red(int x, int y) { return At(x, y) == Frame::Rgba{255, 0, 0, 255}; }
    bool Black(int x, int y) { return At(x, y) == Frame::Rgba{0, 0, 0, 255}; }
};

TEST_F(DrawTest, SlicedCornersTakeTheirRadiusFromTheMultiplier) {
    struct Case {
        float radius;
        bool cornerPixelShown;  // (3, 3): 5.66 from the corner, inside a radius-5 corner only
    } cases[] = {{20, false}, {5, true}};
    for (const Case& c : cases) {
        Image* img = Box({0, 0, 100, 100}, Fill);
        img->Sprite = Demo::Round();
        img->Kind = Image::Type::Sliced;
        img->PixelsPerUnitMultiplier = 48 / c.radius;
        d.Frames(1);
        EXPECT_EQ(Red(3, 3), c.cornerPixelShown) << c.radius;
        EXPECT_TRUE(Black(0, 0)) << c.radius;
        EXPECT_TRUE(Red(50, 50) && Red(50, 1) && Red(99, 50)) << c.radius;
        img->FillCenter = false;
        d.Frames(1);
        EXPECT_TRUE(Black(50, 50) && Red(50, 1)) << "without centre, " << c.radius;
        img->Owner().Destroy();
    }
}

// A small texture drawn at more steady alphas than get a baked copy: every one still blends as
// its alpha says, baked or through the mask.
TEST_F(DrawTest, TranslucentSpritesBlendAtEveryAlpha) {
    Image* img = Box({0, 0, 100, 100}, Fill);
    img->Sprite = Demo::Circle();
    for (float a : {0.2f, 0.4f, 0.5f, 0.6f, 0.8f, 0.9f, 0.1f, 0.5f}) {
        img->Color = Fill.WithAlpha(a);
        d.Frames(1);
        EXPECT_NEAR(At(50, 50).R, a * 255, 1.01) << a;
        EXPECT_EQ(At(50, 50).G, 0) << a;
        EXPECT_TRUE(Black(0, 0)) << a;
    }
}

// Borders wider than half the sprite meet in its middle: the edges stretch the pixel there.
TEST_F(DrawTest, OverlappingSliceBordersStillDrawTheEdges) {
    auto t = std::make_shared<Texture>(8, 8);
    t->Fill({1, 1, 1, 1});
    t->Apply();
    Image* img = Box({0, 0, 200, 100}, Fill);
    img->Sprite = Sprite::Whole(t, 100, {5, 5, 5, 5});
    img->Kind = Image::Type::Sliced;
    d.Frames(1);
    EXPECT_TRUE(Red(100, 2)) << "top edge";
    EXPECT_TRUE(Red(2, 50)) << "left edge";
    EXPECT_TRUE(Red(100, 50)) << "centre";
}

// A texture whose rows are each one colour, stretched along them: every drawn row is one colour
// from end to end, and the rows still blend from the top texel's colour to the bottom's.
TEST_F(DrawTest, StretchedFlatRowsDrawOneColourARow) {
    auto t = std::make_shared<Texture>(4, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 4; ++x) t->SetPixel32(x, y, uint8_t(30 * y), 0, 0, 255);
    t->Apply();
    Image* img = Box({0, 0, 200, 100}, Fill);
    img->Color = Color::White();
    img->Sprite = Sprite::Whole(t, 100, {});
    d.Frames(1);
    int last = -1;
    for (int y = 99; y >= 0; --y) {
        for (int x = 1; x < 200; ++x) ASSERT_EQ(At(x, y), At(0, y)) << x << ", " << y;
        EXPECT_GE(At(0, y).R, last) << y;
        last = At(0, y).R;
    }
    EXPECT_EQ(At(0, 99).R, 0);
    EXPECT_EQ(At(0, 0).R, 210);
}

TEST_F(DrawTest, PreserveAspectFitsOnThePivot) {
    Image* img = Box({0, 0, 200, 100}, Fill);
    img->Sprite = Demo::Round();  // square
    img->PreserveAspect = true;
    d.Frames(1);
    // The pivot is at the upper left: the 100 x 100 picture keeps to the left.
    EXPECT_TRUE(Red(50, 50) && Black(150, 50));
    RectTransform& rt = img->Owner().Rt();
    rt.Pivot = {0.5f, 0.5f};
    rt.Position = {100, -50};
    d.Frames(1);
    EXPECT_TRUE(Black(20, 50) && Red(100, 50) && Black(180, 50));
}

TEST_F(DrawTest, TintsFadesAndTurns) {
    Image* half = Box({0, 0, 50, 50}, Fill.WithAlpha(0.5f));
    Image* faded = Box({50, 0, 50, 50}, Fill);
    faded->Owner().Add<FadeGroup>()->Alpha = 0.25f;
    Image* hidden = Box({0, 0, 10, 10}, Fill, &faded->Owner());
    hidden->Owner().Add<FadeGroup>()->Alpha = 0;
    Image* bar = Box({50, 90, 100, 20}, Fill);  // turned a quarter about its centre (100, 100)
    bar->Owner().Rt().Pivot = {0.5f, 0.5f};
    bar->Owner().Rt().Position = {100, -100};
    bar->Owner().Rt().Rotation = 90;
    d.Frames(1);
    EXPECT_NEAR(At(25, 25).R, 128, 1);
    EXPECT_NEAR(At(75, 25).R, 64, 1);
    EXPECT_NEAR(At(55, 5).R, 64, 1);  // the hidden child adds nothing
    EXPECT_TRUE(Red(100, 60) && Red(100, 140));
    EXPECT_TRUE(Black(60, 100) && Black(140, 100));
    (void)half;
}

// A frame's clear is left out only under an opaque fill of the whole screen: after a frame
// covered in red, whatever the next frame leaves uncovered is black again, not last frame's red.
TEST_F(DrawTest, TheClearShowsWhereverTheNextFrameLeavesAGap) {
    constexpr Color Green{0, 1, 0, 1};
    struct Case {
        const char* name;
        Rect box;
        float alpha;
        bool clipped;  // the box lies in a mask over the left half
        int x, y;      // the pixel looked at
        Frame::Rgba expected;
    } cases[] = {
        {"opaque over everything", {0, 0, 200, 200}, 1, false, 0, 0, {0, 255, 0, 255}},
        {"translucent over everything", {0, 0, 200, 200}, 0.5f, false, 0, 0, {0, 128, 0, 255}},
        {"one column short", {1, 0, 199, 200}, 1, false, 0, 100, {0, 0, 0, 255}},
        {"clipped to the left half", {0, 0, 200, 200}, 1, true, 150, 100, {0, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        Image* cover = Box({0, 0, 200, 200}, Fill);
        d.Frames(1);
        ASSERT_TRUE(Red(c.x, c.y)) << c.name;
        cover->Owner().Destroy();
        Object* mask = nullptr;
        if (c.clipped) {
            mask = &Box({0, 0, 100, 200}, Color::Clear())->Owner();
            mask->Add<RectMask>();
        }
        Image* next = Box(c.box, Green.WithAlpha(c.alpha), mask);
        d.Frames(1);
        EXPECT_EQ(At(c.x, c.y), c.expected) << c.name;
        (mask ? mask : &next->Owner())->Destroy();
    }
}

// A big resampled picture drawn again in the same place keeps its pixels from frame to frame;
// they follow every change of the texture, the tint and the place.
TEST_F(DrawTest, KeptPicturesFollowTheirTextureTintAndPlace) {
    auto t = std::make_shared<Texture>(8, 8);
    auto paint = [&](Color left) {
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                Color c = x < 4 ? left : Color{0, 0, 1, 1};
                t->SetPixel32(x, y, uint8_t(c.R * 255), uint8_t(c.G * 255), uint8_t(c.B * 255), 255);
            }
        t->Apply();
    };
    paint({1, 0, 0, 1});
    Image* img = Box({0, 0, 100, 100}, Color::White());
    img->Sprite = Sprite::Whole(t, 100, {});
    d.Frames(3);
    EXPECT_EQ(At(20, 50), (Frame::Rgba{255, 0, 0, 255}));
    EXPECT_EQ(At(80, 50), (Frame::Rgba{0, 0, 255, 255}));
    paint({0, 1, 0, 1});
    d.Frames(1);
    EXPECT_EQ(At(20, 50), (Frame::Rgba{0, 255, 0, 255})) << "new texels";
    img->Color = {1, 0, 1, 1};
    d.Frames(2);
    EXPECT_EQ(At(20, 50), (Frame::Rgba{0, 0, 0, 255})) << "new tint";
    EXPECT_EQ(At(80, 50), (Frame::Rgba{0, 0, 255, 255})) << "new tint";
    img->Owner().Rt().Position.X += 50;
    d.Frames(2);
    EXPECT_EQ(At(70, 50), (Frame::Rgba{0, 0, 0, 255})) << "moved";
    EXPECT_EQ(At(130, 50), (Frame::Rgba{0, 0, 255, 255})) << "moved";
    EXPECT_TRUE(Black(20, 50)) << "moved";
}

// Pixel rows count from the top: a 100-high box filled to 0.3 shows its lower 30 rows.
TEST_F(DrawTest, AVerticalFillRisesFromTheBottom) {
    Image* img = Box({0, 0, 100, 100}, Fill);
    img->Kind = Image::Type::Filled;
    img->Fill = Image::FillMethod::Vertical;
    img->FillAmount = 0.3f;
    d.Frames(1);
    EXPECT_TRUE(Red(50, 99) && Red(50, 71) && Red(0, 80) && Red(99, 80));
    EXPECT_TRUE(Black(50, 68) && Black(50, 0));
    img->FillAmount = 0;
    d.Frames(1);
    EXPECT_TRUE(Black(50, 99));
    EXPECT_TRUE(Image::VerticalPolygon({0, 0, 10, 10}, 0).empty());
}

TEST(RadialTest, PolygonRunsFromTheTopInTheFillDirection) {
    Rect r{0, 0, 2, 2};
    auto cw = Image::RadialPolygon(r, 0.5f, true);
    std::vector<Vec2> wantCw{{1, 1}, {1, 2}, {2, 2}, {2, 0}, {1, 0}};
    ASSERT_EQ(cw.size(), wantCw.size());
    for (size_t i = 0; i < cw.size(); ++i) {
        EXPECT_NEAR(cw[i].X, wantCw[i].X, 1e-5) << i;
        EXPECT_NEAR(cw[i].Y, wantCw[i].Y, 1e-5) << i;
    }
    auto ccw = Image::RadialPolygon(r, 0.25f, false);
    std::vector<Vec2> wantCcw{{1, 1}, {1, 2}, {0, 2}, {0, 1}};
    ASSERT_EQ(ccw.size(), wantCcw.size());
    for (size_t i = 0; i < ccw.size(); ++i) {
        EXPECT_NEAR(ccw[i].X, wantCcw[i].X, 1e-5) << i;
        EXPECT_NEAR(ccw[i].Y, wantCcw[i].Y, 1e-5) << i;
    }
    EXPECT_TRUE(Image::RadialPolygon(r, 0, true).empty());
}

TEST(TextureTest, PixelsRoundHalfToEvenAndKnowTheirShape) {
    Texture t(4, 2);
    t.SetPixel(0, 0, {1, 1, 1, 0.5f});           // 127.5 -> 128
    t.SetPixel(1, 0, {1, 1, 1, 0.5f / 255 * 3});  // 1.5 -> 2
    t.SetPixel(2, 0, {1, 1, 1, 2.5f / 255});      // 2.5 -> 2
    t.Apply();
    EXPECT_EQ(t.Bytes()[3], 128);
    EXPECT_EQ(t.Bytes()[7], 2);
    EXPECT_EQ(t.Bytes()[11], 2);
    EXPECT_FALSE(t.White());  // the untouched pixels are transparent black
    EXPECT_TRUE(t.Uniform(0, 1, 4, 1).has_value());
    EXPECT_FALSE(t.Uniform(0, 0, 2, 1).has_value());
    t.Fill({1, 1, 1, 0.2f});
    t.Apply();
    EXPECT_TRUE(t.White());
}

}  // namespace
}  // namespace Tavrel::Platform
