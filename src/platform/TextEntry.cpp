/*
 * Edits a UTF-8 string within a request's limits and hands the outcome to a callback. Typed text
 * is split into code points and filtered, then appended; edits happen only at the end of the
 * value. Confirm and Cancel both go through Finish, which closes the entry, after which typing and
 * deleting have no effect.
 */
#include "platform/TextEntry.h"

#include <cstdint>

namespace Tavrel::Platform {

namespace {

// Length of the UTF-8 sequence that begins with byte b (1 for a stray byte, so nothing stalls).
std::size_t SequenceLength(unsigned char b) {
    if (b >= 0xF0) return 4;
    if (b >= 0xE0) return 3;
    if (b >= 0xC0) return 2;
    return 1;
}

// A four-byte sequence needs a surrogate pair in UTF-16, so one ASCII letter and one such emoji
// count as 3 units.
std::size_t Utf16Units(std::string_view s) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < s.size(); i += SequenceLength(static_cast<unsigned char>(s[i])))
        units += SequenceLength(static_cast<unsigned char>(s[i])) == 4 ? 2 : 1;
    return units;
}

}  // namespace

TextEntry::TextEntry(PromptRequest request, Done done) : request_(std::move(request)), done_(std::move(done)) {
    value_ = request_.Text;
}

std::string TextEntry::Shown() const {
    if (!request_.Password) return value_;
    std::string dots;
    for (std::size_t i = 0, n = Utf16Units(value_); i < n; ++i) dots += "\u2022";
    return dots;
}

void TextEntry::Type(std::string_view text) {
    if (!open_) return;
    // Counted once and kept up as characters are added, so a long paste stays linear.
    std::size_t units = Utf16Units(value_);
    for (std::size_t i = 0; i < text.size();) {
        // A sequence cut short by the end of the input is limited to the bytes that remain.
        std::size_t n = std::min(SequenceLength(static_cast<unsigned char>(text[i])), text.size() - i);
        std::string_view ch = text.substr(i, n);
        i += n;
        if (ch == "\r") continue;
        if (ch == "\n" && !request_.Multiline) continue;
        if (request_.Number && !(ch.size() == 1 && ((ch[0] >= '0' && ch[0] <= '9') || ch[0] == '.' || ch[0] == '-')))
            continue;
        std::size_t chUnits = Utf16Units(ch);
        // Stops at the first character that does not fit: with 9 of 10 units used, a two-unit
        // emoji ends the paste even if a shorter character follows. A MaxLength of zero or less
        // means no limit.
        if (request_.MaxLength > 0 && units + chUnits > static_cast<std::size_t>(request_.MaxLength)) return;
        value_ += ch;
        units += chUnits;
    }
}

void TextEntry::Backspace() {
    if (!open_ || value_.empty()) return;
    // Steps back over continuation bytes to the lead byte, so a whole code point is removed.
    std::size_t at = value_.size() - 1;
    while (at > 0 && (static_cast<unsigned char>(value_[at]) & 0xC0) == 0x80) --at;
    value_.erase(at);
}

void TextEntry::NewLine() {
    if (request_.Multiline) Type("\n");
}

void TextEntry::Confirm() { Finish(value_); }

void TextEntry::Cancel() { Finish(std::nullopt); }

void TextEntry::Finish(std::optional<std::string> answer) {
    if (!open_) return;
    // Closed before the callback runs, so confirming or cancelling again from inside it does
    // nothing.
    open_ = false;
    if (done_) done_(std::move(answer));
}

}  // namespace Tavrel::Platform
