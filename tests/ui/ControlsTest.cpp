/*
 * Checks the shared widget builders of UIX by building each widget under the fixture's root and
 * reading back the objects, colours, anchors and texts that result. Tests that depend on geometry
 * first give the widget a known rectangle, then run a layout pass or some frames, and only then
 * measure or tap. Language and theme are shared state that the builders depend on, so a test sets
 * them before it builds. Where a builder returns a setter, the tests use it between real taps to
 * tell a change made by code from one made by the user.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Image.h"
#include "platform/Label.h"
#include "UiFixture.h"

namespace Tavrel::UI {
namespace {

using namespace Platform;
using Controls = UiTest;

Color A(Color c, float a) { return c.WithAlpha(a); }

TEST_F(Controls, ButtonLooksInBothThemes) {
    struct Case {
        const char* name;
        BtnStyle style;
        bool dark;
        // These are functions rather than stored colours because the table is built before the
        // loop applies a theme. A plain Color here would keep the value of whichever theme was
        // active at that moment.
        Color (*fill)();
        Color (*ink)();
    };
    // Soft is the style whose tint depends on the theme, 0.14 in light and 0.24 in dark, while
    // Danger stays at 0.14 in both. The row that casts 9 to a style expects the same look as
    // Plain.
    const Case cases[] = {
        {"primary", BtnStyle::Primary, false, [] { return Theme::Accent; }, [] { return Theme::AccentInk; }},
        {"soft light", BtnStyle::Soft, false, [] { return A(Theme::Accent, 0.14f); }, [] { return Theme::Accent; }},
        {"soft dark", BtnStyle::Soft, true, [] { return A(Theme::Accent, 0.24f); }, [] { return Theme::Accent; }},
        {"ghost", BtnStyle::Ghost, false, [] { return Theme::Card; }, [] { return Theme::Ink; }},
        {"danger light", BtnStyle::Danger, false, [] { return A(Theme::Bad, 0.14f); }, [] { return Theme::Bad; }},
        {"danger dark", BtnStyle::Danger, true, [] { return A(Theme::Bad, 0.14f); }, [] { return Theme::Bad; }},
        {"plain", BtnStyle::Plain, false, [] { return Color::Clear(); }, [] { return Theme::Accent; }},
        {"unknown", static_cast<BtnStyle>(9), true, [] { return Color::Clear(); }, [] { return Theme::Accent; }},
        {"gold", BtnStyle::Gold, true, [] { return Theme::Gold; }, [] { return Theme::Brown; }},
    };
    for (const Case& c : cases) {
        // The theme must be in force before the button is built and before fill() and ink() run,
        // so that both sides of the comparison use the same palette.
        Theme::Apply(c.dark);
        Button* b = UIX::Button(root, "Go", [] {}, c.style, "star");
        Object& o = b->Owner();
        EXPECT_EQ(o.Name(), "Button") << c.name;
        ExpectColor(o.Get<Image>()->Color, c.fill(), c.name);
        ExpectColor(o.Find("Text")->Get<Label>()->Color, c.ink(), c.name);
        ExpectColor(o.Find("Icon")->Get<Image>()->Color, c.ink(), c.name);
    }
    // The last row of the table leaves the dark theme on, so light is put back here.
    Theme::Apply(false);
}

TEST_F(Controls, ButtonShapeAndGhostEdge) {
    Button* b = UIX::Button(root, "Ghost", [] {}, BtnStyle::Ghost, {}, 40, 14);
    Object& o = b->Owner();
    auto* le = o.Get<LayoutElement>();
    EXPECT_EQ(le->PreferredHeight, 40);
    EXPECT_EQ(le->MinHeight, 40);
    EXPECT_EQ(le->MinWidth, 40);
    EXPECT_EQ(le->FlexibleHeight, 0);
    EXPECT_FLOAT_EQ(o.Get<Image>()->PixelsPerUnitMultiplier, 48.f / 20);
    // The edge has to be the first child, ahead of the text. It is an outline with no filled
    // centre, and it ignores layout so that it takes no room beside the text.
    Object* edge = o.Child(0);
    ASSERT_EQ(edge->Name(), "Edge");
    EXPECT_FALSE(edge->Get<Image>()->FillCenter);
    ExpectColor(edge->Get<Image>()->Color, Theme::Line);
    EXPECT_TRUE(edge->Get<LayoutElement>()->IgnoreLayout);
    Label* t = o.Find("Text")->Get<Label>();
    EXPECT_FLOAT_EQ(t->FontSize, 14);
    EXPECT_EQ(t->OverflowMode, Label::Overflow::Ellipsis);
    // An empty icon name must create no Icon object at all, not an empty one.
    EXPECT_EQ(o.Find("Icon"), nullptr);
}

TEST_F(Controls, BarsFillFromTheStartSide) {
    struct Case {
        const char* lang;
        double fraction;
        float min, max;
        bool drawn;
    };
    // Fractions are clamped to 0..1 and become anchors. In Persian the bar grows from the right,
    // so 0.3 runs from 0.7 to 1. A sliver of 0.0005 keeps its anchors but is not drawn, while
    // 0.002 is, so the cut-off lies between the two.
    const Case cases[] = {
        {"en", 0.3, 0, 0.3f, true},        {"fa", 0.3, 0.7f, 1, true},     {"en", 0.0005, 0, 0.0005f, false},
        {"en", 1.5, 0, 1, true},           {"fa", 1.5, 0, 1, true},        {"en", -2, 0, 0, false},
        {"en", 0.002, 0, 0.002f, true},
    };
    for (const Case& c : cases) {
        Core::Loc::Lang = c.lang;
        Image* fill = UIX::Bar(root, c.fraction, Theme::Ok);
        auto& rt = fill->Owner().Rt();
        std::string what = std::string(c.lang) + " " + std::to_string(c.fraction);
        // The tolerance absorbs rounding between the double fraction and the float anchors, for
        // example in the mirrored 1 - 0.3.
        EXPECT_NEAR(rt.AnchorMin.X, c.min, 1e-6) << what;
        EXPECT_NEAR(rt.AnchorMax.X, c.max, 1e-6) << what;
        EXPECT_EQ(rt.AnchorMin.Y, 0) << what;
        EXPECT_EQ(rt.AnchorMax.Y, 1) << what;
        // Both offsets must be zero, otherwise the fill's size would no longer follow from its
        // anchors alone.
        EXPECT_EQ(rt.OffsetMin(), (Vec2{0, 0})) << what;
        EXPECT_EQ(rt.OffsetMax(), (Vec2{0, 0})) << what;
        EXPECT_EQ(fill->Enabled(), c.drawn) << what;
        // The layout size belongs to the fill's parent, the full-length track, so a change of
        // fraction never alters the room the bar takes.
        auto* le = fill->Owner().Parent()->Get<LayoutElement>();
        EXPECT_EQ(le->PreferredHeight, 10);
        EXPECT_EQ(le->FlexibleWidth, 1);
        EXPECT_EQ(le->FlexibleHeight, 0);
    }
    Core::Loc::Lang = "en";
    Image* fill = UIX::Bar(root, 0, Theme::Ok);
    EXPECT_FALSE(fill->Enabled());
    // A bar built at 0 starts with its fill disabled, so SetBar has to enable the image again as
    // well as move the anchor.
    UIX::SetBar(fill, 0.5);
    EXPECT_TRUE(fill->Enabled());
    EXPECT_FLOAT_EQ(fill->Owner().Rt().AnchorMax.X, 0.5f);
}

TEST_F(Controls, RingsTurnClockwiseOrAgainstInPersian) {
    Image* fill = UIX::Ring(root, 1.7, Theme::Sky, 100, "12", "min");
    EXPECT_EQ(fill->Kind, Image::Type::Filled);
    EXPECT_TRUE(fill->FillClockwise);
    // 1.7 is clamped to a full turn.
    EXPECT_FLOAT_EQ(fill->FillAmount, 1);
    Object* ring = fill->Owner().Parent();
    EXPECT_EQ(ring->Get<LayoutElement>()->PreferredWidth, 100);
    EXPECT_EQ(ring->Find("Track")->Get<Image>()->Sprite, Art::Ring());
    Object* col = ring->Find("Column");
    EXPECT_EQ(col->Rt().OffsetMin(), (Vec2{16, 22}));
    EXPECT_EQ(col->Rt().OffsetMax(), (Vec2{-16, -22}));
    // The first text is sized from the ring: 0.24 x 100 = 24.
    EXPECT_FLOAT_EQ(col->Child(0)->Get<Label>()->FontSize, 24);
    EXPECT_FLOAT_EQ(col->Child(1)->Get<Label>()->FontSize, 10.5f);
    Core::Loc::Lang = "fa";
    // The direction is chosen from the language when the ring is built, so this needs a new ring
    // after the switch to Persian.
    Image* rtl = UIX::Ring(root, 0.25, Theme::Sky, 80, "x", "");
    EXPECT_FALSE(rtl->FillClockwise);
    EXPECT_FLOAT_EQ(rtl->FillAmount, 0.25f);
    // An empty caption makes no second label, which leaves only the big text in the column.
    EXPECT_EQ(rtl->Owner().Parent()->Find("Column")->ChildCount(), 1);
}

// The ring's hole is 0.67 x size across at its middle: the big text's glyphs keep inside the middle
// 0.6, shrinking from 0.24 x size only where the text would not fit there.
TEST_F(Controls, RingsShrinkTheirBigTextToKeepItInsideTheHole) {
    struct Case {
        const char* name;
        const char* lang;
        const char* text;
        bool shrinks;
    };
    const Case cases[] = {
        {"a short count keeps its size", "en", "12", false},
        {"minutes and seconds in Persian digits", "fa", "\u06F3\u06F2:\u06F5\u06F3", true},
        {"hours, minutes and seconds", "en", "12:34:56", true},
        {"full-width digits from the Japanese face", "ja", "\uFF11\uFF12\uFF1A\uFF13", true},
        {"a Persian count that fits keeps its size", "fa", "\u06F1\u06F2/\u06F1\u06F5", false},
    };
    const float size = 230;
    for (const Case& c : cases) {
        Core::Loc::Lang = c.lang;
        // The stretched row gives the ring a real place on the screen, which the glyph positions
        // below are measured against.
        Object* row = UIX::Stretch(&UIX::Row(root, 0)->Owner());
        Image* fill = UIX::Ring(row, 0.5, Theme::Sky, size, c.text, "left");
        Lay();
        Object* ring = fill->Owner().Parent();
        Label* big = ring->Find("Column")->Child(0)->Get<Label>();
        // FontSize keeps the nominal 0.24 x 230 = 55.2 in every case. Shrinking shows only in
        // UsedFontSize, which is known after layout.
        EXPECT_FLOAT_EQ(big->FontSize, 55.2f) << c.name;
        if (c.shrinks) EXPECT_LT(big->UsedFontSize(), 55.2f) << c.name;
        else EXPECT_FLOAT_EQ(big->UsedFontSize(), 55.2f) << c.name;
        const TextLayout& laid = big->Laid();
        // The start position below is worked out for a single centred line, so a wrapped text
        // would make the measurements meaningless.
        ASSERT_EQ(laid.Lines.size(), 1u) << c.name;
        const Rect box = At(big);
        const float centre = At(*ring).X + size / 2;
        // The left end of the centred line: the width left over after both margins and the text is
        // split evenly on the two sides.
        const float start = box.X + big->Margin.Left + (box.W - big->Margin.Left - big->Margin.Right - laid.Width) / 2;
        int drawn = 0;
        for (const auto& ch : laid.Chars) {
            // Characters without a glyph and hidden ones put no ink on the screen, so they cannot
            // leave the hole.
            if (!ch.Glyph || ch.Hidden) continue;
            ++drawn;
            // Glyph metrics are in units of the font's own point size, and this scales them to the
            // size really used. It is worked out per character because each one names its own
            // font.
            float s = ch.Size / ch.Owner->PointSize();
            float left = start + ch.X + ch.Glyph->Left * s, right = left + ch.Glyph->Width * s;
            // The middle 0.6 of the ring reaches 0.3 x 230 = 69 to each side of the centre. The
            // ink of each glyph is checked, not its advance width.
            EXPECT_GE(left, centre - 0.3f * size - 0.01f) << c.name;
            EXPECT_LE(right, centre + 0.3f * size + 0.01f) << c.name;
        }
        // Without this, a text that laid out no visible glyphs would pass the loop above
        // unnoticed.
        EXPECT_GE(drawn, 2) << c.name;
        UIX::Clear(root);
    }
}

// Where the knob must sit: anchorX is the side it hangs from, 0 for left and 1 for right, and
// offset moves it inwards from there. So 1 with -14 puts it 14 units in from the right edge.
struct SwitchCase {
    const char* lang;
    bool on;
    float anchorX, offset;
};

TEST_F(Controls, SwitchKnobSidesAndTaps) {
    // On: knob at the right in left-to-right layout, at the left in Persian.
    const SwitchCase cases[] = {
        {"en", true, 1, -14}, {"en", false, 0, 14}, {"fa", true, 0, 14}, {"fa", false, 1, -14}};
    for (const SwitchCase& c : cases) {
        Core::Loc::Lang = c.lang;
        // The switch is looked up by name below, so the one from the previous case has to go
        // first.
        UIX::Clear(root);
        UIX::Switch(root, c.on, nullptr);
        Object* sw = root->Find("Switch");
        Object* knob = sw->Find("Knob");
        std::string what = std::string(c.lang) + (c.on ? " on" : " off");
        EXPECT_EQ(knob->Rt().AnchorMin, (Vec2{c.anchorX, 0.5f})) << what;
        EXPECT_EQ(knob->Rt().AnchorMax, (Vec2{c.anchorX, 0.5f})) << what;
        EXPECT_EQ(knob->Rt().Position, (Vec2{c.offset, 0})) << what;
        EXPECT_EQ(knob->Rt().SizeDelta, (Vec2{22, 22})) << what;
        ExpectColor(sw->Get<Image>()->Color, c.on ? Theme::Accent : Theme::TrackStrong, what);
    }
}

TEST_F(Controls, SwitchTapTogglesWithItsOwnSoundAndTheSetterIsQuiet) {
    std::vector<bool> changes;
    // The callback must hear of taps only; the returned setter changes the state without calling
    // it.
    auto set = UIX::Switch(root, false, [&](bool v) { changes.push_back(v); });
    Object* sw = root->Find("Switch");
    // The switch needs a known rectangle and a layout pass before a tap can land on it.
    UIX::Stretch(sw, 100, 100, 100, 700);
    Lay();
    d.Tap(*sw);
    EXPECT_EQ(changes, (std::vector<bool>{true}));
    // One tap asks for exactly these two cues, in this order.
    EXPECT_EQ(Feedback::Asked(),
              (std::deque<Feedback::Cue>{{"", 0, 12, 60}, {"sfx_toggle", 0.8f, 0, 0}}));
    ExpectColor(sw->Get<Image>()->Color, Theme::Accent);
    set(false);
    EXPECT_EQ(changes.size(), 1u);
    // Still the two cues of the tap: the setter repaints the switch but asks for no feedback.
    EXPECT_EQ(Feedback::Asked().size(), 2u);
    ExpectColor(sw->Get<Image>()->Color, Theme::TrackStrong);
    d.Tap(*sw);
    // The second tap reports true again because set(false) had turned the switch off. If the
    // setter only repainted, the tap would report false.
    EXPECT_EQ(changes, (std::vector<bool>{true, true}));
}

TEST_F(Controls, ChartScaleSpacingAndGhosts) {
    // Builds n equal bars and reads the gap between them, which narrows from 5 to 2 once there are
    // more than 20.
    auto spacing = [&](std::size_t n) {
        Object* chart = UIX::Chart(root, std::vector<double>(n, 1), {}, Theme::Violet);
        return chart->Find("Bars")->Get<HorizontalLayout>()->Spacing;
    };
    EXPECT_EQ(spacing(20), 5);
    EXPECT_EQ(spacing(21), 2);

    // The largest value is 100: one hundredth still draws 0.02 of the height, 0 draws nothing.
    Object* chart = UIX::Chart(root, {100, 1, 0, 50}, {"a", "b"}, Theme::Violet, 120);
    Object* bars = chart->Find("Bars");
    EXPECT_EQ(bars->Get<LayoutElement>()->PreferredHeight, 120);
    ASSERT_EQ(bars->ChildCount(), 4);
    // A bar's height is its upper anchor, a share of its cell from 0 to 1.
    auto top = [&](int i) { return bars->Child(i)->Find("Bar")->Rt().AnchorMax.Y; };
    EXPECT_FLOAT_EQ(top(0), 1);
    EXPECT_FLOAT_EQ(top(1), 0.02f);
    // The value 0 still gets its cell, which stays empty, so the bars after it keep their places.
    EXPECT_EQ(bars->Child(2)->ChildCount(), 0);
    EXPECT_FLOAT_EQ(top(3), 0.5f);
    EXPECT_EQ(bars->Child(1)->Find("Bar")->Rt().AnchorMin.X, 0);
    // The labels follow their own list, so two labels under four bars are allowed.
    EXPECT_EQ(chart->Find("Labels")->ChildCount(), 2);

    // A ghost above every value sets the scale; with ghosts the bars are inset 0.22 a side.
    Object* g = UIX::Chart(root, {10, 20}, {}, Theme::Violet, 110, std::vector<double>{40, 0, 5});
    Object* gb = g->Find("Bars");
    EXPECT_EQ(g->Find("Labels"), nullptr);
    Object* cell0 = gb->Child(0);
    EXPECT_FLOAT_EQ(cell0->Find("Ghost")->Rt().AnchorMax.Y, 1);
    ExpectColor(cell0->Find("Ghost")->Get<Image>()->Color, Theme::TrackStrong);
    // The scale is the ghost of 40, not the largest value of 20, so 10 reaches 10 / 40 = 0.25 and
    // 20 reaches 0.5.
    EXPECT_FLOAT_EQ(cell0->Find("Bar")->Rt().AnchorMax.Y, 0.25f);
    EXPECT_FLOAT_EQ(cell0->Find("Bar")->Rt().AnchorMin.X, 0.22f);
    EXPECT_FLOAT_EQ(cell0->Find("Bar")->Rt().AnchorMax.X, 0.78f);
    EXPECT_EQ(gb->Child(1)->Find("Ghost"), nullptr);  // a ghost of 0 draws nothing
    EXPECT_FLOAT_EQ(gb->Child(1)->Find("Bar")->Rt().AnchorMax.Y, 0.5f);

    // With no value above zero there is no maximum to scale by. The cells must still be made, and
    // zero and negative values alike draw nothing.
    Object* empty = UIX::Chart(root, {0, 0, -3}, {}, Theme::Violet);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(empty->Find("Bars")->Child(i)->ChildCount(), 0);
}

TEST_F(Controls, StatTileLabelsOfOneWordKeepToOneLine) {
    struct Case {
        const char* Name;
        const char* Lang;
        const char* Label;
        float Width;  // of the tile: a quarter or a third of a card on a phone
        int Lines;
    };
    // Japanese is written without spaces, so a line could break inside a word. Those rows must
    // stay on one line even in a narrow tile, while the English phrase may wrap at its spaces.
    const Case cases[] = {
        {"a Japanese word a little too wide", "ja", "\u5B8C\u4E86\u30BF\u30B9\u30AF", 82, 1},  // "tasks done"
        {"a longer Japanese phrase", "ja", "\u5148\u6708\u306E\u540C\u3058\u65E5\u307E\u3067", 113, 1},
        {"an English phrase wraps at its spaces", "en", "Last month at this point", 113, 2},
    };
    for (const Case& c : cases) {
        Core::Loc::Lang = c.Lang;
        UIX::Clear(root);
        Object* grid = &UIX::Grid(root, {c.Width, 86}, {6, 6}, 3)->Owner();
        Object* tile = &UIX::Stat(grid, {}, Theme::Ok, "0", c.Label)->Owner();
        d.Frames(2);
        Label* label = nullptr;
        // The tile holds the value and the label as separate texts, so the label is picked out by
        // its content.
        for (int i = 0; i < tile->ChildCount(); ++i)
            if (auto* l = tile->Child(i)->Get<Label>(); l && l->Value == c.Label) label = l;
        ASSERT_NE(label, nullptr) << c.Name;
        EXPECT_EQ(static_cast<int>(label->Laid().Lines.size()), c.Lines) << c.Name;
        Rect cell = At(*tile), text = At(label->Owner());
        EXPECT_LE(text.Y + text.H, cell.Y + cell.H + 0.5f) << c.Name << ": the label stays inside its tile";
        // A single line could also be had by spilling over the sides, so the width is checked too.
        EXPECT_LE(label->Laid().Width, text.W + 0.5f) << c.Name;
    }
}

// Where a label's lines are drawn from the top: the block sits in the label's rectangle by the
// vertical part of its alignment.
float DrawnTop(const Label& l) {
    Rect r = Space::TopLeft(l.Owner());
    // Alignment values run in rows of three, so dividing by 3 gives top, middle or bottom as 0, 1
    // or 2, and the share of spare height above the text is 0, 0.5 or 1.
    float share = (static_cast<int>(l.Alignment) / 3) * 0.5f;
    // If the text is taller than its rectangle the spare height is negative, and a centred block
    // then starts above the rectangle's top.
    return r.Y + l.Margin.Top + (r.H - l.Margin.Top - l.Margin.Bottom - l.Laid().ShownHeight) * share;
}

TEST_F(Controls, StatTileValuesStayLevelWhenALabelWraps) {
    // Four tiles a quarter of a card wide: the last label wraps onto a second line and makes its
    // tile overfull; its value must be drawn where the other three are.
    Core::Loc::Lang = "en";
    UIX::Clear(root);
    Object* grid = &UIX::Grid(root, {82, 72}, {6, 6}, 4)->Owner();
    std::vector<Object*> tiles;
    for (const char* label : {"Total XP", "Coins", "Gems", "Tasks done"})
        tiles.push_back(&UIX::Stat(grid, {}, Theme::Ok, "0", label)->Owner());
    d.Frames(2);
    Label* wrapped = tiles[3]->Child(1)->Get<Label>();
    ASSERT_NE(wrapped, nullptr);
    // Guards the premise: if this label fitted on one line, the checks below would pass without
    // testing a wrapped one.
    ASSERT_EQ(wrapped->Laid().Lines.size(), 2u) << "the fixture needs a label that wraps";
    // The first tile, whose label is short, sets the level that the others are compared with.
    const float level = DrawnTop(*tiles[0]->Child(0)->Get<Label>());
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const Label& value = *tiles[i]->Child(0)->Get<Label>();
        const Label& label = *tiles[i]->Child(1)->Get<Label>();
        EXPECT_NEAR(DrawnTop(value), level, 0.01f) << i;
        // The label may start no higher than the baseline of the value's first line, so the two
        // texts do not run into each other.
        EXPECT_GE(DrawnTop(label), DrawnTop(value) + value.Laid().Lines[0].Baseline) << i << ": below its value";
        Rect tile = At(*tiles[i]);
        EXPECT_LE(DrawnTop(label) + label.Laid().ShownHeight, tile.Y + tile.H + 0.5f) << i << ": inside its tile";
    }
}

TEST_F(Controls, ChartsPutTheFirstValueAtTheStartSide) {
    for (const char* lang : {"en", "fa"}) {
        Core::Loc::Lang = lang;
        UIX::Clear(root);
        VerticalLayout* col = UIX::Column(root);
        UIX::Stretch(&col->Owner());
        Object* chart = UIX::Chart(&col->Owner(), {1, 2, 3, 4}, {"1", "2", "3", "4"}, Theme::Violet);
        Lay();
        Object* bars = chart->Find("Bars");
        Object* labels = chart->Find("Labels");
        // Four cells of (420 - 3 x 5) / 4 = 101.25 across the width.
        float first = At(*bars->Child(0)).X, last = At(*bars->Child(3)).X;
        // The child order is the same in both languages and only the positions are mirrored. The
        // far cell starts at 3 x (101.25 + 5) = 318.75, which holds the last value in English and
        // the first in Persian.
        if (Core::Loc::Rtl()) {
            EXPECT_FLOAT_EQ(first, 318.75f) << lang;
            EXPECT_FLOAT_EQ(last, 0) << lang;
        } else {
            EXPECT_FLOAT_EQ(first, 0) << lang;
            EXPECT_FLOAT_EQ(last, 318.75f) << lang;
        }
        // Each label must start exactly where its bar's cell does, in either direction.
        for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(At(*labels->Child(i)).X, At(*bars->Child(i)).X) << lang << i;
    }
}

TEST_F(Controls, SegmentedReportsEveryTapAndPaints) {
    std::vector<int> got;
    auto set = UIX::Segmented(root, {"Day", "Week", "Month"}, 1, [&](int i) { got.push_back(i); });
    Object* seg = root->Find("Segmented");
    UIX::Stretch(seg, 20, 100, 20, 740);
    Lay();
    auto pill = [&](int i) { return seg->Child(i)->Get<Image>(); };
    auto text = [&](int i) { return seg->Child(i)->Find("Text")->Get<Label>(); };
    ExpectColor(pill(1)->Color, Theme::Card);
    ExpectColor(text(1)->Color, Theme::Ink);
    ExpectColor(pill(0)->Color, Color::Clear());
    ExpectColor(text(0)->Color, Theme::Muted);
    // This segment is already selected, yet the tap is still reported, which is why the list below
    // begins with 1.
    d.Tap(*seg->Child(1));
    d.Tap(*seg->Child(2));
    EXPECT_EQ(got, (std::vector<int>{1, 2}));
    ExpectColor(pill(2)->Color, Theme::Card);
    ExpectColor(pill(1)->Color, Color::Clear());
    set(0);
    // The setter moves the highlight without reporting, so the two taps remain the only entries.
    EXPECT_EQ(got.size(), 2u);
    ExpectColor(pill(0)->Color, Theme::Card);
    ExpectColor(text(2)->Color, Theme::Muted);
}

TEST_F(Controls, WeekdaysReportASortedCopy) {
    // Deliberately out of order, so the reports show that the control sorts its result.
    std::vector<int> days{5, 1};
    std::vector<std::vector<int>> got;
    UIX::Weekdays(root, days, [&](std::vector<int> v) { got.push_back(v); });
    Object* row = root->Find("Row");
    UIX::Stretch(row, 0, 100, 0, 760);
    Lay();
    ASSERT_EQ(row->ChildCount(), 7);
    // English weeks start on Monday: pill 0 is Monday (1), pill 2 Wednesday (3), pill 4 Friday (5).
    ExpectColor(row->Child(0)->Get<Image>()->Color, Theme::Accent);
    ExpectColor(row->Child(0)->Find("Text")->Get<Label>()->Color, Theme::AccentInk);
    ExpectColor(row->Child(1)->Get<Image>()->Color, Theme::Track);
    d.Tap(*row->Child(2));
    d.Tap(*row->Child(0));
    d.Tap(*row->Child(6));
    // Tapping Wednesday adds 3, tapping Monday removes 1, and the last pill is Sunday, which is
    // day 0 and so sorts to the front.
    EXPECT_EQ(got, (std::vector<std::vector<int>>{{1, 3, 5}, {3, 5}, {0, 3, 5}}));
    // The caller's list keeps its order and content, because the control works on a copy of its
    // own.
    EXPECT_EQ(days, (std::vector<int>{5, 1}));
    ExpectColor(row->Child(0)->Get<Image>()->Color, Theme::Track);
    EXPECT_EQ(row->Child(0)->Get<LayoutElement>()->PreferredHeight, 36);
    EXPECT_EQ(row->Child(0)->Find("Text")->Get<Label>()->Value, Core::Loc::WeekdayLetter(1));
}

TEST_F(Controls, WeekdaysInPersianStartOnSaturdayAtTheRight) {
    Core::Loc::Lang = "fa";
    UIX::Weekdays(root, std::nullopt, nullptr);
    Object* row = root->Find("Row");
    UIX::Stretch(row);
    Lay();
    // The first child is Saturday, day 6, in Persian.
    EXPECT_EQ(row->Child(0)->Find("Text")->Get<Label>()->Value, Core::Loc::WeekdayLetter(6));
    EXPECT_GT(At(*row->Child(0)).X, At(*row->Child(6)).X);
    // The first pill's right edge touches the right side of the 420 wide screen, so the row is
    // mirrored and leaves no gap there.
    EXPECT_FLOAT_EQ(At(*row->Child(0)).X + At(*row->Child(0)).W, 420);
}

TEST_F(Controls, StepperStopsAtItsLimitsAndReportsAgain) {
    std::vector<int> got;
    // The start value of 12 lies above the limit of 10; the range is 0 to 10 in steps of 4.
    Label* shown = UIX::Stepper(root, 12, 0, 10, 4, [](int v) { return std::to_string(v) + " min"; },
                                [&](int v) { got.push_back(v); });
    EXPECT_EQ(shown->Value, "10 min");  // clamped
    Object* row = root->Find("Row");
    UIX::Stretch(row, 0, 100, 0, 700);
    Lay();
    Object* minus = row->Child(0);
    Object* plus = row->Child(2);
    d.Tap(*plus);
    d.Tap(*minus);
    d.Tap(*minus);
    d.Tap(*minus);
    d.Tap(*minus);
    // Plus at the upper limit reports 10 again. Then 10 - 4 = 6 and 6 - 4 = 2, after which 2 - 4
    // is clamped to 0, and the last tap reports 0 once more.
    EXPECT_EQ(got, (std::vector<int>{10, 6, 2, 0, 0}));
    EXPECT_EQ(shown->Value, "0 min");
    EXPECT_EQ(shown->Owner().Get<LayoutElement>()->MinWidth, 60);
    ExpectColor(minus->Get<Image>()->Color, A(Theme::Accent, 0.14f));
    EXPECT_EQ(minus->Get<LayoutElement>()->PreferredWidth, 38);
}

TEST_F(Controls, FieldsShowADashForNothingAndTapOnlyWithAnAction) {
    int taps = 0;
    Label* v = UIX::Field(root, "Name", "", [&] { ++taps; }, "pen-line", "A hint");
    // An empty value is shown as a dash, so the box is never blank.
    EXPECT_EQ(v->Value, "\u2014");
    Object* col = root->Find("Column");
    UIX::Stretch(col, 0, 100, 0, 0);
    Lay();
    Object* box = col->Find("Box");
    ASSERT_NE(box->Get<Button>(), nullptr);
    d.Tap(*box);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(col->ChildCount(), 3);  // label, box, hint
    ExpectColor(box->Get<Image>()->Color, Theme::Bg);
    Theme::Apply(true);
    // Built after the switch to dark, where the box uses Bg2 in place of Bg.
    Label* plain = UIX::Field(root, "", "Set", nullptr);
    Object* box2 = plain->Owner().Parent();
    // Without an action the box gets no Button.
    EXPECT_EQ(box2->Get<Button>(), nullptr);
    ExpectColor(box2->Get<Image>()->Color, Theme::Bg2);
    // An empty name and no hint add no labels, which leaves the box as the column's only child.
    EXPECT_EQ(box2->Parent()->ChildCount(), 1);
}

TEST_F(Controls, ChipsAndBadgesTakeTheirColour) {
    Color gold = Theme::Gold;
    // A filled chip takes the colour solid with a fixed dark ink. The default chip below uses a
    // faint tint of the colour with the text in the full colour.
    Image* filled = UIX::Chip(root, "Gold", gold, true);
    ExpectColor(filled->Color, gold);
    ExpectColor(filled->Owner().Find("Text")->Get<Label>()->Color, Theme::Hex("#3B2A2D"));
    Image* soft = UIX::Chip(root, "Blue", Theme::Info);
    ExpectColor(soft->Color, A(Theme::Info, 0.16f));
    ExpectColor(soft->Owner().Find("Text")->Get<Label>()->Color, Theme::Info);
    EXPECT_EQ(soft->Owner().Get<LayoutElement>()->FlexibleWidth, 0);
    Image* badge = UIX::Badge(root, "star", Theme::Ok);
    ExpectColor(badge->Color, A(Theme::Ok, 0.18f));
    ExpectColor(badge->Owner().Find("Icon")->Get<Image>()->Color, Theme::Ok);
    EXPECT_EQ(badge->Owner().Find("Icon")->Rt().SizeDelta, (Vec2{38 * 0.55f, 38 * 0.55f}));
    // Both tints grow stronger in the dark theme, from 0.16 for chips and 0.18 for badges to 0.26
    // for each.
    Theme::Apply(true);
    ExpectColor(UIX::Chip(root, "x", Theme::Info)->Color, A(Theme::Info, 0.26f));
    ExpectColor(UIX::Badge(root, "star", Theme::Ok)->Color, A(Theme::Ok, 0.26f));
}

TEST_F(Controls, ListRowsTapWithAChevronOnlyWithAnAction) {
    struct Case {
        const char* lang;
        bool action;
        const char* chevron;
    };
    for (const Case& c : {Case{"en", true, "Icons/chevron-right"}, Case{"fa", true, "Icons/chevron-left"},
                          Case{"en", false, nullptr}}) {
        Core::Loc::Lang = c.lang;
        UIX::Clear(root);
        int taps = 0;
        // Left empty when the case has no action. The row must take an empty function as not
        // tappable and add neither a button nor a chevron.
        std::function<void()> onClick;
        if (c.action) onClick = [&] { ++taps; };
        HorizontalLayout* row = UIX::ListRow(root, "sun", Theme::Gold, "Title", "Sub", onClick, "3");
        Object& o = row->Owner();
        EXPECT_NE(o.Find("Badge"), nullptr);
        Object* chevron = nullptr;
        // Only direct children are searched, because the badge holds an Icon of its own that must
        // not be taken for the chevron.
        for (int i = 0; i < o.ChildCount(); ++i)
            if (o.Child(i)->Name() == "Icon") chevron = o.Child(i);
        if (!c.chevron) {
            EXPECT_EQ(chevron, nullptr);
            EXPECT_EQ(o.Get<Button>(), nullptr);
            continue;
        }
        ASSERT_NE(chevron, nullptr) << c.lang;
        // The chevron points towards the end side, so Persian uses the left-pointing picture.
        EXPECT_EQ(chevron->Get<Image>()->Sprite, Art::Load(c.chevron)) << c.lang;
        UIX::Stretch(&o, 0, 100, 0, 700);
        Lay();
        d.Tap(o);
        EXPECT_EQ(taps, 1) << c.lang;
    }
}

TEST_F(Controls, CardHeadActionRunsItsOwnTap) {
    int taps = 0;
    VerticalLayout* card = UIX::Card(root);
    UIX::Stretch(&card->Owner(), 16, 100, 16, 0);
    UIX::CardHead(&card->Owner(), "Goals", "target", std::nullopt, "See all", [&] { ++taps; });
    Lay();
    // The tap is aimed at the visible words, so it fails if the action's text is missing from the
    // head.
    ASSERT_TRUE(d.TapText("See all"));
    EXPECT_EQ(taps, 1);
    Object* head = card->Owner().Find("Row");
    // With nullopt passed, the icon takes the accent colour.
    ExpectColor(head->Find("Icon")->Get<Image>()->Color, Theme::Accent);
    Label* title = head->Find("Text")->Get<Label>();
    EXPECT_FLOAT_EQ(title->FontSize, 17);
    // The title takes the spare width of the row, which pushes the action to the far end.
    EXPECT_EQ(title->Owner().Get<LayoutElement>()->FlexibleWidth, 1);
}

}  // namespace
}  // namespace Tavrel::UI
