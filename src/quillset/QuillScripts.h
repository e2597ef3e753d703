#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace Quillset {

// Writing systems as the font choice sees them. Japanese, Chinese and Korean are the specific East
// Asian scripts; grouping folds them into Cjk.
enum class QuillScript : std::int32_t {
    None = 0,
    Latin = 1,
    Arabic = 2,
    Cjk = 3,
    Cyrillic = 4,
    Other = 5,
    Emoji = 6,
    Japanese = 7,
    Chinese = 8,
    Korean = 9,
};

// Which writing system a code point belongs to, and which one dominates a text.
class QuillScripts {
public:
    using Visitor = std::function<void(std::int32_t codepoint, QuillScript specific)>;

    static QuillScript SpecificOf(std::int32_t codepoint);
    static QuillScript Group(QuillScript script);
    static QuillScript Of(char16_t c) { return Group(SpecificOf(c)); }

    // Reads the code point at index and advances past it: two units for a surrogate pair, one
    // otherwise (a lone surrogate is returned as itself). Outside the text: 0, advancing by one.
    static std::int32_t CodepointAt(const std::u16string& text, std::int32_t& index);

    static void ForEach(const std::u16string& text, const Visitor& visitor);
    static QuillScript DominantSpecificOf(const std::u16string& text);
    static QuillScript DominantOf(const std::u16string& text) { return Group(DominantSpecificOf(text)); }

    // A readable list of the scripts present, for diagnostics.
    static std::u16string Describe(const std::u16string& text);
    static std::u16string Add(const std::u16string& list, const std::u16string& item);
};

}  // namespace Quillset
