// Every text of the catalogue, in all three languages, laid out as a label driven by the text
// library's QuillFont with the app's fonts: no character may be without a glyph. Failures are
// printed with their key, language and code point.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Catalogue.h"
#include "platform/Canvas.h"
#include "platform/Driver.h"
#include "platform/Label.h"
#include "platform/Object.h"
#include "platform/Resources.h"
#include "quillset/QuillFont.h"
#include "quillset/QuillFontBytes.h"

using namespace Tavrel::Platform;

namespace {
// Default-ignorable characters, which the text component draws as nothing (U+FE0F after an emoji,
// direction marks, joiners): they need no glyph.
bool Invisible(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xAD || c == 0x34F || c == 0x61C ||
           (c >= 0x180B && c <= 0x180F) || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x206F) || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF || (c >= 0xE0000 && c <= 0xE0FFF);
}
}  // namespace

TEST(CatalogueGlyphs, EveryTextHasAGlyphForEveryCharacter) {
    Quillset::QuillFontBytes::SetFolder(TAVREL_ASSETS_DIR);
    Resources resources(TAVREL_ASSETS_DIR);
    auto font = [&resources](const char* name) { return resources.Font(std::string("Tavrel/Fonts/") + name); };
    Driver d;
    Object* canvas = d.Scene().Create("Canvas");
    canvas->Add<Canvas>();
    Object* o = d.Scene().Create("Label", canvas);
    o->Rt().SizeDelta = {388, 200};
    auto* label = o->Add<Label>();
    label->Wrap = true;
    auto* quill = o->Add<Quillset::QuillFont>();
    quill->persianArabic = font("Vazirmatn-Regular");
    quill->japanese = font("TavrelJP");
    quill->emoji = font("NotoColorEmoji");
    quill->SetFont(font("Vazirmatn-Regular"));
    ASSERT_NE(quill->FontAsset(), nullptr);

    int texts = 0, failures = 0;
    for (const Catalogue::Entry& e : Catalogue::Entries()) {
        const std::pair<const char*, std::string_view> langs[] = {
            {"fa", e.texts->Fa}, {"en", e.texts->En}, {"ja", e.texts->Ja}};
        for (const auto& [lang, text] : langs) {
            if (text.empty()) continue;
            ++texts;
            label->Value = std::string(text);
            quill->Rebuild();
            TextInfo info = label->GetTextInfo(label->Value);
            for (char32_t code : info.Codes) {
                if (Invisible(code) || label->Font->Find(code)) continue;
                ++failures;
                std::printf("missing glyph: %s [%s] U+%04X in \"%s\"\n", std::string(e.texts->Key).c_str(), lang,
                            static_cast<unsigned>(code), std::string(text).c_str());
            }
        }
    }
    std::printf("catalogue glyphs: %d texts laid out, %d missing glyphs\n", texts, failures);
    EXPECT_GT(texts, 3000);
    EXPECT_EQ(failures, 0);
}
