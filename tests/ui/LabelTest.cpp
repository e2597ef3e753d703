/*
 * Checks which font asset, style, fallbacks and text form the labels made by UIX end up with. The
 * expected asset comes from the same font library by path, so a match means that the label shares
 * the library's asset. The tests work on the staged resources or on a Folder with fewer templates,
 * which swaps the resources behind Art and makes UIX forget its earlier state. A Folder has to be
 * made before the labels that depend on it and must outlive them, as its destructor puts the
 * staged resources back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/Fonts.h"
#include "quillset/QuillFont.h"
#include "quillset/QuillFontLibrary.h"
#include "UiFixture.h"

namespace Tavrel::UI {
namespace {

using namespace Platform;
namespace fs = std::filesystem;
using Labels = UiTest;
using Quillset::QuillFont;

// The shared asset the text library makes for a font of the resource folder.
std::shared_ptr<FontAsset> Library(Resources& res, std::string_view font) {
    return Quillset::QuillFontLibrary::Load(res.Font("Tavrel/Fonts/" + std::string(font)));
}

// Compares pointers and wants exactly one entry, so a fallback added twice fails just as a missing
// one does.
bool Holds(const FontAsset& asset, const std::shared_ptr<FontAsset>& fallback) {
    return std::count(asset.Fallbacks.begin(), asset.Fallbacks.end(), fallback) == 1;
}

// A resource folder with the staged fonts and only the label templates named.
struct Folder {
    fs::path dir;
    std::shared_ptr<Resources> res;
    // Folder{} also ends up here, with an empty list: the fonts are there but no template is.
    explicit Folder(std::initializer_list<const char*> templates) {
        // The process id keeps parallel runs apart. The count only tells Folder{} ("-0") from
        // Folder{"Label"} ("-1"), so two folders alive at once need lists of different lengths.
        dir = fs::temp_directory_path() / ("tavrel-ui-" + std::to_string(::getpid()) + "-" +
                                           std::to_string(templates.size()));
        // Leftovers of a run that died would make the link and the copies below throw.
        fs::remove_all(dir);
        fs::create_directories(dir / "Tavrel/UI");
        // A link, so remove_all in the destructor deletes the link itself and leaves the real
        // fonts alone.
        fs::create_directory_symlink(fs::path(TAVREL_ASSETS_DIR) / "Tavrel/Fonts", dir / "Tavrel/Fonts");
        for (const char* t : templates)
            fs::copy_file(fs::path(TAVREL_ASSETS_DIR) / "Tavrel/UI" / (std::string(t) + ".label"),
                          dir / "Tavrel/UI" / (std::string(t) + ".label"));
        res = std::make_shared<Resources>(dir);
        // Swap first, then forget: the next label has to be built from this folder.
        Art::Use(res);
        UIX::Forget();
    }
    ~Folder() {
        // The staged resources go back before the directory is deleted, so later tests don't look
        // in a folder that is gone.
        Art::Use(UiTest::Staged());
        UIX::Forget();
        fs::remove_all(dir);
    }
};

TEST_F(Labels, TemplateLabels) {
    Label* plain = UIX::Label(root, "");
    EXPECT_EQ(plain->Value, "");
    EXPECT_EQ(plain->Owner().Name(), "Text");
    EXPECT_EQ(plain->Owner().Layer, 5);
    // The template's font through the adapter, with the template's fallbacks behind it once.
    auto regular = Library(*Staged(), Fonts::Regular);
    EXPECT_EQ(plain->Font, regular);
    ASSERT_NE(plain->Owner().Get<QuillFont>(), nullptr);
    EXPECT_EQ(plain->Owner().Get<QuillFont>()->FontAsset(), regular);
    EXPECT_TRUE(plain->Preprocess);
    EXPECT_TRUE(Holds(*regular, Library(*Staged(), Fonts::Japanese)));
    EXPECT_TRUE(Holds(*regular, Library(*Staged(), Fonts::Emoji)));
    // A second label on the same asset must not append the fallbacks again.
    UIX::Label(root, "again");
    EXPECT_TRUE(Holds(*regular, Library(*Staged(), Fonts::Japanese)));
    EXPECT_FALSE(plain->RaycastTarget);
    EXPECT_TRUE(plain->RichText);
    EXPECT_TRUE(plain->Wrap);
    EXPECT_EQ(plain->OverflowMode, Label::Overflow::Visible);
    EXPECT_FLOAT_EQ(plain->FontSize, 15);
    ExpectColor(plain->Color, Theme::Ink);
    EXPECT_EQ(plain->Margin, Label::Margins{});

    // The false before the name turns wrapping off, and the overflow mode changes from Visible to
    // Ellipsis with it.
    Label* bold = UIX::Label(root, "Bold", 19, Theme::Accent, true, Align::MiddleCenter, false, "Title");
    EXPECT_EQ(bold->Font, Library(*Staged(), Fonts::Bold));
    EXPECT_EQ(bold->Style, FontStyle::Normal);  // the bold face, not the bold style
    EXPECT_FALSE(bold->Wrap);
    EXPECT_EQ(bold->OverflowMode, Label::Overflow::Ellipsis);
    EXPECT_EQ(bold->Alignment, Align::MiddleCenter);
    EXPECT_EQ(bold->Owner().Name(), "Title");
    ExpectColor(bold->Color, Theme::Accent);
}

TEST_F(Labels, ABoldLabelWithOnlyTheRegularTemplateIsThatTemplateInBold) {
    Folder folder{"Label"};
    // No bold template here, so the font stays regular and the weight has to come from the style.
    Label* bold = UIX::Label(root, "Bold", 15, std::nullopt, true);
    EXPECT_EQ(bold->Font, Library(*folder.res, Fonts::Regular));
    EXPECT_EQ(bold->Style, FontStyle::Bold);
    // Made after the bold label, so a bold style written to the shared template would show up
    // here.
    EXPECT_EQ(UIX::Label(root, "Plain")->Style, FontStyle::Normal);
}

TEST_F(Labels, WithoutTemplatesEachFontAssetGetsTheJapaneseFallbackOnce) {
    Folder folder{};
    Label* a = UIX::Label(root, "one");
    Label* b = UIX::Label(root, "two");
    auto regular = Library(*folder.res, Fonts::Regular);
    EXPECT_EQ(a->Font, regular);
    EXPECT_EQ(b->Font, regular);
    // Calling back() on an empty list is undefined, hence the assertion first.
    ASSERT_FALSE(regular->Fallbacks.empty());
    auto jp = regular->Fallbacks.back();
    EXPECT_EQ(jp->Name, "Tavrel/Fonts/TavrelJP");
    EXPECT_TRUE(Holds(*regular, jp));
    EXPECT_EQ(UIX::Fallbacked().count(regular.get()), 1u);
    Label* bold = UIX::Label(root, "bold", 15, std::nullopt, true);
    auto boldAsset = Library(*folder.res, Fonts::Bold);
    EXPECT_EQ(bold->Font, boldAsset);
    EXPECT_EQ(bold->Style, FontStyle::Normal);
    EXPECT_EQ(boldAsset->Fallbacks.back(), jp);  // the one Japanese asset, made once
    EXPECT_TRUE(Holds(*boldAsset, jp));
    // Three labels but two assets, regular and bold: the record is kept per asset.
    EXPECT_EQ(UIX::Fallbacked().size(), 2u);
    // The Japanese text now finds its glyphs behind the Persian face.
    EXPECT_TRUE(regular->HasCharacter(U'\u3042', true));
}

TEST_F(Labels, TextIsShapedAndReorderedForDisplay) {
    Label* t = UIX::Label(root, "\u06A9\u062A\u0627\u0628");  // "book": kaf, teh, alef, beh
    ASSERT_TRUE(t->Preprocess);
    // Shown right to left in the font's joining forms: beh alone (the letter's own glyph is its
    // isolated form), final alef, medial teh, initial kaf.
    EXPECT_EQ(t->Preprocess(t->Value), "\u0628\uFE8E\uFE98\uFB90");
    EXPECT_EQ(t->Preprocess("Plain English"), "Plain English");
    // Tags must come through unchanged, since a reordered tag would no longer be read as markup.
    EXPECT_EQ(t->Preprocess("<b>bold</b>"), "<b>bold</b>");
}

TEST_F(Labels, FlexLabelsTakeTheWidthLeft) {
    // Set before the label is made, because its alignment follows the language.
    Core::Loc::Lang = "fa";
    Object* row = UIX::Stretch(&UIX::Row(root, 0)->Owner());
    UIX::Fixed(UIX::New("Icon", row), 20, 20);
    Label* t = UIX::FlexLabel(row, "\u0633\u0644\u0627\u0645");
    auto* le = t->Owner().Get<LayoutElement>();
    // With a preferred width of 0 the text's own length doesn't count, and the label lives off the
    // flexible share alone.
    EXPECT_EQ(le->PreferredWidth, 0);
    EXPECT_EQ(le->MinWidth, 0);
    EXPECT_EQ(le->FlexibleWidth, 1);
    EXPECT_EQ(t->Alignment, Align::MiddleRight);
    Lay();
    // The icon, first in a right-to-left row, takes 400 to 420, which leaves the label 0 to 400.
    EXPECT_FLOAT_EQ(At(t).X, 0);
    EXPECT_FLOAT_EQ(At(t).W, 400);
}

}  // namespace
}  // namespace Tavrel::UI
