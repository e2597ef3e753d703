#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "quillset/QuillJoining.h"

namespace Quillset {

// Contextual shaping for renderers without it: every Arabic-script letter becomes the character of
// its isolated, final, initial or medial form, and lam followed by alef becomes one ligature. Which
// character stands for a form is asked of two resolvers, by default the standard presentation forms.
// Source indices, when a list is given, are cleared and then hold the input index of every output
// character; a zero width non-joiner and the alef of a ligature have none.
class QuillShaper {
public:
    // 0 leaves the letter unchanged.
    using FormResolver = std::function<char16_t(char16_t letter, QuillForm form)>;
    // 0 means no ligature. The form is Final when the lam joins the letter before it, else Isolated.
    using LigatureResolver = std::function<char16_t(char16_t alef, QuillForm form)>;

    static std::u16string Shape(const std::u16string& text, std::vector<std::int32_t>* indices = nullptr);
    // A missing resolver is replaced by the standard one.
    static std::u16string Shape(const std::u16string& text, const FormResolver& resolve,
                                const LigatureResolver& resolveLigature, std::vector<std::int32_t>* indices);

    static char16_t DefaultLigature(char16_t alef, QuillForm form);
    static QuillForm FormAt(const std::u16string& text, std::int32_t index);
    // Class of the nearest non-transparent character in the direction of step; None past either end.
    static QuillJoiningClass Neighbour(const std::u16string& text, std::int32_t index, std::int32_t step);
    static void Emit(std::u16string& output, std::vector<std::int32_t>* indices, char16_t c, std::int32_t index);
    static void FillIdentity(std::vector<std::int32_t>* indices, const std::u16string& text);
};

}  // namespace Quillset
