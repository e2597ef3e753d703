/*
 * Offers the library's main operations as static calls. For text, Prepare picks a shaper for the
 * asset and has QuillRichText shape and order the text, while Shape and Reorder each do one half
 * of that. For fonts, loading and cache calls go to QuillFontLibrary, and Apply and Outline work
 * through the QuillFont component on the label's object.
 */
#include "quillset/QuillMesh.h"

#include "platform/Object.h"
#include "quillset/QuillBidi.h"
#include "quillset/QuillFont.h"
#include "quillset/QuillFontJoiner.h"
#include "quillset/QuillFontLibrary.h"
#include "quillset/QuillJoining.h"
#include "quillset/QuillShaper.h"

namespace Quillset {

namespace {

// Persian digits with no letter about them (a percentage, a signed change) on their own would read
// left to right, unlike the same fragment inside a Persian sentence.
bool PersianNumberOnly(const std::u16string& text) {
    // One strong letter of either direction rules the text out, since it settles the direction by
    // itself. "۵۰" passes, while "50" does not because it has no Persian digit.
    bool persian = false;
    for (char16_t c : text) {
        QuillBidiClass k = QuillBidi::Classify(c);
        if (k == QuillBidiClass::L || k == QuillBidiClass::R || k == QuillBidiClass::AL) return false;
        persian = persian || (c >= 0x06F0 && c <= 0x06F9);
    }
    return persian;
}

}  // namespace

std::u16string QuillMesh::Prepare(const std::u16string& text, const Asset& asset) {
    if (text.empty()) return text;
    if (PersianNumberOnly(text)) {
        // An Arabic letter mark in front orders it as the sentence would; the mark itself shows nothing.
        std::u16string out = QuillRichText::Prepare(u"\u061C" + text, ShaperFor(asset), QuillBidi::AutoDirection);
        // The mark was only there to set the direction, so it is removed if preparation left it in
        // the text.
        if (std::size_t mark = out.find(u'\u061C'); mark != std::u16string::npos) out.erase(mark, 1);
        return out;
    }
    // Both tests are needed: right-to-left text without joining letters needs no shaping but must
    // still be reordered. Text that needs neither comes back unchanged.
    if (!QuillJoining::NeedsShaping(text) && !QuillBidi::ContainsRightToLeft(text)) return text;
    return QuillRichText::Prepare(text, ShaperFor(asset), QuillBidi::AutoDirection);
}

QuillRichText::Shaper QuillMesh::ShaperFor(const Asset& asset) {
    // Without a joiner the text goes to QuillShaper, which is not given the font at all. Both
    // variants pass ix on, so callers get the index list either way.
    if (QuillFontJoiner::For(asset)) {
        // The joiner lives as long as the asset it serves; look it up again should that change.
        return [asset](const std::u16string& s, std::vector<std::int32_t>* ix) {
            QuillFontJoiner* j = QuillFontJoiner::For(asset);
            return j ? j->Shape(s, ix) : QuillShaper::Shape(s, ix);
        };
    }
    return [](const std::u16string& s, std::vector<std::int32_t>* ix) { return QuillShaper::Shape(s, ix); };
}

std::u16string QuillMesh::Shape(const std::u16string& text, const Asset& asset) {
    if (!QuillJoining::NeedsShaping(text)) return text;
    return QuillRichText::Shape(text, ShaperFor(asset));
}

std::u16string QuillMesh::Reorder(const std::u16string& line) { return QuillBidi::Reorder(line); }

// Splits at a line feed, a carriage return or the pair, which counts as one break. "a\r\nb\n"
// gives "a", "b" and an empty last paragraph; empty text gives no paragraph at all.
std::vector<std::u16string> QuillMesh::Paragraphs(const std::u16string& text) {
    std::vector<std::u16string> out;
    if (text.empty()) return out;
    std::size_t from = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'\n' && text[i] != u'\r') continue;
        out.push_back(text.substr(from, i - from));
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        from = i + 1;
    }
    out.push_back(text.substr(from));
    return out;
}

// Reuses the QuillFont on the label's object or adds one. A false result after valid arguments
// means no font asset came out of it; the component stays on the object with the font set.
bool QuillMesh::Apply(Tavrel::Platform::Label* label, const std::shared_ptr<const Tavrel::Platform::FontFile>& font) {
    if (!label || !font) return false;
    auto* quill = label->Owner().Get<QuillFont>();
    if (!quill) quill = label->Owner().Add<QuillFont>();
    quill->SetFont(font);
    return quill->FontAsset() != nullptr;
}

// Unlike Apply, this adds no component, so it returns false on a label that has no QuillFont yet.
bool QuillMesh::Outline(Tavrel::Platform::Label* label, float width, Tavrel::Platform::Color color) {
    if (!label) return false;
    auto* quill = label->Owner().Get<QuillFont>();
    if (!quill) return false;
    quill->SetOutlineColor(color);
    quill->SetOutlineWidth(width);
    return true;
}

QuillMesh::Asset QuillMesh::Load(const std::shared_ptr<const Tavrel::Platform::FontFile>& font) {
    return QuillFontLibrary::Load(font);
}
QuillMesh::Asset QuillMesh::LoadFromFile(const std::string& path) { return QuillFontLibrary::LoadFromFile(path); }
QuillMesh::Asset QuillMesh::LoadFromBytes(QuillBytes bytes, const std::string& name) {
    return QuillFontLibrary::LoadFromBytes(std::move(bytes), name);
}

// Returns the characters that could not be added, so an empty result means success. With no asset
// the whole input comes back.
std::u32string QuillMesh::Preload(const Asset& asset, const std::u32string& characters) {
    if (!asset || characters.empty()) return characters;
    std::u32string missing;
    try {
        asset->TryAddCharacters(characters, &missing);
    } catch (...) {
        // After an exception it is unknown how many characters were added, so all of them are
        // reported as missing.
        return characters;
    }
    return missing;
}

std::int32_t QuillMesh::ClearCache() { return QuillFontLibrary::ClearCache(); }

}  // namespace Quillset
