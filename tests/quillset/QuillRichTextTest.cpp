/*
 * Follows marked-up text through parsing, shaping and reordering. Parse splits the input into
 * plain text, tags and a style per character, where a style is the list of tag indices open at
 * that point. Shape hands the plain text to a shaper and uses the returned source indices to put
 * the tags back, and Reorder and ReorderLines lay out visual order while Become writes the tag
 * changes between neighbouring characters. Prepare runs shaping first and reordering second. Later
 * tests bound nesting depth and cost on badly balanced markup.
 */
#include "quillset/QuillRichText.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "quillset/QuillShaper.h"

using namespace Quillset;
using RT = QuillRichText;
using Indices = std::vector<std::int32_t>;

TEST(QuillRichText, TagSyntax) {
    // The answer is the index of the closing bracket, 3 here. It is -1 when the position holds no
    // opening bracket, the tag is empty, a line feed or a second opening bracket comes first, or
    // the text ends.
    EXPECT_EQ(RT::CloseOf(u"a<b>c", 1), 3);
    EXPECT_EQ(RT::CloseOf(u"a<b>c", 0), -1);
    EXPECT_EQ(RT::CloseOf(u"<>", 0), -1);
    EXPECT_EQ(RT::CloseOf(u"<b\n>", 0), -1);
    EXPECT_EQ(RT::CloseOf(u"<a<b>", 0), -1);
    EXPECT_EQ(RT::CloseOf(u"<b", 0), -1);
    EXPECT_TRUE(RT::HasTags(u"x <i>y"));
    // The first bracket opens no tag, but the search must go on to the second one.
    EXPECT_TRUE(RT::HasTags(u"< <b>"));
    EXPECT_FALSE(RT::HasTags(u"a < b"));
    EXPECT_FALSE(RT::HasTags(u"<> and <\n>"));

    // Names come out in lower case and end before an equals sign, a space or the closing slash. A
    // tag that starts with # has no name of its own and reads as color.
    struct Case {
        const char16_t* tag;
        const char16_t* name;
        bool closing, selfClosing;
    } cases[] = {
        {u"<b>", u"b", false, false},
        {u"</B>", u"b", true, false},
        {u"<color=#ff0000>", u"color", false, false},
        {u"<#ff0000>", u"color", false, false},
        {u"</#ff0000>", u"color", true, false},
        {u"<br/>", u"br", false, true},
        {u"<sprite name=\"x\"/>", u"sprite", false, true},
        {u"<size='12'>", u"size", false, false},
        {u"</>", u"", true, false},
        {u"<a/>", u"a", false, true},
        {u"<Line-Height=50%>", u"line-height", false, false},
    };
    for (const Case& c : cases) {
        auto n = RT::NameOf(c.tag);
        EXPECT_EQ(n.Name, c.name) << RT::NameOf(c.tag).Name.size();
        EXPECT_EQ(n.Closing, c.closing) << static_cast<int>(n.Name.size());
        EXPECT_EQ(n.SelfClosing, c.selfClosing) << static_cast<int>(n.Name.size());
    }
}

TEST(QuillRichText, ParseRecordsPlainTextStylesAndPositions) {
    RT::Parsed p = RT::Parse(u"a<b>c<sprite=1></b>d</i>");
    // Tags that open or close a span leave no trace in the plain text. The sprite and the stray
    // closing tag each become one U+FFFC, so they keep a place when the text is reordered.
    EXPECT_EQ(p.Plain, u"ac\uFFFCd\uFFFC");
    ASSERT_EQ(p.Tags.size(), 4u);
    EXPECT_EQ(p.Tags[0].Kind, RT::TagKind::Open);
    EXPECT_EQ(p.Tags[0].Partner, 2);
    EXPECT_EQ(p.Tags[1].Kind, RT::TagKind::Object);
    EXPECT_EQ(p.Tags[2].Kind, RT::TagKind::Close);
    EXPECT_EQ(p.Tags[3].Kind, RT::TagKind::Object);  // a closing tag that closes nothing
    EXPECT_EQ(p.Tags[3].Text, u"</i>");
    // One entry per plain character: the tag behind a placeholder, or -1 for ordinary text. The
    // placeholders at 2 and 4 point to tags 1 and 3.
    EXPECT_EQ(p.TagOf, (Indices{-1, -1, 1, -1, 3}));
    EXPECT_EQ(p.StyleAt(0), RT::NoStyle);
    EXPECT_EQ(p.StyleAt(1), (RT::Style{0}));
    EXPECT_EQ(p.StyleAt(2), (RT::Style{0}));
    EXPECT_EQ(p.StyleOf[1], p.StyleOf[2]);  // one shared style between two tag changes
    EXPECT_EQ(p.StyleAt(3), RT::NoStyle);
    // EndStyle is the style after the last character; without it, tags left open at the end would
    // be lost.
    EXPECT_EQ(p.Styles[static_cast<std::size_t>(p.EndStyle)], RT::NoStyle);
    // a < b > c < s p r i t e = 1 > < / b > d < / i >
    ASSERT_EQ(p.PlainAt.size(), 25u);
    EXPECT_EQ(p.PlainAt[1], 1);
    EXPECT_EQ(p.PlainAt[4], 1);   // c
    EXPECT_EQ(p.PlainAt[5], 2);   // the sprite's placeholder
    EXPECT_EQ(p.PlainAt[19], 3);  // d
    EXPECT_EQ(p.PlainAt[24], 5);
    // Both tables are filled where a tag begins: the tag at input position 1 ends at 3 and is tag
    // 0. Other positions, such as 2 inside that tag, hold -1.
    EXPECT_EQ(p.TagEnd[1], 3);
    EXPECT_EQ(p.TagAt[1], 0);
    EXPECT_EQ(p.TagAt[5], 1);
    EXPECT_EQ(p.TagEnd[2], -1);
    EXPECT_EQ(p.TagAt[4], -1);
}

TEST(QuillRichText, ParseSpanNestingBreaksAndNoparse) {
    // Closing the outer tag leaves the inner one open.
    RT::Parsed p = RT::Parse(u"<b><i>x</b>y</i>z");
    EXPECT_EQ(p.Plain, u"xyz");
    EXPECT_EQ(p.StyleAt(0), (RT::Style{0, 1}));
    EXPECT_EQ(p.StyleAt(1), (RT::Style{1}));
    EXPECT_EQ(p.StyleAt(2), RT::NoStyle);
    // Partners are matched by name and not by nesting, so the crossed pairs are 0 with 2 and 1
    // with 3.
    EXPECT_EQ(p.Tags[0].Partner, 2);
    EXPECT_EQ(p.Tags[1].Partner, 3);

    p = RT::Parse(u"a<br>b<page/>c</br><b/>");
    EXPECT_EQ(p.Plain, u"a\uFFFCb\uFFFCc\uFFFC\uFFFC");
    EXPECT_EQ(p.Tags[0].Kind, RT::TagKind::Break);
    EXPECT_EQ(p.Tags[1].Kind, RT::TagKind::Break);
    EXPECT_EQ(p.Tags[2].Kind, RT::TagKind::Object);  // a closing br is no break
    EXPECT_EQ(p.Tags[3].Kind, RT::TagKind::Object);  // a self-closing span tag is no span

    p = RT::Parse(u"<noparse><b>x</b></noparse><i>");
    EXPECT_EQ(p.Plain, u"<b>x</b>");
    // The two noparse tags and the final <i> are tags; the <b> and </b> between them are text,
    // which is why <i> has index 2.
    ASSERT_EQ(p.Tags.size(), 3u);
    EXPECT_EQ(p.Tags[0].Partner, 1);
    EXPECT_EQ(p.StyleAt(0), (RT::Style{0}));
    EXPECT_EQ(p.Styles[static_cast<std::size_t>(p.EndStyle)], (RT::Style{2}));

    p = RT::Parse(u"a < b <> c <d\ne>");
    EXPECT_EQ(p.Plain, u"a < b <> c <d\ne>");
    EXPECT_TRUE(p.Tags.empty());
}

TEST(QuillRichText, ReorderKeepsTagsAroundTheirCharacters) {
    struct Case {
        const char* name;
        std::u16string text;
        std::u16string visual;
    } cases[] = {
        {"bold around a persian sentence", u"<b>\u0627\u0628 \u062A</b>", u"<b>\u062A \u0628\u0627</b>"},
        {"colour around an english word in a persian sentence",
         u"\u0627\u0628 <color=red>ab</color> \u062A", u"\u062A <color=red>ab</color> \u0628\u0627"},
        {"br splits paragraphs and stays between them", u"\u0627\u0628<br>cd", u"\u0628\u0627<br>cd"},
        {"page does the same", u"ab<page>\u0627\u0628", u"ab<page>\u0628\u0627"},
        {"each paragraph takes its own direction", u"\u0627 b<br>a \u0628", u"b \u0627<br>a \u0628"},
        {"line feed and carriage return end paragraphs", u"\u0627\u0628\r\n\u062A\u062B\r\u062C\u062D",
         u"\u0628\u0627\r\n\u062B\u062A\r\u062D\u062C"},
        {"noparse content is reordered as text", u"\u0627<noparse><b></noparse>\u0628",
         u"\u0628<noparse><b></noparse>\u0627"},
        {"an unmatched closing tag is written back at its visual position", u"\u0627</i>\u0628", u"\u0628</i>\u0627"},
        {"object tags travel as one neutral character", u"\u0627 <sprite=3> \u0628", u"\u0628 <sprite=3> \u0627"},
        {"a colour tag of # and hex digits is a span", u"<#ff0000>\u0627\u0628</color>", u"<#ff0000>\u0628\u0627</color>"},
        {"an unclosed tag is closed where the style leaves it and reopened at the end", u"\u0627 <b>\u0628",
         u"<b>\u0628</b> \u0627<b>"},
        {"text with a lone angle bracket", u"\u0627 < \u0628", u"\u0628 > \u0627"},
        {"latin with tags stays in order", u"a <b>b</b> c", u"a <b>b</b> c"},
    };
    // Direction -1 lets each paragraph find its own direction, while 0 forces left to right and 1
    // right to left.
    for (const Case& c : cases) EXPECT_EQ(RT::Reorder(c.text, -1), c.visual) << c.name;
    EXPECT_EQ(RT::Reorder(u"", -1), u"");
    // Untagged text takes a shorter road; an ignored line start forces the long one.
    const Indices ignored = {0};
    for (const std::u16string text : {u"\u0627 (b) 1.5%", u"a \u05D0\u200D\u05D1 <c", u"\u0661, \u0662 x"})
        EXPECT_EQ(RT::ReorderLines(text, nullptr, -1, false), RT::ReorderLines(text, &ignored, -1, false));
    // In a right-to-left paragraph the trailing space belongs at the visual end of the line, which
    // is on the left.
    EXPECT_EQ(RT::Reorder(u"ab ", 1), u" ab");
}

TEST(QuillRichText, ReorderLinesWrapsAndDropsHangingSpaces) {
    std::u16string text = u"\u0627\u0628 \u062A\u062B ";
    Indices starts = {3};
    // Start 3 breaks the text before its fourth character. The space before the break and the one
    // at the end of the text hang, so they are dropped; with false they stay and move to the left
    // edge of their lines.
    EXPECT_EQ(RT::ReorderLines(text, &starts, -1, true), u"\u0628\u0627\n\u062B\u062A");
    EXPECT_EQ(RT::ReorderLines(text, &starts, -1, false), u" \u0628\u0627\n \u062B\u062A");
    // Line starts count input positions, tags included; starts at 0 or past the end are ignored.
    std::u16string tagged = u"<b>\u0627\u0628 </b>\u062A\u062B";
    // Position 10 is the first letter after </b>, counted with the 3 units of <b>, the 3
    // characters and the 4 units of </b>. The entries 0 and 99 make no break.
    starts = {0, 10, 99};
    // The break itself carries no style change: the closing tag follows it.
    EXPECT_EQ(RT::ReorderLines(tagged, &starts, -1, true), u"<b>\u0628\u0627\n</b>\u062B\u062A");
    starts = {0, 99};
    EXPECT_EQ(RT::ReorderLines(u"\u0627\u0628", &starts, -1, false), u"\u0628\u0627");
    // Equal starts give an empty line; a start going backwards is skipped.
    starts = {1, 1, 0};
    // The first 1 ends the line after the alef, the second ends an empty line, and 0 is skipped
    // because it lies behind them.
    EXPECT_EQ(RT::ReorderLines(u"\u0627\u0628", &starts, -1, false), u"\u0627\n\n\u0628");
    // Tags stay open across a wrapped-line break.
    starts = {4};
    EXPECT_EQ(RT::ReorderLines(u"<b>ab</b>", &starts, 0, false), u"<b>a\nb</b>");
}

TEST(QuillRichText, ShapePutsTagsBackAroundShapedText) {
    // The indices give the input position behind each shaped unit. A ligature reports the place of
    // its lam, so when a tag stood between lam and alef the glyph lands before it and the tag pair
    // ends up empty.
    auto shaper = [](const std::u16string& s, Indices* indices) { return QuillShaper::Shape(s, indices); };
    struct Case {
        const char* name;
        std::u16string text, shaped;
    } cases[] = {
        {"tags do not break a join", u"\u0628<b>\u0628</b>", u"\uFE91<b>\uFE90</b>"},
        {"a ligature stands where its lam stood", u"<b>\u0644\u0627</b>\u0628", u"<b>\uFEFB</b>\uFE8F"},
        {"lam and alef split by a tag still join", u"\u0644<i>\u0627</i>", u"\uFEFB<i></i>"},
        {"object tags break a join", u"\u0628<sprite=1>\u0628", u"\uFE8F<sprite=1>\uFE8F"},
        {"the non-joiner vanishes", u"\u0628\u200C<b>\u0628</b>", u"\uFE8F<b>\uFE8F</b>"},
        {"text without tags", u"\u0628\u0628", u"\uFE91\uFE90"},
    };
    for (const Case& c : cases) EXPECT_EQ(RT::Shape(c.text, shaper), c.shaped) << c.name;
    EXPECT_EQ(RT::Shape(u"<b>x</b>", nullptr), u"<b>x</b>");
}

TEST(QuillRichText, ShapeFallsBackToStretchesWhenTheShaperMiscounts) {
    std::vector<std::u16string> calls;
    auto upper = [&](const std::u16string& s, Indices* indices) {
        calls.push_back(s);
        // Four output units with no indices cannot be matched to the tags, so the whole result is
        // dropped and the text between tags is shaped piece by piece. That loses joins across tags
        // but keeps the markup, and it explains the calls "abcd", "ab", "cd".
        if (indices) indices->clear();  // too few indices
        std::u16string out = s;
        for (auto& c : out)
            if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
        return out;
    };
    EXPECT_EQ(RT::Shape(u"ab<b>cd</b>", upper), u"AB<b>CD</b>");
    EXPECT_EQ(calls, (std::vector<std::u16string>{u"abcd", u"ab", u"cd"}));

    auto throws = [](const std::u16string&, Indices*) -> std::u16string { throw std::runtime_error("font gone"); };
    EXPECT_EQ(RT::Shape(u"ab<b>cd</b>", throws), u"ab<b>cd</b>");
    EXPECT_EQ(RT::Shape(u"abcd", throws), u"abcd");
}

TEST(QuillRichText, ApplyTransformsTheTextBetweenTags) {
    auto mark = [](const std::u16string& s) { return u"[" + s + u"]"; };
    EXPECT_EQ(RT::Apply(u"a<b>bc</b>", mark), u"[a]<b>[bc]</b>");
    EXPECT_EQ(RT::Apply(u"a < b", mark), u"[a < b]");
    // Empty stretches are not passed on; otherwise "[]" would appear between the tags.
    EXPECT_EQ(RT::Apply(u"<b><i>", mark), u"<b><i>");
}

TEST(QuillRichText, PrepareShapesThenReorders) {
    auto shaper = [](const std::u16string& s, Indices* indices) { return QuillShaper::Shape(s, indices); };
    // Shaping must see the letters in reading order: the pair becomes initial FE91 and final FE90,
    // and only then is it turned round for display. Done the other way, each letter would be given
    // the form for the wrong side.
    EXPECT_EQ(RT::Prepare(u"<b>\u0628\u0628</b> ok", shaper, -1), u"ok <b>\uFE90\uFE91</b>");
    EXPECT_EQ(RT::Prepare(u"", shaper, -1), u"");
}

TEST(QuillRichText, HelperPredicates) {
    EXPECT_TRUE(RT::Hangs(u' '));
    EXPECT_TRUE(RT::Hangs(u'\t'));
    EXPECT_TRUE(RT::Hangs(0x3000));
    // A no-break space does not hang, although the ideographic space U+3000 does.
    EXPECT_FALSE(RT::Hangs(0x00A0));
    EXPECT_EQ(RT::SpanTags().size(), 31u);
    RT::Parsed p = RT::Parse(u"a<br>b\nc");
    EXPECT_FALSE(RT::EndsParagraph(p, p.Plain, 0));
    // The plain text is "a", a placeholder, "b", a line feed and "c". Index 1 ends a paragraph
    // through its break tag, index 3 through the character itself.
    EXPECT_TRUE(RT::EndsParagraph(p, p.Plain, 1));
    EXPECT_TRUE(RT::EndsParagraph(p, p.Plain, 3));
    std::u16string out;
    // Holds the tags open in the output so far and is carried from call to call, so Become writes
    // only the difference. Going from {0, 1} to {0} adds just </i>.
    std::vector<std::int32_t> emitted;
    RT::Parsed q = RT::Parse(u"<b><i>x</i></b>");
    RT::Become(out, emitted, q, q.StyleAt(0));
    EXPECT_EQ(out, u"<b><i>");
    RT::Become(out, emitted, q, RT::Style{0});
    EXPECT_EQ(out, u"<b><i></i>");
    RT::Become(out, emitted, q, RT::NoStyle);
    EXPECT_EQ(out, u"<b><i></i></b>");
}

namespace {

std::u16string Repeat(const std::u16string& unit, std::size_t times) {
    std::u16string s;
    s.reserve(unit.size() * times);
    for (std::size_t k = 0; k < times; ++k) s += unit;
    return s;
}

std::size_t StyleEntries(const RT::Parsed& p) {
    std::size_t n = 0;
    for (const RT::Style& s : p.Styles) n += s.size();
    return n;
}

}  // namespace

TEST(QuillRichText, OpeningTagsBeyondTheDepthLimitAreText) {
    std::u16string deep = Repeat(u"<b>", RT::MaxDepth + 1) + u"x";
    RT::Parsed p = RT::Parse(deep);
    // The one tag too many turns into three plain characters, so x stands at index 3 and carries
    // the full MaxDepth styles.
    EXPECT_EQ(p.Plain, u"<b>x");
    EXPECT_EQ(p.Tags.size(), RT::MaxDepth);
    EXPECT_EQ(p.StyleAt(3).size(), RT::MaxDepth);
    EXPECT_EQ(RT::Reorder(deep, 0), deep);
    // At the limit every tag is still a tag.
    std::u16string full = Repeat(u"<i>", RT::MaxDepth) + u"x" + Repeat(u"</i>", RT::MaxDepth);
    EXPECT_EQ(RT::Parse(full).Plain, u"x");
    EXPECT_EQ(RT::Reorder(full, 1), full);
}

// Hostile markup (a synced title, a pasted text) must cost memory and output in proportion to its
// length: four times the text may cost about four times as much, not sixteen.
TEST(QuillRichText, HostileMarkupCostsLinearly) {
    // Ten different spans stay open ahead of the repeated unit, so closing and reopening the
    // outermost one happens with a deep style in place.
    std::u16string rotation;
    for (const char16_t* name : {u"b", u"i", u"u", u"s", u"mark", u"sup", u"sub", u"nobr", u"smallcaps", u"link"})
        rotation += std::u16string(u"<") + name + u">";
    struct Case {
        const char* name;
        std::u16string head, unit;
        std::int32_t direction;
    } cases[] = {
        {"unclosed bold", u"", u"<b>", 0},
        {"unbalanced nested pairs", u"", u"<b>x<i>y</b>", 0},
        {"unbalanced Persian pairs", u"", u"<b>\u0628<i>\u067E</b>", 1},
        {"outermost closed and reopened", rotation, u"</b>\u0628<b>\u0627</i>x<i>", 1},
    };
    for (const Case& c : cases) {
        std::size_t memory[2], output[2], length[2];
        for (int run = 0; run < 2; ++run) {
            std::u16string text = c.head + Repeat(c.unit, run == 0 ? 1000 : 4000);
            length[run] = text.size();
            memory[run] = StyleEntries(RT::Parse(text));
            output[run] = RT::Prepare(text, [](const std::u16string& s, Indices* ix) { return QuillShaper::Shape(s, ix); },
                                      c.direction).size();
        }
        // The input grows about four times between the runs; the factor 5 leaves some room, and 64
        // covers fixed costs when the first figure is small.
        EXPECT_LE(memory[1], 5 * memory[0] + 64) << c.name;
        EXPECT_LE(output[1], 5 * output[0]) << c.name;
        // The ratio alone would pass a cost that is linear but huge, so the long run is also held
        // to 8 entries, and below to 8 output units, per input unit.
        EXPECT_LE(memory[1], 8 * length[1]) << c.name;
        EXPECT_LE(output[1], 8 * length[1]) << c.name;
    }
}
