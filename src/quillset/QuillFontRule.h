#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/FontFile.h"

namespace Quillset {

// One code-point rule of a QuillFont: these code points use this font. Ranges are hexadecimal
// code points and ranges ("0600-06FF, U+FB50–U+FDFF; 200C"), separated by commas, semicolons,
// line breaks, tabs or spaces; one unreadable piece makes the rule match nothing.
class QuillFontRule {
public:
    std::string name;
    std::string ranges;
    std::shared_ptr<const Tavrel::Platform::FontFile> font;
    bool wholeFont = false;  // claim every code point the font file maps instead of ranges

    bool IsUsable();
    bool Claims(std::int32_t codepoint);
    // The cmap ranges of the font's bytes, [first, last, ...]; read once per font.
    const std::vector<std::int32_t>& Coverage();
    void InvalidateCoverage();
    void Parse();
    bool Matches(std::int32_t codepoint);
    std::int32_t RangeCount();
    bool HasUnreadableRanges();
    void Invalidate() { parsedValid_ = false; }

private:
    std::vector<std::int32_t> parsed_;
    std::string parsedFrom_;
    bool parsedValid_ = false;
    bool parsedOk_ = false;
    std::vector<std::int32_t> coverage_;
    const Tavrel::Platform::FontFile* coverageFor_ = nullptr;
    bool coverageRead_ = false;
};

}  // namespace Quillset
