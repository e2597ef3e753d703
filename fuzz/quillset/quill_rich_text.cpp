// Rich-text preparation of markup built from tag pieces, so that deep, unbalanced and rotating
// tags come up often. Memory and output must stay proportional to the text: the run has a
// memory limit (quill_rich_text.flags), and the output is checked against the input's length.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "quillset/QuillRichText.h"
#include "quillset/QuillShaper.h"

using namespace Quillset;

namespace {

const char16_t* const kPieces[] = {
    u"<b>", u"</b>", u"<i>", u"</i>", u"<u>", u"</u>", u"<color=#f00>", u"</color>", u"<#0f0>", u"<size=20>",
    u"</size>", u"<noparse>", u"</noparse>", u"<br>", u"<page/>", u"<sprite=1>", u"</x>", u"<mark=#ff0>",
    u"</mark>", u"<link=\"a\">", u"</link>", u"\u0628", u"\u067E\u0644\u0627", u"\u200C", u"x", u"Ab", u" ",
    u"\n", u"\r\n", u"1", u"\u06F1", u"<", u">", u"\u05D0", u"(", u")"};
constexpr std::size_t kPieceCount = sizeof(kPieces) / sizeof(kPieces[0]);

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    std::int32_t direction = static_cast<std::int32_t>(data[0] % 3) - 1;
    std::u16string text;
    for (std::size_t i = 1; i < size; ++i) {
        // A byte from 0xC0 up repeats the previous piece, so that long runs are cheap to find.
        std::uint8_t b = data[i];
        bool repeat = b >= 0xC0 && i > 1;
        std::size_t times = repeat ? static_cast<std::size_t>(b - 0xC0) * 16 + 1 : 1;
        const char16_t* piece = kPieces[(repeat ? data[i - 1] : b) % kPieceCount];
        for (std::size_t k = 0; k < times; ++k) text += piece;
    }
    const auto shaper = [](const std::u16string& s, std::vector<std::int32_t>* ix) { return QuillShaper::Shape(s, ix); };
    // Every re-emitted tag is one of at most MaxDepth open ones, each as long as the longest piece.
    const std::size_t bound = (text.size() + 1) * 2 * (QuillRichText::MaxDepth + 1) * 12;
    Check(QuillRichText::Prepare(text, shaper, direction).size() <= bound);
    std::vector<std::int32_t> starts;
    for (std::size_t s = 7; s < text.size(); s += 13) starts.push_back(static_cast<std::int32_t>(s));
    Check(QuillRichText::ReorderLines(text, &starts, direction, true).size() <= bound + starts.size());

    QuillRichText::Parsed p = QuillRichText::Parse(text);
    std::size_t entries = 0;
    for (const QuillRichText::Style& s : p.Styles) {
        Check(s.size() <= QuillRichText::MaxDepth);
        entries += s.size();
    }
    Check(entries <= (p.Tags.size() + 1) * QuillRichText::MaxDepth);
    return 0;
}
