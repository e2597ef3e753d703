#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/FontAsset.h"
#include "platform/FontFile.h"
#include "platform/Label.h"
#include "quillset/QuillFontRule.h"
#include "quillset/QuillScripts.h"

namespace Quillset {

// Sits next to a label and makes Persian (and mixed) text show correctly: picks the font of the
// text's dominant script (or of a code-point rule) with fallbacks for every other script, installs
// itself as the label's pre-processing hook so that what the label lays out is shaped and
// reordered, and builds wrapped right-to-left labels line by line, since the label breaks lines
// from its first character on and would otherwise put the end of a paragraph on top.
class QuillFont : public Tavrel::Platform::Component {
public:
    using FontRef = std::shared_ptr<const Tavrel::Platform::FontFile>;
    using Asset = std::shared_ptr<Tavrel::Platform::FontAsset>;

    static constexpr std::int32_t ScriptSlots = 10;
    static constexpr std::array<QuillScript, 7> PrecedenceOrder = {QuillScript::Arabic, QuillScript::Japanese,
                                                                   QuillScript::Korean, QuillScript::Chinese,
                                                                   QuillScript::Cyrillic, QuillScript::Emoji,
                                                                   QuillScript::Latin};
    static constexpr std::int32_t Attempts = 30;
    static constexpr std::int32_t Checks = 4;
    static constexpr std::int32_t Restless = 24;
    static constexpr std::int32_t SlackTries = 4;
    static constexpr float SlackLimit = 0.4f;

    // The label's layout terms at a build; all zero for terms not measured.
    struct LineTerms {
        float Width = 0, Height = 0, Size = 0, Low = 0, High = 0, Character = 0, Word = 0;
        std::array<float, 4> Margin{};
        unsigned Style = 0;
        bool Wraps = false;
        const Tavrel::Platform::FontAsset* Asset = nullptr;
        bool Same(const LineTerms& other) const;
    };

    FontRef font;  // for text of no particular script, first fallback, and any empty slot
    FontRef persianArabic;
    FontRef japaneseChineseKorean;
    FontRef latin;
    FontRef emoji;
    FontRef japanese, chinese, korean;
    FontRef cyrillic;
    std::vector<QuillFontRule> scripts;
    float outlineWidth = 0;
    Tavrel::Platform::Color outlineColor = Tavrel::Platform::Color::Black();
    bool ownMaterial = true;
    bool fixRightToLeft = true;
    bool fixWrappedLines = true;

    const FontRef& Font() const { return font; }
    // Stores the font, marks a rebuild and applies at once.
    void SetFont(FontRef value);
    const Asset& FontAsset() const { return asset_; }
    float OutlineWidth() const { return outlineWidth; }
    void SetOutlineWidth(float width);
    Tavrel::Platform::Color OutlineColor() const { return outlineColor; }
    void SetOutlineColor(Tavrel::Platform::Color color);
    // None when a rule won or the text has no letters.
    QuillScript Script() const { return script_; }
    // Applies now and returns the asset applied (possibly none).
    Asset Rebuild();
    // The label's text as it would be shown.
    std::string PreparedText();
    std::u16string Prepare(const std::u16string& text);
    // The label's pre-processing hook.
    std::string PreprocessText(std::string_view text);
    bool NeedsOwnMaterial() const { return ownMaterial || outlineWidth > 0; }
    // After fields were changed by hand (the editor's part): clamps, and rebuilds on the next frame.
    void Validate();
    // Sets the label's font asset and nothing else.
    void SetAssetOnly(const Asset& asset);
    // How many lines a built text lays out to (0 when nothing is laid out).
    std::int32_t LaidLines(const std::u16string& text);

    Tavrel::Platform::Label* Label() const { return label_; }

    // Wrapped-line pieces, open to the tests.
    bool PerLine(const std::u16string& text) const;
    LineTerms TermsNow() const;
    float Room() const;
    float SlackStep() const;
    static std::int32_t Lines(const std::u16string& text);
    std::vector<std::int32_t> LineBreaksOf(const std::u16string& shaped, float slack);
    std::u16string Built(const std::u16string& text, float slack, std::int32_t& lines);
    std::u16string ByLine(const std::u16string& text);
    float Slack() const { return slack_; }
    std::int32_t BuiltLines() const { return lines_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    // The label may outlive this component: it must not keep a hook to it.
    void OnDestroy() override { OnDisable(); }
    void LateUpdate() override;

private:
    struct Hook;
    void Apply(bool force);
    void Rescan(const std::u16string& text);
    const FontRef& FontFor(QuillScript specific) const;
    void AddFallbacks(Tavrel::Platform::FontAsset& asset);
    void Style();
    void Regenerate();
    bool IsHook() const;
    void Reshape(const std::u16string& text);
    bool Miscut() const;
    std::int32_t Paragraph(std::u16string& builder, std::vector<std::int32_t>& starts, const std::u16string& text,
                           float slack);
    // The label's layout of a text with slack added to its right margin; false when none came.
    bool Measure(const std::u16string& text, float slack, Tavrel::Platform::TextInfo& info);

    Tavrel::Platform::Label* label_ = nullptr;
    Asset asset_;
    QuillScript script_ = QuillScript::None, specific_ = QuillScript::None, applied_ = QuillScript::None;
    std::int32_t rule_ = -1, appliedRule_ = -1;
    std::array<std::int32_t, ScriptSlots> votes_{};
    std::vector<std::int32_t> ruleVotes_;
    std::string scanned_;
    bool scannedValid_ = false;
    std::u16string sourceText_, shapedText_;
    std::string sourceText8_, shapedText8_;
    bool haveShaped_ = false;
    bool measuring_ = false;
    bool rebuild_ = true;
    bool wroteOutline_ = false;
    float wroteWidth_ = 0;
    Tavrel::Platform::Color wroteColor_;

    bool hasRightToLeft_ = false;
    std::int32_t attemptsLeft_ = 0, checksLeft_ = 0, restless_ = 0, lines_ = 0;
    float slack_ = 0;
    LineTerms terms_, seen_;
};

}  // namespace Quillset
