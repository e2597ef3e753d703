#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace Quillset {

// The bidirectional character types this library knows. The explicit formatting types have no
// value: their characters classify as BN. The values matter: a paragraph level of 0 or 1 doubles as
// L or R for the start and end of the level run.
enum class QuillBidiClass : std::int32_t {
    L = 0, R = 1, AL = 2, EN = 3, ES = 4, ET = 5, AN = 6, CS = 7, NSM = 8, BN = 9, B = 10, S = 11, WS = 12, ON = 13,
};

// Logical to visual order for a renderer that lays text out only left to right: the bidirectional
// algorithm for one paragraph without explicit embeddings, overrides or isolates, with its own
// classifier, a fixed list of paired brackets and a fixed mirroring table.
//
// Source indices, when a list is given, are cleared and then hold one entry per output code unit: the
// input index of the unit shown there, or -1 for a line break that ReorderLines inserted. BN units
// are dropped from the output and have no entry.
class QuillBidi {
public:
    static constexpr char16_t LeftToRightMark = 0x200E;
    static constexpr char16_t RightToLeftMark = 0x200F;
    static constexpr std::int32_t AutoDirection = -1;
    static constexpr std::int32_t LeftToRight = 0;
    static constexpr std::int32_t RightToLeft = 1;

    // Paired brackets: the n-th opener closes with the n-th closer.
    static const std::u16string& Openers();
    static const std::u16string& Closers();
    // 13 mirrored pairs, in both directions.
    static const std::unordered_map<char16_t, char16_t>& Mirrors();

    // Any direction but 0 and 1 is automatic. Paragraphs are split at U+000A only.
    static std::u16string Reorder(const std::u16string& text, std::int32_t direction = AutoDirection,
                                  std::vector<std::int32_t>* indices = nullptr);
    // One paragraph, broken into lines at the given input indices; the lines come out separated by
    // U+000A (source index -1), each reordered by itself.
    static std::u16string ReorderLines(const std::u16string& paragraph, std::int32_t direction,
                                       const std::vector<std::int32_t>* lineStarts,
                                       std::vector<std::int32_t>* indices);

    // True when some unit is R or AL; Arabic-Indic digits alone are not.
    static bool ContainsRightToLeft(const std::u16string& text);
    // The first L, R or AL unit decides; false when there is none.
    static bool IsRightToLeftParagraph(const std::u16string& text);
    static std::int32_t ParagraphLevel(const std::u16string& text, std::int32_t direction);

    // A surrogate pair is classified as one code point, both units alike; a lone surrogate is L.
    static QuillBidiClass ClassifyAt(const std::u16string& text, std::int32_t index);
    static QuillBidiClass Classify(char16_t unit);
    // n for the n-th opener, -n for the n-th closer, 0 otherwise; U+3008/3009 count as U+2329/232A.
    static std::int32_t BracketOf(char16_t c);
    // The mirror of c, or 0 when c has none.
    static char16_t MirrorOf(char16_t c);
};

}  // namespace Quillset
