/*
 * Converts between UTF-8 and UTF-16 in a single pass each way, without state. Both directions go
 * through a full code point, which is where ill-formed input is replaced before anything is
 * written.
 */
#include "quillset/QuillUtf8.h"

namespace Quillset {

std::u16string QuillUtf8::To16(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        char32_t c = 0xFFFD;
        // The leading bits give the sequence length. A stray continuation byte or a byte from 0xF8
        // up gives 0 and is replaced on its own.
        std::size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (n == 1) {
            c = b;
        } else if (n > 1 && i + n <= s.size()) {
            // Keeps the payload bits of the lead byte: the mask is 0x1F for two bytes, 0x0F for
            // three and 0x07 for four.
            char32_t v = b & (0x7F >> n);
            bool ok = true;
            for (std::size_t k = 1; k < n && ok; ++k) {
                auto t = static_cast<unsigned char>(s[i + k]);
                ok = (t & 0xC0) == 0x80;
                v = (v << 6) | (t & 0x3F);
            }
            // The least value each length may encode, indexed by length. C0 80 decodes to 0, below
            // 0x80, and is rejected as overlong.
            static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
            // A failed sequence consumes just its first byte, so decoding resumes at the next one:
            // E2 82 41 becomes two U+FFFD and then "A".
            if (ok && v >= kLeast[n] && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF)) c = v;
            else n = 1;
        } else {
            n = 1;
        }
        i += n;
        if (c >= 0x10000) {
            // U+1F600 leaves 0xF600 after the subtraction, which splits into D83D and DE00.
            out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

std::string QuillUtf8::To8(std::u16string_view s) {
    std::string out;
    // Only an estimate: a single unit can need three bytes, and the string then grows by itself.
    out.reserve(s.size() * 2);
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        // A high surrogate counts only with a low one right after it, and both are consumed;
        // otherwise the unit falls to the branch below and is replaced.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

}  // namespace Quillset
