/*
 * Shapes and reorders text that needs it, and returns other text as it came.
 */
#include "quillset/QuillDisplayText.h"

#include "quillset/QuillBidi.h"
#include "quillset/QuillJoining.h"
#include "quillset/QuillRichText.h"
#include "quillset/QuillShaper.h"

namespace Quillset {

std::u16string QuillDisplayText::Prepare(const std::u16string& text, std::int32_t direction) {
    if (text.empty()) return text;
    // Explicit right-to-left is kept out of the shortcut: at paragraph level 1 even Latin words,
    // spaces and punctuation can change places.
    if (direction != RightToLeft && !QuillJoining::NeedsShaping(text) && !QuillBidi::ContainsRightToLeft(text))
        return text;
    static const QuillRichText::Shaper standard = [](const std::u16string& s, std::vector<std::int32_t>* indices) {
        return QuillShaper::Shape(s, indices);
    };
    std::int32_t d = direction == LeftToRight || direction == RightToLeft ? direction : AutoDirection;
    return QuillRichText::Prepare(text, standard, d);
}

}  // namespace Quillset
