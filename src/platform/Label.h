#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Align.h"
#include "platform/FontAsset.h"
#include "platform/Graphic.h"
#include "platform/LayoutSource.h"
#include "platform/RichText.h"
#include "platform/TextLayout.h"
#include "platform/Textual.h"

namespace Tavrel::Platform {

// What a layout of a text gives back: its lines and characters. Characters are those laid out
// (tags are not characters; spaces and line breaks are), in order.
struct TextInfo {
    int LineCount = 0;
    int CharacterCount = 0;
    std::vector<int> LineFirst;  // per line, the index of its first character
    std::vector<int> Source;     // per character, the UTF-16 index in the laid-out text it came from
    std::vector<char32_t> Codes; // per character, its code point
};

// The text component: draws a UTF-8 text in its element's rectangle with a font asset and its
// fallbacks, and has a say in the layout (preferred width on one line; preferred height at the
// width it was given, so rows, columns and size fitters make room for wrapped lines). Properties
// are plain fields: a change is picked up at the next layout or drawing, which lay the text out
// again only when something that matters changed (or HavePropertiesChanged is set).
// Not a touch target unless asked.
class Label : public Graphic, public LayoutSource, public Textual {
public:
    enum class Overflow { Visible, Ellipsis };
    struct Margins {
        float Left = 0, Top = 0, Right = 0, Bottom = 0;
        bool operator==(const Margins&) const = default;
    };

    Label() { RaycastTarget = false; }

    std::string Value;
    std::shared_ptr<FontAsset> Font;  // none: FontAsset::Default()
    float FontSize = 15;
    // Automatic sizing: the largest size between the two at which the text fits the rectangle.
    bool AutoSize = false;
    float FontSizeMin = 10;
    float FontSizeMax = 72;
    unsigned Style = FontStyle::Normal;
    float CharacterSpacing = 0;  // hundredths of an em
    float WordSpacing = 0;       // hundredths of an em
    Margins Margin;
    Align Alignment = Align::MiddleLeft;
    bool Wrap = true;
    Label::Overflow OverflowMode = Overflow::Visible;
    bool RichText = true;
    // 0 to 1: a tenth of an em at 1, drawn around every glyph in OutlineColor.
    float OutlineWidth = 0;
    Platform::Color OutlineColor = Platform::Color::Black();
    // Called with the text before each layout; what it returns is laid out instead.
    std::function<std::string(std::string_view)> Preprocess;
    // What is laid out is right-to-left text already in visual order: an ellipsis cuts its lines
    // at the left. A hook that reorders sets it for each text it returns.
    bool RightToLeft = false;
    // Set to force the next layout even when nothing seems changed (the hook would answer anew).
    mutable bool HavePropertiesChanged = false;

    std::string_view Text() const override { return Value; }
    void SetText(std::string text) { Value = std::move(text); }

    void SetVerticesDirty() { HavePropertiesChanged = true; }
    void SetLayoutDirty() { HavePropertiesChanged = true; }
    // The room drawing takes beyond the glyphs' boxes (the outline and thickened bold).
    void UpdateMeshPadding();
    float MeshPadding() const { return padding_; }

    // Lays out the given text now, through the hook, with the label's properties and its current
    // rectangle, breaking lines exactly as drawing would; the label itself is left unchanged.
    TextInfo GetTextInfo(std::string_view text) const;
    // The size the given text would ask for with the label's properties: its width on one line,
    // and its height wrapped at the given width (0: unwrapped). Margins included.
    Vec2 GetPreferredValues(std::string_view text, float width = 0) const;
    // The layout as drawn in the current rectangle (after the hook), and the size it used.
    const TextLayout& Laid() const;
    float UsedFontSize() const;
    // The font asset in use.
    FontAsset* Asset() const;

    void Draw(const DrawContext& ctx) const override;
    float MinSize(int) const override { return 0; }
    float PreferredSize(int axis) const override;
    void CalcLayout(int axis) override;

private:
    struct Terms {
        std::string Text;
        FontAsset* Font = nullptr;
        float Size = 0, Low = 0, High = 0, Character = 0, Word = 0, Width = 0, Height = 0;
        bool Auto = false, Wrap = false, Rich = false, Ellipsis = false;
        unsigned Style = 0;
        Margins Margin;
        bool operator==(const Terms&) const = default;
    };
    Terms TermsFor(std::string_view text, float width, float height) const;
    // Lays out into layout from terms (the text already through the hook); returns the size used.
    float Build(const Terms& t, std::vector<TextChar>& chars, TextLayout& layout) const;
    void Ensure(float width, float height) const;
    Rect OwnRect() const;

    struct Cached {
        Terms Key;
        bool Valid = false;
        float Value = 0;
    };
    float Measured(Cached& cache, const Terms& t, int axis) const;

    mutable Terms drawn_;
    mutable bool drawnValid_ = false;
    mutable std::vector<TextChar> chars_;
    mutable TextLayout layout_;
    mutable float usedSize_ = 0;
    mutable Cached width_;
    mutable Cached height_;
    float padding_ = 0;
};

}  // namespace Tavrel::Platform
