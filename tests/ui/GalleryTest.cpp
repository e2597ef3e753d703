/*
 * Builds one long page of toolkit controls and uses it in two ways: as pictures in light and dark,
 * left to right and right to left, and as a measured comparison of the two directions. Build sets
 * the language and the theme, creates a canvas in the driver's scene, fills it and runs two
 * frames, after which positions can be read. Language and theme are global, so they must be set
 * before the page is built and are put back after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Driver.h"
#include "platform/Fonts.h"
#include "platform/Layout.h"
#include "platform/Raycaster.h"
#include "platform/Space.h"
#include "UiFixture.h"

namespace Tavrel::UI {
namespace {

using namespace Platform;

// Texts of the gallery: English, or Persian for the Persian pictures.
struct Words {
    bool fa;
    std::string operator()(const char* en, const char* fa_) const { return fa ? fa_ : en; }
};

// Every control, on one scrolling screen, in the current theme and direction.
void BuildGallery(Object* root, Words w) {
    Image* bg = UIX::Img(root, nullptr, Theme::Bg, "Bg");
    UIX::Stretch(&bg->Owner());
    Object* body = UIX::Stretch(UIX::New("Body", root));
    // Scroll returns a component; its owner is the object that the cards are added to. The other
    // containers below are unwrapped in the same way.
    Object* page = &UIX::Scroll(body)->Owner();
    // An action that does nothing still counts as one, so rows and buttons look as they do when
    // they can be tapped.
    auto nothing = [] {};

    Object* buttons = &UIX::Card(page)->Owner();
    UIX::CardHead(buttons, w("Buttons", "دکمه‌ها"), "sparkles", std::nullopt, w("More", "بیشتر"), nothing);
    Object* r1 = &UIX::Row(buttons, 8, std::nullopt, "Styles1")->Owner();
    UIX::Button(r1, w("Primary", "اصلی"), nothing, BtnStyle::Primary, "check");
    UIX::Button(r1, w("Soft", "ملایم"), nothing, BtnStyle::Soft);
    UIX::Button(r1, w("Ghost", "ساده"), nothing, BtnStyle::Ghost);
    Object* r2 = &UIX::Row(buttons, 8, std::nullopt, "Styles2")->Owner();
    UIX::Button(r2, w("Delete", "حذف"), nothing, BtnStyle::Danger, "trash-2");
    UIX::Button(r2, w("Plain", "بی‌رنگ"), nothing, BtnStyle::Plain);
    UIX::Button(r2, w("Gold", "طلایی"), nothing, BtnStyle::Gold, "coins", 40, 14);
    Object* icons = &UIX::Row(buttons, 6, std::nullopt, "IconButtons")->Owner();
    UIX::IconButton(icons, "arrow-left", nothing);
    UIX::IconButton(icons, "plus", nothing, Theme::AccentInk, 40, Theme::Accent);
    UIX::IconButton(icons, "bell", nothing, Theme::Accent, 40, Theme::Soft(Theme::Accent, 0.14f));
    UIX::Flex(icons);
    UIX::Chip(icons, w("Soft chip", "برچسب"), Theme::Violet);
    UIX::Chip(icons, w("Filled", "پر"), Theme::Gold, true);
    // Just the English label is too long; the Persian one is short, so overflow shows in the
    // left-to-right pictures.
    UIX::Button(buttons, w("A wide button whose label runs on far too long to fit", "دکمه‌ای پهن"), nothing);

    Object* list = &UIX::Card(page, 12, 4)->Owner();
    UIX::CardHead(list, w("Rows", "ردیف‌ها"), "list-todo");
    UIX::ListRow(list, "book-open", Theme::Sky, w("Read ten pages", "ده صفحه بخوان"),
                 w("Every day, 20 minutes", "هر روز، ۲۰ دقیقه"), nothing, w("3 left", "۳ مانده"));
    // An action without a second line of text; the next row is the reverse.
    UIX::ListRow(list, "dumbbell", Theme::Ok, w("Workout", "ورزش"), {}, nothing);
    UIX::ListRow(list, "moon", Theme::Violet, w("Sleep early (no action)", "زود بخواب"),
                 w("A row without an action has no chevron", "ردیف بی‌کار"));
    Object* badges = &UIX::Row(list, 8, std::nullopt, "Badges")->Owner();
    UIX::Badge(badges, "trophy", Theme::Gold);
    UIX::Badge(badges, "flame", Theme::Accent, 30);
    UIX::Badge(badges, "gem", Theme::Info, 46);

    Object* meters = &UIX::Card(page)->Owner();
    UIX::CardHead(meters, w("Meters", "نشانگرها"), "target", Theme::Ok);
    UIX::Bar(meters, 0, Theme::Ok);
    UIX::Bar(meters, 0.35, Theme::Accent);
    UIX::Bar(meters, 1, Theme::Gold, 14);
    Object* rings = &UIX::Row(meters, 12, std::nullopt, "Rings")->Owner();
    UIX::Ring(rings, 0.25, Theme::Accent, 96, "25%", w("of the day", "از روز"));
    UIX::Ring(rings, 0.7, Theme::Sky, 80, "7/10", "");
    UIX::Ring(rings, 1, Theme::Violet, 64, "✓", "");
    Object* stats = &UIX::Grid(meters, {113, 76}, {8, 8}, 3, "Stats")->Owner();
    UIX::Stat(stats, "flame", Theme::Accent, Core::Loc::Num(12), w("day streak", "روز پیاپی"));
    UIX::Stat(stats, "coins", Theme::Gold, Core::Loc::Num(340), w("coins", "سکه"));
    UIX::Stat(stats, "", Theme::Sky, Core::Loc::Num(5), w("no icon", "بی‌نشان"));
    // The second series peaks at 10 against 8 in the first, and each holds a zero, so the picture
    // shows both ends of the scale.
    UIX::Chart(meters, {3, 5, 0, 8, 2, 6, 4}, {"M", "T", "W", "T", "F", "S", "S"}, Theme::Violet, 90,
               std::vector<double>{4, 4, 2, 6, 10, 3, 0});
    UIX::Empty(meters, w("Nothing here yet", "هنوز چیزی نیست"));

    Object* inputs = &UIX::Card(page)->Owner();
    UIX::CardHead(inputs, w("Inputs", "ورودی‌ها"), "pen-line", Theme::Info);
    UIX::SwitchRow(inputs, w("Sounds", "صداها"), w("Tap and toggle sounds", "صدای لمس"), true, nullptr);
    UIX::SwitchRow(inputs, w("Vibration", "لرزش"), {}, false, nullptr);
    UIX::Field(inputs, w("Name", "نام"), w("Morning walk", "پیاده‌روی صبح"), nothing, "pen-line",
               w("Shown on the task row", "روی ردیف کار"));
    UIX::Field(inputs, {}, {}, nothing);
    UIX::Segmented(inputs, {w("Day", "روز"), w("Week", "هفته"), w("Month", "ماه")}, 1, nullptr);
    UIX::Weekdays(inputs, std::vector<int>{1, 3, 5}, nullptr);
    // The formatter copies w, since the stepper may call it after this function has returned.
    UIX::Stepper(inputs, 25, 5, 120, 5, [w](int v) { return Core::Loc::Num(v) + w(" min", " دقیقه"); }, nullptr);
}

struct Variant {
    const char* file;
    bool dark;
    const char* lang;
};

struct ControlGallery : ::testing::Test {
    // Twice the reference scale, tall enough for the whole page.
    static constexpr int Width = 840, Height = 3800;

    void SetUp() override {
        // Art is shared by the whole process, and an earlier test may have left another source.
        // The toolkit's memory is dropped only when the source really changes.
        if (Art::Source() != UiTest::Staged().get()) {
            Art::Use(UiTest::Staged());
            UIX::Forget();
        }
        if (!FontAsset::Default()) Fonts::Load(*UiTest::Staged());
    }
    void TearDown() override {
        // Build changes both of these for the whole process, so later tests get Persian and the
        // light theme back.
        Core::Loc::Lang = "fa";
        Theme::Apply(false);
    }

    static Object* Build(Driver& d, const Variant& v, bool localTexts) {
        // Both come first because the page reads colours and texts while it is being built.
        Core::Loc::Lang = v.lang;
        Theme::Apply(v.dark);
        Object* canvas = d.Scene().Create("Canvas");
        canvas->Add<Canvas>();
        canvas->Add<Raycaster>();
        Object* root = UIX::Stretch(UIX::New("Root", canvas));
        // Persian words need both the flag and a right-to-left language. With the flag off, a
        // right-to-left page keeps the English texts, so widths can be compared.
        BuildGallery(root, Words{localTexts && Core::Loc::Rtl()});
        d.Frames(2);
        return root;
    }
};

TEST_F(ControlGallery, EveryControlInBothThemesAndDirections) {
    std::filesystem::create_directories(TAVREL_GALLERY_DIR);
    for (Variant v : {Variant{"light-ltr.png", false, "en"}, Variant{"dark-ltr.png", true, "en"},
                      Variant{"light-rtl.png", false, "fa"}, Variant{"dark-rtl.png", true, "fa"}}) {
        // A fresh driver for each variant, so no page is drawn over the one before.
        Driver d(Width, Height);
        Build(d, v, true);
        std::string path = std::string(TAVREL_GALLERY_DIR) + "/" + v.file;
        EXPECT_TRUE(d.Screenshot(path)) << path;
    }
}

// With the same texts, every element of the right-to-left page is the left-to-right one mirrored
// about the middle of the screen.
TEST_F(ControlGallery, RightToLeftIsTheMirrorImageByPosition) {
    Driver ltr(Width, Height), rtl(Width, Height);
    // The first page gets its two frames before the second switches the global language. No frame
    // may run on it afterwards, or it could be laid out in the wrong direction.
    Object* a = Build(ltr, {"", false, "en"}, false);
    Object* b = Build(rtl, {"", false, "fa"}, false);
    int compared = 0;
    std::function<void(Object*, Object*)> walk = [&](Object* x, Object* y) {
        // A failed ASSERT leaves just this call of the lambda: the mismatched subtree is skipped
        // while its siblings are still compared.
        ASSERT_EQ(x->Name(), y->Name()) << x->Path();
        ASSERT_EQ(x->ChildCount(), y->ChildCount()) << x->Path();
        // The shadow's own place is not compared, but its children are still walked.
        if (x->Name() != "Shadow") {
            Rect p = Space::TopLeft(*x), q = Space::TopLeft(*y);
            // The screen is 840 pixels at twice the scale, so 420 units wide. An element at 16
            // with a width of 100 must land at 420 - 16 - 100 = 304.
            EXPECT_NEAR(q.X, 420 - p.X - p.W, 0.01) << x->Path();
            EXPECT_NEAR(q.Y, p.Y, 0.01) << x->Path();
            EXPECT_NEAR(q.W, p.W, 0.01) << x->Path();
            EXPECT_NEAR(q.H, p.H, 0.01) << x->Path();
            ++compared;
        }
        for (int i = 0; i < x->ChildCount(); ++i) walk(x->Child(i), y->Child(i));
    };
    walk(a, b);
    // Guards against a walk that stopped early and so found nothing to complain about.
    EXPECT_GE(compared, 200);
}

}  // namespace
}  // namespace Tavrel::UI
