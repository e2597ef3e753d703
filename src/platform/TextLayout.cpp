#include "platform/TextLayout.h"

#include <algorithm>
#include <limits>

namespace Tavrel::Platform {

namespace {
constexpr float FauxBold = 0.04f;  // em added to a thickened glyph's advance
constexpr float Slack = 1e-3f;     // rounding room when comparing widths

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

// East Asian characters break lines between them without spaces.
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x303F && c != 0x3000) || (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3100 && c <= 0x9FFF) ||
           (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x3FFFF);
}

// Characters that take no room and show nothing: controls, joiners, direction marks, variation
// selectors (emoji come with U+FE0F) and the like.
bool Ignorable(char32_t c) {
    return (c < 0x20 && c != U'\t') || (c >= 0x7F && c <= 0x9F) || c == 0xAD || c == 0x34F || c == 0x61C ||
           (c >= 0x180B && c <= 0x180F) || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x206F) || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF ||
           (c >= 0xE0000 && c <= 0xE0FFF);
}

// Line breaking's rule for punctuation: closing brackets, commas, stops, marks and the like
// (nonstarters among them: iteration marks, the wave dash, the middle dot) never begin a line, and
// opening brackets never end one, so a line in East Asian text takes its stop along rather than
// leaving it alone on the next. Sorted, for the binary search.
constexpr char32_t NoStart[] = {
    0x21, 0x29, 0x2C, 0x2E, 0x3A, 0x3B, 0x3F, 0x5D, 0x7D, 0x203C, 0x203D, 0x2044, 0x2046, 0x2047, 0x2048,
    0x2049, 0x3001, 0x3002, 0x3005, 0x3009, 0x300B, 0x300D, 0x300F, 0x3011, 0x3015, 0x3017, 0x3019, 0x301B,
    0x301C, 0x301E, 0x301F, 0x303B, 0x303C, 0x309B, 0x309C, 0x309D, 0x309E, 0x30A0, 0x30FB, 0x30FD, 0x30FE,
    0xFE10, 0xFE11, 0xFE12, 0xFE13, 0xFE14, 0xFE15, 0xFE16, 0xFE18, 0xFE36, 0xFE38, 0xFE3A, 0xFE3C, 0xFE3E,
    0xFE40, 0xFE42, 0xFE44, 0xFE48, 0xFE50, 0xFE52, 0xFE54, 0xFE55, 0xFE56, 0xFE57, 0xFE5A, 0xFE5C, 0xFE5E,
    0xFF01, 0xFF09, 0xFF0C, 0xFF0E, 0xFF1A, 0xFF1B, 0xFF1F, 0xFF3D, 0xFF5D, 0xFF60, 0xFF61, 0xFF63, 0xFF64,
    0xFF65, 0xFF9E, 0xFF9F,
};
constexpr char32_t NoEnd[] = {
    0x28, 0x5B, 0x7B, 0x201A, 0x201E, 0x2045, 0x3008, 0x300A, 0x300C, 0x300E, 0x3010, 0x3014, 0x3016, 0x3018,
    0x301A, 0x301D, 0xFE17, 0xFE35, 0xFE37, 0xFE39, 0xFE3B, 0xFE3D, 0xFE3F, 0xFE41, 0xFE43, 0xFE47, 0xFE59, 0xFE5B, 0xFE5D,
    0xFF08, 0xFF3B, 0xFF5B, 0xFF5F, 0xFF62,
};

float SizeOf(const TextChar& t, const TextLayout::Params& p) { return (t.Absolute > 0 ? t.Absolute : p.Size) * t.Factor; }
}  // namespace

bool TextLayout::NeverStartsLine(char32_t c) { return std::binary_search(std::begin(NoStart), std::end(NoStart), c); }
bool TextLayout::NeverEndsLine(char32_t c) { return std::binary_search(std::begin(NoEnd), std::end(NoEnd), c); }

void TextLayout::Measure(const std::vector<TextChar>& text, const Params& p, size_t i, bool bold) {
    const TextChar& t = text[i];
    Placed& c = Chars[i];
    c.Size = SizeOf(t, p);
    c.Style = p.Style | t.Style;
    if (t.Break || Ignorable(t.Code) || !p.Font) return;
    FontAsset* first = bold && p.Font->Bold ? p.Font->Bold.get() : p.Font;
    char32_t code = t.Code == U'\t' ? U' ' : t.Code;
    const FontAsset* owner = nullptr;
    const FontAsset::Glyph* g = first->Find(code, &owner);
    if (!g) {
        // Nothing has it: the font's own box for a missing glyph.
        owner = first;
        g = first->Missing();
        if (!g && first != p.Font) owner = p.Font, g = p.Font->Missing();
    }
    if (!g) return;
    float scale = c.Size / owner->PointSize();
    c.Owner = owner;
    c.Advance = g->Advance * scale * (t.Code == U'\t' ? 4 : 1);
    c.Faux = bold && !owner->BoldFace();
    if (c.Faux) c.Advance += FauxBold * c.Size;
    c.Advance += p.CharacterSpacing * c.Size / 100;
    if (IsSpace(t.Code)) c.Advance += p.WordSpacing * c.Size / 100;
    c.Glyph = g->Atlas >= 0 ? g : nullptr;
}

void TextLayout::Run(const std::vector<TextChar>& text, const Params& p) {
    const size_t n = text.size();
    Chars.assign(n, Placed{});
    Lines.clear();
    Width = Height = ShownHeight = 0;
    Shown = 0;
    if (n == 0) return;
    for (size_t i = 0; i < n; ++i) Measure(text, p, i, (p.Style | text[i].Style) & FontStyle::Bold);

    const float room = p.Width > 0 ? p.Width : std::numeric_limits<float>::infinity();
    constexpr size_t None = size_t(-1);
    size_t start = 0, breakAt = None;
    float x = 0, ink = 0, inkAtBreak = 0;
    auto close = [&](size_t end, float width) {
        Line l;
        l.First = int(start);
        l.Count = int(end - start);
        l.Width = width;
        Lines.push_back(l);
    };
    // Between k - 1 and k, as punctuation allows; a line that has no such place breaks where it fills.
    auto MayBreakBefore = [&](size_t k) {
        return k >= n || (!NeverStartsLine(text[k].Code) && !NeverEndsLine(text[k - 1].Code));
    };
    for (size_t i = 0; i < n;) {
        const TextChar& t = text[i];
        Placed& c = Chars[i];
        c.Line = int(Lines.size());
        if (t.Break) {
            c.X = x;
            close(i + 1, ink);
            start = i + 1, breakAt = None, x = ink = 0;
            ++i;
            continue;
        }
        bool space = IsSpace(t.Code), cjk = IsCjk(t.Code);
        if (p.Wrap && !space && i > start && c.Advance > 0 && x + c.Advance > room + Slack) {
            // At the last chance to break, or inside the word when it alone is too wide.
            size_t at = breakAt != None && breakAt > start ? breakAt : i;
            close(at, at == i ? ink : inkAtBreak);
            start = at, breakAt = None, x = ink = 0;
            i = at;
            continue;
        }
        if (cjk && i > start && MayBreakBefore(i)) breakAt = i, inkAtBreak = ink;
        c.X = x;
        x += c.Advance;
        if (!space) ink = x;
        if ((space || cjk || t.Code == 0x200B) && MayBreakBefore(i + 1)) breakAt = i + 1, inkAtBreak = ink;
        ++i;
    }
    if (start < n || text.back().Break) close(n, ink);

    float pt = p.Font ? p.Font->PointSize() : 1;
    float asc = p.Font ? p.Font->Ascender() / pt : 0.8f, desc = p.Font ? p.Font->Descender() / pt : -0.2f;
    float gap = p.Font ? p.Font->LineHeight() / pt : 1.2f;
    float top = 0;
    for (Line& l : Lines) {
        float a = 0, d = 0, h = 0;
        auto take = [&](float size) {
            a = std::max(a, asc * size);
            d = std::min(d, desc * size);
            h = std::max(h, gap * size);
        };
        for (int k = l.First; k < l.First + l.Count; ++k) take(Chars[k].Size);
        if (l.Count == 0) take(p.Size);
        l.Top = top;
        l.Height = h;
        l.Ascender = a;
        l.Baseline = top + a + (h - (a - d)) / 2;
        top += h;
        Width = std::max(Width, l.Width);
    }
    Height = top;
    Cut(text, p);
}

void TextLayout::Cut(const std::vector<TextChar>& text, const Params& p) {
    Shown = int(Lines.size());
    ShownHeight = Height;
    if (!p.Ellipsis) return;
    const float roomW = p.Width > 0 ? p.Width : std::numeric_limits<float>::infinity();
    const float roomH = p.Height > 0 ? p.Height : std::numeric_limits<float>::infinity();
    int fit = 0;
    while (fit < int(Lines.size()) && Lines[fit].Top + Lines[fit].Height <= roomH + Slack) ++fit;
    Shown = std::max(1, fit);
    ShownHeight = Lines[Shown - 1].Top + Lines[Shown - 1].Height;
    for (size_t k = Shown; k < Lines.size(); ++k)
        for (int i = Lines[k].First; i < Lines[k].First + Lines[k].Count; ++i) Chars[i].Hidden = true;
    for (int k = 0; k < Shown; ++k)
        if ((k == Shown - 1 && Shown < int(Lines.size())) || Lines[k].Width > roomW + Slack) Ellipsize(Lines[k], text, p);
}

void TextLayout::Ellipsize(Line& line, const std::vector<TextChar>& text, const Params& p) {
    const float room = p.Width > 0 ? p.Width : std::numeric_limits<float>::infinity();
    int end = line.First + line.Count;
    // A line ended by a break keeps the break out of the search.
    if (end > line.First && text[end - 1].Break) --end;
    int last = end - 1;
    float size = last >= line.First ? Chars[last].Size : p.Size;
    unsigned style = last >= line.First ? Chars[last].Style : p.Style;
    Placed e;
    e.Size = size;
    e.Style = style;
    if (p.Font) {
        bool bold = style & FontStyle::Bold;
        FontAsset* first = bold && p.Font->Bold ? p.Font->Bold.get() : p.Font;
        const FontAsset* owner = nullptr;
        if (const FontAsset::Glyph* g = first->Find(0x2026, &owner)) {
            e.Glyph = g->Atlas >= 0 ? g : nullptr;
            e.Owner = owner;
            e.Faux = bold && !owner->BoldFace();
            e.Advance = g->Advance * size / owner->PointSize() + (e.Faux ? FauxBold * size : 0);
        }
    }
    e.Line = int(&line - Lines.data());
    if (p.RightToLeft) return CutLeft(line, text, end, e, room);
    while (end > line.First) {
        const Placed& c = Chars[end - 1];
        if (!IsSpace(text[end - 1].Code) && c.X + c.Advance + e.Advance <= room + Slack) break;
        Chars[--end].Hidden = true;
    }
    e.X = end > line.First ? Chars[end - 1].X + Chars[end - 1].Advance : 0;
    line.Ellipsis = e;
    line.EllipsisOf = end > line.First ? end - 1 : -1;
    line.Width = e.X + e.Advance;
}

void TextLayout::CutLeft(Line& line, const std::vector<TextChar>& text, int end, Placed& e, float room) {
    // Hanging spaces at the right are where the line starts in reading order; they take no room.
    int last = end;
    while (last > line.First && IsSpace(text[last - 1].Code)) --last;
    const float right = last > line.First ? Chars[last - 1].X + Chars[last - 1].Advance : 0;
    int first = line.First;
    while (first < last) {
        const Placed& c = Chars[first];
        if (!IsSpace(text[first].Code) && right - c.X + e.Advance <= room + Slack) break;
        Chars[first++].Hidden = true;
    }
    // What is kept moves right of the ellipsis.
    const float shift = first < last ? e.Advance - Chars[first].X : 0;
    for (int i = first; i < line.First + line.Count; ++i) Chars[i].X += shift;
    e.X = 0;
    line.Ellipsis = e;
    line.EllipsisOf = first < last ? first : -1;
    line.Width = first < last ? right + shift : e.Advance;
}

}  // namespace Tavrel::Platform
