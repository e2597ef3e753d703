#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Driver.h"
#include "platform/FontAsset.h"
#include "platform/Label.h"
#include "platform/Layout.h"
#include "platform/LinearLayout.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/SizeFitter.h"
#include "platform/Space.h"

namespace Tavrel::Platform {
namespace {

// DejaVu Sans Mono: every advance is 1233/2048 em, a line 2384/2048 em, the ascender 1901/2048 em,
// so line breaks and sizes can be worked out by hand. At size 20 a character is 12.041015625 wide
// and a line 23.28125 high.
constexpr const char* Mono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
constexpr float Adv = 20 * 1233 / 2048.f, Line = 20 * 2384 / 2048.f;

std::shared_ptr<FontAsset> MonoFont() {
    static auto font = FontAsset::FromFile(Mono);
    return font;
}

struct LabelTest : ::testing::Test {
    Driver d;
    Object* canvas = d.Scene().Create("Canvas");
    void SetUp() override { canvas->Add<Canvas>(); }

    // A label of the given size at the canvas's top-left corner.
    Label* Make(std::string text, float w, float h, Object* parent = nullptr) {
        Object* o = d.Scene().Create("Label", parent ? parent : canvas);
        o->Rt().SetAnchors({0, 1}, {0, 1});
        o->Rt().Pivot = {0, 1};
        o->Rt().SizeDelta = {w, h};
        auto* l = o->Add<Label>();
        l->Font = MonoFont();
        l->FontSize = 20;
        l->Value = std::move(text);
        l->Alignment = Align::UpperLeft;
        return l;
    }
};

TEST_F(LabelTest, BreaksLinesAtSpacesInsideWordsOnlyWhenTheyAloneAreTooWide) {
    struct Case {
        const char* name;
        std::string text;
        bool wrap;
        std::vector<int> firsts;
    };
    // Room 100: eight characters fit (96.3), a ninth does not (108.4).
    const Case cases[] = {
        {"spaces hang at the line end", "one two three four", true, {0, 8, 14}},
        {"a word wider than the room breaks inside", "abcdefghijk lm", true, {0, 8}},
        {"line feeds break, also twice", "ab\n\ncd", true, {0, 3, 4}},
        {"a trailing line feed opens an empty line", "ab\n", true, {0, 3}},
        {"no wrapping keeps one line", "one two three four", false, {0}},
        {"the empty text has no lines", "", true, {}},
    };
    for (const Case& c : cases) {
        Label* l = Make(c.text, 100, 200);
        TextInfo info = l->GetTextInfo(c.text);
        l->Wrap = c.wrap;
        info = l->GetTextInfo(c.text);
        EXPECT_EQ(info.LineFirst, c.firsts) << c.name;
        EXPECT_EQ(info.LineCount, int(c.firsts.size())) << c.name;
        // The drawn layout breaks the same way.
        std::vector<int> drawn;
        for (const auto& line : l->Laid().Lines) drawn.push_back(line.First);
        EXPECT_EQ(drawn, c.firsts) << c.name;
    }
}

TEST_F(LabelTest, SourceIndicesCountUtf16UnitsAndSkipTags) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<int> sources;
    };
    const Case cases[] = {
        {"tags take no characters", "<b>ab</b> c", {3, 4, 9, 10}},
        {"a colour and a size", "<color=#ff000080>a</color><size=50%>b</size>", {17, 36}},
        {"br is a line break at its tag", "a<br>b", {0, 1, 5}},
        {"unknown well-formed tags are dropped", "a<link=\"x\">b</link>", {0, 11}},
        {"what only looks like a tag stays", "a < b <3 <>", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"two-byte and three-byte characters are one unit", "\u00e9\u65e5x", {0, 1, 2}},
        {"a character beyond U+FFFF is two units", "\U0001F389a", {0, 2}},
        {"an invalid byte is one replacement character", "a\xffz", {0, 1, 2}},
        {"a tag's value counts as text", "<link=\"\U0001F389\u00e9\">a", {12}},
    };
    for (const Case& c : cases) {
        Label* l = Make("", 400, 100);
        TextInfo info = l->GetTextInfo(c.text);
        EXPECT_EQ(info.Source, c.sources) << c.name;
        EXPECT_EQ(info.CharacterCount, int(c.sources.size())) << c.name;
    }
    Label* plain = Make("", 400, 100);
    plain->RichText = false;
    EXPECT_EQ(plain->GetTextInfo("<b>a").CharacterCount, 4);
}

TEST_F(LabelTest, TheHookPreparesTheTextBeforeEachLayout) {
    Label* l = Make("abc", 400, 100);
    int calls = 0;
    l->Preprocess = [&calls](std::string_view t) {
        ++calls;
        return std::string(t) + " d";
    };
    EXPECT_EQ(l->GetTextInfo("xy").CharacterCount, 4);  // "xy d"
    EXPECT_EQ(calls, 1);
    d.Frames(2);
    int afterFrames = calls;
    EXPECT_GE(afterFrames, 2);
    d.Frames(2);
    EXPECT_EQ(calls, afterFrames);  // nothing changed: no layout, no call
    l->HavePropertiesChanged = true;
    d.Frames(1);
    EXPECT_GT(calls, afterFrames);
    EXPECT_EQ(l->Laid().Chars.size(), 5u);  // "abc d"
}

TEST_F(LabelTest, BadSettingsAndAFailingHookStillShowTheText) {
    std::vector<std::string> errors;
    Log::Sink old = Log::SetSink([&](Log::Level level, std::string_view m) {
        if (level == Log::Level::Error) errors.emplace_back(m);
    });
    Label* l = Make("abc", 100, 100);
    l->Preprocess = [](std::string_view) -> std::string { throw std::runtime_error("no"); };
    EXPECT_EQ(l->Laid().Chars.size(), 3u);
    EXPECT_EQ(errors.size(), 1u);
    Log::SetSink(old);
    Label* n = Make("abc def", 100, 100);
    n->FontSize = std::nanf("");
    n->CharacterSpacing = std::numeric_limits<float>::infinity();
    n->Margin.Left = std::nanf("");
    EXPECT_EQ(n->Laid().Width, 0);
    n->FontSize = 1e30f;  // taken as the largest size: a character a line, the space hanging after c
    EXPECT_EQ(n->Laid().Lines.size(), 6u);
}

TEST_F(LabelTest, PreferredSizesFollowTheLinesAndTheGivenWidth) {
    Label* l = Make("one two three four", 100, 10);
    l->Margin = {2, 1, 3, 4};
    // One line: 18 characters; at the given width (95 of room) three lines.
    EXPECT_NEAR(l->PreferredSize(0), 18 * Adv + 5, 1e-3);
    l->Owner().Rt().SizeDelta = {105, 10};
    EXPECT_NEAR(l->PreferredSize(1), 3 * Line + 5, 1e-3);
    l->Wrap = false;
    EXPECT_NEAR(l->PreferredSize(1), Line + 5, 1e-3);
    // Any text can be measured the same way.
    l->Wrap = true;
    Vec2 v = l->GetPreferredValues("abcd efgh ijkl", 105);
    EXPECT_NEAR(v.X, 14 * Adv + 5, 1e-3);
    EXPECT_NEAR(v.Y, 3 * Line + 5, 1e-3);  // "abcd ", "efgh ", "ijkl" in a room of 100
}

TEST_F(LabelTest, LabelHeightsDriveAVerticalLayout) {
    Object* col = d.Scene().Create("Column", canvas);
    col->Rt().SetAnchors({0, 1}, {0, 1});
    col->Rt().Pivot = {0, 1};
    col->Rt().SizeDelta = {112, 0};
    auto* v = col->Add<VerticalLayout>();
    v->Padding = {6, 6, 0, 0};
    v->ExpandHeight = false;
    col->Add<SizeFitter>()->Vertical = SizeFitter::Fit::Preferred;
    Label* a = Make("one two three four", 0, 0, col);
    Label* b = Make("abcd", 0, 0, col);
    d.Frames(1);
    Rect ra = Space::TopLeft(a->Owner()), rb = Space::TopLeft(b->Owner());
    EXPECT_NEAR(ra.W, 100, 1e-3);
    EXPECT_NEAR(ra.H, 3 * Line, 1e-3);
    EXPECT_NEAR(rb.Y, 3 * Line, 1e-3);
    EXPECT_NEAR(rb.H, Line, 1e-3);
    EXPECT_NEAR(Space::TopLeft(*col).H, 4 * Line, 1e-3);
    // A longer text makes the column taller at the next layout: "abcd ", "efgh ", "ijkl".
    b->Value = "abcd efgh ijkl";
    d.Frames(1);
    EXPECT_NEAR(Space::TopLeft(*col).H, 6 * Line, 1e-3);
}

TEST_F(LabelTest, EllipsisCutsWhereTheLineAndItFit) {
    Label* l = Make("abcdefghijkl", 100, 30);
    l->Wrap = false;
    l->OverflowMode = Label::Overflow::Ellipsis;
    const TextLayout& t = l->Laid();
    ASSERT_EQ(t.Lines.size(), 1u);
    // Seven characters (84.3) and the ellipsis (12.0) make 96.3; an eighth would not fit.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(t.Chars[i].Hidden, i >= 7) << i;
    EXPECT_NEAR(t.Lines[0].Ellipsis.X, 7 * Adv, 1e-3);
    EXPECT_NEAR(t.Lines[0].Width, 8 * Adv, 1e-3);
    // Wrapped into a room of one line: the second line is hidden and the first ends in an ellipsis.
    Label* w = Make("one two three four", 100, 30);
    w->OverflowMode = Label::Overflow::Ellipsis;
    const TextLayout& u = w->Laid();
    EXPECT_EQ(u.Shown, 1);
    EXPECT_TRUE(u.Chars[8].Hidden);
    EXPECT_NE(u.Lines[0].Ellipsis.Glyph, nullptr);
    EXPECT_NEAR(u.Lines[0].Ellipsis.X, 7 * Adv, 1e-3);  // the hanging space is dropped first
}

TEST_F(LabelTest, RightToLeftTextGivesWayAtItsLeftEnd) {
    // Text in visual order with a right-to-left base ends on its left: that side is cut, the
    // ellipsis goes first and the kept characters move right of it. Room 100 as above.
    struct Case {
        const char* name;
        std::string text;
        bool wrap;
        int firstKept;   // characters before it are hidden
        float keptX;     // where the first kept character now starts
        float width;
    };
    const Case cases[] = {
        {"one line too long", "abcdefghijkl", false, 5, Adv, 8 * Adv},
        {"a line that fits with the ellipsis loses nothing", "one two three four", true, 0, Adv, 8 * Adv},
        {"spaces at the cut edge go too", "abcdefg   hijk", false, 10, Adv, 5 * Adv},
    };
    for (const Case& c : cases) {
        Label* l = Make(c.text, 100, 30);
        l->Wrap = c.wrap;
        l->RightToLeft = true;
        l->OverflowMode = Label::Overflow::Ellipsis;
        const TextLayout& t = l->Laid();
        ASSERT_FALSE(t.Lines.empty()) << c.name;
        const TextLayout::Line& line = t.Lines[0];
        for (int i = 0; i < line.Count; ++i) EXPECT_EQ(t.Chars[i].Hidden, i < c.firstKept) << c.name << " " << i;
        EXPECT_NEAR(line.Ellipsis.X, 0, 1e-3) << c.name;
        EXPECT_NE(line.Ellipsis.Glyph, nullptr) << c.name;
        EXPECT_EQ(line.EllipsisOf, c.firstKept) << c.name;
        EXPECT_NEAR(t.Chars[c.firstKept].X, c.keptX, 1e-3) << c.name;
        EXPECT_NEAR(line.Width, c.width, 1e-3) << c.name;
    }
}

TEST_F(LabelTest, AutoSizeTakesTheLargestSizeThatFits) {
    Label* l = Make("abcdefghij", 100, 100);
    l->Wrap = false;
    l->AutoSize = true;
    l->FontSizeMin = 10;
    l->FontSizeMax = 40;
    // Ten characters of 1233/2048 em in 100 units: 100 * 2048 / 12330 = 16.61.
    EXPECT_NEAR(l->UsedFontSize(), 16.61, 0.02);
    l->Value = "ab";
    EXPECT_EQ(l->UsedFontSize(), 40);
    l->Value = std::string(40, 'x');
    EXPECT_EQ(l->UsedFontSize(), 10);  // nothing fits: the minimum
}

TEST_F(LabelTest, DrawsGlyphsInTheirColoursAtTheirPlaces) {
    // A full block spans its advance; at size 40 the baseline is 40 * 1901/2048 = 37.1 below the top.
    Label* l = Make("<color=red>\u2588</color>\u2588", 200, 60);
    l->FontSize = 40;
    l->Color = Color{0, 0, 1, 1};
    d.Frames(1);
    const Frame& f = d.LastFrame();
    auto at = [&](int x, int y) { return f.Pixel(x, y); };
    EXPECT_EQ(at(12, 25), (Frame::Rgba{255, 0, 0, 255}));  // first block: the tag's colour
    EXPECT_EQ(at(36, 25), (Frame::Rgba{0, 0, 255, 255}));  // second: the label's colour
    EXPECT_EQ(at(60, 25), at(150, 25));                   // nothing after the text
    // A frame that changes no text rasterises nothing and leaves the atlas as it was.
    auto rasterised = FontAsset::RasterisedTotal();
    auto version = MonoFont()->Atlases().at(0)->Version();
    d.Frames(3);
    EXPECT_EQ(FontAsset::RasterisedTotal(), rasterised);
    EXPECT_EQ(MonoFont()->Atlases().at(0)->Version(), version);
}

TEST_F(LabelTest, AnOutlineSurroundsTheGlyphs) {
    // At width 1 the outline is a tenth of an em: 4 units beyond the block's right edge at 24.08.
    Label* l = Make("\u2588", 200, 60);
    l->FontSize = 40;
    l->Color = Color{0, 0, 1, 1};
    l->OutlineWidth = 1;
    l->OutlineColor = Color{1, 0, 0, 1};
    d.Frames(1);
    EXPECT_EQ(d.LastFrame().Pixel(12, 25), (Frame::Rgba{0, 0, 255, 255}));
    EXPECT_EQ(d.LastFrame().Pixel(26, 25), (Frame::Rgba{255, 0, 0, 255}));
    EXPECT_EQ(d.LastFrame().Pixel(31, 25), d.LastFrame().Pixel(150, 25));
}

TEST_F(LabelTest, FauxBoldWidensWhereTheAssetHasNoBoldFace) {
    Label* l = Make("<b>ab</b>c", 400, 60);
    const TextLayout& t = l->Laid();
    EXPECT_TRUE(t.Chars[0].Faux);
    EXPECT_NEAR(t.Chars[1].X, Adv + 0.04f * 20, 1e-3);
    EXPECT_NEAR(t.Chars[2].X, 2 * (Adv + 0.04f * 20), 1e-3);
    EXPECT_FALSE(t.Chars[2].Faux);
}

struct FontAssetTest : ::testing::Test {
    std::vector<std::string> warnings;
    Log::Sink old;
    void SetUp() override {
        old = Log::SetSink([this](Log::Level level, std::string_view m) {
            if (level == Log::Level::Warning) warnings.emplace_back(m);
        });
    }
    void TearDown() override { Log::SetSink(old); }
};

TEST_F(FontAssetTest, BadFontsWarnAndLeaveAnAssetWithNoCharacters) {
    std::vector<std::uint8_t> real;
    {
        auto f = FontAsset::FromFile(Mono);
        ASSERT_TRUE(f->Usable());
        real = *f->SourceBytes();
    }
    struct Case {
        const char* name;
        std::shared_ptr<FontAsset> asset;
    };
    const Case cases[] = {
        {"missing file", FontAsset::FromFile("/nonexistent/font.ttf")},
        {"not a font", FontAsset::FromBytes({'h', 'e', 'l', 'l', 'o'}, "hello")},
        {"truncated", FontAsset::FromBytes(std::vector<std::uint8_t>(real.begin(), real.begin() + 200), "cut")},
        {"no bytes", FontAsset::FromBytes({}, "empty")},
    };
    ASSERT_EQ(warnings.size(), 4u);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_FALSE(c.asset->Usable()) << c.name;
        EXPECT_FALSE(c.asset->HasCharacter(U'a')) << c.name;
        EXPECT_TRUE(c.asset->Characters().empty()) << c.name;
        EXPECT_NE(warnings[i].find("'" + c.asset->Name + "'"), std::string::npos) << warnings[i];
    }
    // Texts fall back past the broken asset.
    cases[1].asset->Fallbacks.push_back(MonoFont());
    const FontAsset* owner = nullptr;
    EXPECT_NE(cases[1].asset->Find(U'a', &owner), nullptr);
    EXPECT_EQ(owner, MonoFont().get());
}

TEST_F(FontAssetTest, FallbacksAreSearchedInOrderEachOnce) {
    auto a = FontAsset::FromBytes({}, "a"), b = FontAsset::FromBytes({}, "b");
    a->Fallbacks = {b, a};
    b->Fallbacks = {a, MonoFont()};  // a loop back to the first
    const FontAsset* owner = nullptr;
    EXPECT_NE(a->Find(U'x', &owner), nullptr);
    EXPECT_EQ(owner, MonoFont().get());
    EXPECT_EQ(a->Find(0x10FFFD), nullptr);
}

TEST_F(FontAssetTest, GlyphsByIndexAndCharactersSetOnThem) {
    auto f = FontAsset::FromFile(Mono);
    // Glyph 36 is "A" in DejaVu Sans Mono; a private-use code point can be made to show it.
    const FontAsset::Glyph* g = f->AddGlyph(36);
    ASSERT_NE(g, nullptr);
    EXPECT_NEAR(g->Advance, 90 * 1233 / 2048.f, 1e-3);
    EXPECT_FALSE(f->HasCharacter(0xE000));
    EXPECT_TRUE(f->SetCharacter(0xE000, 36));
    EXPECT_EQ(f->Characters().at(0xE000).Glyph, 36u);
    EXPECT_FALSE(f->SetCharacter(0xE001, 1u << 30));  // no such glyph
    std::u32string missing;
    EXPECT_FALSE(f->TryAddCharacters(U"ab\U0010FFFD", &missing));
    EXPECT_EQ(missing, U"\U0010FFFD");
    EXPECT_EQ(f->PointSize(), 90);
    // An asset that is not dynamic shows only what was added to it.
    FontAsset::Settings fixed;
    fixed.Dynamic = false;
    auto s = FontAsset::FromFile(Mono, fixed);
    EXPECT_FALSE(s->HasCharacter(U'a'));
    EXPECT_EQ(s->Find(U'a'), nullptr);
    EXPECT_NE(s->AddCharacter(U'a'), nullptr);
    EXPECT_NE(s->Find(U'a'), nullptr);
}

TEST_F(FontAssetTest, AFullAtlasStartsAnotherOrRefuses) {
    FontAsset::Settings small;
    small.AtlasWidth = small.AtlasHeight = 64;
    small.SamplingPointSize = 20;
    small.Padding = 1;
    auto many = FontAsset::FromFile(Mono, small);
    small.MultiAtlas = false;
    auto one = FontAsset::FromFile(Mono, small);
    // Glyphs about 12 x 15 pixels: a 64 x 64 atlas holds some 12 of them.
    std::u32string letters = U"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    EXPECT_TRUE(many->TryAddCharacters(letters));
    EXPECT_GT(many->Atlases().size(), 1u);
    std::u32string missing;
    EXPECT_FALSE(one->TryAddCharacters(letters, &missing));
    EXPECT_EQ(one->Atlases().size(), 1u);
    EXPECT_FALSE(missing.empty());
    EXPECT_EQ(missing.back(), U'Z');
}

}  // namespace
}  // namespace Tavrel::Platform
