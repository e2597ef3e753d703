// Any UTF-8 (or not) text with rich-text tags, laid out wrapped, cut or sized: every source index
// lies inside the text and rises, every line starts where the one before ended.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/FontAsset.h"
#include "platform/Log.h"
#include "platform/RichText.h"
#include "platform/TextLayout.h"

using namespace Tavrel::Platform;

namespace {
// Loads the regular face with its bold one on the first call and keeps both for later runs, as
// reading font files for each input would be slow. The same step silences the log.
std::shared_ptr<FontAsset> Font() {
    static std::shared_ptr<FontAsset> font = [] {
        Log::SetSink([](Log::Level, std::string_view) {});
        FontAsset::Settings s;
        s.SamplingPointSize = 24;
        s.AtlasWidth = s.AtlasHeight = 512;
        auto f = FontAsset::FromFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", s);
        f->Bold = FontAsset::FromFile("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", s);
        return f;
    }();
    return font;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    // One byte sets several options: 0x55 gives size 8 + 5 = 13, wrapping on, ellipsis off and
    // style 1.
    std::uint8_t mode = data[0], width = data[1];
    std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
    std::vector<TextChar> plain, rich;
    RichText::Parse(text, false, plain);
    RichText::Parse(text, true, rich);
    // The parse without tags gives the text's length in UTF-16 units: for "a" followed by an
    // emoji, the last source is 1 and takes two units, so 3.
    int units = plain.empty() ? 0 : plain.back().Source + (plain.back().Code > 0xFFFF ? 2 : 1);
    for (size_t i = 0; i < rich.size(); ++i) {
        if (rich[i].Source < 0 || rich[i].Source >= units) __builtin_trap();
        // Removed tags may leave gaps between the indices, but two characters can't share one.
        if (i > 0 && rich[i].Source <= rich[i - 1].Source) __builtin_trap();
    }
    TextLayout layout;
    TextLayout::Params p;
    p.Font = Font().get();
    p.Size = 8 + (mode & 15);
    p.Wrap = mode & 16;
    p.Ellipsis = mode & 32;
    p.Style = (mode >> 6) & 3;
    p.Width = width;
    p.Height = width / 2;
    layout.Run(rich, p);
    int next = 0;
    // The lines must cover the characters without gap or overlap; an empty line is allowed.
    for (const auto& line : layout.Lines) {
        if (line.First != next || line.Count < 0) __builtin_trap();
        next = line.First + line.Count;
    }
    // Text cut for lack of height still has its lines and characters here; only Shown may be
    // smaller.
    if (next != int(rich.size()) || layout.Chars.size() != rich.size()) __builtin_trap();
    if (layout.Shown > int(layout.Lines.size())) __builtin_trap();
    return 0;
}
