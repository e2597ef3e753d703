#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/Driver.h"
#include "platform/FadeGroup.h"
#include "platform/Frame.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Object.h"
#include "platform/Space.h"
#include "platform/demo/Demo.h"

namespace Tavrel::Platform {
namespace {

constexpr const char* Body = "Canvas/Safe/Body";
constexpr const char* List = "Canvas/Safe/Body/List";
constexpr const char* Content = "Canvas/Safe/Body/List/Content";
constexpr const char* Texts = "Canvas/Safe/Body/Texts";

struct Golden {
    const char* path;
    Rect want;  // canvas units from the top-left corner
};

void ExpectRects(Driver& d, std::initializer_list<Golden> table) {
    for (const Golden& g : table) {
        Object* o = d.Find(g.path);
        ASSERT_NE(o, nullptr) << g.path;
        Rect r = Space::TopLeft(*o);
        EXPECT_NEAR(r.X, g.want.X, 0.01) << g.path;
        EXPECT_NEAR(r.Y, g.want.Y, 0.01) << g.path;
        EXPECT_NEAR(r.W, g.want.W, 0.01) << g.path;
        EXPECT_NEAR(r.H, g.want.H, 0.01) << g.path;
    }
}

struct DemoTest : ::testing::Test {
    Driver d;
    Demo& demo = Demo::Build(d.Scene());
    void SetUp() override { d.Frames(1); }
    float ContentY() { return d.Find(Content)->Rt().Position.Y; }
};

TEST_F(DemoTest, LaysOutToTheHandWorkedRectangles) {
    ExpectRects(d, {
        {"Canvas/Safe/Header", {0, 0, 420, 56}},
        {"Canvas/Safe/Header/Back", {8, 6, 44, 44}},
        {"Canvas/Safe/Header/Title", {58, 16, 264, 24}},
        {"Canvas/Safe/Header/Open", {328, 12, 80, 32}},
        {"Canvas/Safe/Header/Open/Text", {338, 12, 60, 32}},
        {Body, {0, 56, 420, 844}},
        {"Canvas/Safe/Body/Tiles", {16, 68, 388, 72}},
        {"Canvas/Safe/Body/Tiles/Tile1", {16, 68, 124, 72}},
        {"Canvas/Safe/Body/Tiles/Tile2", {148, 68, 124, 72}},
        {"Canvas/Safe/Body/Tiles/Tile3", {280, 68, 124, 72}},
        {"Canvas/Safe/Body/Tiles/Tile2/Photo", {156, 76, 108, 56}},
        {"Canvas/Safe/Body/Split", {16, 152, 388, 160}},
        {"Canvas/Safe/Body/Split/Left", {16, 152, 180, 160}},
        {"Canvas/Safe/Body/Split/Left/L1", {24, 160, 164, 30}},
        {"Canvas/Safe/Body/Split/Left/L2", {24, 198, 164, 30}},
        {"Canvas/Safe/Body/Split/Left/L3", {24, 236, 164, 30}},
        {"Canvas/Safe/Body/Split/Ring", {208, 172, 120, 120}},
        {"Canvas/Safe/Body/Split/Meter", {340, 200, 64, 64}},
        // Five fixed columns, filled row by row from the upper left.
        {"Canvas/Safe/Body/GridA", {16, 324, 388, 88}},
        {"Canvas/Safe/Body/GridA/A0", {16, 324, 60, 40}},
        {"Canvas/Safe/Body/GridA/A1", {84, 324, 60, 40}},
        {"Canvas/Safe/Body/GridA/A4", {288, 324, 60, 40}},
        {"Canvas/Safe/Body/GridA/A5", {16, 372, 60, 40}},
        {"Canvas/Safe/Body/GridA/A6", {84, 372, 60, 40}},
        // Two fixed rows, filled column by column from the upper right, aligned right.
        {"Canvas/Safe/Body/GridB", {16, 424, 388, 84}},
        {"Canvas/Safe/Body/GridB/B0", {364, 424, 40, 40}},
        {"Canvas/Safe/Body/GridB/B1", {364, 468, 40, 40}},
        {"Canvas/Safe/Body/GridB/B2", {320, 424, 40, 40}},
        {"Canvas/Safe/Body/GridB/B3", {320, 468, 40, 40}},
        {"Canvas/Safe/Body/GridB/B4", {276, 424, 40, 40}},
        // Labels are as tall as their lines: Vazirmatn's line is 3200/2048 em, 23.4375 at size 15
        // and 20.3125 at 13; the paragraph wraps to two lines. Padding 6 + 6, spacing 2.
        {Texts, {16, 520, 388, 151.25}},
        {"Canvas/Safe/Body/Texts/Greetings", {26, 526, 368, 23.4375}},
        {"Canvas/Safe/Body/Texts/Greetings/English", {26, 526, 180, 23.4375}},
        {"Canvas/Safe/Body/Texts/Greetings/Persian", {214, 526, 180, 23.4375}},
        {"Canvas/Safe/Body/Texts/Scripts", {26, 551.4375, 368, 23.4375}},
        {"Canvas/Safe/Body/Texts/Styles", {26, 576.875, 368, 23.4375}},
        {"Canvas/Safe/Body/Texts/Paragraph", {26, 602.3125, 368, 40.625}},
        {"Canvas/Safe/Body/Texts/Cut", {26, 644.9375, 368, 20.3125}},
        // The list takes the height left; its content is as tall as 20 rows of 48 with gaps of 8.
        {List, {16, 683.25, 388, 204.75}},
        {Content, {16, 683.25, 388, 1112}},
        {"Canvas/Safe/Body/List/Content/Row0", {16, 683.25, 388, 48}},
        {"Canvas/Safe/Body/List/Content/Row0/Icon", {24, 691.25, 32, 32}},
        {"Canvas/Safe/Body/List/Content/Row0/Label", {66, 695.53125, 330, 23.4375}},
        {"Canvas/Safe/Body/List/Content/Row19", {16, 1747.25, 388, 48}},
        {"Canvas/Safe/Body/List/Hint", {276, 840, 120, 40}},
    });
}

TEST_F(DemoTest, FollowsTheSafeArea) {
    d.Screen().SetSafeArea({0, 0, 420, 860});  // 40 pixels lost at the top
    d.Frames(2);
    ExpectRects(d, {
        {"Canvas/Safe/Header", {0, 40, 420, 56}},
        {Body, {0, 96, 420, 804}},
        {List, {16, 723.25, 388, 164.75}},
    });
}

struct Px {
    int x, y;
    unsigned rgb;
    const char* what;
};

void ExpectPixels(const Frame& f, std::initializer_list<Px> table, float scale = 1) {
    for (const Px& p : table) {
        Frame::Rgba c = f.Pixel(int(p.x * scale), int(p.y * scale));
        int r = (p.rgb >> 16) & 255, g = (p.rgb >> 8) & 255, b = p.rgb & 255;
        EXPECT_NEAR(c.R, r, 2) << p.what;
        EXPECT_NEAR(c.G, g, 2) << p.what;
        EXPECT_NEAR(c.B, b, 2) << p.what;
        EXPECT_EQ(c.A, 255) << p.what;
    }
}

constexpr unsigned Bg = 0xFFF8EC;

TEST_F(DemoTest, RendersHeadlessToAPng) {
    auto path = std::filesystem::temp_directory_path() / "tavrel-demo-test.png";
    ASSERT_TRUE(d.Screenshot(path.string()));
    Frame png;
    ASSERT_TRUE(Frame::LoadPng(path.string(), png));
    std::filesystem::remove(path);
    ASSERT_EQ(png.Width(), 420);
    ASSERT_EQ(png.Height(), 900);
    ExpectPixels(png, {
        {5, 600, Bg, "background beside the list"},
        {200, 3, 0xFFEFD2, "header bar"},
        {78, 104, 0xFF6FA6, "sliced tile, centre"},
        {16, 68, Bg, "sliced tile, outside its rounded corner"},
        {170, 104, 0xFF0000, "raw image, left half"},
        {250, 104, 0x0000FF, "raw image, right half"},
        {342, 104, 0xFFB4C9, "tile tinted at half alpha over the background"},
        {106, 290, Bg, "sliced frame without centre, middle"},
        {106, 307, 0xB38CFF, "sliced frame without centre, bottom border"},
        {106, 175, 0x5FD0FF, "column child"},
        {298, 202, 0xFF6FA6, "ring filled a quarter clockwise: upper right"},
        {238, 202, Bg, "ring: upper left stays empty"},
        {360, 220, 0x3A7BD5, "meter filled a quarter counter-clockwise: upper left"},
        {384, 220, Bg, "meter: upper right stays empty"},
        {46, 344, 0xF6B92B, "grid A cell"},
        {80, 344, Bg, "gap between grid A cells"},
        {384, 444, 0x2E9E61, "grid B first cell, at the right"},
        {270, 444, Bg, "left of grid B"},
        {300, 544, 0xFFFFFF, "text card between its labels"},
        {300, 707, 0xFFFFFF, "first row"},
        {40, 707, 0x3A7BD5, "row icon"},
        // The underline of "word" (right-aligned, ending at 394): its centre 780/2048 em below the
        // baseline at 576.875 + 15 * 2100/2048, one pixel thick, so it covers row 597.
        {390, 597, 0x3B2A2D, "underline under the tagged label's last word"},
        {390, 600, 0xFFFFFF, "below the underline"},
        {200, 880, 0xFFFFFF, "fourth row inside the list"},
        {200, 892, Bg, "fourth row clipped below the list"},
    });
}

// Whether a pixel near the colour shows in the element's box (device pixels).
bool Shows(Driver& d, const char* path, bool (*near)(Frame::Rgba)) {
    Rect r = Space::DeviceRect(*d.Find(path));
    for (int y = int(r.Y); y < int(r.Y + r.H); ++y)
        for (int x = int(r.X); x < int(r.X + r.W); ++x)
            if (near(d.LastFrame().Pixel(x, y))) return true;
    return false;
}

TEST_F(DemoTest, LabelsShowTheirColoursAndLines) {
    auto green = [](Frame::Rgba c) { return std::abs(c.R - 0x2E) < 12 && std::abs(c.G - 0x9E) < 12 && std::abs(c.B - 0x61) < 12; };
    auto yellow = [](Frame::Rgba c) { return c.R > 220 && c.G > 160 && c.B < 90; };  // the star
    EXPECT_TRUE(Shows(d, "Canvas/Safe/Body/Texts/Styles/Tagged", green));
    EXPECT_FALSE(Shows(d, "Canvas/Safe/Body/Texts/Styles/Bold", green));
    EXPECT_TRUE(Shows(d, "Canvas/Safe/Body/Texts/Scripts/Emoji", yellow));
    EXPECT_FALSE(Shows(d, "Canvas/Safe/Body/Texts/Scripts/Japanese", yellow));
    // The Persian greeting stands at the right of its label: ink in its right half only.
    auto ink = [](Frame::Rgba c) { return c.R < 0x90 && c.G < 0x90 && c.B < 0x90; };
    Object* fa = d.Find("Canvas/Safe/Body/Texts/Greetings/Persian");
    Object* left = d.Scene().Create("LeftHalf", fa);
    left->Rt().SetAnchors({0, 0}, {0.5f, 1});
    left->Rt().SizeDelta = {};
    Object* right = d.Scene().Create("RightHalf", fa);
    right->Rt().SetAnchors({0.5f, 0}, {1, 1});
    right->Rt().SizeDelta = {};
    EXPECT_FALSE(Shows(d, "Canvas/Safe/Body/Texts/Greetings/Persian/LeftHalf", ink));
    EXPECT_TRUE(Shows(d, "Canvas/Safe/Body/Texts/Greetings/Persian/RightHalf", ink));

    // The paragraph breaks before "column", its 65th character; every character is one UTF-16
    // unit, so each comes from its own index.
    auto* p = d.Find("Canvas/Safe/Body/Texts/Paragraph")->Get<Label>();
    TextInfo info = p->GetTextInfo(p->Value);
    ASSERT_EQ(info.LineCount, 2);
    EXPECT_EQ(info.LineFirst, (std::vector<int>{0, 64}));
    EXPECT_EQ(p->Value.substr(64, 6), "column");
    for (int i = 0; i < info.CharacterCount; ++i) EXPECT_EQ(info.Source[i], i);
    // A Persian row: two digits of two bytes, a space and four presentation forms of three bytes,
    // each one UTF-16 unit.
    auto* row = d.Find("Canvas/Safe/Body/List/Content/Row11/Label")->Get<Label>();
    info = row->GetTextInfo(row->Value);
    EXPECT_EQ(info.Source, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(info.Codes, (std::vector<char32_t>{0x6F1, 0x6F1, U' ', 0xFED2, 0xFBFE, 0xFEA9, 0xFEAD}));
    // The cut line ends in the ellipsis, and the hidden rest is not drawn.
    const TextLayout& cut = d.Find("Canvas/Safe/Body/Texts/Cut")->Get<Label>()->Laid();
    EXPECT_NE(cut.Lines.at(0).Ellipsis.Glyph, nullptr);
    EXPECT_TRUE(cut.Chars.back().Hidden);
}

TEST(DemoScale, DrawsScaledToTheScreenWidth) {
    Driver d(1080, 2340);
    Demo::Build(d.Scene());
    d.Frames(1);
    float s = 1080 / 420.f;
    // The canvas is 420 wide and 910 high; the layout above the list is unchanged.
    ExpectRects(d, {{"Canvas/Safe/Body/Tiles/Tile1", {16, 68, 124, 72}}, {List, {16, 683.25, 388, 214.75}}});
    ExpectPixels(d.LastFrame(), {{78, 104, 0xFF6FA6, "tile"}, {298, 202, 0xFF6FA6, "ring"}, {80, 344, Bg, "gap"}}, s);
}

TEST_F(DemoTest, TapsReachTheTopmostTarget) {
    EXPECT_TRUE(d.TapText("Row 2"));
    EXPECT_TRUE(d.Tap("Canvas/Safe/Body/GridA/A3"));
    EXPECT_NEAR(demo.Ring->FillAmount, 4 / 7.f, 1e-6);
    EXPECT_TRUE(d.Tap("Canvas/Safe/Body/GridB/B2"));
    // The hint lies over the fourth row but lets touches through.
    d.TapAt({336, 860});
    EXPECT_EQ(demo.Events, (std::vector<std::string>{"row 2", "cell A3", "cell B2", "row 3"}));
    EXPECT_EQ(d.TapText("no such text"), false);
}

TEST_F(DemoTest, SheetFadesInCoversTheScreenAndClosesOnBack) {
    EXPECT_TRUE(d.Tap("Canvas/Safe/Header/Open"));
    ASSERT_TRUE(demo.SheetOpen());
    EXPECT_EQ(demo.SheetFade->Alpha, 0);  // the fade starts on the frame it was opened
    d.Frames(3);
    EXPECT_NEAR(demo.SheetFade->Alpha, 3 / 60.0 / 0.2, 1e-4);
    d.Seconds(0.25);
    EXPECT_EQ(demo.SheetFade->Alpha, 1);
    EXPECT_EQ(d.Scene().Routines().Count(), 0);

    EXPECT_TRUE(d.Tap("Canvas/Sheet/Panel"));  // the panel keeps its taps
    EXPECT_TRUE(demo.SheetOpen());
    EXPECT_FALSE(d.TapText("Hello, Tavrel!"));  // the scrim is on top: the tap closes the sheet instead
    EXPECT_FALSE(demo.SheetOpen());

    d.Tap("Canvas/Safe/Header/Open");
    d.Back();
    EXPECT_FALSE(demo.SheetOpen());
    d.Back();
    EXPECT_EQ(demo.Exits, 1);
    EXPECT_EQ(demo.Events, (std::vector<std::string>{"open", "close", "open", "close", "exit"}));
}

TEST_F(DemoTest, WheelScrollsTheList) {
    ASSERT_TRUE(d.Scroll(List, -2));
    EXPECT_EQ(ContentY(), 60);
    d.Frames(5);
    EXPECT_EQ(ContentY(), 60);
    ExpectRects(d, {{"Canvas/Safe/Body/List/Content/Row0", {16, 623.25, 388, 48}}});
    // Past the end the content springs back to show its last row at the bottom.
    d.Scroll(List, -40);
    d.Seconds(2);
    EXPECT_NEAR(ContentY(), 1112 - 204.75, 0.5);
}

TEST_F(DemoTest, DragMovesTheListGlidesOnAndCancelsTheTapUnderIt) {
    ASSERT_TRUE(d.Drag("Canvas/Safe/Body/List/Content/Row2", {0, 100}, 10));
    // The first 10 units cross the drag threshold, the other 90 move the content with the finger,
    // and the frame of the release glides on.
    float released = ContentY();
    EXPECT_GT(released, 90);
    EXPECT_LT(released, 100);
    d.Seconds(0.1);
    EXPECT_GT(ContentY(), released);  // inertia
    d.Seconds(4);
    float rest = ContentY();
    d.Frames(10);
    EXPECT_EQ(ContentY(), rest);
    EXPECT_LT(rest, 1112 - 204.75);
    EXPECT_TRUE(demo.Events.empty());
}

TEST_F(DemoTest, PullPastTheTopStretchesAndSpringsBack) {
    d.Drag("Canvas/Safe/Body/List/Content/Row0", {0, -100}, 10);
    float pulled = ContentY();
    EXPECT_LT(pulled, -10);
    EXPECT_GT(pulled, -90);  // the rubber band gives less than the finger moved
    d.Seconds(2);
    EXPECT_NEAR(ContentY(), 0, 0.01);
}

}  // namespace
}  // namespace Tavrel::Platform
