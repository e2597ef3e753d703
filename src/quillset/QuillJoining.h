#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "quillset/QuillForm.h"
#include "quillset/QuillRange.h"

namespace Quillset {

enum class QuillJoiningClass : std::int32_t {
    None = 0,         // does not join
    Right = 1,        // joins only to the preceding letter
    Dual = 2,         // joins on both sides
    Causing = 3,      // tatweel, zero width joiner: joins both sides, keeps its own shape
    Transparent = 4,  // combining marks, skipped when looking for neighbours
};

// Arabic-script joining data: the joining class of every character, the standard presentation forms
// of 75 letters and the four lam-alef ligatures.
class QuillJoining {
public:
    static constexpr char16_t ZeroWidthNonJoiner = 0x200C;
    static constexpr char16_t ZeroWidthJoiner = 0x200D;
    static constexpr char16_t Tatweel = 0x0640;
    static constexpr char16_t Lam = 0x0644;

    using Range = QuillRange;

    static const std::unordered_set<std::int32_t>& RightJoining();
    static const std::unordered_set<std::int32_t>& NonJoining();
    static const std::vector<Range>& LetterRanges();
    static const std::vector<Range>& MarkRanges();

    static QuillJoiningClass ClassOf(char16_t c);
    static bool IsShaped(char16_t c) {
        QuillJoiningClass k = ClassOf(c);
        return k == QuillJoiningClass::Right || k == QuillJoiningClass::Dual;
    }
    static bool NeedsShaping(const std::u16string& text);
    // The character can join the one after it in logical order.
    static bool Offers(QuillJoiningClass k) { return k == QuillJoiningClass::Dual || k == QuillJoiningClass::Causing; }
    // The character can be joined by the one before it in logical order.
    static bool Accepts(QuillJoiningClass k) {
        return k == QuillJoiningClass::Right || k == QuillJoiningClass::Dual || k == QuillJoiningClass::Causing;
    }
    static bool IsPresentationForm(char16_t c) { return (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF); }

    // 0 when the letter has no such form.
    static char16_t PresentationForm(char16_t letter, QuillForm form);
    // [isolated, final]; none for anything but the four alefs.
    static std::optional<std::array<char16_t, 2>> LamAlef(char16_t alef);
    // The letters with presentation forms, in table order.
    static const std::vector<char16_t>& PresentationLetters();
};

}  // namespace Quillset
