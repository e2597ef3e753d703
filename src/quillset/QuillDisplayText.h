#pragma once

#include <cstdint>
#include <string>

namespace Quillset {

// Shapes with the standard presentation forms and reorders in one call, for callers without a font
// asset. Rich-text tags in the text are kept.
class QuillDisplayText {
public:
    static constexpr std::int32_t AutoDirection = -1;
    static constexpr std::int32_t LeftToRight = 0;
    static constexpr std::int32_t RightToLeft = 1;

    static std::u16string Prepare(const std::u16string& text, std::int32_t direction = AutoDirection);
};

}  // namespace Quillset
