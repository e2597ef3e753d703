/*
 * Makes the building blocks of the interface: bare objects, layout groups, a scrolling area,
 * images, shadows and tap targets. New creates the objects under a parent and puts them on the
 * common layer, and Size attaches the layout element that carries their measurements. Row, Column,
 * Grid and Scroll return the layout component, whose owner is the object to fill with children.
 * Rows and grids mirror themselves when the language runs right to left.
 */
#include "ui/UIX.h"

#include <algorithm>

#include "core/Sink.h"
#include "loc/Loc.h"
#include "platform/RectMask.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "platform/SizeFitter.h"
#include "ui/Art.h"
#include "ui/Feedback.h"
#include "ui/Group.h"
#include "ui/Press.h"
#include "ui/ShadowFit.h"
#include "ui/Theme.h"

namespace Tavrel::UI {

using namespace Platform;

bool UIX::Rtl() { return Core::Loc::Rtl(); }

Object* UIX::New(std::string_view name, Object* parent) {
    Object* o = parent->Scene().Create(std::string(name), parent);
    o->Layer = Layer;
    return o;
}

// Fills the parent less the four margins. The y axis points up, so the lower left corner takes
// left and bottom as they are, while the upper right corner takes right and top negated: margins
// of 10 give {10, 10} and {-10, -10}.
Object* UIX::Stretch(Object* o, float left, float top, float right, float bottom) {
    RectTransform& rt = o->Rt();
    rt.SetAnchors({0, 0}, {1, 1});
    rt.Pivot = {0.5f, 0.5f};
    rt.SetOffsetMin({left, bottom});
    rt.SetOffsetMax({-right, -top});
    return o;
}

// A negative argument leaves that value as it is, while 0 is a real setting. The element is reused
// when present, so a later call can change one measurement and keep the others.
LayoutElement* UIX::Size(Object* c, float w, float h, float flexW, float flexH, float minW, float minH) {
    auto* le = c->Get<LayoutElement>();
    if (!le) le = c->Add<LayoutElement>();
    if (w >= 0) le->PreferredWidth = w;
    if (h >= 0) le->PreferredHeight = h;
    if (flexW >= 0) le->FlexibleWidth = flexW;
    if (flexH >= 0) le->FlexibleHeight = flexH;
    if (minW >= 0) le->MinWidth = minW;
    if (minH >= 0) le->MinHeight = minH;
    return le;
}

// Minimum and preferred size are equal and flex is 0, so the element asks for neither less nor
// more room.
LayoutElement* UIX::Fixed(Object* c, float w, float h) { return Size(c, w, h, 0, 0, w, h); }

Object* UIX::Space(Object* parent, float h, float w) {
    Object* o = New("Space", parent);
    // A positive width also sets the flexible width to 0; otherwise -1 leaves that setting
    // untouched.
    Size(o, w, h, w > 0 ? 0 : -1, 0, w, h);
    return o;
}

// Has no size of its own and a flexible width of 1, so it takes up the spare width of a row and
// pushes its neighbours apart.
Object* UIX::Flex(Object* parent) {
    Object* o = New("Flex", parent);
    Size(o, 0, 0, 1, -1, 0, 0);
    return o;
}

HorizontalLayout* UIX::Row(Object* parent, float spacing, std::optional<Padding> padding, std::string_view name,
                           bool center) {
    bool rtl = Rtl();
    // Children gather at the side where reading begins, and Group receives the same direction
    // flag.
    Align align = center ? (rtl ? Align::MiddleRight : Align::MiddleLeft) : (rtl ? Align::UpperRight : Align::UpperLeft);
    return Group<HorizontalLayout>(New(name, parent), padding.value_or(Padding{}), spacing, align, false, rtl);
}

VerticalLayout* UIX::Column(Object* parent, float spacing, std::optional<Padding> padding, std::string_view name) {
    return Group<VerticalLayout>(New(name, parent), padding.value_or(Padding{}), spacing, Align::UpperCenter, true);
}

GridLayout* UIX::Grid(Object* parent, Vec2 cell, Vec2 spacing, int columns, std::string_view name) {
    auto* g = New(name, parent)->Add<GridLayout>();
    g->CellSize = cell;
    g->Spacing = spacing;
    g->Fixed = GridLayout::Constraint::FixedColumns;
    // Zero and negative counts also become one column.
    g->Count = columns < 2 ? 1 : columns;
    g->StartCorner = Rtl() ? GridLayout::Corner::UpperRight : GridLayout::Corner::UpperLeft;
    g->ChildAlignment = Align::UpperCenter;
    return g;
}

// The result is the content column, not the scrolling area; the area is the parent of the column's
// owner.
VerticalLayout* UIX::Scroll(Object* parent, float spacing, std::optional<Padding> padding) {
    Object* area = Stretch(New("Scroll", parent));
    auto* view = area->Add<ScrollView>();
    // A clear image makes drags anywhere in the area scroll it.
    area->Add<Image>()->Color = Color::Clear();
    area->Add<RectMask>();
    view->Horizontal = false;
    view->Vertical = true;
    view->Motion = ScrollView::Movement::Elastic;
    view->Elasticity = 0.12f;
    view->Inertia = true;
    view->DecelerationRate = 0.12f;
    view->Sensitivity = 30;
    auto* content = Column(area, spacing, padding.value_or(Padding{16, 16, 12, 28}), "Content");
    RectTransform& rt = content->Owner().Rt();
    // Stretched along the top edge with the pivot there too, so added rows extend the content
    // downwards. The width follows the area, and the fitter takes only the height from the
    // children.
    rt.SetAnchors({0, 1}, {1, 1});
    rt.Pivot = {0.5f, 1};
    rt.Position = {0, 0};
    rt.SizeDelta = {0, 0};
    auto* fit = content->Owner().Add<SizeFitter>();
    fit->Vertical = SizeFitter::Fit::Preferred;
    view->Content = content->Owner().Ref();
    return content;
}

// Goes from the last child to the first: a destroyed child leaves the list at once, so counting
// upwards would skip the one that moves into its place.
void UIX::Clear(Object* element) {
    // Destroying detaches at once, so a rebuild in the same frame sees no old children.
    for (int i = element->ChildCount() - 1; i >= 0; --i) element->Child(i)->Destroy();
}

Image* UIX::Img(Object* parent, std::shared_ptr<Sprite> sprite, Color color, std::string_view name) {
    auto* img = New(name, parent)->Add<Image>();
    img->Sprite = std::move(sprite);
    img->Color = color;
    // Images let touches through to what lies behind them; Tap turns this on again for its target.
    img->RaycastTarget = false;
    return img;
}

// The largest centred square as fractions of the picture. For 1600 by 800 it is {0.25, 0, 0.5, 1},
// and for 800 by 1600 {0, 0.25, 1, 0.5}. A height of 0 counts as 1 to avoid dividing by zero.
Platform::Rect UIX::CentredSquare(int w, int h) {
    float a = static_cast<float>(w) / static_cast<float>(std::max(1, h));
    if (a > 1) return {(1 - 1 / a) / 2, 0, 1 / a, 1};
    return {0, (1 - a) / 2, 1, a};
}

// One sliced sprite serves every radius, because the multiplier scales its corners: half the
// radius doubles the multiplier. The floor of 0.5 keeps a radius of 0 from dividing by zero.
void UIX::Radius(Image* image, float radius) {
    image->Sprite = Art::Round();
    image->Kind = Image::Type::Sliced;
    image->PixelsPerUnitMultiplier = Art::CornerPixels / std::max(radius, 0.5f);
}

Image* UIX::Rounded(Object* parent, Color color, float radius, std::string_view name) {
    Image* img = Img(parent, Art::Round(), color, name);
    Radius(img, radius);
    return img;
}

Image* UIX::Icon(Object* parent, std::string_view name, float size, OptColor color) {
    Image* img = Img(parent, Art::Icon(name), color.value_or(Theme::Ink), "Icon");
    img->PreserveAspect = true;
    Fixed(&img->Owner(), size, size);
    return img;
}

// The shadow lies under the panel: as a child it would draw over the panel's own fill and tint the
// whole face (in the dark theme at 38 % black). So it is the sibling just before the panel, kept on
// the panel's rectangle; only a panel without a parent takes it as its first child.
Image* UIX::Shadow(Object* panel, float spread, float drop) {
    Object* parent = panel->Parent();
    Object* o = New("Shadow", parent ? parent : panel);
    // Keeps a layout group on the parent from giving the shadow a slot among the real children.
    Size(o)->IgnoreLayout = true;
    RectTransform& rt = o->Rt();
    rt.SetAnchors({0, 0}, {1, 1});
    rt.Pivot = {0.5f, 0.5f};
    // Grown by the spread on each side, then moved down by the drop: 10 and 4 give {-10, -14} and
    // {10, 6}.
    rt.SetOffsetMin({-spread, -spread - drop});
    rt.SetOffsetMax({spread, spread - drop});
    if (parent) {
        o->SetSiblingIndex(panel->SiblingIndex());
        // Beside the panel, the anchors above span the parent instead, so ShadowFit gets the panel
        // and both distances to follow it.
        auto* fit = o->Add<ShadowFit>();
        fit->Panel = panel->Ref();
        fit->Spread = spread;
        fit->Drop = drop;
    } else {
        o->SetAsFirstSibling();
    }
    auto* img = o->Add<Image>();
    img->Sprite = Art::ShadowSprite();
    img->Kind = Image::Type::Sliced;
    img->PixelsPerUnitMultiplier = 1.4f;
    // The middle slice lies wholly under the panel, so it is not drawn.
    img->FillCenter = !parent;
    img->Color = Theme::Shadow;
    img->RaycastTarget = false;
    return img;
}

// May be called again on the same target: graphic, button and press effect are reused, and the old
// listeners are removed, so one tap does not run earlier actions too.
Platform::Button* UIX::Tap(Object* target, std::function<void()> onClick, bool sound, bool haptic) {
    Graphic* g = target->Get<Graphic>();
    // A touch needs a graphic to land on, so a target without one gets a clear image.
    if (!g) {
        auto* clear = target->Add<Image>();
        clear->Color = Color::Clear();
        g = clear;
    }
    g->RaycastTarget = true;
    auto* button = target->Get<Platform::Button>();
    if (!button) button = target->Add<Platform::Button>();
    button->RemoveAllListeners();
    button->AddListener([action = std::move(onClick), sound, haptic] {
        // Sound and haptics come before the action, so they are given even when it is empty or
        // throws.
        if (sound) Feedback::Sfx("sfx_tap", 0.8f);
        if (haptic) Feedback::Haptic(12, 60);
        if (!action) return;
        // An exception stops here and is passed to the sink by name, so it does not unwind into
        // the button's own code.
        try {
            action();
        } catch (...) {
            Core::Sink::Swallowed("UIX.Tap");
        }
    });
    if (!target->Get<Press>()) target->Add<Press>();
    return button;
}

}  // namespace Tavrel::UI
