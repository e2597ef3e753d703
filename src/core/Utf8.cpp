#include "core/Utf8.h"

#include <cstdint>
#include <cstring>

namespace Tavrel::Core {

namespace {

unsigned Byte(char c) { return static_cast<unsigned char>(c); }

// The sequence at s[i] (i < size): its length when well-formed (ok), else the length of its
// maximal ill-formed subpart. The lead byte fixes the length and the second byte's range; every
// later byte is 80..BF.
std::size_t Scan(std::string_view s, std::size_t i, bool& ok) {
    unsigned b = Byte(s[i]);
    ok = true;
    if (b < 0x80) return 1;
    std::size_t n;
    unsigned lo = 0x80, hi = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        if (b == 0xE0) lo = 0xA0;       // no overlong forms
        else if (b == 0xED) hi = 0x9F;  // no surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        if (b == 0xF0) lo = 0x90;       // no overlong forms
        else if (b == 0xF4) hi = 0x8F;  // nothing beyond U+10FFFF
    } else {
        ok = false;
        return 1;
    }
    std::size_t k = 1;
    for (; k < n && i + k < s.size(); ++k) {
        unsigned c = Byte(s[i + k]);
        if (k == 1 ? c < lo || c > hi : c < 0x80 || c > 0xBF) break;
    }
    ok = k == n;
    return k;
}

}  // namespace

std::size_t Utf8::ValidAt(std::string_view s, std::size_t i) {
    bool ok;
    std::size_t n = Scan(s, i, ok);
    return ok ? n : 0;
}

std::size_t Utf8::BadAt(std::string_view s, std::size_t i) {
    bool ok;
    return Scan(s, i, ok);
}

bool Utf8::IsValid(std::string_view s) {
    constexpr std::uint64_t kHigh = 0x8080808080808080ull;
    const char* p = s.data();
    std::size_t i = 0;
    while (i < s.size()) {
        // Files are mostly ASCII: 32 bytes at a time while no high bit is set, then eight.
        if (i + 32 <= s.size()) {
            std::uint64_t w[4];
            std::memcpy(w, p + i, 32);
            if (((w[0] | w[1] | w[2] | w[3]) & kHigh) == 0) {
                i += 32;
                continue;
            }
        }
        std::uint64_t word;
        if (i + 8 <= s.size() && (std::memcpy(&word, p + i, 8), (word & kHigh) == 0)) {
            i += 8;
            continue;
        }
        // Two-byte characters (Arabic script among them) without the general scan.
        unsigned b = Byte(p[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        if (b >= 0xC2 && b <= 0xDF && i + 1 < s.size() && (Byte(p[i + 1]) & 0xC0) == 0x80) {
            i += 2;
            continue;
        }
        bool ok;
        i += Scan(s, i, ok);
        if (!ok) return false;
    }
    return true;
}

std::string Utf8::Decode(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 16);
    std::size_t run = 0;  // start of the pending well-formed run
    for (std::size_t i = 0; i < s.size();) {
        bool ok;
        std::size_t n = Scan(s, i, ok);
        if (!ok) {
            out.append(s.data() + run, i - run).append(Replacement);
            run = i + n;
        }
        i += n;
    }
    out.append(s.data() + run, s.size() - run);
    return out;
}

}  // namespace Tavrel::Core
