#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

namespace Quillset {

// Inline markup tags kept through shaping and bidirectional reordering. Shaping and reordering see
// only the visible characters; span tags come back around the same characters in visual order,
// object tags travel as one neutral placeholder and line-break tags end a paragraph. Malformed
// markup is never an error: what is not a tag is text.
class QuillRichText {
public:
    enum class TagKind : std::int32_t {
        Open = 0,    // opening span tag
        Close = 1,   // closing tag matched to an open span tag
        Object = 2,  // any other tag, shown as one placeholder character
        Break = 3,   // "br" or "page": ends a paragraph
    };

    struct Tag {
        std::u16string Text;  // as written, from "<" to ">"
        std::u16string Name;  // lower case
        TagKind Kind = TagKind::Object;
        std::int32_t Partner = -1;  // an Open tag's matching Close tag in Tags
    };

    using Style = std::vector<std::int32_t>;  // indices into Tags of the open span tags, outermost first

    struct Parsed {
        std::u16string Plain;  // span tags removed, Object and Break tags replaced by ObjectMark
        // The style of every plain character, as an index into Styles: characters between two tag
        // changes share one style.
        std::vector<std::int32_t> StyleOf;
        std::vector<Style> Styles;       // Styles[0] is NoStyle
        std::vector<std::int32_t> TagOf;  // the tag an ObjectMark stands for, -1 for ordinary text
        std::vector<Tag> Tags;            // every tag in input order
        std::int32_t EndStyle = 0;        // span tags still open at the end
        std::vector<std::int32_t> PlainAt;  // per input position (and one past the end): plain index
        std::vector<std::int32_t> TagEnd;   // at a tag's first position: its ">", else -1
        std::vector<std::int32_t> TagAt;    // at a tag's first position: its index in Tags, else -1

        const Style& StyleAt(std::size_t plainIndex) const { return Styles[static_cast<std::size_t>(StyleOf[plainIndex])]; }

    private:
        friend class QuillRichText;
        std::vector<std::int32_t> stack_;  // open span tags while parsing, kept for its capacity
        // Per depth of stack_: the style of its first depth + 1 entries, -1 until asked for again.
        std::vector<std::int32_t> stackStyles_;
    };

    struct TagName {
        std::u16string Name;
        bool Closing = false;
        bool SelfClosing = false;
    };

    inline static const Style NoStyle{};
    // Span tags honoured open at once. An opening span tag beyond it is kept as text: no style
    // array is longer, so parsing and re-emitting stay linear in the text whatever it holds.
    static constexpr std::size_t MaxDepth = 32;
    static constexpr char16_t ObjectMark = 0xFFFC;
    static const std::unordered_set<std::u16string>& SpanTags();

    using Transform = std::function<std::u16string(const std::u16string&)>;
    // Must clear the list, when given, and fill it with one input index per output character.
    using Shaper = std::function<std::u16string(const std::u16string&, std::vector<std::int32_t>*)>;

    // The position of the ">" closing the tag that starts at position open, or -1.
    static std::int32_t CloseOf(const std::u16string& text, std::int32_t open);
    static bool HasTags(const std::u16string& text);
    static TagName NameOf(const std::u16string& tag);
    static Parsed Parse(const std::u16string& text);
    static void AddPlain(Parsed& parsed, char16_t c, std::int32_t style, std::int32_t tag);

    static std::u16string Apply(const std::u16string& text, const Transform& transform);
    static std::u16string Shape(const std::u16string& text, const Shaper& shaper);
    static std::u16string Reorder(const std::u16string& text, std::int32_t direction);
    // Line starts are input positions; every paragraph and every line is reordered by itself.
    static std::u16string ReorderLines(const std::u16string& text, const std::vector<std::int32_t>* lineStarts,
                                       std::int32_t direction, bool dropHanging);
    static std::u16string Prepare(const std::u16string& text, const Shaper& shaper, std::int32_t direction);

    static bool EndsParagraph(const Parsed& parsed, const std::u16string& plain, std::size_t index);
    static bool Hangs(char16_t c);
    // Writes the closing and opening tags that turn the emitted state into the target style.
    static void Become(std::u16string& output, std::vector<std::int32_t>& emitted, const Parsed& parsed,
                       const Style& target);

private:
    static void ParseInto(const std::u16string& text, Parsed& parsed);
};

}  // namespace Quillset
