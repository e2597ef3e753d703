/*
 * Lays out a label's text and paints it, and answers how much room the text would like. TermsFor
 * gathers the settings and the text into one value, Build turns that into placed characters and a
 * font size, and the same value serves as the cache key. Ensure keeps the layout for drawing,
 * while Measured keeps the two preferred sizes apart from it. Draw calls Ensure first, then places
 * the block by alignment and paints it glyph by glyph through Pen. The hook and RightToLeft are
 * not in the key, so a change to one of them alone needs HavePropertiesChanged to be seen.
 */
#include "platform/Label.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/Painter.h"
#include "platform/Space.h"

namespace Tavrel::Platform {

namespace {
constexpr float Italic = 0.2f;      // shear of slanted text
constexpr float FauxBold = 0.04f;   // em a thickened glyph is drawn wider (as its advance grows)
constexpr float OutlineEm = 0.1f;   // outline thickness at OutlineWidth 1
constexpr float StrikeAt = 0.28f;   // em above the baseline
constexpr int AutoSteps = 12;       // halvings of the size range when sizing automatically
// Tolerance when testing whether text fits, and the least room a limited side is given.
constexpr float Slack = 1e-3f;
constexpr float MaxSize = 10000;    // units; a larger font size is taken as this

// Settings that are not numbers, or beyond any sense, are taken as nothing or as the most.
float Finite(float v) { return std::isfinite(v) ? std::clamp(v, -MaxSize, MaxSize) : 0; }
// NaN fails the comparison and becomes 0 like a negative size; infinity becomes MaxSize.
float SizeOf(float v) { return v >= 0 ? std::min(v, MaxSize) : 0; }

// The 8 directions an outline is drawn in, around the glyph.
constexpr float Around[8][2] = {{1, 0}, {0.7071f, 0.7071f}, {0, 1}, {-0.7071f, 0.7071f},
                                {-1, 0}, {-0.7071f, -0.7071f}, {0, -1}, {0.7071f, -0.7071f}};
}  // namespace

FontAsset* Label::Asset() const {
    if (Font) return Font.get();
    return FontAsset::Default().get();
}

Rect Label::OwnRect() const { return Space::RectOf(Owner()); }

// With automatic sizing the largest size stands in, as the size in use is known only after a
// layout. At size 15, full outline and bold give 1.5 + 0.6 = 2.1. The value stays as it is until
// this is called again.
void Label::UpdateMeshPadding() {
    float size = AutoSize ? FontSizeMax : FontSize;
    padding_ = std::clamp(OutlineWidth, 0.f, 1.f) * OutlineEm * size + ((Style & FontStyle::Bold) ? FauxBold * size : 0);
}

Label::Terms Label::TermsFor(std::string_view text, float width, float height) const {
    Terms t;
    t.Text = std::string(text);
    t.Font = Asset();
    t.Auto = AutoSize;
    // Settings that the current mode ignores are stored as 0, so changing them does not cause a
    // new layout.
    t.Size = AutoSize ? 0 : SizeOf(FontSize);
    // Keeps Low from exceeding High: a minimum of 80 with a maximum of 72 gives 72 for both.
    t.Low = AutoSize ? std::min(SizeOf(FontSizeMin), SizeOf(FontSizeMax)) : 0;
    t.High = AutoSize ? SizeOf(FontSizeMax) : 0;
    t.Character = Finite(CharacterSpacing);
    t.Word = Finite(WordSpacing);
    t.Wrap = Wrap;
    t.Rich = RichText;
    t.Ellipsis = OverflowMode == Overflow::Ellipsis;
    t.Style = Style;
    t.Margin = {Finite(Margin.Left), Finite(Margin.Top), Finite(Margin.Right), Finite(Margin.Bottom)};
    // The rectangle matters only to what it can change: wrapping, cutting and sizing.
    t.Width = Wrap || t.Ellipsis || AutoSize ? SizeOf(width) : 0;
    t.Height = t.Ellipsis || AutoSize ? SizeOf(height) : 0;
    return t;
}

// Runs the hook itself, so callers pass the text as set. With automatic sizing it lays the text
// out several times and leaves the layout of the returned size behind.
float Label::Build(const Terms& t, std::vector<TextChar>& chars, TextLayout& layout) const {
    std::string prepared = t.Text;
    if (Preprocess) {
        try {
            prepared = Preprocess(t.Text);
        } catch (const std::exception& e) {
            // The text is shown as it is rather than not at all.
            Log::Exception("label '" + Owner().Name() + "' text hook", e);
        }
    }
    RichText::Parse(prepared, t.Rich, chars);
    TextLayout::Params p;
    p.Font = t.Font;
    p.Style = t.Style;
    p.CharacterSpacing = t.Character;
    p.WordSpacing = t.Word;
    p.Wrap = t.Wrap;
    p.Ellipsis = t.Ellipsis;
    // Read after the hook, which sets it for the text it gave.
    p.RightToLeft = RightToLeft;
    float roomW = t.Width - t.Margin.Left - t.Margin.Right, roomH = t.Height - t.Margin.Top - t.Margin.Bottom;
    // 0 means no limit, so margins wider than the rectangle must not end there: 20 units with
    // margins of 15 and 15 leave -10, which becomes the tiny Slack instead.
    p.Width = t.Width > 0 ? std::max(roomW, Slack) : 0;
    p.Height = t.Height > 0 ? std::max(roomH, Slack) : 0;
    if (!t.Auto) {
        p.Size = t.Size;
        layout.Run(chars, p);
        return p.Size;
    }
    // Each try overwrites the layout and p.Size, whether the text fits or not.
    auto fits = [&](float size) {
        p.Size = size;
        layout.Run(chars, p);
        bool tall = p.Height > 0 && layout.Height > p.Height + Slack;
        bool wide = p.Width > 0 && layout.Width > p.Width + Slack;
        return !tall && !wide;
    };
    float low = t.Low, high = std::max(t.Low, t.High);
    // The largest size is tried first; when it fits, its layout is already in place.
    if (fits(high)) return high;
    // The answer when no tried size fits, even if the text overflows at the smallest one too.
    float best = low;
    // From 10 to 72, twelve halvings narrow 62 units to about 0.015; a smaller range stops early
    // at 0.01.
    for (int k = 0; k < AutoSteps && high - low > 0.01f; ++k) {
        float mid = (low + high) / 2;
        if (fits(mid)) best = low = mid;
        else high = mid;
    }
    // The last size tried may have been one that did not fit, so the chosen one is laid out again.
    p.Size = best;
    layout.Run(chars, p);
    return best;
}

void Label::Ensure(float width, float height) const {
    Terms t = TermsFor(Value, width, height);
    if (drawnValid_ && !HavePropertiesChanged && t == drawn_) return;
    HavePropertiesChanged = false;
    // A forced layout must not be answered from the size caches either.
    width_.Valid = height_.Valid = false;
    // Kept beside the layout made from it, so that Draw can use the very margins the layout was
    // given.
    drawn_ = std::move(t);
    drawnValid_ = true;
    usedSize_ = Build(drawn_, chars_, layout_);
}

// Refers to the label's own layout, so a later call that lays the text out again changes what the
// caller sees.
const TextLayout& Label::Laid() const {
    Rect r = OwnRect();
    Ensure(r.W, r.H);
    return layout_;
}

float Label::UsedFontSize() const {
    Laid();
    return usedSize_;
}

// Remembers one result per cache and works in local storage, so measuring does not disturb the
// drawn layout. Build took the margins off the room, so they are added back here.
float Label::Measured(Cached& cache, const Terms& t, int axis) const {
    if (cache.Valid && cache.Key == t) return cache.Value;
    std::vector<TextChar> chars;
    TextLayout layout;
    Build(t, chars, layout);
    cache.Key = t;
    cache.Valid = true;
    cache.Value = axis == 0 ? layout.Width + t.Margin.Left + t.Margin.Right
                            : layout.Height + t.Margin.Top + t.Margin.Bottom;
    return cache.Value;
}

// Leaves the flag set for Ensure to clear, otherwise the drawn layout would miss the forced
// change.
void Label::CalcLayout(int) {
    if (HavePropertiesChanged) width_.Valid = height_.Valid = false;
}

float Label::PreferredSize(int axis) const {
    Terms t = TermsFor(Value, 0, 0);
    // Sized automatically, a label asks for room at its largest size.
    if (t.Auto) t.Auto = false, t.Size = t.High, t.Low = t.High = 0;
    // A text cut to fit would ask for less room than it needs.
    t.Ellipsis = false;
    if (axis == 0) {
        t.Width = 0;
        // Width and height have a cache each because their terms can differ in Width; sharing one
        // would make them evict each other.
        return Measured(width_, t, 0);
    }
    // The height at the width the layout gave: wrapped lines make it taller.
    t.Width = Wrap ? std::max(0.f, OwnRect().W) : 0;
    return Measured(height_, t, 1);
}

// Width comes from the unlimited first pass and height from a second one when wrapping applies.
// Nothing is cached, so each call costs one or two full layouts.
Vec2 Label::GetPreferredValues(std::string_view text, float width) const {
    Terms t = TermsFor(text, 0, 0);
    if (t.Auto) t.Auto = false, t.Size = t.High, t.Low = t.High = 0;
    t.Ellipsis = false;
    std::vector<TextChar> chars;
    TextLayout layout;
    t.Width = 0;
    Build(t, chars, layout);
    float w = layout.Width + t.Margin.Left + t.Margin.Right, h = layout.Height;
    if (Wrap && width > 0) {
        t.Width = SizeOf(width);
        Build(t, chars, layout);
        h = layout.Height;
    }
    return {w, h + t.Margin.Top + t.Margin.Bottom};
}

TextInfo Label::GetTextInfo(std::string_view text) const {
    Rect r = OwnRect();
    Terms t = TermsFor(text, r.W, r.H);
    // Local storage keeps the drawn layout and the size caches as they are, at the price of a full
    // layout per call.
    std::vector<TextChar> chars;
    TextLayout layout;
    Build(t, chars, layout);
    TextInfo info;
    info.LineCount = int(layout.Lines.size());
    info.CharacterCount = int(chars.size());
    for (const auto& l : layout.Lines) info.LineFirst.push_back(l.First);
    for (const auto& c : chars) {
        info.Source.push_back(c.Source);
        info.Codes.push_back(c.Code);
    }
    return info;
}

namespace {
// Paints one glyph with its outline and thickening. It holds references to the painter and
// transform, so it must not outlive the Draw call that made it.
struct Pen {
    Painter& P;
    const Affine& Xf;
    float Alpha;
    float Outline;  // units
    Color OutlineColor;

    void Glyph(const TextLayout::Placed& c, float x, float baseline, Color tint) const {
        const FontAsset::Glyph* g = c.Glyph;
        if (!g || !c.Owner) return;
        const auto& atlases = c.Owner->Atlases();
        if (g->Atlas < 0 || g->Atlas >= int(atlases.size())) return;
        float s = c.Size / c.Owner->PointSize();
        // Y grows upwards and Top is measured from the baseline. With a scale of 0.25, a Top of 40
        // and a Height of 50 put the lower edge 2.5 units below the baseline.
        Rect dst{x + g->Left * s, baseline + (g->Top - g->Height) * s, g->Width * s, g->Height * s};
        Affine xf = Xf;
        // The shear is anchored at the baseline: points on it stay put, and a point 10 units above
        // moves 2 to the right.
        if (c.Style & FontStyle::Italic) xf = Xf * Affine{1, 0, Italic, 1, -Italic * baseline, 0};
        // A coloured glyph keeps its own colours and takes only the alpha; it gets no outline
        // either.
        if (g->Color) tint = Color{1, 1, 1, tint.A};
        const Texture& atlas = *atlases[g->Atlas];
        float bold = c.Faux ? FauxBold * c.Size : 0;
        if (Outline > 0 && !g->Color) {
            Color o = OutlineColor;
            o.A *= Alpha;
            // Drawn before the glyph, which then covers the middle. A thickened glyph is outlined
            // at both ends of its widening, 16 copies in all; otherwise the break leaves 8.
            for (const auto& d : Around)
                for (float b : {0.f, bold}) {
                    Rect r = dst;
                    r.X += d[0] * Outline + b;
                    r.Y += d[1] * Outline;
                    P.Blit(xf, r, atlas, g->Region, o);
                    if (bold == 0) break;
                }
        }
        P.Blit(xf, dst, atlas, g->Region, tint);
        if (bold > 0) {
            // Drawn again a little to the right and once between, for an even stroke.
            Rect r = dst;
            r.X += bold / 2;
            P.Blit(xf, r, atlas, g->Region, tint);
            r.X += bold / 2;
            P.Blit(xf, r, atlas, g->Region, tint);
        }
    }
};
}  // namespace

void Label::Draw(const DrawContext& ctx) const {
    const Rect& R = ctx.R;
    Ensure(R.W, R.H);
    if (layout_.Lines.empty()) return;
    Platform::Color base = Color;
    base.A *= ctx.Alpha;
    if (base.A <= 0) return;  // tag colours multiply the text's alpha
    // Fallback fonts and ellipsis glyphs can belong to other assets than the label's own, so these
    // are flushed too, before the first glyph is drawn.
    if (FontAsset* f = Asset()) {
        f->Flush();
        for (const auto& c : layout_.Chars)
            if (c.Owner && c.Owner != f) c.Owner->Flush();
        for (const auto& l : layout_.Lines)
            if (l.Ellipsis.Owner) l.Ellipsis.Owner->Flush();
    }
    const Margins& m = drawn_.Margin;
    float x0 = R.X + m.Left, x1 = R.X + R.W - m.Right;
    float top = R.Y + R.H - m.Top, bottom = R.Y + m.Bottom;
    int a = static_cast<int>(Alignment);
    // The alignment counts in rows of three from the top left: 5 gives fx 1 and fy 0.5, the right
    // edge at middle height.
    float fx = (a % 3) * 0.5f, fy = (a / 3) * 0.5f;
    // With 100 units of room and 40 of text, fy 0.5 starts the block 30 below the top. Text taller
    // than the room makes the difference negative and spills over evenly at both ends.
    float blockTop = top - (top - bottom - layout_.ShownHeight) * fy;
    Pen pen{ctx.P, ctx.Xf, ctx.Alpha, std::clamp(OutlineWidth, 0.f, 1.f) * OutlineEm * usedSize_, OutlineColor};
    auto tintOf = [&](int i) {
        if (i < 0 || !chars_[i].Tinted) return base;
        Platform::Color c = chars_[i].Tint;
        c.A *= base.A;
        return c;
    };
    // Rules stay at least a device pixel thick, so that small text keeps its underline.
    float pixel = 1 / std::max(1e-6f, std::hypot(ctx.Xf.C, ctx.Xf.D));
    for (int k = 0; k < layout_.Shown; ++k) {
        const TextLayout::Line& line = layout_.Lines[k];
        float lx = x0 + (x1 - x0 - line.Width) * fx;
        float baseline = blockTop - line.Baseline;
        FontAsset* f = Asset();
        float pt = f ? f->PointSize() : 1;
        // The parsed and the placed characters share one index, so tint and position are read with
        // the same i.
        for (int i = line.First; i < line.First + line.Count; ++i) {
            const TextLayout::Placed& c = layout_.Chars[i];
            if (c.Hidden || chars_[i].Break) continue;
            Platform::Color tint = tintOf(i);
            if (tint.A <= 0) continue;
            pen.Glyph(c, lx + c.X, baseline, tint);
            // Ruled per character over its advance, so spaces are covered and each piece follows
            // its own tint and size. Thickness and underline position come from the label's own
            // font, even under a fallback glyph.
            if (c.Style & (FontStyle::Underline | FontStyle::Strikethrough) && f) {
                float s = c.Size / pt, thick = std::max(f->UnderlineThickness() * s, pixel);
                float w = c.Advance;
                if (c.Style & FontStyle::Underline)
                    ctx.P.Fill(ctx.Xf, {lx + c.X, baseline + f->UnderlinePosition() * s - thick / 2, w, thick}, tint);
                if (c.Style & FontStyle::Strikethrough)
                    ctx.P.Fill(ctx.Xf, {lx + c.X, baseline + StrikeAt * c.Size - thick / 2, w, thick}, tint);
            }
        }
        // The ellipsis is not among the line's characters, so it is drawn separately, in the
        // colour of the character that EllipsisOf names, or the base colour if that is negative.
        if (line.Ellipsis.Glyph) {
            Platform::Color tint = tintOf(line.EllipsisOf);
            if (tint.A > 0) pen.Glyph(line.Ellipsis, lx + line.Ellipsis.X, baseline, tint);
        }
    }
}

}  // namespace Tavrel::Platform
