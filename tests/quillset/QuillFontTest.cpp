#include "quillset/QuillFont.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/Canvas.h"
#include "platform/Driver.h"
#include "platform/Label.h"
#include "platform/Object.h"
#include "platform/Resources.h"
#include "quillset/QuillFontBytes.h"
#include "quillset/QuillFontJoiner.h"
#include "quillset/QuillMesh.h"
#include "quillset/QuillUtf8.h"

using namespace Quillset;
using namespace Tavrel::Platform;

namespace {

struct QuillFontTest : ::testing::Test {
    static Resources& Res() {
        static Resources resources(TAVREL_ASSETS_DIR);
        return resources;
    }
    static QuillFont::FontRef Font(const char* name) { return Res().Font(std::string("Tavrel/Fonts/") + name); }

    Driver d;
    Object* canvas = d.Scene().Create("Canvas");
    void SetUp() override {
        canvas->Add<Canvas>();
        QuillFontBytes::SetFolder(TAVREL_ASSETS_DIR);
    }

    // A label with the app's font slots, at the canvas's top-left corner.
    QuillFont* Make(const std::string& text, float width, bool wrap = true) {
        Object* o = d.Scene().Create("Label", canvas);
        o->Rt().SetAnchors({0, 1}, {0, 1});
        o->Rt().Pivot = {0, 1};
        o->Rt().SizeDelta = {width, 200};
        auto* label = o->Add<Label>();
        label->FontSize = 20;
        label->Wrap = wrap;
        label->Alignment = Align::UpperRight;
        label->Value = text;
        auto* quill = o->Add<QuillFont>();
        quill->persianArabic = Font("Vazirmatn-Regular");
        quill->emoji = Font("NotoColorEmoji");
        quill->japanese = Font("TavrelJP");
        quill->SetFont(Font("Vazirmatn-Regular"));
        return quill;
    }
    static std::u16string U(const std::string& s) { return QuillUtf8::To16(s); }
};

}  // namespace

TEST_F(QuillFontTest, PicksTheFontOfTheDominantScript) {
    auto regular = QuillMesh::Load(Font("Vazirmatn-Regular"));
    auto bold = QuillMesh::Load(Font("Vazirmatn-Bold"));
    auto emoji = QuillMesh::Load(Font("NotoColorEmoji"));
    ASSERT_TRUE(regular && bold && emoji);
    EXPECT_EQ(QuillMesh::Load(Font("Vazirmatn-Regular")), regular);  // one asset per font
    struct Case {
        const char* name;
        std::string text;
        bool latinSlot;
        std::shared_ptr<FontAsset> expected;
        QuillScript script;
    } cases[] = {
        {"Persian with a few English words", "سلام دنیا Hello", true, regular, QuillScript::Arabic},
        {"English in the Latin slot", "Hello world", true, bold, QuillScript::Latin},
        {"English without a Latin slot", "Hello world", false, regular, QuillScript::Latin},
        {"emoji only", "\xF0\x9F\x98\x80\xF0\x9F\x8E\x89", true, emoji, QuillScript::Emoji},
        {"a tie goes to Persian", "سلام abcd", true, regular, QuillScript::Arabic},
    };
    for (const Case& c : cases) {
        QuillFont* q = Make("", 300);
        if (c.latinSlot) q->latin = Font("Vazirmatn-Bold");
        q->Label()->Value = c.text;
        d.Frames(1);
        EXPECT_EQ(q->Label()->Font, c.expected) << c.name;
        EXPECT_EQ(q->Script(), c.script) << c.name;
    }
    // The fallbacks of the shared asset hold every other slot once.
    int emojiCount = 0;
    for (auto& f : regular->Fallbacks) emojiCount += f == emoji;
    EXPECT_EQ(emojiCount, 1);
}

TEST_F(QuillFontTest, ARuleWinsOnlyWithMoreCodePointsThanTheBestScript) {
    QuillFont* q = Make("", 300);
    QuillFontRule rule;
    rule.ranges = "0600-06FF";
    rule.font = Font("Vazirmatn-Bold");
    q->scripts.push_back(rule);
    q->latin = Font("TavrelJP");
    auto bold = QuillMesh::Load(Font("Vazirmatn-Bold"));
    q->Label()->Value = "سلام abc";
    d.Frames(1);
    EXPECT_EQ(q->Label()->Font, bold);
    EXPECT_EQ(q->Script(), QuillScript::None);
    q->Label()->Value = "سل abc";
    d.Frames(1);
    EXPECT_NE(q->Label()->Font, bold);  // 2 claimed against 3 Latin
    QuillFontRule spaced;
    spaced.ranges = "0600 - 06FF";
    spaced.font = Font("Vazirmatn-Bold");
    EXPECT_TRUE(spaced.HasUnreadableRanges());
    EXPECT_FALSE(spaced.Matches(0x0628));
    QuillFontRule listed;
    listed.ranges = "U+0628; 0x62A\u2013062c, 41";
    EXPECT_EQ(listed.RangeCount(), 3);
    EXPECT_TRUE(listed.Matches(0x062B));
    EXPECT_FALSE(listed.HasUnreadableRanges());
}

TEST_F(QuillFontTest, ShapesAndReordersWhatTheLabelLaysOut) {
    QuillFont* q = Make("سلام", 300, false);
    d.Frames(1);
    // In visual order: meem as it is (isolated), the final lam-alef ligature, seen initial.
    std::u16string shown = U(q->Label()->Preprocess(q->Label()->Value));
    EXPECT_EQ(shown, u"\u0645\uFEFC\uFEB3");
    EXPECT_EQ(q->BuiltLines(), 0);  // a label that does not wrap is prepared whole
    q->SetOutlineWidth(2);
    EXPECT_EQ(q->OutlineWidth(), 1);
    EXPECT_EQ(q->Label()->OutlineWidth, 1);
    q->SetOutlineWidth(-1);
    EXPECT_EQ(q->OutlineWidth(), 0);
    q->SetEnabled(false);
    EXPECT_FALSE(q->Label()->Preprocess);
    EXPECT_EQ(QuillMesh::Prepare(u"plain English"), u"plain English");
    EXPECT_EQ(QuillMesh::Paragraphs(u"a\r\nb\r\n"), (std::vector<std::u16string>{u"a", u"b", u""}));
}

// A wrapped Persian paragraph: its first words stand on the top line, each line reordered by
// itself, and the spaces where the lines broke are gone. The second half repeats the first
// half's words in another order, so both lines are equally wide and break at the same place.
TEST_F(QuillFontTest, WrappedPersianLinesStartWithTheFirstWords) {
    const std::string first = "سلام دنیای خوب", second = "خوب سلام دنیای";
    QuillFont* probe = Make(first, 1000, false);
    d.Frames(1);
    float oneLine = probe->Label()->GetPreferredValues(probe->Label()->Preprocess(first)).X;
    QuillFont* q = Make(first + " " + second, oneLine + 4);
    d.Frames(2);
    auto asset = q->FontAsset();
    std::u16string expected = QuillMesh::Prepare(U(first), asset) + u"\n" + QuillMesh::Prepare(U(second), asset);
    EXPECT_EQ(U(q->Label()->Preprocess(q->Label()->Value)), expected);
    EXPECT_EQ(q->BuiltLines(), 2);
    EXPECT_EQ(q->Label()->Laid().Lines.size(), 2u);
    // The joined glyphs are the font's own: seen's initial form shows its GSUB glyph.
    QuillFontJoiner* joiner = QuillFontJoiner::For(asset);
    EXPECT_TRUE(joiner->HasJoiningRules());
    EXPECT_STREQ(joiner->SourceOf(U'\uFEB3'), "gsub");
    EXPECT_EQ(asset->Characters().at(U'\uFEB3').Glyph,
              joiner->Joined()->GlyphIndex(u'\u0633', QuillForm::Initial));
}

TEST_F(QuillFontTest, ALabelOutlivingItsQuillFontKeepsNoHook) {
    QuillFont* q = Make("سلام", 300, false);
    Label* label = q->Label();
    d.Frames(1);
    ASSERT_TRUE(label->Preprocess);
    q->Destroy();
    d.Frames(1);
    EXPECT_FALSE(label->Preprocess);
    EXPECT_EQ(label->Laid().Lines.size(), 1u);
}

TEST_F(QuillFontTest, ParagraphsAndResizingRebuildTheLines) {
    QuillFont* q = Make("سلام\r\nدنیا", 300);
    d.Frames(1);
    auto asset = q->FontAsset();
    EXPECT_EQ(U(q->Label()->Preprocess(q->Label()->Value)),
              QuillMesh::Prepare(u"سلام", asset) + u"\n" + QuillMesh::Prepare(u"دنیا", asset));
    EXPECT_EQ(q->BuiltLines(), 2);
    // One line while the label is wide; narrowed to one word, the next frame builds two lines anew.
    q->Label()->Value = "سلام دنیا";
    d.Frames(1);
    EXPECT_EQ(q->BuiltLines(), 1);
    float oneWord = q->Label()->GetPreferredValues(QuillUtf8::To8(QuillMesh::Prepare(u"سلام", asset))).X;
    q->Label()->Owner().Rt().SizeDelta = {oneWord + 4, 200};
    d.Frames(2);
    EXPECT_EQ(q->BuiltLines(), 2);
    EXPECT_EQ(q->Slack(), 0);
    EXPECT_EQ(U(q->Label()->Preprocess(q->Label()->Value)),
              QuillMesh::Prepare(u"سلام", asset) + u"\n" + QuillMesh::Prepare(u"دنیا", asset));
}

// A label too narrow for its text keeps the text's first word, whichever way the text runs: the
// laid-out text is in visual order, so a right-to-left paragraph must give way on its left.
TEST_F(QuillFontTest, AnEllipsisCutsTheEndInReadingOrder) {
    struct Case {
        const char* name;
        std::string first, rest;
        bool rightToLeft;
    } cases[] = {
        {"Persian", "شروع", " دوباره", true},
        {"English", "Start", " again", false},
        {"Persian ending in English", "شروع", " again", true},
        {"English ending in Persian", "Start", " دوباره", false},
    };
    for (const Case& c : cases) {
        QuillFont* probe = Make(c.first, 1000, false);
        d.Frames(1);
        std::string firstShown = probe->Label()->Preprocess(c.first);
        // Room for the first word and the ellipsis, not for the whole second word.
        float room = probe->Label()->GetPreferredValues(firstShown).X + 30;
        QuillFont* q = Make(c.first + c.rest, room, false);
        q->Label()->OverflowMode = Label::Overflow::Ellipsis;
        d.Frames(1);
        const TextLayout& laid = q->Label()->Laid();
        EXPECT_EQ(q->Label()->RightToLeft, c.rightToLeft) << c.name;
        ASSERT_EQ(laid.Lines.size(), 1u) << c.name;
        const int n = static_cast<int>(laid.Chars.size()), kept = static_cast<int>(U(firstShown).size());
        ASSERT_GT(n, kept) << c.name;
        // The first word stands at the reading start, whole; the far end of the text is cut.
        for (int k = 0; k < kept; ++k) {
            int at = c.rightToLeft ? n - 1 - k : k;
            EXPECT_FALSE(laid.Chars[static_cast<std::size_t>(at)].Hidden) << c.name << " " << at;
        }
        EXPECT_TRUE(laid.Chars[static_cast<std::size_t>(c.rightToLeft ? 0 : n - 1)].Hidden) << c.name;
        EXPECT_NE(laid.Lines[0].Ellipsis.Glyph, nullptr) << c.name;
        // The ellipsis stands at the cut end: left of everything kept, or right of it.
        for (int k = 0; k < n; ++k) {
            const auto& ch = laid.Chars[static_cast<std::size_t>(k)];
            if (ch.Hidden) continue;
            if (c.rightToLeft) EXPECT_GE(ch.X, laid.Lines[0].Ellipsis.Advance - 1e-3f) << c.name << " " << k;
            else EXPECT_LE(ch.X + ch.Advance, laid.Lines[0].Ellipsis.X + 1e-3f) << c.name << " " << k;
        }
    }
}
