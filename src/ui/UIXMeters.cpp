#include <algorithm>

#include "ui/Art.h"
#include "ui/Group.h"
#include "ui/LineFit.h"
#include "ui/Theme.h"
#include "ui/UIX.h"

namespace Tavrel::UI {

using namespace Platform;

namespace {
void Anchor(Object* o, Vec2 min, Vec2 max) {
    RectTransform& rt = o->Rt();
    rt.SetAnchors(min, max);
    rt.SetOffsetMin({0, 0});
    rt.SetOffsetMax({0, 0});
}
}  // namespace

Image* UIX::Bar(Object* parent, double fraction, Color color, float height) {
    Image* track = Rounded(parent, Theme::Track, height / 2, "Bar");
    Size(&track->Owner(), -1, height, 1, 0, -1, height);
    Image* fill = Rounded(&track->Owner(), color, height / 2, "Fill");
    SetBar(fill, fraction);
    return fill;
}

// The fill grows from the start side: the right in right-to-left layout.
void UIX::SetBar(Image* fill, double fraction) {
    float f = static_cast<float>(std::clamp(fraction, 0.0, 1.0));
    if (Rtl())
        Anchor(&fill->Owner(), {1 - f, 0}, {1, 1});
    else
        Anchor(&fill->Owner(), {0, 0}, {f, 1});
    fill->SetEnabled(f > 0.001f);
}

Image* UIX::Ring(Object* parent, double fraction, Color color, float size, std::string_view big,
                 std::string_view small) {
    Object* ring = New("Ring", parent);
    Fixed(ring, size, size);
    Stretch(&Img(ring, Art::Ring(), Theme::Track, "Track")->Owner());
    Image* fill = Img(ring, Art::Ring(), color, "Fill");
    Stretch(&fill->Owner());
    fill->Kind = Image::Type::Filled;
    fill->FillClockwise = !Rtl();
    fill->FillAmount = static_cast<float>(std::clamp(fraction, 0.0, 1.0));
    VerticalLayout* col = Column(ring, 0);
    col->ChildAlignment = Align::MiddleCenter;
    Stretch(&col->Owner(), 0.16f * size, 0.22f * size, 0.16f * size, 0.22f * size);
    // The hole is about 0.67 x size across at its middle and narrower above and below, so the big
    // text keeps to the middle 0.6 and, where it is too wide at its size, shrinks to fit.
    Platform::Label* text = Label(&col->Owner(), big, 0.24f * size, Theme::Ink, true, Align::MiddleCenter, false);
    text->AutoSize = true;
    text->FontSizeMax = 0.24f * size;
    text->FontSizeMin = 0.12f * size;
    text->Margin.Left = text->Margin.Right = 0.04f * size;
    if (!small.empty()) Label(&col->Owner(), small, 0.105f * size, Theme::Muted, false, Align::MiddleCenter, true);
    return fill;
}

VerticalLayout* UIX::Stat(Object* parent, std::string_view icon, Color color, std::string_view value,
                          std::string_view label) {
    Image* tile = Rounded(parent, Theme::Dark ? Theme::Bg2 : Theme::Bg, 16, "Stat");
    Object* o = &tile->Owner();
    auto* v = Group<VerticalLayout>(o, {12, 12, 10, 10}, 2, Align::UpperLeft, true);
    if (!icon.empty()) {
        HorizontalLayout* row = Row(o, 6);
        Icon(&row->Owner(), icon, 18, color);
        Flex(&row->Owner());
    }
    // A label wrapping past the tile's height squeezes the lines above it; text held to the top
    // of its line rather than centred in it keeps the values level across a row of tiles.
    Align top = Rtl() ? Align::UpperRight : Align::UpperLeft;
    Label(o, value, 19, Theme::Ink, true, top, false);
    Platform::Label* text = Label(o, label, 12, Theme::Muted, false, top);
    // A label of one word, as a Japanese one is, shrinks onto its line rather than leave a
    // letter or two alone on the next.
    if (label.find(' ') == std::string_view::npos) {
        text->Wrap = false;
        text->Owner().Add<LineFit>();
    }
    return v;
}

Object* UIX::Chart(Object* parent, const std::vector<double>& values, const std::vector<std::string>& labels,
                   Color color, float height, const std::optional<std::vector<double>>& ghost, OptColor ghostColor) {
    VerticalLayout* chart = Column(parent, 4, std::nullopt, "Chart");
    Object* o = &chart->Owner();
    float spacing = values.size() <= 20 ? 5 : 2;
    bool rtl = Rtl();

    Object* bars = New("Bars", o);
    Size(bars, -1, height, 1, -1, -1, height);
    auto* h = bars->Add<HorizontalLayout>();
    h->Spacing = spacing;
    h->ControlWidth = h->ControlHeight = true;
    h->ExpandWidth = h->ExpandHeight = true;
    h->ChildAlignment = Align::LowerCenter;
    h->Reverse = rtl;

    double m = 0;
    for (double v : values) m = std::max(m, v);
    if (ghost)
        for (double g : *ghost) m = std::max(m, g);
    if (m <= 0) m = 1;
    float inset = ghost ? 0.22f : 0;
    Color ghostFill = ghostColor.value_or(Theme::TrackStrong);

    for (std::size_t i = 0; i < values.size(); ++i) {
        Object* cell = New("Cell", bars);
        if (ghost && i < ghost->size() && (*ghost)[i] > 0) {
            Image* g = Rounded(cell, ghostFill, 3, "Ghost");
            Anchor(&g->Owner(), {0, 0}, {1, static_cast<float>((*ghost)[i] / m)});
        }
        if (values[i] > 0) {
            Image* b = Rounded(cell, color, 3, "Bar");
            Anchor(&b->Owner(), {inset, 0}, {1 - inset, static_cast<float>(std::max(values[i] / m, 0.02))});
        }
    }

    if (!labels.empty()) {
        Object* row = New("Labels", o);
        Group<HorizontalLayout>(row, {}, spacing, Align::UpperLeft, true, rtl);
        for (const auto& text : labels) {
            Platform::Label* t = Label(row, text, 10.5f, Theme::Muted, false, Align::MiddleCenter, false);
            t->OverflowMode = Platform::Label::Overflow::Visible;
            // Equal shares, so each label stands under its bar whatever its length.
            Size(&t->Owner(), 0, -1, 1, -1, 0);
        }
    }
    return o;
}

Platform::Label* UIX::Empty(Object* parent, std::string_view text, std::string_view icon) {
    VerticalLayout* col = Column(parent, 6, Padding{8, 8, 18, 18});
    col->ChildAlignment = Align::MiddleCenter;
    Icon(&col->Owner(), icon, 30, Theme::Soft(Theme::Muted, 0.6f));
    return Label(&col->Owner(), text, 14, Theme::Muted, false, Align::MiddleCenter, true);
}

}  // namespace Tavrel::UI
