// Any bytes as a font file: the asset either opens them or warns and stays empty; adding
// characters and glyphs, and laying a text out with it, must not crash, hang or leak.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/FontAsset.h"
#include "platform/Log.h"
#include "platform/RichText.h"
#include "platform/TextLayout.h"

using namespace Tavrel::Platform;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = [] {
        Log::SetSink([](Log::Level, std::string_view) {});
        return true;
    }();
    (void)quiet;
    FontAsset::Settings s;
    s.SamplingPointSize = 24;  // small glyphs keep each run quick
    s.AtlasWidth = s.AtlasHeight = 256;
    s.Padding = 2;
    auto asset = FontAsset::FromBytes(std::vector<std::uint8_t>(data, data + size), "fuzz", s);
    if (!asset->Usable()) {
        if (!asset->Characters().empty() || asset->HasCharacter(U'a')) __builtin_trap();
        return 0;
    }
    asset->TryAddCharacters(U"aA0 \u0628\uFE91\u3053\U0001F389\u2026");
    for (unsigned g = 0; g < 24; ++g) asset->AddGlyph(g);
    std::vector<TextChar> chars;
    RichText::Parse("Hi <b>there</b>, \u0633\u0644\u0627\u0645 \u65e5\u672c\n<i>x</i>", true, chars);
    TextLayout layout;
    TextLayout::Params p;
    p.Font = asset.get();
    p.Size = 15;
    p.Width = 60;
    p.Ellipsis = true;
    p.Height = 30;
    layout.Run(chars, p);
    asset->Flush();
    return 0;
}
