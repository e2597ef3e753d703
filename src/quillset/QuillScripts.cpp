/*
 * Assigns code points to writing systems by fixed ranges and sums the result up over a text. The
 * text methods walk UTF-16 with CodepointAt, which moves the index on by itself, and pass each
 * code point to SpecificOf. Japanese, Chinese and Korean are counted apart, and Group folds them
 * only afterwards, so the dominant group comes from the strongest single script and not from their
 * sum. Nothing is kept between calls.
 */
#include "quillset/QuillScripts.h"

#include <array>

#include "quillset/QuillCategories.h"
#include "quillset/QuillRange.h"

namespace Quillset {

namespace {

// Must stay one above the highest QuillScript value, now Korean = 9, because the arrays below are
// indexed by that value.
constexpr int kScriptCount = 10;

}  // namespace

// The ranges are the library's own font-choice groups by block, not the database's Script property:
// fullwidth forms count as Chinese, CJK punctuation and lone surrogates as none.
QuillScript QuillScripts::SpecificOf(std::int32_t c) {
    // Digits, spaces and ASCII punctuation give None, and so does a negative value.
    if (c < 0x80) return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ? QuillScript::Latin : QuillScript::None;
    // Ranges are taken whole, so the multiplication sign U+00D7 counts as Latin too.
    if (InRanges(c, {{0x00C0, 0x024F}, {0x1E00, 0x1EFF}})) return QuillScript::Latin;
    if (InRanges(c, {{0x0400, 0x052F}})) return QuillScript::Cyrillic;
    if (InRanges(c, {{0x0600, 0x06FF}, {0x0750, 0x077F}, {0x08A0, 0x08FF}, {0xFB50, 0xFDFF}, {0xFE70, 0xFEFF}}))
        return QuillScript::Arabic;
    if (InRanges(c, {{0x3040, 0x30FF}, {0x31F0, 0x31FF}, {0xFF66, 0xFF9F}})) return QuillScript::Japanese;
    if (InRanges(c, {{0x1100, 0x11FF}, {0x3130, 0x318F}, {0xA960, 0xA97F}, {0xAC00, 0xD7AF}})) return QuillScript::Korean;
    // Ideographs count as Chinese in Japanese text as well, since one code point cannot tell the
    // two apart.
    if (InRanges(c, {{0x3400, 0x4DBF}, {0x4E00, 0x9FFF}, {0xF900, 0xFAFF}, {0x20000, 0x2FA1F}, {0xFF00, 0xFF60}}))
        return QuillScript::Chinese;
    if (InRanges(c, {{0x2600, 0x26FF},
               {0x2700, 0x27BF},
               {0x1F000, 0x1F0FF},
               {0x1F1E6, 0x1F1FF},
               {0x1F200, 0x1F2FF},
               {0x1F300, 0x1F64F},
               {0x1F680, 0x1F6FF},
               {0x1F900, 0x1F9FF},
               {0x1FA70, 0x1FAFF}}))
        return QuillScript::Emoji;
    // Has to precede the letter test, or letters in this block such as U+3005 would come out as
    // Other.
    if (InRanges(c, {{0x3000, 0x303F}, {0xD800, 0xDFFF}})) return QuillScript::None;
    if (c > 0x10FFFF) return QuillScript::None;
    return QuillCategories::IsLetter(static_cast<char32_t>(c)) ? QuillScript::Other : QuillScript::None;
}

// The only place that yields Cjk; SpecificOf never returns it.
QuillScript QuillScripts::Group(QuillScript script) {
    switch (script) {
        case QuillScript::Japanese:
        case QuillScript::Chinese:
        case QuillScript::Korean: return QuillScript::Cjk;
        default: return script;
    }
}

std::int32_t QuillScripts::CodepointAt(const std::u16string& text, std::int32_t& index) {
    if (index < 0 || static_cast<std::size_t>(index) >= text.size()) {
        // The index moves on even outside the text, so a loop around this call cannot stall.
        ++index;
        return 0;
    }
    char16_t c = text[static_cast<std::size_t>(index)];
    ++index;
    if (c >= 0xD800 && c <= 0xDBFF && static_cast<std::size_t>(index) < text.size()) {
        char16_t d = text[static_cast<std::size_t>(index)];
        if (d >= 0xDC00 && d <= 0xDFFF) {
            ++index;
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            return 0x10000 + ((c - 0xD800) << 10) + (d - 0xDC00);
        }
    }
    return c;
}

void QuillScripts::ForEach(const std::u16string& text, const Visitor& visitor) {
    // Calling an empty std::function would throw, so a missing visitor means no work.
    if (text.empty() || !visitor) return;
    for (std::int32_t i = 0; static_cast<std::size_t>(i) < text.size();) {
        std::int32_t cp = CodepointAt(text, i);
        visitor(cp, SpecificOf(cp));
    }
}

QuillScript QuillScripts::DominantSpecificOf(const std::u16string& text) {
    std::array<int, kScriptCount> counts{};
    for (std::int32_t i = 0; static_cast<std::size_t>(i) < text.size();) {
        QuillScript s = SpecificOf(CodepointAt(text, i));
        // None is left out, so spaces and digits cannot outweigh the letters.
        if (s != QuillScript::None) ++counts[static_cast<std::size_t>(s)];
    }
    // Ties go to the earlier script of this order.
    static constexpr QuillScript order[] = {QuillScript::Arabic,   QuillScript::Japanese, QuillScript::Korean,
                                            QuillScript::Chinese,  QuillScript::Cyrillic, QuillScript::Emoji,
                                            QuillScript::Latin,    QuillScript::Other};
    QuillScript best = QuillScript::None;
    int bestCount = 0;
    for (QuillScript s : order) {
        int n = counts[static_cast<std::size_t>(s)];
        // The strict comparison makes the order decide ties: with two Arabic and two Latin
        // letters, Arabic is reached first and 2 > 2 fails for Latin. If nothing was counted, the
        // result stays None.
        if (n > bestCount) {
            best = s;
            bestCount = n;
        }
    }
    return best;
}

std::u16string QuillScripts::Describe(const std::u16string& text) {
    if (text.empty()) return u"nothing";
    std::array<bool, kScriptCount> seen{};
    for (std::int32_t i = 0; static_cast<std::size_t>(i) < text.size();)
        seen[static_cast<std::size_t>(SpecificOf(CodepointAt(text, i)))] = true;
    // The list follows this order, not the order in the text.
    static constexpr std::pair<QuillScript, const char16_t*> names[] = {
        {QuillScript::Latin, u"Latin"},       {QuillScript::Arabic, u"Persian/Arabic"},
        {QuillScript::Japanese, u"Japanese"}, {QuillScript::Chinese, u"Chinese"},
        {QuillScript::Korean, u"Korean"},     {QuillScript::Cyrillic, u"Cyrillic"},
        {QuillScript::Emoji, u"emoji"},       {QuillScript::Other, u"other"}};
    std::u16string list;
    for (const auto& [script, name] : names)
        if (seen[static_cast<std::size_t>(script)]) list = Add(list, name);
    // None may be marked as seen but has no name here, so "12" yields "no letters".
    return list.empty() ? u"no letters" : list;
}

std::u16string QuillScripts::Add(const std::u16string& list, const std::u16string& item) {
    return list.empty() ? item : list + u", " + item;
}

}  // namespace Quillset
