// Display-text preparation of arbitrary text with rich-text tags, and the source-index maps of the
// layers beneath it: nothing may crash, and every source index must point into the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "quillset/QuillBidi.h"
#include "quillset/QuillDisplayText.h"
#include "quillset/QuillRichText.h"
#include "quillset/QuillShaper.h"

using namespace Quillset;

namespace {

// Bytes below 0x80 pick from characters that matter to tags, shaping and reordering; a byte from
// 0x80 up takes the next two bytes as one raw UTF-16 unit.
const char16_t kAlphabet[] = u"<>/=#\"' bBiIrpagecolrsizeofn\n\r\t-+.,:%$0123456789abAZ()[]{}\u00AB\u00BB"
                             u"\u0627\u0628\u0644\u0622\u0623\u0625\u0621\u0640\u064E\u0651\u06CC\u06A9\u067E"
                             u"\u0686\u0698\u06AF\u0648\u0629\u06C0\u200C\u200D\u200E\u200F\u202B\u2067\u00AD"
                             u"\u05D0\u05D1\u0660\u06F1\u0300\uFFFC\u2029\u3000\u2329\u3009\uFEFB\U0001F600";
constexpr std::size_t kAlphabetSize = sizeof(kAlphabet) / sizeof(char16_t) - 1;

void Check(bool ok) {
    if (!ok) std::abort();
}

void CheckIndices(const std::u16string& in, const std::u16string& out, const std::vector<std::int32_t>& indices,
                  bool breaks) {
    Check(indices.size() == out.size());
    for (std::size_t k = 0; k < indices.size(); ++k) {
        std::int32_t i = indices[k];
        if (i == -1 && breaks && out[k] == u'\n') continue;
        Check(i >= 0 && static_cast<std::size_t>(i) < in.size());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    std::int32_t direction = static_cast<std::int32_t>(data[0] % 3) - 1;
    bool dropHanging = data[0] & 0x80;
    std::size_t startCount = data[1] % 8;
    std::vector<std::int32_t> starts;
    std::size_t pos = 2;
    for (std::size_t i = 0; i < startCount && pos < size; ++i) starts.push_back(static_cast<std::int32_t>(data[pos++]) - 4);
    std::u16string text;
    while (pos < size) {
        std::uint8_t b = data[pos++];
        if (b < 0x80) {
            text.push_back(kAlphabet[b % kAlphabetSize]);
        } else if (pos + 1 < size) {
            text.push_back(static_cast<char16_t>(data[pos] | (data[pos + 1] << 8)));
            pos += 2;
        }
    }

    QuillDisplayText::Prepare(text, direction);
    QuillRichText::ReorderLines(text, &starts, direction, dropHanging);
    // A line start of 0 is ignored, but takes the tag-aware path that untagged text otherwise skips.
    const std::vector<std::int32_t> ignored = {0};
    Check(QuillRichText::ReorderLines(text, nullptr, direction, false) ==
          QuillRichText::ReorderLines(text, &ignored, direction, false));

    std::vector<std::int32_t> indices;
    std::u16string shaped = QuillShaper::Shape(text, &indices);
    CheckIndices(text, shaped, indices, false);

    std::u16string visual = QuillBidi::Reorder(text, direction, &indices);
    CheckIndices(text, visual, indices, false);

    visual = QuillBidi::ReorderLines(text, direction, &starts, &indices);
    CheckIndices(text, visual, indices, true);

    QuillRichText::Parsed p = QuillRichText::Parse(text);
    Check(p.PlainAt.size() == text.size() + 1 && p.StyleOf.size() == p.Plain.size() && p.TagOf.size() == p.Plain.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        Check(p.PlainAt[i] <= p.PlainAt[i + 1]);
        Check(p.TagAt[i] < static_cast<std::int32_t>(p.Tags.size()));
    }
    Check(static_cast<std::size_t>(p.PlainAt[text.size()]) == p.Plain.size());
    return 0;
}
