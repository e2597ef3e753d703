/*
 * Carries inline tags through shaping and bidirectional reordering by working on a copy of the
 * text without them. ParseInto builds that copy together with index arrays that lead from input
 * positions to plain characters, styles and tags. Shape walks the input again and sets the shaped
 * characters between the tags as written, while ReorderLines has QuillBidi order each paragraph
 * and then writes tags anew around the characters in visual order. Prepare shapes first and
 * reorders second, and the second step parses the shaped string afresh, so indices from one parse
 * mean nothing in the other. The work arrays are borrowed from QuillScratch and can still hold an
 * earlier call's contents.
 */
#include "quillset/QuillRichText.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string_view>

#include "quillset/QuillBidi.h"
#include "quillset/QuillLog.h"
#include "quillset/QuillScratch.h"

namespace Quillset {

namespace {

// Nothing here clears indices between uses: Shape relies on the Shaper contract that the shaper
// clears the list before filling it.
struct ShapeWork {
    QuillRichText::Parsed parsed;
    std::vector<std::int32_t> indices;
};

// Three index spaces meet here. starts holds line starts as plain indices, bufferStarts holds them
// as positions in buffer, and bufferPlain leads from a buffer position back to its plain index.
struct ReorderWork {
    QuillRichText::Parsed parsed;
    std::vector<std::int32_t> starts, emitted, bufferPlain, bufferStarts, indices;
    std::u16string buffer;
};

// The span tag names sorted, for a lookup without hashing.
constexpr std::u16string_view kSpanTags[] = {
    u"align",     u"allcaps",     u"b",      u"color",  u"cspace",  u"font",     u"font-weight", u"gradient",
    u"i",         u"indent",      u"line-height", u"line-indent", u"link", u"lowercase", u"margin", u"mark",
    u"material",  u"mspace",      u"nobr",   u"noparse", u"rotate", u"s",        u"size",        u"smallcaps",
    u"style",     u"sub",         u"sup",    u"u",      u"uppercase", u"voffset", u"width"};

bool IsSpanTag(const std::u16string& name) {
    // The search needs kSpanTags in code unit order, with a prefix before the longer name, as
    // "font" before "font-weight". A name added out of place can be missed, and its tags would
    // then be parsed as objects.
    return std::binary_search(std::begin(kSpanTags), std::end(kSpanTags), std::u16string_view(name));
}

bool EndsName(char16_t c) { return c == u' ' || c == u'"' || c == u'\'' || c == u'/' || c == u'=' || c == u'>'; }

// Stores a copy of the stack and returns its index. The index stays valid while Styles grows,
// which a reference into the vector would not.
std::int32_t NewStyle(QuillRichText::Parsed& p, const std::vector<std::int32_t>& stack) {
    p.Styles.push_back(stack);
    return static_cast<std::int32_t>(p.Styles.size() - 1);
}

// A caller's shaper that throws counts as one that gave no answer.
std::optional<std::u16string> TryShape(const QuillRichText::Shaper& shaper, const std::u16string& text,
                                       std::vector<std::int32_t>* indices) {
    try {
        return shaper(text, indices);
    } catch (...) {
        QuillLog::Swallowed("QuillRichText.Shape: the shaper failed and counts as no answer");
        // No answer has to differ from an empty string, which is a valid result of shaping.
        return std::nullopt;
    }
}

}  // namespace

const std::unordered_set<std::u16string>& QuillRichText::SpanTags() {
    static const std::unordered_set<std::u16string> names = [] {
        std::unordered_set<std::u16string> set;
        for (std::u16string_view name : kSpanTags) set.emplace(name);
        return set;
    }();
    return names;
}

// A second "<" or a line feed before the ">" means the first "<" was plain text, and so does an
// empty pair of brackets. Quotes are not looked at, so a ">" inside a quoted attribute ends the
// tag.
std::int32_t QuillRichText::CloseOf(const std::u16string& text, std::int32_t open) {
    if (open < 0 || static_cast<std::size_t>(open) >= text.size() || text[static_cast<std::size_t>(open)] != u'<')
        return -1;
    for (std::size_t j = static_cast<std::size_t>(open) + 1; j < text.size(); ++j) {
        char16_t c = text[j];
        if (c == u'\n' || c == u'<') return -1;
        if (c == u'>') return j == static_cast<std::size_t>(open) + 1 ? -1 : static_cast<std::int32_t>(j);
    }
    return -1;
}

bool QuillRichText::HasTags(const std::u16string& text) {
    // CloseOf gives up at the next "<", so trying each one in turn still reads the text only about
    // once.
    for (std::size_t i = text.find(u'<'); i != std::u16string::npos; i = text.find(u'<', i + 1))
        if (CloseOf(text, static_cast<std::int32_t>(i)) >= 0) return true;
    return false;
}

QuillRichText::TagName QuillRichText::NameOf(const std::u16string& tag) {
    TagName r;
    std::size_t n = tag.size();
    r.Closing = n >= 3 && tag[1] == u'/';
    std::size_t start = r.Closing ? 2 : 1;
    // The bound keeps one slash from counting twice. For a tag of just "<", "/" and ">", n is 3
    // and start is 2, so n - 2 is 1 and the tag is closing but not self-closing.
    r.SelfClosing = n >= 2 && tag[n - 2] == u'/' && n - 2 >= start;
    // A tag that starts with "#" is a color tag in short form. Giving it the name "color" lets an
    // ordinary closing color tag match it.
    if (start < n && tag[start] == u'#') {
        r.Name = u"color";
        return r;
    }
    for (std::size_t j = start; j < n && !EndsName(tag[j]); ++j) {
        char16_t c = tag[j];
        // Only ASCII capitals are folded, by adding 32; other characters stay as written.
        r.Name.push_back(c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c);
    }
    return r;
}

// Plain, StyleOf and TagOf are parallel arrays read with the same plain index, so they must grow
// together.
void QuillRichText::AddPlain(Parsed& parsed, char16_t c, std::int32_t style, std::int32_t tag) {
    parsed.Plain.push_back(c);
    parsed.StyleOf.push_back(style);
    parsed.TagOf.push_back(tag);
}

QuillRichText::Parsed QuillRichText::Parse(const std::u16string& text) {
    Parsed p;
    ParseInto(text, p);
    return p;
}

// Parse into a reused result: the arrays keep their capacity from call to call.
void QuillRichText::ParseInto(const std::u16string& text, Parsed& p) {
    const std::size_t n = text.size();
    p.Plain.clear();
    p.StyleOf.clear();
    p.TagOf.clear();
    p.Tags.clear();
    p.Styles.clear();
    // Slot 0 has to be the empty style, because current() returns 0 whenever no span tag is open.
    p.Styles.push_back(NoStyle);
    // The extra entry lets a position equal to the text length be looked up, such as a line start
    // at the very end.
    p.PlainAt.assign(n + 1, 0);
    p.TagEnd.assign(n, -1);
    p.TagAt.assign(n, -1);
    p.Plain.reserve(n);
    p.StyleOf.reserve(n);
    p.TagOf.reserve(n);
    std::vector<std::int32_t>& stack = p.stack_;
    std::vector<std::int32_t>& stackStyles = p.stackStyles_;
    stack.clear();
    stackStyles.clear();
    // The style of the stack as it stands. Closing the innermost tag returns to the style its
    // opening started from, which is shared rather than made again.
    auto current = [&]() -> std::int32_t {
        if (stack.empty()) return 0;
        // The reference survives NewStyle, which appends to Styles and leaves stackStyles alone.
        std::int32_t& known = stackStyles.back();
        if (known < 0) known = NewStyle(p, stack);
        return known;
    };
    std::int32_t style = 0;
    bool literal = false;
    for (std::size_t i = 0; i < n;) {
        auto plainHere = static_cast<std::int32_t>(p.Plain.size());
        if (text[i] != u'<') {
            // A run of text up to the next "<" goes in at once.
            std::size_t j = text.find(u'<', i + 1);
            if (j == std::u16string::npos) j = n;
            for (std::size_t k = i; k < j; ++k) p.PlainAt[k] = plainHere + static_cast<std::int32_t>(k - i);
            p.Plain.append(text, i, j - i);
            p.StyleOf.insert(p.StyleOf.end(), j - i, style);
            p.TagOf.insert(p.TagOf.end(), j - i, -1);
            i = j;
            continue;
        }
        p.PlainAt[i] = plainHere;
        std::int32_t close = CloseOf(text, static_cast<std::int32_t>(i));
        if (close < 0) {
            AddPlain(p, text[i], style, -1);
            ++i;
            continue;
        }
        auto end = static_cast<std::size_t>(close);
        std::u16string tagText = text.substr(i, end - i + 1);
        TagName name = NameOf(tagText);
        bool span = !name.SelfClosing && IsSpanTag(name.Name);
        // Closing tags are exempt from the depth limit, since they can only shorten the stack.
        bool tooDeep = span && !name.Closing && stack.size() >= MaxDepth;
        // Inside noparse only a closing noparse tag gets through. For a refused tag just the "<"
        // is added here; CloseOf has shown that no other "<" lies before the ">", so the rest
        // follows as an ordinary run of text.
        if (tooDeep || (literal && !(name.Closing && name.Name == u"noparse"))) {
            AddPlain(p, text[i], style, -1);
            ++i;
            continue;
        }
        auto index = static_cast<std::int32_t>(p.Tags.size());
        // The name is moved out of name here, so later steps compare tagName instead. That
        // reference stays good because no further tag is added during this pass. The kind starts
        // as Object and changes only when a rule below applies.
        p.Tags.push_back({std::move(tagText), std::move(name.Name), TagKind::Object, -1});
        const std::u16string& tagName = p.Tags.back().Name;
        if (span && !name.Closing) {
            p.Tags.back().Kind = TagKind::Open;
            stack.push_back(index);
            // stackStyles must keep the length of stack. The -1 makes current() store a new style
            // that includes this tag.
            stackStyles.push_back(-1);
            style = current();
            if (tagName == u"noparse") literal = true;
        } else if (span) {
            // The innermost open tag of the same name is closed, even when others were opened
            // after it. If b is tag 0 and i is tag 1, closing b first turns the stack from 0, 1
            // into 1, and the text that follows gets a new style holding only i. Without a match
            // the closing tag stays an Object and travels as a placeholder.
            for (std::size_t k = stack.size(); k-- > 0;) {
                Tag& open = p.Tags[static_cast<std::size_t>(stack[k])];
                if (open.Name != tagName) continue;
                open.Partner = index;
                p.Tags.back().Kind = TagKind::Close;
                stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(k));
                // Entries below k describe an unchanged part of the stack and stay valid, so it is
                // enough to shorten the list by one and reset the rest.
                stackStyles.pop_back();
                // The styles of the depths from k on held the removed tag.
                for (std::size_t d = k; d < stackStyles.size(); ++d) stackStyles[d] = -1;
                style = current();
                if (tagName == u"noparse") literal = false;
                break;
            }
        }
        Tag& tag = p.Tags.back();
        if (tag.Kind == TagKind::Object) {
            // A self-closing "br" also ends up here, as its name stops at the slash. A closing
            // "br" remains an ordinary object.
            if (!name.Closing && (tagName == u"br" || tagName == u"page")) tag.Kind = TagKind::Break;
            AddPlain(p, ObjectMark, style, index);
        }
        p.TagEnd[i] = close;
        p.TagAt[i] = index;
        // Positions inside a tag belong to the character the tag stands for, or the one after it.
        for (std::size_t k = i + 1; k <= end; ++k) p.PlainAt[k] = plainHere;
        i = end + 1;
    }
    p.PlainAt[n] = static_cast<std::int32_t>(p.Plain.size());
    p.EndStyle = style;
}

// Each stretch between tags is transformed by itself, so the transform never sees across a tag.
// Whatever CloseOf accepts is copied unchanged, inside noparse too, because no parse is made here.
std::u16string QuillRichText::Apply(const std::u16string& text, const Transform& transform) {
    if (text.empty() || !transform) return text;
    auto run = [&](const std::u16string& stretch) -> std::u16string {
        if (stretch.empty()) return stretch;
        try {
            return transform(stretch);
        } catch (...) {
            QuillLog::Swallowed("QuillRichText.Apply: the transform failed, so the stretch stays as written");
            return stretch;
        }
    };
    if (!HasTags(text)) return run(text);
    std::u16string out;
    out.reserve(text.size());
    std::size_t from = 0;
    for (std::size_t i = text.find(u'<'); i != std::u16string::npos; i = text.find(u'<', i + 1)) {
        std::int32_t close = CloseOf(text, static_cast<std::int32_t>(i));
        if (close < 0) continue;
        out += run(text.substr(from, i - from));
        out.append(text, i, static_cast<std::size_t>(close) - i + 1);
        from = static_cast<std::size_t>(close) + 1;
        // Continuing from the ">" makes the next search begin just after the tag.
        i = static_cast<std::size_t>(close);
    }
    out += run(text.substr(from));
    return out;
}

// The shaper gets the whole plain text at once, so characters on both sides of a span tag are
// still neighbours to it. Tags then go back in their written order.
std::u16string QuillRichText::Shape(const std::u16string& text, const Shaper& shaper) {
    if (text.empty() || !shaper) return text;
    if (!HasTags(text)) return TryShape(shaper, text, nullptr).value_or(text);
    QuillScratch<ShapeWork> work;
    Parsed& p = work->parsed;
    ParseInto(text, p);
    std::vector<std::int32_t>& indices = work->indices;
    std::optional<std::u16string> shaped = TryShape(shaper, p.Plain, &indices);
    // Without exactly one index per output character the result cannot be matched to the tags.
    // Each stretch is then shaped separately, and Apply keeps a stretch as written if the shaper
    // throws on it.
    if (!shaped || indices.size() != shaped->size())
        return Apply(text, [&shaper](const std::u16string& s) { return shaper(s, nullptr); });

    std::u16string out;
    out.reserve(text.size());
    const std::size_t m = shaped->size();
    // k only moves forward, so the shaper's indices must not decrease. With indices 0 and 2 for
    // three characters, the first output is written at q = 0, nothing at q = 1 and the second at q
    // = 2. With 0, 0 and 1, both outputs of the first character are written at q = 0.
    std::size_t k = 0;
    for (std::size_t i = 0; i < text.size();) {
        std::int32_t q = p.PlainAt[i];
        std::int32_t t = p.TagAt[i];
        if (t >= 0) {
            const Tag& tag = p.Tags[static_cast<std::size_t>(t)];
            out += tag.Text;
            // The tag's own text has just been written, so the shaped placeholder is passed over.
            // For a span tag q is the index of the character after it, which must not be consumed
            // yet.
            if (tag.Kind == TagKind::Object || tag.Kind == TagKind::Break)
                while (k < m && indices[k] <= q) ++k;
            i = static_cast<std::size_t>(p.TagEnd[i]) + 1;
            continue;
        }
        // What the shaper merged or dropped has no index of its own and vanishes here.
        for (; k < m && indices[k] <= q; ++k)
            if (indices[k] == q) out.push_back((*shaped)[k]);
        ++i;
    }
    return out;
}

std::u16string QuillRichText::Reorder(const std::u16string& text, std::int32_t direction) {
    return ReorderLines(text, nullptr, direction, false);
}

// Lines of a paragraph are joined in buffer and reordered in one call. Each resulting character is
// then followed back through indices and bufferPlain to its plain index, which gives its style and
// tag.
std::u16string QuillRichText::ReorderLines(const std::u16string& text, const std::vector<std::int32_t>* lineStarts,
                                           std::int32_t direction, bool dropHanging) {
    if (text.empty()) return text;
    // One untagged paragraph without wrapping is plain bidirectional reordering; skip the bookkeeping.
    if (!dropHanging && (!lineStarts || lineStarts->empty()) && text.find_first_of(u"\n\r") == std::u16string::npos &&
        !HasTags(text))
        return QuillBidi::ReorderLines(text, direction, nullptr, nullptr);
    QuillScratch<ReorderWork> work;
    Parsed& p = work->parsed;
    ParseInto(text, p);
    const std::u16string& plain = p.Plain;
    const std::size_t m = plain.size();

    std::vector<std::int32_t>& starts = work->starts;
    starts.clear();
    if (lineStarts) {
        for (std::int32_t s : *lineStarts) {
            if (s < 1 || static_cast<std::size_t>(s) > text.size()) continue;
            std::int32_t v = p.PlainAt[static_cast<std::size_t>(s)];
            // The loops below walk starts once, so they must not decrease. A start that goes
            // backwards is dropped, while a repeated one is kept.
            if (!starts.empty() && v < starts.back()) continue;
            starts.push_back(v);
        }
    }

    std::u16string out;
    out.reserve(text.size() + starts.size());
    std::vector<std::int32_t>& emitted = work->emitted;
    emitted.clear();
    std::int32_t emittedStyle = 0;  // the style emitted last, NoStyle at first
    auto become = [&](std::size_t q) {
        // Equal indices settle most of the work cheaply. Different indices can still hold equal
        // lists, and Become then writes nothing.
        if (p.StyleOf[q] == emittedStyle) return;
        emittedStyle = p.StyleOf[q];
        Become(out, emitted, p, p.StyleAt(q));
    };
    std::u16string& buffer = work->buffer;
    std::vector<std::int32_t>& bufferPlain = work->bufferPlain;
    std::vector<std::int32_t>& bufferStarts = work->bufferStarts;
    std::vector<std::int32_t>& indices = work->indices;
    // Trimming makes buffer positions drift from plain ones, hence bufferPlain. For "ab cd" with a
    // line start at 3 and dropHanging set, buffer becomes "abcd", bufferPlain is 0, 1, 3, 4 and
    // the start is stored as 2.
    auto piece = [&](std::size_t from, std::size_t to) {
        if (dropHanging)
            while (to > from && Hangs(plain[to - 1]) && p.TagOf[to - 1] < 0) --to;
        if (to <= from) return;
        buffer.append(plain, from, to - from);
        std::size_t at = bufferPlain.size();
        bufferPlain.resize(at + (to - from));
        for (std::size_t k = from; k < to; ++k) bufferPlain[at++] = static_cast<std::int32_t>(k);
    };
    // EndsParagraph without the call: line feed, carriage return or a break tag.
    auto ends = [&](std::size_t k) {
        char16_t c = plain[k];
        if (c == u'\n' || c == u'\r') return true;
        std::int32_t t = p.TagOf[k];
        return t >= 0 && p.Tags[static_cast<std::size_t>(t)].Kind == TagKind::Break;
    };

    std::size_t next = 0;  // the first line start not yet used
    for (std::size_t start = 0;;) {
        std::size_t end = start;
        while (end < m && !ends(end)) ++end;
        while (next < starts.size() && static_cast<std::size_t>(starts[next]) <= start) ++next;

        buffer.clear();
        bufferPlain.clear();
        bufferStarts.clear();
        std::size_t from = start;
        while (next < starts.size() && static_cast<std::size_t>(starts[next]) < end) {
            auto s = static_cast<std::size_t>(starts[next]);
            piece(from, s);
            for (; next < starts.size() && static_cast<std::size_t>(starts[next]) == s; ++next)
                bufferStarts.push_back(static_cast<std::int32_t>(buffer.size()));
            from = s;
        }
        piece(from, end);

        std::u16string visual =
            QuillBidi::ReorderLines(buffer, direction, bufferStarts.empty() ? nullptr : &bufferStarts, &indices);
        for (std::size_t k = 0; k < visual.size() && k < indices.size(); ++k) {
            // A negative index marks a line break that has no plain character behind it, so there
            // is no style to look up.
            if (indices[k] < 0) {
                out.push_back(u'\n');
                continue;
            }
            auto q = static_cast<std::size_t>(bufferPlain[static_cast<std::size_t>(indices[k])]);
            become(q);
            // A placeholder turns back into its tag's text. Other characters come from visual and
            // not from plain, so a replacement made during reordering is kept.
            if (p.TagOf[q] >= 0) out += p.Tags[static_cast<std::size_t>(p.TagOf[q])].Text;
            else out.push_back(visual[k]);
        }

        if (end >= m) break;
        become(end);
        if (p.TagOf[end] >= 0) {
            out += p.Tags[static_cast<std::size_t>(p.TagOf[end])].Text;
        } else if (plain[end] == u'\r' && end + 1 < m && plain[end + 1] == u'\n' && p.TagOf[end + 1] < 0) {
            out += u"\r\n";
            // The pair counts as one break; without this step the line feed would end an extra,
            // empty paragraph.
            ++end;
        } else {
            out.push_back(plain[end]);
        }
        start = end + 1;
    }
    // Brings the tags to the state in which the input ended: spans closed there are closed, and
    // those left open stay open.
    Become(out, emitted, p, p.Styles[static_cast<std::size_t>(p.EndStyle)]);
    return out;
}

// Shaping must come first, as it depends on neighbours in logical order, which reordering changes.
std::u16string QuillRichText::Prepare(const std::u16string& text, const Shaper& shaper, std::int32_t direction) {
    if (text.empty()) return text;
    return Reorder(Shape(text, shaper), direction);
}

bool QuillRichText::EndsParagraph(const Parsed& parsed, const std::u16string& plain, std::size_t index) {
    if (index >= plain.size()) return false;
    std::int32_t t = index < parsed.TagOf.size() ? parsed.TagOf[index] : -1;
    if (t >= 0 && static_cast<std::size_t>(t) < parsed.Tags.size() && parsed.Tags[static_cast<std::size_t>(t)].Kind == TagKind::Break)
        return true;
    return plain[index] == u'\n' || plain[index] == u'\r';
}

// The no-break spaces U+00A0 and U+202F are not listed, so they stay at a line's end.
bool QuillRichText::Hangs(char16_t c) {
    return c == 0x0009 || c == 0x0020 || (c >= 0x2000 && c <= 0x200A) || c == 0x205F || c == 0x3000;
}

// Keeps the common outer tags, closes the rest from the innermost outward, then opens what the
// target adds. Tags are compared by index, so two tags of the same name still differ. Going from
// 0, 1 to just 1 shares nothing at the front: 1 and 0 are closed and 1 is opened again, which
// keeps the output properly nested.
void QuillRichText::Become(std::u16string& output, std::vector<std::int32_t>& emitted, const Parsed& parsed,
                           const Style& target) {
    std::size_t same = 0;
    while (same < emitted.size() && same < target.size() && emitted[same] == target[same]) ++same;
    if (same == emitted.size() && same == target.size()) return;
    for (std::size_t k = emitted.size(); k-- > same;) {
        const Tag& open = parsed.Tags[static_cast<std::size_t>(emitted[k])];
        // A matched tag closes with its partner's text as written; an unclosed one gets a closing
        // tag built from its lower-case name.
        if (open.Partner >= 0) output += parsed.Tags[static_cast<std::size_t>(open.Partner)].Text;
        else output += u"</" + open.Name + u">";
    }
    emitted.resize(same);
    for (std::size_t k = same; k < target.size(); ++k) {
        output += parsed.Tags[static_cast<std::size_t>(target[k])].Text;
        emitted.push_back(target[k]);
    }
}

}  // namespace Quillset
