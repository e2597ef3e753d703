/*
 * Checks the building blocks UIX offers for screens, mostly by laying them out on a surface 420
 * wide and 900 high and comparing rectangles. Objects usually hang under the fixture's root; Lay
 * runs the layout and At then reads a rectangle back with y growing downward, so positions mean
 * something only after Lay. The tests of drawn shadows run whole frames and read pixels instead.
 * Loops that compare positions or pixels clear their root on each pass, so that objects of an
 * earlier case take no part.
 */
#include <gtest/gtest.h>

#include "platform/FadeGroup.h"
#include "platform/Frame.h"
#include "platform/Image.h"
#include "platform/RectMask.h"
#include "platform/ScrollView.h"
#include "platform/SizeFitter.h"
#include "UiFixture.h"

namespace Tavrel::UI {
namespace {

using namespace Platform;
using Primitives = UiTest;

TEST_F(Primitives, RowsPutTheFirstChildAtTheStartSide) {
    // From the left each box starts 40 + 8 = 48 after the one before. From the right the first
    // starts at 420 - 40 = 380 and the next ones 48 further left each: 332, 284.
    struct Case {
        const char* lang;
        float x0, x1, x2;
    };
    // Three 40-wide boxes with spacing 8 across the 420-wide screen.
    for (const Case& c : {Case{"en", 0, 48, 96}, Case{"fa", 380, 332, 284}}) {
        // Set before the row is built, so the language is in force both while UIX makes the row
        // and while it is laid out.
        Core::Loc::Lang = c.lang;
        UIX::Clear(root);
        Object* row = UIX::Stretch(&UIX::Row(root, 8)->Owner());
        Object* a = UIX::New("A", row);
        Object* b = UIX::New("B", row);
        Object* e = UIX::New("C", row);
        for (Object* o : {a, b, e}) UIX::Fixed(o, 40, 20);
        Lay();
        EXPECT_FLOAT_EQ(At(*a).X, c.x0) << c.lang;
        EXPECT_FLOAT_EQ(At(*b).X, c.x1) << c.lang;
        EXPECT_FLOAT_EQ(At(*e).X, c.x2) << c.lang;
        EXPECT_FLOAT_EQ(At(*a).Y, 440) << c.lang;  // middle of the 900-high row
        EXPECT_EQ(UIX::Label(root, "x")->Alignment, Core::Loc::Rtl() ? Align::MiddleRight : Align::MiddleLeft);
    }
}

TEST_F(Primitives, GridsWithFewerThanTwoColumnsLayOutOne) {
    for (int columns : {0, 1}) {
        UIX::Clear(root);
        GridLayout* g = UIX::Grid(root, {50, 30}, {4, 6}, columns);
        // Stretched over the root, so that the centring below is measured across the full 420.
        UIX::Stretch(&g->Owner());
        // A column count of 0 is raised to 1.
        EXPECT_EQ(g->Count, 1);
        Object* cells[3];
        for (auto& cell : cells) cell = UIX::New("Cell", &g->Owner());
        Lay();
        for (int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(At(*cells[i]).X, 185) << columns;  // centred: (420 - 50) / 2
            // A cell of 30 and a gap of 6 make steps of 36: the cells stand at 0, 36 and 72, one
            // below the other.
            EXPECT_FLOAT_EQ(At(*cells[i]).Y, 36.f * i) << columns;
        }
    }
    Core::Loc::Lang = "fa";
    // In a right-to-left language the first cell belongs at the right.
    EXPECT_EQ(UIX::Grid(root, {50, 30}, {0, 0}, 3)->StartCorner, GridLayout::Corner::UpperRight);
}

TEST_F(Primitives, SizesSpacesAndFlex) {
    // The arguments are preferred, flexible and minimum size, each as width then height, and -1
    // leaves a value as it is. The second call on the same object therefore adds height 20 and
    // minimum width 5 while keeping width 10 and flexible width 1 from the first.
    LayoutElement* le = UIX::Size(UIX::New("E", root), 10, -1, 1);
    le = UIX::Size(&le->Owner(), -1, 20, -1, -1, 5, -1);
    EXPECT_EQ(le->PreferredWidth, 10);
    EXPECT_EQ(le->PreferredHeight, 20);
    EXPECT_EQ(le->FlexibleWidth, 1);
    EXPECT_EQ(le->FlexibleHeight, -1);
    EXPECT_EQ(le->MinWidth, 5);
    EXPECT_EQ(le->MinHeight, -1);
    // Fixed sets the minimum as well and no flexible share, so a layout may neither squeeze nor
    // stretch the object.
    LayoutElement* fixed = UIX::Fixed(UIX::New("F", root), 30, 40);
    EXPECT_EQ(fixed->MinWidth, 30);
    EXPECT_EQ(fixed->MinHeight, 40);
    EXPECT_EQ(fixed->FlexibleWidth, 0);
    EXPECT_EQ(fixed->FlexibleHeight, 0);
    auto* space = UIX::Space(root, 12)->Get<LayoutElement>();
    EXPECT_EQ(space->Owner().Name(), "Space");
    EXPECT_EQ(space->PreferredHeight, 12);
    EXPECT_EQ(space->FlexibleWidth, -1);  // no width: left to the layout
    // Once a width is given the space no longer grows sideways.
    EXPECT_EQ(UIX::Space(root, 12, 8)->Get<LayoutElement>()->FlexibleWidth, 0);
    auto* flex = UIX::Flex(root)->Get<LayoutElement>();
    EXPECT_EQ(flex->FlexibleWidth, 1);
    EXPECT_EQ(flex->MinWidth, 0);
    EXPECT_EQ(UIX::New("N", root)->Layer, 5);
}

TEST_F(Primitives, RadiusZeroDrawsAsHalfAUnit) {
    Image* img = UIX::Img(root, nullptr, Theme::Card);
    UIX::Radius(img, 0);
    EXPECT_EQ(img->Sprite, Art::Round());
    EXPECT_EQ(img->Kind, Image::Type::Sliced);
    // The multiplier is 48 divided by the radius. Radius 0 would divide by zero, so 0.5 stands in
    // for it: 48 / 0.5 = 96.
    EXPECT_FLOAT_EQ(img->PixelsPerUnitMultiplier, 96);
    UIX::Radius(img, 22);
    EXPECT_FLOAT_EQ(img->PixelsPerUnitMultiplier, 48.f / 22);
    EXPECT_FALSE(img->RaycastTarget);
}

TEST_F(Primitives, ShadowsLieUnderTheirPanelGrownAndDropped) {
    VerticalLayout* col = UIX::Column(root, 12, Padding{16, 16, 20, 0});
    UIX::Stretch(&col->Owner());
    UIX::Space(&col->Owner(), 30);
    VerticalLayout* card = UIX::Card(&col->Owner());
    UIX::Space(&card->Owner(), 50);
    Object& panel = card->Owner();
    // The space is child 0, the shadow 1 and the panel 2. The shadow is a sibling in front of the
    // panel in the list, not a child of it, and so is drawn beneath it.
    ASSERT_EQ(panel.SiblingIndex(), 2);
    Object* shadow = col->Owner().Child(1);
    ASSERT_EQ(shadow->Name(), "Shadow");
    EXPECT_EQ(panel.ChildCount(), 1);  // only its content
    // Otherwise the column would give the shadow a slot and a gap of its own and push the card
    // down.
    EXPECT_TRUE(shadow->Get<LayoutElement>()->IgnoreLayout);
    auto* img = shadow->Get<Image>();
    EXPECT_EQ(img->Sprite, Art::ShadowSprite());
    EXPECT_FLOAT_EQ(img->PixelsPerUnitMultiplier, 1.4f);
    ExpectColor(img->Color, Theme::Shadow);
    Lay();
    // The card: 16 in, below 20 + 30 + 12, 388 wide, 16 + 50 + 16 high. The shadow: 10 beyond
    // either side, 6 above and 14 below.
    EXPECT_EQ(At(panel), (Rect{16, 62, 388, 82}));
    // From the card's rectangle: 16 - 10 = 6, 62 - 6 = 56, 388 + 2 x 10 = 408 and 82 + 6 + 14 =
    // 102.
    EXPECT_EQ(At(*shadow), (Rect{6, 56, 408, 102}));
    // As a sibling the shadow isn't switched off along with its panel by the tree; it has to
    // follow the panel's state itself.
    panel.SetActive(false);
    Lay();
    EXPECT_FALSE(img->Enabled());
    // Nor does it go with the panel's children. After the next layout only the space may be left.
    panel.Destroy();
    Lay();
    EXPECT_EQ(col->Owner().ChildCount(), 1);
}

// Drawn: the card's face stays its own colour, and the shadow shows along the middle of its edges
// too (its sprite's slicing borders overlap, so the edges stretch the sprite's middle).
TEST_F(Primitives, ShadowsDrawAroundTheFaceNotOverIt) {
    // A white ground, so that any shadow shows as a darker pixel.
    UIX::Stretch(&UIX::Img(root, nullptr, Color::White(), "Bg")->Owner());
    VerticalLayout* col = UIX::Column(root, 0, Padding{16, 16, 62, 0});
    UIX::Stretch(&col->Owner());
    UIX::Space(&UIX::Card(&col->Owner())->Owner(), 50);
    d.Frames(2);
    const Frame& f = d.LastFrame();
    EXPECT_EQ(f.Pixel(210, 100), (Frame::Rgba{255, 255, 255, 255}));  // the card: y 62 to 144
    // The card ends at y 144 and its shadow at 158, so 148 lies in the shadow. At the side the
    // shadow starts at x 6 and the card at 16, so 10 does too. y 300 is clear of both.
    Frame::Rgba below = f.Pixel(210, 148), side = f.Pixel(10, 100), far = f.Pixel(210, 300);
    // Only darker than white is asked for, as the exact shade depends on the sprite and the
    // blending.
    EXPECT_LT(below.G, 255);
    EXPECT_LT(side.G, 255);
    EXPECT_EQ(far, (Frame::Rgba{255, 255, 255, 255}));
}

// A shadow leaves out what its card's opaque face hides, and only while the face does hide it:
// the frame is the same pixel for pixel as with a card that hides nothing (a fade group at full
// alpha on the card stops the shadow from counting on it), in both themes, on a phone's screen.
TEST_F(Primitives, ShadowsLeaveOutOnlyWhatTheirCardHides) {
    // This driver and the root below hide the fixture's own of the same names, so everything here
    // runs on the larger screen.
    Platform::Driver d(1080, 2340);
    Object* big = d.Scene().Create("Canvas");
    big->Add<Platform::Canvas>();
    Object* root = UIX::Stretch(UIX::New("Root", big));
    for (bool dark : {false, true}) {
        // Applied before the rebuild, so that the new objects are made with this theme's colours.
        Theme::Apply(dark);
        UIX::Clear(root);
        UIX::Stretch(&UIX::Img(root, nullptr, Theme::Bg, "Bg")->Owner());
        VerticalLayout* col = UIX::Column(root, 12, Padding{16, 16, 40, 0});
        UIX::Stretch(&col->Owner());
        VerticalLayout* card = UIX::Card(&col->Owner());
        UIX::Space(&card->Owner(), 300);
        Object& panel = card->Owner();
        // The card is the first thing put in the column, so its shadow is child 0.
        auto* shadow = col->Owner().Child(0)->Get<Image>();
        d.Frames(3);
        // Makes sure the first frame was drawn with parts left out; otherwise two whole shadows
        // would be compared and the test would prove nothing.
        EXPECT_EQ(shadow->Hidden.size(), 2u) << dark;
        // A copy, because three more frames are drawn before the comparison.
        Frame left = d.LastFrame();
        panel.Add<FadeGroup>();
        d.Frames(3);
        EXPECT_TRUE(shadow->Hidden.empty()) << dark;
        const Frame& whole = d.LastFrame();
        // Counted rather than checked one by one, so a mismatch gives one failure and not up to
        // 1080 x 2340 of them.
        int differing = 0;
        for (int y = 0; y < whole.Height(); ++y)
            for (int x = 0; x < whole.Width(); ++x) differing += !(left.Pixel(x, y) == whole.Pixel(x, y));
        EXPECT_EQ(differing, 0) << dark;
        // The fade group goes first, so that the scale is the only reason left to draw the shadow
        // whole. At 0.97 the face no longer covers all of its laid-out rectangle.
        panel.Get<FadeGroup>()->Destroy();
        panel.Rt().Scale = {0.97f, 0.97f};
        d.Frames(1);
        EXPECT_TRUE(shadow->Hidden.empty()) << "scaled, " << dark;
    }
}

TEST_F(Primitives, APanelWithoutParentTakesItsShadowFirst) {
    Object* loose = d.Scene().Create("Loose");
    // Added before the shadow, to show that the shadow is put in front of children already there.
    UIX::New("Content", loose);
    Image* img = UIX::Shadow(loose, 8, 2);
    EXPECT_EQ(loose->Child(0), &img->Owner());
    // Offsets count upward, unlike At: grown by 8 and dropped by 2, the bottom is at -8 - 2 = -10
    // and the top at 8 - 2 = 6.
    EXPECT_EQ(img->Owner().Rt().OffsetMin(), (Vec2{-8, -10}));
    EXPECT_EQ(img->Owner().Rt().OffsetMax(), (Vec2{8, 6}));
}

TEST_F(Primitives, CardPaddingRoundsHalfToEven) {
    struct Case {
        float padding;
        int want;
    };
    // 12.5 and 13.5 lie halfway and go to the even neighbours 12 and 14, and 0.5 goes to 0.
    // Rounding halves up would give 13 and 1. 10.6 is no tie and simply goes to 11.
    for (Case c : {Case{16, 16}, Case{12.5f, 12}, Case{13.5f, 14}, Case{10.6f, 11}, Case{0.5f, 0}}) {
        VerticalLayout* card = UIX::Card(root, c.padding, 10, std::nullopt, false);
        EXPECT_EQ(card->Padding.Left, c.want) << c.padding;
        EXPECT_EQ(card->Padding.Bottom, c.want) << c.padding;
        EXPECT_EQ(card->Owner().ChildCount(), 0) << "no shadow";
    }
}

TEST_F(Primitives, ClearThenRebuildInOneFrameLeavesNoOldChildren) {
    VerticalLayout* col = UIX::Column(root, 0);
    UIX::Stretch(&col->Owner());
    for (int i = 0; i < 3; ++i) UIX::Space(&col->Owner(), 100);
    Lay();
    // The old children have to leave the list at once, not at the end of the frame, or the rebuild
    // would share the column with them.
    UIX::Clear(&col->Owner());
    EXPECT_EQ(col->Owner().ChildCount(), 0);
    Object* a = UIX::Space(&col->Owner(), 30);
    Object* b = UIX::Space(&col->Owner(), 30);
    Lay();
    EXPECT_EQ(col->Owner().ChildCount(), 2);
    // Three old spaces still counted would put this one at 300.
    EXPECT_FLOAT_EQ(At(*a).Y, 0);
    EXPECT_FLOAT_EQ(At(*b).Y, 30);
}

TEST_F(Primitives, ScrollAreaHoldsAFittedContentColumn) {
    VerticalLayout* content = UIX::Scroll(root);
    // Scroll hands back the content column, where callers add their things; the scrolling area is
    // its parent.
    Object* area = content->Owner().Parent();
    ASSERT_EQ(area->Name(), "Scroll");
    auto* view = area->Get<ScrollView>();
    EXPECT_FALSE(view->Horizontal);
    EXPECT_TRUE(view->Vertical);
    EXPECT_FLOAT_EQ(view->Elasticity, 0.12f);
    EXPECT_FLOAT_EQ(view->DecelerationRate, 0.12f);
    EXPECT_FLOAT_EQ(view->Sensitivity, 30);
    EXPECT_NE(area->Get<RectMask>(), nullptr);
    EXPECT_EQ(view->Content.Get(), &content->Owner());
    EXPECT_EQ(content->Owner().Name(), "Content");
    EXPECT_EQ(content->Padding.Left, 16);
    EXPECT_EQ(content->Padding.Top, 12);
    EXPECT_EQ(content->Padding.Bottom, 28);
    // Makes the content as tall as its children ask for, which gives the view something to scroll.
    EXPECT_EQ(content->Owner().Get<SizeFitter>()->Vertical, SizeFitter::Fit::Preferred);
    for (int i = 0; i < 20; ++i) UIX::Space(&content->Owner(), 100);
    Lay();
    // 12 + 20 x 100 + 19 x 12 + 28 high, across the width less the side padding.
    EXPECT_FLOAT_EQ(At(content->Owner()).H, 2268);
    EXPECT_FLOAT_EQ(At(*content->Owner().Child(0)).X, 16);
    EXPECT_FLOAT_EQ(At(*content->Owner().Child(0)).W, 388);
    d.Drag(*area, {0, 300}, 10);
    d.Seconds(1);
    // Position counts upward, so content dragged up has a larger Y. A lower bound is enough to
    // show that it followed the finger; where it comes to rest also depends on the deceleration.
    EXPECT_GT(content->Owner().Rt().Position.Y, 100);
}

}  // namespace
}  // namespace Tavrel::UI
