/*
 * Finds a character code that a font asset can draw for an Arabic letter in a given joining form,
 * and registers the font's own glyph under that code where there is one. Shape hands Resolve and
 * ResolveLigature to QuillShaper as callbacks. Both look in resolved_ first, let Joined read the
 * font bytes once, and pass the glyph index to Answer, which registers it and records the result.
 * For keeps joiners in a process-wide map keyed by asset address. A joiner holds its asset weakly,
 * so connected forms resolve to 0 once the asset is gone.
 */
#include "quillset/QuillFontJoiner.h"

#include <span>

#include "quillset/QuillFontGsub.h"
#include "quillset/QuillJoining.h"
#include "quillset/QuillShaper.h"

namespace Quillset {

using Tavrel::Platform::FontAsset;

namespace {
// The asset is held weakly so that the map does not keep it alive. The joiner is owned here, so a
// pointer returned by For lasts only until its entry is replaced or the map is cleared.
struct Entry {
    std::weak_ptr<FontAsset> asset;
    std::unique_ptr<QuillFontJoiner> joiner;
};
std::unordered_map<const FontAsset*, Entry>& Joiners() {
    static std::unordered_map<const FontAsset*, Entry> joiners;
    return joiners;
}

// The letters asked of the font: those with presentation forms, then every other right- or
// dual-joining letter of the Arabic blocks, which only the font's own glyphs can shape.
const std::vector<char16_t>& Letters() {
    static const std::vector<char16_t> letters = [] {
        std::vector<char16_t> list = QuillJoining::PresentationLetters();
        for (char16_t c = 0x0620; c <= 0x08BF; ++c) {
            QuillJoiningClass k = QuillJoining::ClassOf(c);
            if ((k == QuillJoiningClass::Right || k == QuillJoiningClass::Dual) &&
                QuillJoining::PresentationForm(c, QuillForm::Isolated) == 0)
                list.push_back(c);
        }
        return list;
    }();
    return letters;
}

constexpr const char* kGsub = "gsub";
constexpr const char* kCmap = "cmap";
}  // namespace

QuillFontJoiner::QuillFontJoiner(std::weak_ptr<FontAsset> asset, QuillBytesProvider bytes)
    : asset_(std::move(asset)), bytes_(std::move(bytes)) {}

// A provider passed for an asset that already has a joiner is ignored.
QuillFontJoiner* QuillFontJoiner::For(const std::shared_ptr<FontAsset>& asset, QuillBytesProvider bytes) {
    if (!asset) return nullptr;
    auto& joiners = Joiners();
    Entry& entry = joiners[asset.get()];
    // An asset gone and another made at the same address gets a joiner of its own.
    if (entry.joiner && entry.asset.lock() == asset) return entry.joiner.get();
    if (!bytes) {
        const FontAsset* raw = asset.get();
        // Capturing the shared_ptr here would make the joiner in the static map keep its own asset
        // alive until Clear.
        bytes = [raw] { return QuillFontSource::BytesFor(raw); };
    }
    entry.asset = asset;
    entry.joiner = std::make_unique<QuillFontJoiner>(asset, std::move(bytes));
    return entry.joiner.get();
}

void QuillFontJoiner::Clear() { Joiners().clear(); }

const QuillJoinedGlyphs* QuillFontJoiner::Joined() {
    if (read_) return joined_ ? &*joined_ : nullptr;
    // Set before the read, so a provider that fails is asked once and later calls return null
    // straight away.
    read_ = true;
    QuillBytes bytes;
    try {
        if (bytes_) bytes = bytes_();
    } catch (...) {
        bytes = nullptr;
    }
    if (!bytes || bytes->empty()) {
        problem_ = "The font file could not be read, so its own joining rules could not be asked for.";
        return nullptr;
    }
    joined_ = QuillFontGsub::Read(std::span<const std::uint8_t>(bytes->data(), bytes->size()), Letters());
    if (!joined_->HasJoiningFeatures() && problem_.empty())
        problem_ = joined_->Error.empty() ? "This font has no OpenType joining rules." : joined_->Error;
    // Returned even when the font has no joining features, which is why HasJoiningRules tests the
    // features as well as the pointer.
    return &*joined_;
}

bool QuillFontJoiner::HasJoiningRules() {
    const QuillJoinedGlyphs* j = Joined();
    return j && j->HasJoiningFeatures();
}

char16_t QuillFontJoiner::NextPrivateUse() {
    auto asset = asset_.lock();
    if (!asset) return 0;
    // The cursor only moves forward: with U+E000 and U+E001 taken it returns U+E002, and the next
    // search starts at U+E003. Past U+F8FF it returns 0, which Answer handles like a failed
    // registration.
    for (; nextPrivateUse_ <= PrivateUseLast; ++nextPrivateUse_) {
        auto code = static_cast<char32_t>(nextPrivateUse_);
        if (asset->Characters().count(code) || asset->HasCharacter(code)) continue;
        ++nextPrivateUse_;
        return static_cast<char16_t>(code);
    }
    return 0;
}

bool QuillFontJoiner::Register(char16_t code, std::uint32_t glyph) {
    auto asset = asset_.lock();
    if (!asset) return false;
    try {
        return asset->SetCharacter(code, glyph);
    } catch (...) {
        return false;
    }
}

bool QuillFontJoiner::TryAddByCodepoint(char16_t code) {
    auto asset = asset_.lock();
    if (!asset) return false;
    try {
        return asset->Characters().count(code) || asset->AddCharacter(code) != nullptr;
    } catch (...) {
        return false;
    }
}

// The answer for one key: the font's own glyph registered under p (a private-use code point when
// p is 0 and allowed), else p from the font's cmap, else nothing.
char16_t QuillFontJoiner::Answer(std::int32_t key, char16_t p, std::uint32_t glyph, bool allowPrivate) {
    if (auto it = resolved_.find(key); it != resolved_.end()) return it->second;
    if (glyph != 0) {
        char16_t code = p;
        if (code == 0 && allowPrivate) code = NextPrivateUse();
        if (code == 0 || !Register(code, glyph)) {
            // A failed registration is not remembered: a later layout tries again.
            retryWanted_ = true;
            return 0;
        }
        source_[code] = kGsub;
        resolved_[key] = code;
        return code;
    }
    if (p == 0 || !TryAddByCodepoint(p)) {
        // Unlike a failed registration, a miss here is remembered, so this key is not tried again.
        resolved_[key] = 0;
        return 0;
    }
    // Another key may already have put the font's own glyph under p, and that label must stay.
    if (!source_.count(p)) source_[p] = kCmap;
    resolved_[key] = p;
    return p;
}

char16_t QuillFontJoiner::Resolve(char16_t letter, QuillForm form) {
    // The isolated form is the letter itself, so this returns before the font is read or anything
    // is registered.
    if (form == QuillForm::Isolated) return letter;
    if (asset_.expired()) return 0;
    // Four slots per letter: U+0628 (1576) in the final form (1) gives 1576 * 4 + 1 = 6305. The
    // key needs 32 bits, since 0xFFFF * 4 + 3 is 262143.
    std::int32_t key = static_cast<std::int32_t>(letter) * 4 + static_cast<std::int32_t>(form);
    if (auto it = resolved_.find(key); it != resolved_.end()) return it->second;
    const QuillJoinedGlyphs* j = Joined();
    std::uint32_t g = j ? j->GlyphIndex(letter, form) : 0;
    return Answer(key, QuillJoining::PresentationForm(letter, form), g, true);
}

char16_t QuillFontJoiner::ResolveLigature(char16_t alef, QuillForm form) {
    if (asset_.expired()) return 0;
    auto lamAlef = QuillJoining::LamAlef(alef);
    if (!lamAlef) return 0;
    // Lam-alef does not connect to the letter after it, so forms other than Final use the isolated
    // ligature.
    char16_t p = form == QuillForm::Final ? (*lamAlef)[1] : (*lamAlef)[0];
    // Ligatures share resolved_ with single letters, so the key is built from the ligature's own
    // code point. U+FEFB gives 65275 * 4 + 3 = 261103, while a letter at U+08BF reaches at most
    // 8959.
    std::int32_t key = static_cast<std::int32_t>(p) * 4 + 3;
    if (auto it = resolved_.find(key); it != resolved_.end()) return it->second;
    const QuillJoinedGlyphs* j = Joined();
    std::uint32_t g = j ? j->LigatureGlyph(alef, form == QuillForm::Final ? QuillForm::Final : QuillForm::Isolated) : 0;
    // No private-use code is allowed here: a ligature is shown under p or not at all.
    return Answer(key, p, g, false);
}

const char* QuillFontJoiner::SourceOf(char32_t code) const {
    auto it = source_.find(code);
    return it == source_.end() ? nullptr : it->second;
}

std::u16string QuillFontJoiner::Shape(const std::u16string& text, std::vector<std::int32_t>* indices) {
    return QuillShaper::Shape(
        text, [this](char16_t letter, QuillForm form) { return Resolve(letter, form); },
        [this](char16_t alef, QuillForm form) { return ResolveLigature(alef, form); }, indices);
}

}  // namespace Quillset
