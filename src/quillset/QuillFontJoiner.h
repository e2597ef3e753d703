#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/FontAsset.h"
#include "quillset/QuillFontSource.h"
#include "quillset/QuillForm.h"
#include "quillset/QuillJoinedGlyphs.h"

namespace Quillset {

// One per font asset: answers which character shows a letter in a form, from the font's own GSUB
// glyphs where it has them. Such a glyph is registered in the asset under the letter's standard
// presentation-form code point, or under a private-use code point when the letter has none;
// without one the presentation-form character of the font's cmap serves.
class QuillFontJoiner {
public:
    static constexpr char16_t PrivateUseFirst = 0xE000;
    static constexpr char16_t PrivateUseLast = 0xF8FF;

    // The asset's joiner, made on first request (the default provider is QuillFontSource::BytesFor);
    // null for no asset.
    static QuillFontJoiner* For(const std::shared_ptr<Tavrel::Platform::FontAsset>& asset,
                                QuillBytesProvider bytes = nullptr);
    static void Clear();
    // The platform's font assets can always rasterise a glyph by its index.
    static bool CanRasterizeByGlyphIndex() { return true; }

    std::u16string Shape(const std::u16string& text) { return Shape(text, nullptr); }
    std::u16string Shape(const std::u16string& text, std::vector<std::int32_t>* indices);
    // 0 keeps the letter.
    char16_t Resolve(char16_t letter, QuillForm form);
    // 0: no ligature.
    char16_t ResolveLigature(char16_t alef, QuillForm form);
    // "gsub", "cmap", or null for a code point this joiner did not register.
    const char* SourceOf(char32_t code) const;
    bool HasJoiningRules();
    const std::string& Problem() const { return problem_; }
    bool RetryWanted() const { return retryWanted_; }
    void ClearRetryWanted() { retryWanted_ = false; }
    const QuillJoinedGlyphs* Joined();

    QuillFontJoiner(std::weak_ptr<Tavrel::Platform::FontAsset> asset, QuillBytesProvider bytes);

private:
    char16_t NextPrivateUse();
    bool Register(char16_t code, std::uint32_t glyph);
    bool TryAddByCodepoint(char16_t code);
    char16_t Answer(std::int32_t key, char16_t p, std::uint32_t glyph, bool allowPrivate);

    std::weak_ptr<Tavrel::Platform::FontAsset> asset_;
    QuillBytesProvider bytes_;
    std::unordered_map<std::int32_t, char16_t> resolved_;
    std::optional<QuillJoinedGlyphs> joined_;
    bool read_ = false;
    std::int32_t nextPrivateUse_ = PrivateUseFirst;
    std::string problem_;
    bool retryWanted_ = false;
    std::unordered_map<char32_t, const char*> source_;
};

}  // namespace Quillset
