#pragma once

#include <cstdint>

namespace Quillset {

// Unicode general categories; Cn (unassigned) is zero so an untouched table entry means unassigned.
enum class QuillCategory : std::uint8_t {
    Cn, Lu, Ll, Lt, Lm, Lo, Mn, Mc, Me, Nd, Nl, No, Pc, Pd, Ps,
    Pe, Pi, Pf, Po, Sm, Sc, Sk, So, Zs, Zl, Zp, Cc, Cf, Cs, Co
};

// General category of every code point. The standard library has no Unicode character data, so the
// table is generated at build time from the Unicode Character Database (scripts/ucd/categories.py).
class QuillCategories {
public:
    // Cn for unassigned code points and for anything beyond U+10FFFF.
    static QuillCategory Of(char32_t cp);
    static bool IsLetter(char32_t cp) {
        QuillCategory c = Of(cp);
        return c >= QuillCategory::Lu && c <= QuillCategory::Lo;
    }
};

}  // namespace Quillset
