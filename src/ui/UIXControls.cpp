/*
 * Builds the pills, round icon buttons, cards, rows, chips and badges that screens place under a
 * parent. A background image or a row comes first, its owner object then receives a layout group
 * or a centred icon, and a tap action is attached to that object last. Nothing is kept between
 * calls: the caller gets the component to adjust, and theme colours are read once during the call,
 * with nothing here to repaint them later.
 */
#include <cmath>

#include "ui/Art.h"
#include "ui/Group.h"
#include "ui/Theme.h"
#include "ui/UIX.h"

namespace Tavrel::UI {

using namespace Platform;

namespace {
struct Look {
    Color Fill, Ink;
};

// Tinted styles put the same hue in the fill and the ink. Soft needs a stronger tint on a dark
// theme, 0.24 against 0.14. Plain leaves the switch and shares the final return, a clear fill with
// accent ink.
Look ButtonLook(BtnStyle style) {
    switch (style) {
        case BtnStyle::Primary: return {Theme::Accent, Theme::AccentInk};
        case BtnStyle::Soft: return {Theme::Soft(Theme::Accent, Theme::Dark ? 0.24f : 0.14f), Theme::Accent};
        case BtnStyle::Ghost: return {Theme::Card, Theme::Ink};
        case BtnStyle::Danger: return {Theme::Soft(Theme::Bad, 0.14f), Theme::Bad};
        case BtnStyle::Gold: return {Theme::Gold, Theme::Brown};
        case BtnStyle::Plain: break;
    }
    return {Color::Clear(), Theme::Accent};
}

// A child image of an element without a layout group, centred at a share of its size.
Image* CentredIcon(Object* parent, std::string_view icon, Color color, float size) {
    Image* img = UIX::Img(parent, Art::Icon(icon), color, "Icon");
    img->PreserveAspect = true;
    img->Owner().Rt().SizeDelta = {size, size};
    return img;
}
}  // namespace

Platform::Button* UIX::Button(Object* parent, std::string_view label, std::function<void()> onClick, BtnStyle style,
                              std::string_view icon, float height, float fontSize) {
    Look look = ButtonLook(style);
    Image* pill = Rounded(parent, look.Fill, height / 2, "Button");
    Object* o = &pill->Owner();
    if (style == BtnStyle::Ghost) {
        // With the radius at half the height the edge's slices cover the whole pill.
        Image* edge = Rounded(o, Theme::Line, height / 2, "Edge");
        edge->FillCenter = false;
        Stretch(&edge->Owner());
        // The pill gets a layout group below, which would otherwise place the edge in line with
        // the icon and label instead of leaving it stretched over the pill.
        Size(&edge->Owner())->IgnoreLayout = true;
        edge->Owner().SetAsFirstSibling();
    }
    Group<HorizontalLayout>(o, {18, 18, 0, 0}, 8, Align::MiddleCenter, false, Rtl());
    if (!icon.empty()) Icon(o, icon, fontSize + 4, look.Ink);
    if (!label.empty()) Label(o, label, fontSize, look.Ink, true, Align::MiddleCenter, false);
    // The minimum width equals the height, so a pill with very little content never gets narrower
    // than a circle: at height 46 the radius is 23 and the width at least 46.
    Size(o, -1, height, -1, 0, height, height);
    return Tap(o, std::move(onClick));
}

Platform::Button* UIX::IconButton(Object* parent, std::string_view icon, std::function<void()> onClick,
                                  OptColor color, float size, OptColor fill) {
    Image* disc = Img(parent, Art::Circle(), fill.value_or(Color::Clear()), "IconButton");
    Fixed(&disc->Owner(), size, size);
    // The disc has no layout group, so the icon keeps its own size: 0.55 of the default 40 gives
    // 22, and the rest of the disc stays as touch area around it.
    CentredIcon(&disc->Owner(), icon, color.value_or(Theme::Ink), 0.55f * size);
    return Tap(&disc->Owner(), std::move(onClick));
}

VerticalLayout* UIX::Card(Object* parent, float padding, float spacing, OptColor color, bool shadow) {
    Image* card = Rounded(parent, color.value_or(Theme::Card), 22, "Card");
    Object* o = &card->Owner();
    if (shadow) Shadow(o, 10, 4);
    // The group's padding is in whole units, so 16.5 becomes 16 and 17.5 becomes 18.
    int pad = static_cast<int>(std::nearbyint(padding));  // ties to even in the default mode
    return Group<VerticalLayout>(o, {pad, pad, pad, pad}, spacing, Align::UpperLeft, true);
}

// The title takes the spare width, which pushes the action text to the end of the row. An onAction
// passed without action text is dropped, as there is no label to attach it to.
HorizontalLayout* UIX::CardHead(Object* card, std::string_view title, std::string_view icon, OptColor iconColor,
                                std::string_view action, std::function<void()> onAction) {
    HorizontalLayout* row = Row(card, 8);
    Object* o = &row->Owner();
    if (!icon.empty()) Icon(o, icon, 20, iconColor.value_or(Theme::Accent));
    FlexLabel(o, title, 17, Theme::Ink, true);
    if (!action.empty()) {
        Platform::Label* a = Label(o, action, 14, Theme::Accent, true, std::nullopt, false);
        Tap(&a->Owner(), std::move(onAction));
    }
    return row;
}

HorizontalLayout* UIX::ListRow(Object* parent, std::string_view icon, Color iconColor, std::string_view title,
                               std::string_view subtitle, std::function<void()> onClick, std::string_view trailing,
                               bool chevron) {
    HorizontalLayout* row = Row(parent, 12, Padding{4, 4, 8, 8});
    Object* o = &row->Owner();
    if (!icon.empty()) Badge(o, icon, iconColor, 38);
    VerticalLayout* col = Column(o, 2);
    // Preferred and minimum width of 0 with a flexible share of 1 give the texts only what the
    // badge, trailing text and chevron leave, so a long title wraps instead of pushing them out.
    Size(&col->Owner(), 0, -1, 1, -1, 0);
    Label(&col->Owner(), title, 15.5f, Theme::Ink, true);
    if (!subtitle.empty()) Label(&col->Owner(), subtitle, 13, Theme::Muted);
    if (!trailing.empty()) Label(o, trailing, 14, Theme::Muted, false, std::nullopt, false);
    // A row without an action gets neither chevron nor tap, whatever the chevron argument says.
    if (onClick) {
        // Mirroring the row moves the icon to the other end but does not turn its picture, so the
        // direction is chosen by name.
        if (chevron) Icon(o, Rtl() ? "chevron-left" : "chevron-right", 18, Theme::Muted);
        Tap(o, std::move(onClick));
    }
    return row;
}

Image* UIX::Chip(Object* parent, std::string_view text, Color color, bool filled, float size) {
    Image* chip = Rounded(parent, filled ? color : Theme::Soft(color, Theme::Dark ? 0.26f : 0.16f), 12, "Chip");
    Object* o = &chip->Owner();
    Group<HorizontalLayout>(o, {10, 10, 3, 4}, 0, Align::MiddleCenter, false);
    Label(o, text, size, filled ? Theme::On(color) : color, true, Align::MiddleCenter, false);
    // A flexible width of 0 keeps the chip as wide as its text when a row has room to spare.
    Size(o, -1, -1, 0);
    return chip;
}

Image* UIX::Badge(Object* parent, std::string_view icon, Color color, float size) {
    Image* badge = Img(parent, Art::Circle(), Theme::Soft(color, Theme::Dark ? 0.26f : 0.18f), "Badge");
    Fixed(&badge->Owner(), size, size);
    CentredIcon(&badge->Owner(), icon, color, 0.55f * size);
    return badge;
}

}  // namespace Tavrel::UI
