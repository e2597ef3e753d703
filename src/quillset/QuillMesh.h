#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/FontAsset.h"
#include "platform/FontFile.h"
#include "platform/Label.h"
#include "quillset/QuillFontSource.h"
#include "quillset/QuillRichText.h"

namespace Quillset {

// The library's front for code without a component: prepare, shape or reorder a text for a font
// asset, put a QuillFont on a label, load font assets.
class QuillMesh {
public:
    using Asset = std::shared_ptr<Tavrel::Platform::FontAsset>;

    // Shaped and reordered (paragraph direction from each paragraph's first strong character);
    // a text that needs neither comes back as it is.
    static std::u16string Prepare(const std::u16string& text, const Asset& asset = nullptr);
    static std::u16string Shape(const std::u16string& text, const Asset& asset);
    static QuillRichText::Shaper ShaperFor(const Asset& asset);
    // One line; tags are not treated specially.
    static std::u16string Reorder(const std::u16string& line);
    // Split at U+000A, U+000D or U+000D U+000A; a trailing break gives a final empty paragraph.
    static std::vector<std::u16string> Paragraphs(const std::u16string& text);

    // Gets or adds the label's QuillFont and sets its font; true when a font asset was built.
    static bool Apply(Tavrel::Platform::Label* label, const std::shared_ptr<const Tavrel::Platform::FontFile>& font);
    // Sets the outline of the label's QuillFont; false when it has none.
    static bool Outline(Tavrel::Platform::Label* label, float width, Tavrel::Platform::Color color);

    static Asset Load(const std::shared_ptr<const Tavrel::Platform::FontFile>& font);
    static Asset LoadFromFile(const std::string& path);
    static Asset LoadFromBytes(QuillBytes bytes, const std::string& name);
    // The characters the asset could not add (the input itself without an asset or characters).
    static std::u32string Preload(const Asset& asset, const std::u32string& characters);
    static std::int32_t ClearCache();
};

}  // namespace Quillset
