/*
 * Builds small object trees under one canvas, lays them out and compares the rectangles with sizes
 * worked out by hand. No frame loop runs here: a test sets up its components, calls
 * Layout::Rebuild or Layout::Canvases where positions depend on it, then reads the result through
 * Space. Rectangles count Y downwards from the top, while anchors, pivots and offsets count it
 * upwards, so a bottom offset shows up in the height and not in Y.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/Canvas.h"
#include "platform/GridLayout.h"
#include "platform/Image.h"
#include "platform/Layout.h"
#include "platform/LayoutElement.h"
#include "platform/LinearLayout.h"
#include "platform/ManualTime.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/SizeFitter.h"
#include "platform/Space.h"
#include "platform/demo/Demo.h"

namespace Tavrel::Platform {
namespace {

struct LayoutTest : ::testing::Test {
    // Declaration order matters: the scene is built from the clock, and the canvas from the scene.
    ManualTime clock;
    Scene scene{clock};
    Object* canvas = scene.Create("Canvas");
    void SetUp() override { canvas->Add<Canvas>(); }

    // A box of the given size at the canvas's top-left corner.
    Object* Box(float w, float h, Object* parent = nullptr) {
        Object* o = scene.Create("Box", parent ? parent : canvas);
        // With both anchors on one point SizeDelta is the size itself, and the upper-left pivot
        // keeps that corner in place when a fitter changes the height.
        o->Rt().SetAnchors({0, 1}, {0, 1});
        o->Rt().Pivot = {0, 1};
        o->Rt().SizeDelta = {w, h};
        return o;
    }
    // A size of -1 stands for one the test does not state: Child(col, -1, -1, -1, 20) gives a
    // preferred height of 20 and nothing else.
    Object* Child(Object* parent, float minW, float prefW, float minH = -1, float prefH = -1) {
        Object* o = scene.Create("Child", parent);
        auto* le = o->Add<LayoutElement>();
        le->MinWidth = minW;
        le->PreferredWidth = prefW;
        le->MinHeight = minH;
        le->PreferredHeight = prefH;
        return o;
    }
    Rect At(Object* o) { return Space::TopLeft(*o); }
};

void ExpectRect(const Rect& got, const Rect& want, const char* what) {
    EXPECT_NEAR(got.X, want.X, 0.01) << what;
    EXPECT_NEAR(got.Y, want.Y, 0.01) << what;
    EXPECT_NEAR(got.W, want.W, 0.01) << what;
    EXPECT_NEAR(got.H, want.H, 0.01) << what;
}

TEST_F(LayoutTest, LayoutElementsOutrankOtherSources) {
    Object* o = Box(10, 10);
    Image* img = o->Add<Image>();
    img->Sprite = Demo::Round();  // 48-pixel borders
    img->Kind = Image::Type::Sliced;
    img->PixelsPerUnitMultiplier = 4;  // borders of 12 units: 24 across
    // The second argument is the axis, 0 for width and 1 for height. Here both side borders count:
    // (48 + 48) / 4 = 24.
    EXPECT_FLOAT_EQ(Layout::Preferred(*o, 0), 24);
    auto* le = o->Add<LayoutElement>();
    le->PreferredWidth = 10;
    // The element wins although its 10 is less than the image's 24, so the sources are ranked and
    // not merged by taking the larger.
    EXPECT_FLOAT_EQ(Layout::Preferred(*o, 0), 10);
    le->MinWidth = 50;  // the preferred size is never below the minimum
    EXPECT_FLOAT_EQ(Layout::Preferred(*o, 0), 50);
    le->SetEnabled(false);
    EXPECT_FLOAT_EQ(Layout::Preferred(*o, 0), 24);
    img->Kind = Image::Type::Simple;  // a simple image prefers its sprite's size
    EXPECT_FLOAT_EQ(Layout::Preferred(*o, 1), 128);
}

TEST_F(LayoutTest, RowsReverseShrinkAndAlign) {
    struct Case {
        const char* name;
        float width;
        bool reverse, control;
        Align align;
        Rect first, second;
    };
    // Shrunk: 160 less the spacing leaves 150, midway between the minimum total of 100 and the
    // preferred 200, so each child gets 75 and the second starts at 75 + 10 = 85. Right: 310 - 210
    // leaves 100 before the first child. Uncontrolled: (210 - 70) / 2 = 70 across and (40 - 20) /
    // 2 = 10 down.
    const Case cases[] = {
        // Two children of min 50 and preferred 100 with spacing 10: at 210 both get their preferred
        // width; at 160 they get half way from minimum to preferred.
        {"preferred", 210, false, true, Align::UpperLeft, {0, 0, 100, 40}, {110, 0, 100, 40}},
        {"shrunk", 160, false, true, Align::UpperLeft, {0, 0, 75, 40}, {85, 0, 75, 40}},
        {"reversed", 210, true, true, Align::UpperLeft, {110, 0, 100, 40}, {0, 0, 100, 40}},
        // Spare room goes to the alignment when nobody is flexible.
        {"right", 310, false, true, Align::UpperRight, {100, 0, 100, 40}, {210, 0, 100, 40}},
        // Not controlled: the children keep their own 30 x 20, and the line of them (70 wide) is
        // centred.
        {"uncontrolled", 210, false, false, Align::MiddleCenter, {70, 10, 30, 20}, {110, 10, 30, 20}},
    };
    for (const Case& c : cases) {
        Object* row = Box(c.width, 40);
        auto* h = row->Add<HorizontalLayout>();
        h->Spacing = 10;
        // With expansion on, the children would take up the spare room and leave the alignment
        // nothing to place.
        h->ExpandWidth = h->ExpandHeight = false;
        h->Reverse = c.reverse;
        h->ControlWidth = h->ControlHeight = c.control;
        h->ChildAlignment = c.align;
        Object* a = Child(row, 50, 100, 40, 40);
        Object* b = Child(row, 50, 100, 40, 40);
        // Only the uncontrolled case needs sizes of its own; otherwise the layout sets them from
        // the elements.
        if (!c.control) a->Rt().SizeDelta = b->Rt().SizeDelta = {30, 20};
        Layout::Rebuild(*row);
        ExpectRect(At(a), c.first, c.name);
        ExpectRect(At(b), c.second, c.name);
        row->Destroy();
    }
}

TEST_F(LayoutTest, FlexibleChildrenShareTheSpareRoom) {
    Object* row = Box(300, 20);
    auto* h = row->Add<HorizontalLayout>();
    h->ExpandWidth = false;
    Object* a = Child(row, 0, 50);
    Object* b = Child(row, 0, 50);
    a->Get<LayoutElement>()->FlexibleWidth = 1;
    b->Get<LayoutElement>()->FlexibleWidth = 3;  // 200 spare: 50 and 150
    Layout::Rebuild(*row);
    // Each child gets its preferred 50 plus its share: 50 + 50 = 100 and 50 + 150 = 200, which
    // together fill the 300.
    ExpectRect(At(a), {0, 0, 100, 20}, "a");
    ExpectRect(At(b), {100, 0, 200, 20}, "b");
}

TEST_F(LayoutTest, IgnoredAndInactiveChildrenStayOutOfTheLine) {
    Object* col = Box(100, 300);
    auto* v = col->Add<VerticalLayout>();
    v->ExpandHeight = false;
    Object* a = Child(col, -1, -1, 20, 20);
    Object* ghost = Child(col, -1, -1, 50, 50);
    ghost->Get<LayoutElement>()->IgnoreLayout = true;
    // An odd size that no layout here would produce, so finding it unchanged shows the ghost was
    // not resized.
    ghost->Rt().SizeDelta = {7, 7};
    Object* off = Child(col, -1, -1, 50, 50);
    off->SetActive(false);
    Object* b = Child(col, -1, -1, 20, 20);
    Layout::Rebuild(*col);
    ExpectRect(At(a), {0, 0, 100, 20}, "a");
    // Both 50-high children sit between a and b, so counting either one would push b down from 20
    // to 70.
    ExpectRect(At(b), {0, 20, 100, 20}, "b");
    EXPECT_EQ(ghost->Rt().SizeDelta, (Vec2{7, 7}));
}

TEST_F(LayoutTest, ImmediateLayoutReportsAndFitsThePreferredSize) {
    Object* col = Box(100, 10);
    auto* v = col->Add<VerticalLayout>();
    v->Padding = {10, 10, 10, 10};
    v->Spacing = 5;
    v->ExpandHeight = false;
    Child(col, -1, -1, -1, 20);
    Child(col, -1, -1, -1, 30);
    Layout::Rebuild(*col);
    EXPECT_FLOAT_EQ(Layout::PreferredSize(*col).Y, 10 + 20 + 5 + 30 + 10);
    EXPECT_FLOAT_EQ(Space::RectOf(*col).H, 10);  // reading does not resize
    col->Add<SizeFitter>()->Vertical = SizeFitter::Fit::Preferred;
    Layout::Rebuild(*col);
    // The fitter applies the 75 reported above; without it the box kept its height of 10 through a
    // rebuild.
    EXPECT_FLOAT_EQ(Space::RectOf(*col).H, 75);
}

TEST_F(LayoutTest, FlexibleGridFollowsTheWidthFromAnyCorner) {
    Object* box = Box(200, 400);
    auto* g = box->Add<GridLayout>();
    g->CellSize = {50, 50};
    g->Spacing = {10, 10};
    g->StartCorner = GridLayout::Corner::LowerLeft;
    Object* cells[7];
    for (auto& c : cells) c = scene.Create("Cell", box);
    Layout::Rebuild(*box);
    // floor((200 + 10) / 60) = 3 columns, so 3 rows: 170 high; counted from the bottom row up.
    EXPECT_FLOAT_EQ(Layout::Preferred(*box, 1), 170);
    // The three rows take 170 and sit at the top of the 400-high box, so the bottom row starts at
    // 170 - 50 = 120, not at the box's lower edge.
    ExpectRect(At(cells[0]), {0, 120, 50, 50}, "first cell, lower left");
    ExpectRect(At(cells[2]), {120, 120, 50, 50}, "third cell");
    ExpectRect(At(cells[6]), {0, 0, 50, 50}, "seventh cell, top row");
    g->Fixed = GridLayout::Constraint::FixedColumns;
    g->Count = 0;  // below one: one column
    Layout::Rebuild(*box);
    ExpectRect(At(cells[6]), {0, 0, 50, 50}, "one column, from the bottom");
    // Seven rows need 7 * 50 + 6 * 10 = 410, so the first cell starts at 410 - 50 = 360 and
    // reaches 10 below the box.
    ExpectRect(At(cells[0]), {0, 360, 50, 50}, "one column, first at the bottom");
}

TEST_F(LayoutTest, RectanglesFollowAnchorsPivotOffsetsScaleAndRotation) {
    // Sizes the canvas first, as no rebuild follows in this test.
    Layout::Canvases(scene);
    Object* parent = Box(200, 100);
    Object* o = scene.Create("O", parent);
    o->Rt().SetAnchors({0, 0}, {1, 1});
    o->Rt().SetOffsetMin({10, 5});    // left, bottom
    o->Rt().SetOffsetMax({-20, -15}); // right, top
    // Width 200 - 10 - 20 = 170 and height 100 - 15 - 5 = 80; Y is the top inset of 15.
    ExpectRect(At(o), {10, 15, 170, 80}, "stretched with insets");
    EXPECT_EQ(o->Rt().OffsetMin(), (Vec2{10, 5}));
    EXPECT_EQ(o->Rt().OffsetMax(), (Vec2{-20, -15}));

    Object* p = scene.Create("P", parent);  // 10 x 20 on the parent's centre
    p->Rt().SizeDelta = {10, 20};
    p->Rt().Rotation = 90;
    // The result is the upright box around the turned one: 20 x 10 about the centre (100, 50), so
    // it starts at (90, 45).
    ExpectRect(At(p), {90, 45, 20, 10}, "turned a quarter");
    p->Rt().Rotation = 0;
    p->Rt().Scale = {2, 1};
    ExpectRect(At(p), {90, 40, 20, 20}, "scaled");
    p->Rt().Scale = {1, 1};
    p->Rt().Pivot = {0, 0};  // the pivot, not the centre, sits on the anchor now
    // The lower-left corner now sits at (100, 50) and the box extends right and up, so its top is
    // at 50 - 20 = 30.
    ExpectRect(At(p), {100, 30, 10, 20}, "pivot at the lower left");
}

TEST_F(LayoutTest, TheCanvasScalesToTheScreenWidth) {
    scene.Screen().SetSize(1080, 2340);
    Layout::Canvases(scene);
    Canvas* c = canvas->Get<Canvas>();
    // The canvas stays 420 units wide, so its height follows the screen's shape: 2340 * 420 / 1080
    // = 910.
    EXPECT_FLOAT_EQ(c->ScaleFactor(), 1080 / 420.f);
    EXPECT_NEAR(c->Size().X, 420, 1e-3);
    EXPECT_NEAR(c->Size().Y, 910, 1e-3);
    Object* b = Box(42, 91);
    // Device rectangles are in pixels: a tenth of the canvas each way, 42 x 91 units, covers a
    // tenth of the screen, 108 x 234.
    Rect px = Space::DeviceRect(*b);
    EXPECT_NEAR(px.X, 0, 1e-3);
    EXPECT_NEAR(px.W, 108, 1e-3);
    EXPECT_NEAR(px.H, 234, 1e-3);
    c->Match = 1;  // by height: 2340 / 900
    // The new factor shows at once, with no canvas pass after Match changes.
    EXPECT_FLOAT_EQ(c->ScaleFactor(), 2.6f);
}

}  // namespace
}  // namespace Tavrel::Platform
