#pragma once

#include <vector>

#include "platform/FontAsset.h"
#include "platform/RichText.h"

namespace Tavrel::Platform {

// Lays characters out in lines, left to right, the way the text component draws them: each
// character at its glyph's advance (plus character spacing, and word spacing after a space),
// lines broken at line feeds and, when wrapping, at spaces or beside East Asian characters, never
// before closing punctuation nor after opening (inside a word only when the word alone is too
// wide). Spaces at the end of a line hang past its width.
// Positions are in units: x from the line's start, y from the top of the text block, down.
class TextLayout {
public:
    struct Params {
        FontAsset* Font = nullptr;
        float Size = 15;
        unsigned Style = FontStyle::Normal;
        float CharacterSpacing = 0;  // hundredths of an em, after every character
        float WordSpacing = 0;       // hundredths of an em, after every space
        bool Wrap = true;
        float Width = 0;   // room for a line; 0 or less: no limit
        bool Ellipsis = false;
        float Height = 0;  // room for the lines when cutting with an ellipsis; 0 or less: no limit
        // The text comes in visual order with a right-to-left base: a line's logical end is its
        // left side, so a cut line gives way there and the ellipsis goes on its left.
        bool RightToLeft = false;
    };

    struct Placed {
        const FontAsset::Glyph* Glyph = nullptr;  // null: nothing to draw (spaces, breaks)
        const FontAsset* Owner = nullptr;
        float X = 0;
        float Advance = 0;
        float Size = 0;
        unsigned Style = FontStyle::Normal;
        bool Faux = false;    // bold drawn thickened
        bool Hidden = false;  // cut by the ellipsis
        int Line = 0;
    };

    struct Line {
        int First = 0;  // index of its first character
        int Count = 0;
        float Width = 0;  // without hanging spaces
        float Top = 0;
        float Height = 0;
        float Baseline = 0;  // from the block's top
        float Ascender = 0;
        // The ellipsis drawn after the line's last kept character (before its first, right to
        // left), when it was cut; it takes the style of character EllipsisOf (-1: the text's own).
        Placed Ellipsis;
        int EllipsisOf = -1;
    };

    std::vector<Placed> Chars;  // one per input character
    std::vector<Line> Lines;
    int Shown = 0;  // lines drawn (fewer than Lines when the ellipsis cut the rest)
    float Width = 0;   // widest line
    float Height = 0;  // all lines
    float ShownHeight = 0;

    void Run(const std::vector<TextChar>& text, const Params& p);

    // Punctuation that a line may not begin with (closing brackets, stops, commas, marks,
    // nonstarters) or end with (opening brackets).
    static bool NeverStartsLine(char32_t c);
    static bool NeverEndsLine(char32_t c);

private:
    void Measure(const std::vector<TextChar>& text, const Params& p, size_t i, bool bold);
    void Cut(const std::vector<TextChar>& text, const Params& p);
    void Ellipsize(Line& line, const std::vector<TextChar>& text, const Params& p);
    void CutLeft(Line& line, const std::vector<TextChar>& text, int end, Placed& e, float room);
};

}  // namespace Tavrel::Platform
