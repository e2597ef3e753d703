/*
 * Builds a static page of eight text samples, one label per row of a table, stacked in a column
 * over a plain background. The font folder is set first, then the canvas, background and column
 * are created, and each row gets a label plus a QuillFont holding its main font and fallbacks.
 * Font files all come through one shared Resources object.
 */
#include "platform/demo/QuillDemo.h"

#include <string>

#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/LinearLayout.h"
#include "platform/Object.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "quillset/QuillFont.h"
#include "quillset/QuillFontBytes.h"
#include "quillset/QuillFontReport.h"

namespace Tavrel::Platform {

namespace {
constexpr Color Ink{0.23f, 0.165f, 0.176f, 1}, Paper{1, 0.973f, 0.925f, 1};

// Constructed on the first call and kept until the program ends, so every font lookup shares one
// instance.
Resources& Res() {
    static Resources resources{TAVREL_ASSETS_DIR};
    return resources;
}

std::shared_ptr<const FontFile> Font(const char* name) { return Res().Font(std::string("Tavrel/Fonts/") + name); }
}  // namespace

Object* QuillDemo::Build(Platform::Scene& s, bool report) {
    // Set through a static call, before the first QuillFont of the page is added.
    Quillset::QuillFontBytes::SetFolder(TAVREL_ASSETS_DIR);
    Object* canvas = s.Create("Canvas");
    canvas->Add<Canvas>();
    Object* bg = s.Create("Background", canvas);
    bg->Rt().SetAnchors({0, 0}, {1, 1});
    bg->Rt().SizeDelta = {0, 0};
    bg->Add<Image>()->Color = Paper;
    Object* column = s.Create("Column", canvas);
    column->Rt().SetAnchors({0, 0}, {1, 1});
    // The anchors span the canvas, so the negative size is an inset: on a 420 by 900 canvas the
    // column is 388 by 852.
    column->Rt().SizeDelta = {-32, -48};
    auto* layout = column->Add<VerticalLayout>();
    layout->Spacing = 14;
    layout->ExpandHeight = false;

    // The name becomes the object's name, so the first row is found at "Canvas/Column/Joined".
    struct Line {
        const char* name;
        const char* text;
        float size;
        bool wrap;
    } lines[] = {
        {"Joined", "می‌خواهم لاله‌ها را ببینم ۱۴۰۳", 22, false},
        {"Mixed", "امروز Tavrel را ۳ بار باز کردم", 20, false},
        {"MixedEnglish", "My streak: ۱۲ روز in a row", 20, false},
        {"Tagged", "<b>پررنگ</b> و <color=#2E9E61>سبز</color> و <u>زیرخط</u>", 20, false},
        {"Wrapped",
         "اول این جمله باید در خط بالا بنشیند و بقیه‌ی آن پشت سر هم در خط‌های بعدی بیاید، هر خط از راست به چپ.",
         18, true},
        {"Japanese", "こんにちは、世界。今日も頑張ろう", 20, false},
        {"Emoji", "🎉🌱⭐🏆", 24, false},
        {"PersianEmoji", "آفرین 🎉 ادامه بده", 20, false},
    };
    for (const Line& l : lines) {
        Object* o = s.Create(l.name, column);
        auto* label = o->Add<Label>();
        label->FontSize = l.size;
        label->Color = Ink;
        label->Wrap = l.wrap;
        label->Alignment = Align::UpperRight;
        label->Value = l.text;
        auto* quill = o->Add<Quillset::QuillFont>();
        quill->persianArabic = Font("Vazirmatn-Regular");
        quill->japanese = Font("TavrelJP");
        quill->emoji = Font("NotoColorEmoji");
        // The main font is the same file as the persianArabic one; Japanese and emoji have their
        // own.
        quill->SetFont(Font("Vazirmatn-Regular"));
    }
    if (report) canvas->Add<Quillset::QuillFontReport>()->size = 12;
    return column;
}

}  // namespace Tavrel::Platform
