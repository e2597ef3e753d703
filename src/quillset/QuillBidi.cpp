#include "quillset/QuillBidi.h"

#include <algorithm>
#include <array>

#include "quillset/QuillBidiDatabase.h"
#include "quillset/QuillCategories.h"
#include "quillset/QuillRange.h"
#include "quillset/QuillScratch.h"

namespace Quillset {

namespace {

using C = QuillBidiClass;

// The paired brackets and the mirrored pairs are the library's own short lists, not BidiBrackets.txt
// and BidiMirroring.txt: a bracket's id is its place in this list (part of the interface), and the
// full pairing and mirroring data are deliberately not applied. Each pair is one of the database's.
constexpr char16_t kOpeners[] = u"([{\u2045\u207D\u208D\u2308\u230A\u2329\u27E8\u27E6\u27EA\u2983\u2985\u3008\u300A"
                                u"\u300C\u300E\u3010\u3014\u3016\u3018\u301A\uFF08\uFF3B\uFF5B\uFF5F\uFF62\uFE59\uFE5B"
                                u"\uFE5D";
constexpr char16_t kClosers[] = u")]}\u2046\u207E\u208E\u2309\u230B\u232A\u27E9\u27E7\u27EB\u2984\u2986\u3009\u300B"
                                u"\u300D\u300F\u3011\u3015\u3017\u3019\u301B\uFF09\uFF3D\uFF5D\uFF60\uFF63\uFE5A\uFE5C"
                                u"\uFE5E";
constexpr int kPairCount = 31;
static_assert(sizeof(kOpeners) / sizeof(char16_t) == kPairCount + 1);
static_assert(sizeof(kClosers) / sizeof(char16_t) == kPairCount + 1);

constexpr char16_t kMirrorPairs[][2] = {{u'(', u')'},       {u'[', u']'},       {u'{', u'}'},
                                        {u'<', u'>'},       {0x00AB, 0x00BB},   {0x2039, 0x203A},
                                        {0x2045, 0x2046},   {0x2264, 0x2265},   {0x27E8, 0x27E9},
                                        {0x3008, 0x3009},   {0x300A, 0x300B},   {0x300C, 0x300D},
                                        {0xFF08, 0xFF09}};

// The classes of the Basic Multilingual Plane are worked out once. The low four bits hold the class;
// two flags mark the few units that N0 and L4 must look at more closely.
constexpr std::uint8_t kClassMask = 0x0F;
constexpr std::uint8_t kMirrored = 0x10;
constexpr std::uint8_t kBracket = 0x20;

// Where the classifier takes the database's class: ASCII and Latin-1 up to the vulgar fractions,
// Hebrew and Arabic, the general punctuation around the explicit controls, super- and subscripts
// and currency signs, the minus sign, the presentation forms and small forms, and a few fullwidth
// separators. Everywhere else a unit is classified by its general category, which is where the
// library departs from the database on purpose.
constexpr QuillRange kDatabaseRanges[] = {
    {0x0000, 0x00BB}, {0x0590, 0x06FF}, {0x0750, 0x077F}, {0x2000, 0x2029}, {0x202F, 0x2064},
    {0x2070, 0x20CF}, {0x2212, 0x2212}, {0xFB00, 0xFE5E}, {0xFE60, 0xFE68}, {0xFE70, 0xFEFC},
    {0xFF0B, 0xFF0F}, {0xFF1A, 0xFF1A}};

C FixedOrCategory(std::int32_t c) {
    // Control characters like their neighbours, and dropped with them (the database has B).
    if (c >= 0x1C && c <= 0x1E) return C::BN;
    // The ligature symbols and noncharacters of Presentation Forms-A are AL like the rest of the
    // block (the database has ON and BN).
    if (c >= 0xFD40 && c <= 0xFDFF) return C::AL;
    if (InRanges(c, kDatabaseRanges)) return QuillBidiDatabase::Of(static_cast<char16_t>(c));

    switch (QuillCategories::Of(static_cast<char32_t>(c))) {
        case QuillCategory::Mn:
        case QuillCategory::Me: return C::NSM;
        case QuillCategory::Zs:
        case QuillCategory::Zl: return C::WS;
        case QuillCategory::Zp: return C::B;
        case QuillCategory::Cc:
        case QuillCategory::Cf: return C::BN;
        case QuillCategory::Cs: return C::L;
        case QuillCategory::Pc:
        case QuillCategory::Pd:
        case QuillCategory::Ps:
        case QuillCategory::Pe:
        case QuillCategory::Pi:
        case QuillCategory::Pf:
        case QuillCategory::Po:
        case QuillCategory::Sm:
        case QuillCategory::Sc:
        case QuillCategory::Sk:
        case QuillCategory::So: return C::ON;
        default: break;
    }
    // Letters, spacing marks, numbers, private use and the unassigned take the direction of their
    // script's blocks: the library's own few, not the database's defaults, which would also make the
    // unassigned U+FEFD-FEFE AL.
    if (InRanges(c, {{0x0590, 0x05FF}, {0x07C0, 0x085F}, {0xFB1D, 0xFB4F}})) return C::R;
    if (InRanges(c, {{0x0700, 0x074F}, {0x0780, 0x07BF}, {0x0860, 0x08FF}})) return C::AL;
    return C::L;
}

// Beyond the Basic Multilingual Plane the library keeps its own few rules: the right-to-left and
// symbol areas by range, L elsewhere. They are not the database's (its punctuation of the historic
// right-to-left scripts is R here, the unassigned symbols ON, U+1F260-1F265 L), so they stay as written.
C Supplementary(std::int32_t c) {
    QuillCategory cat = QuillCategories::Of(static_cast<char32_t>(c));
    if (cat == QuillCategory::Mn || cat == QuillCategory::Me || cat == QuillCategory::Cf) return C::NSM;
    if (c >= 0x10800 && c <= 0x10FFF) {
        if (InRanges(c, {{0x10D30, 0x10D39}, {0x10E60, 0x10E7E}})) return C::AN;
        if (InRanges(c, {{0x10D00, 0x10D2F}, {0x10D3A, 0x10D3F}, {0x10EC0, 0x10EFF}, {0x10F30, 0x10F6F}})) return C::AL;
        return C::R;
    }
    if (c >= 0x1E800 && c <= 0x1EFFF) {
        if (c == 0x1EEF0 || c == 0x1EEF1) return C::ON;
        if (InRanges(c, {{0x1EC70, 0x1ECBF}, {0x1ED00, 0x1ED4F}, {0x1EE00, 0x1EEFF}})) return C::AL;
        return C::R;
    }
    if (c >= 0x1F000 && c <= 0x1FBFF) {
        if (InRanges(c, {{0x1F100, 0x1F10A}, {0x1FBF0, 0x1FBF9}})) return C::EN;
        if (InRanges(c, {{0x1F110, 0x1F12E}, {0x1F130, 0x1F169}, {0x1F170, 0x1F1AC}, {0x1F1E6, 0x1F2FF}})) return C::L;
        return C::ON;
    }
    if (c >= 0x1D7CE && c <= 0x1D7FF) return C::EN;
    return C::L;
}

struct Tables {
    std::array<std::uint8_t, 0x10000> bmp{};
    Tables() {
        for (std::int32_t c = 0; c < 0x10000; ++c) bmp[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(FixedOrCategory(c));
        for (const auto& p : kMirrorPairs) {
            bmp[p[0]] |= kMirrored;
            bmp[p[1]] |= kMirrored;
        }
        for (int i = 0; i < kPairCount; ++i) {
            bmp[kOpeners[i]] |= kBracket;
            bmp[kClosers[i]] |= kBracket;
        }
        bmp[0x3008] |= kBracket;
        bmp[0x3009] |= kBracket;
    }
};

const Tables& T() {
    static const Tables tables;
    return tables;
}

bool IsHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
std::int32_t Combine(char16_t hi, char16_t lo) { return 0x10000 + ((hi - 0xD800) << 10) + (lo - 0xDC00); }

C ClassAt(const char16_t* s, std::size_t n, std::size_t i) {
    char16_t c = s[i];
    if (IsHigh(c) && i + 1 < n && IsLow(s[i + 1])) return Supplementary(Combine(c, s[i + 1]));
    if (IsLow(c) && i > 0 && IsHigh(s[i - 1])) return Supplementary(Combine(s[i - 1], c));
    return static_cast<C>(T().bmp[c] & kClassMask);
}

bool IsRtl(C c) { return c == C::R || c == C::AL; }

// Strong direction for the neutral and bracket rules: numbers count as R.
C Strong(C t) {
    switch (t) {
        case C::L: return C::L;
        case C::R:
        case C::AL:
        case C::EN:
        case C::AN: return C::R;
        default: return C::ON;
    }
}

bool IsNeutral(C t) { return t == C::B || t == C::S || t == C::WS || t == C::ON; }

// Working arrays of one paragraph, one entry per unit kept after X9.
struct Work {
    std::vector<char16_t> chars;
    std::vector<C> classes;  // as classified, for L1 and the marks after brackets
    std::vector<C> types;    // resolved types
    std::vector<std::uint8_t> levels;
    std::vector<std::int32_t> pos;  // input position
    std::vector<std::uint32_t> order;
    struct Open {
        std::int32_t id;
        std::size_t at;
    };
    std::vector<Open> stack;
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
};

// One paragraph from classification to visual order.
class Paragraph {
public:
    Paragraph(Work& w, const char16_t* text, std::size_t n, std::int32_t direction) : w_(w), bmp_(T().bmp) {
        w_.chars.resize(n);
        w_.classes.resize(n);
        w_.pos.resize(n);
        char16_t* chars = w_.chars.data();
        C* classes = w_.classes.data();
        std::int32_t* pos = w_.pos.data();
        std::size_t kept = 0;
        for (std::size_t i = 0; i < n; ++i) {
            char16_t u = text[i];
            std::uint8_t entry = bmp_[u];
            C c = static_cast<C>(entry & kClassMask);
            if (IsHigh(u) || IsLow(u)) {
                c = ClassAt(text, n, i);
                surrogates_ = true;
            }
            if (c == C::BN) continue;  // X9
            present_ |= 1u << static_cast<unsigned>(c);
            flags_ |= entry;
            chars[kept] = u;
            classes[kept] = c;
            pos[kept] = static_cast<std::int32_t>(i);
            ++kept;
        }
        w_.chars.resize(kept);
        w_.classes.resize(kept);
        w_.pos.resize(kept);
        if (direction == 0 || direction == 1) {
            level_ = direction;
        } else {
            for (C c : w_.classes) {
                if (c == C::L) break;
                if (IsRtl(c)) {
                    level_ = 1;
                    break;
                }
            }
        }
        e_ = level_ == 1 ? C::R : C::L;
        w_.types = w_.classes;
        Weak();
        if (flags_ & kBracket) Brackets();
        Neutrals();
        Implicit();
    }

    void Emit(const std::vector<std::int32_t>* lineStarts, std::int32_t offset, std::int32_t inputLength,
              std::u16string& out, std::vector<std::int32_t>* indices) {
        std::size_t n = w_.chars.size();
        std::size_t from = 0;
        if (lineStarts) {
            for (std::int32_t s : *lineStarts) {
                if (s < 0 || s > inputLength) continue;
                std::size_t to = from;
                while (to < n && w_.pos[to] < s) ++to;
                Line(from, to, offset, out, indices);
                out.push_back(u'\n');
                if (indices) indices->push_back(-1);
                from = to;
            }
        }
        Line(from, n, offset, out, indices);
    }

private:
    Work& w_;
    const std::array<std::uint8_t, 0x10000>& bmp_;
    std::int32_t level_ = 0;
    C e_ = C::L;
    // What the paragraph holds, so that rules with nothing to do are skipped.
    std::uint32_t present_ = 0;  // bit per class
    std::uint8_t flags_ = 0;     // kMirrored, kBracket of any unit
    bool surrogates_ = false;

    bool Has(C c) const { return present_ & (1u << static_cast<unsigned>(c)); }

    void Weak() {
        auto& t = w_.types;
        std::size_t n = t.size();
        C sor = e_;
        // W1 to W3 in one pass: a mark takes its neighbour's type before W2 and W3 change it, and
        // W2 sees every type as W1 left it.
        C prev = sor, strong = sor;
        bool numbers = Has(C::EN) || Has(C::AN);
        if (Has(C::NSM) || Has(C::AL)) {
            for (auto& x : t) {
                if (x == C::NSM) x = prev;
                prev = x;
                if (x == C::L || x == C::R) {
                    strong = x;
                } else if (x == C::AL) {
                    strong = x;
                    x = C::R;
                } else if (x == C::EN && strong == C::AL) {
                    x = C::AN;
                }
            }
        }
        bool separators = Has(C::ES) || Has(C::CS) || Has(C::ET);
        if (!numbers && !separators) return;  // W4 to W7 have nothing to change
        // W4: a left neighbour already changed in this pass counts as changed.
        for (std::size_t i = 1; i + 1 < n; ++i) {
            if (t[i] == C::ES && t[i - 1] == C::EN && t[i + 1] == C::EN) t[i] = C::EN;
            else if (t[i] == C::CS && (t[i - 1] == C::EN || t[i - 1] == C::AN) && t[i + 1] == t[i - 1]) t[i] = t[i - 1];
        }
        // W5
        for (std::size_t i = 0; Has(C::ET) && i < n;) {
            if (t[i] != C::ET) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < n && t[j] == C::ET) ++j;
            if ((i > 0 && t[i - 1] == C::EN) || (j < n && t[j] == C::EN))
                std::fill(t.begin() + static_cast<std::ptrdiff_t>(i), t.begin() + static_cast<std::ptrdiff_t>(j), C::EN);
            i = j;
        }
        // W6, W7
        strong = sor;
        for (auto& x : t) {
            if (x == C::ES || x == C::ET || x == C::CS) x = C::ON;
            else if (x == C::L || x == C::R) strong = x;
            else if (x == C::EN && strong == C::L) x = C::L;
        }
    }

    void Brackets() {
        constexpr std::size_t kDepth = 63;
        auto& types = w_.types;
        auto& stack = w_.stack;
        auto& pairs = w_.pairs;
        stack.clear();
        pairs.clear();
        for (std::size_t i = 0; i < w_.chars.size(); ++i) {
            if (!(bmp_[w_.chars[i]] & kBracket) || types[i] != C::ON) continue;
            std::int32_t id = QuillBidi::BracketOf(w_.chars[i]);
            if (id > 0) {
                if (stack.size() == kDepth) break;
                stack.push_back({id, i});
            } else if (id < 0) {
                for (std::size_t k = stack.size(); k-- > 0;) {
                    if (stack[k].id == -id) {
                        pairs.emplace_back(stack[k].at, i);
                        stack.resize(k);
                        break;
                    }
                }
            }
        }
        if (pairs.empty()) return;
        std::sort(pairs.begin(), pairs.end());
        C opposite = e_ == C::L ? C::R : C::L;
        for (auto [open, close] : pairs) {
            bool sameInside = false, oppositeInside = false;
            for (std::size_t k = open + 1; k < close; ++k) {
                C s = Strong(types[k]);
                if (s == e_) {
                    sameInside = true;
                    break;
                }
                if (s == opposite) oppositeInside = true;
            }
            C dir;
            if (sameInside) {
                dir = e_;
            } else if (oppositeInside) {
                C before = e_;
                for (std::size_t k = open; k-- > 0;) {
                    C s = Strong(types[k]);
                    if (s != C::ON) {
                        before = s;
                        break;
                    }
                }
                dir = before == opposite ? opposite : e_;
            } else {
                continue;
            }
            for (std::size_t b : {open, close}) {
                types[b] = dir;
                for (std::size_t k = b + 1; k < types.size() && w_.classes[k] == C::NSM; ++k) types[k] = dir;
            }
        }
    }

    void Neutrals() {
        auto& t = w_.types;
        std::size_t n = t.size();
        for (std::size_t i = 0; i < n;) {
            if (!IsNeutral(t[i])) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < n && IsNeutral(t[j])) ++j;
            C left = i == 0 ? e_ : Strong(t[i - 1]);
            C right = j == n ? e_ : Strong(t[j]);
            C dir = left == right ? left : e_;
            std::fill(t.begin() + static_cast<std::ptrdiff_t>(i), t.begin() + static_cast<std::ptrdiff_t>(j), dir);
            i = j;
        }
    }

    void Implicit() {
        const auto& t = w_.types;
        auto& levels = w_.levels;
        levels.resize(t.size());
        for (std::size_t i = 0; i < t.size(); ++i) {
            std::int32_t lv = level_;
            if (level_ == 0) {
                if (t[i] == C::R) lv = 1;
                else if (t[i] == C::EN || t[i] == C::AN) lv = 2;
            } else if (t[i] == C::L || t[i] == C::EN || t[i] == C::AN) {
                lv = 2;
            }
            levels[i] = static_cast<std::uint8_t>(lv);
        }
    }

    void Line(std::size_t a, std::size_t b, std::int32_t offset, std::u16string& out, std::vector<std::int32_t>* indices) {
        if (a >= b) return;
        auto& levels = w_.levels;
        const auto& chars = w_.chars;
        const auto& pos = w_.pos;
        // L1: separators and the whitespace before them or at the end of the line drop to the paragraph level.
        bool trailing = true;
        for (std::size_t k = b; k-- > a;) {
            C c = w_.classes[k];
            if (c == C::S || c == C::B) {
                levels[k] = static_cast<std::uint8_t>(level_);
                trailing = true;
            } else if (c == C::WS && trailing) {
                levels[k] = static_cast<std::uint8_t>(level_);
            } else {
                trailing = false;
            }
        }
        std::uint8_t highest = 0, lowestOdd = 0xFF;
        for (std::size_t k = a; k < b; ++k) {
            highest = std::max(highest, levels[k]);
            if ((levels[k] & 1) && levels[k] < lowestOdd) lowestOdd = levels[k];
        }
        std::size_t start = out.size();
        if (lowestOdd == 0xFF) {
            out.append(chars.begin() + static_cast<std::ptrdiff_t>(a), chars.begin() + static_cast<std::ptrdiff_t>(b));
            if (indices)
                for (std::size_t k = a; k < b; ++k) indices->push_back(offset + pos[k]);
            return;
        }
        // L2 on the order only: a run reversed at a lower level holds whole runs of the higher ones,
        // so the levels can stay where they are.
        auto& order = w_.order;
        order.resize(b - a);
        for (std::size_t k = a; k < b; ++k) order[k - a] = static_cast<std::uint32_t>(k);
        for (std::uint8_t lv = highest; lv >= lowestOdd; --lv) {
            for (std::size_t k = a; k < b;) {
                if (levels[k] < lv) {
                    ++k;
                    continue;
                }
                std::size_t j = k;
                while (j < b && levels[j] >= lv) ++j;
                std::reverse(order.begin() + static_cast<std::ptrdiff_t>(k - a), order.begin() + static_cast<std::ptrdiff_t>(j - a));
                k = j;
            }
        }
        // Surrogate pairs reversed with their run are put back in order.
        for (std::size_t k = 0; surrogates_ && k + 1 < order.size(); ++k) {
            std::size_t x = order[k], y = order[k + 1];
            if (IsLow(chars[x]) && IsHigh(chars[y]) && pos[x] == pos[y] + 1) {
                std::swap(order[k], order[k + 1]);
                ++k;
            }
        }
        out.resize(start + order.size());
        char16_t* dst = out.data() + start;
        for (std::size_t k = 0; k < order.size(); ++k) dst[k] = chars[order[k]];
        if (flags_ & kMirrored) {
            for (std::size_t k = 0; k < order.size(); ++k) {
                std::size_t x = order[k];
                if ((levels[x] & 1) && (bmp_[chars[x]] & kMirrored)) dst[k] = QuillBidi::MirrorOf(chars[x]);  // L4
            }
        }
        if (indices)
            for (std::uint32_t x : order) indices->push_back(offset + pos[x]);
    }
};

void ReorderParagraph(Work& w, const char16_t* text, std::size_t n, std::int32_t direction, std::int32_t offset,
                      std::u16string& out, std::vector<std::int32_t>* indices) {
    if (n == 0) return;
    Paragraph p(w, text, n, direction);
    p.Emit(nullptr, offset, static_cast<std::int32_t>(n), out, indices);
}

}  // namespace

const std::u16string& QuillBidi::Openers() {
    static const std::u16string s(kOpeners, kPairCount);
    return s;
}

const std::u16string& QuillBidi::Closers() {
    static const std::u16string s(kClosers, kPairCount);
    return s;
}

const std::unordered_map<char16_t, char16_t>& QuillBidi::Mirrors() {
    static const std::unordered_map<char16_t, char16_t> map = [] {
        std::unordered_map<char16_t, char16_t> m;
        for (const auto& p : kMirrorPairs) {
            m[p[0]] = p[1];
            m[p[1]] = p[0];
        }
        return m;
    }();
    return map;
}

char16_t QuillBidi::MirrorOf(char16_t c) {
    if (!(T().bmp[c] & kMirrored)) return 0;
    for (const auto& p : kMirrorPairs) {
        if (p[0] == c) return p[1];
        if (p[1] == c) return p[0];
    }
    return 0;
}

std::int32_t QuillBidi::BracketOf(char16_t c) {
    if (c == 0x3008) c = 0x2329;
    else if (c == 0x3009) c = 0x232A;
    for (int i = 0; i < kPairCount; ++i) {
        if (kOpeners[i] == c) return i + 1;
        if (kClosers[i] == c) return -(i + 1);
    }
    return 0;
}

QuillBidiClass QuillBidi::Classify(char16_t unit) { return static_cast<C>(T().bmp[unit] & kClassMask); }

QuillBidiClass QuillBidi::ClassifyAt(const std::u16string& text, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= text.size()) return C::BN;
    return ClassAt(text.data(), text.size(), static_cast<std::size_t>(index));
}

bool QuillBidi::ContainsRightToLeft(const std::u16string& text) {
    const auto& bmp = T().bmp;
    const char16_t* s = text.data();
    std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        char16_t c = s[i];
        if (c < 0x0590) continue;  // nothing below Hebrew is right to left
        if (IsHigh(c) || IsLow(c)) {
            if (IsRtl(ClassAt(s, n, i))) return true;
        } else if (IsRtl(static_cast<C>(bmp[c] & kClassMask))) {
            return true;
        }
    }
    return false;
}

bool QuillBidi::IsRightToLeftParagraph(const std::u16string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        C c = ClassAt(text.data(), text.size(), i);
        if (c == C::L) return false;
        if (IsRtl(c)) return true;
    }
    return false;
}

std::int32_t QuillBidi::ParagraphLevel(const std::u16string& text, std::int32_t direction) {
    if (direction == 0 || direction == 1) return direction;
    return IsRightToLeftParagraph(text) ? 1 : 0;
}

std::u16string QuillBidi::Reorder(const std::u16string& text, std::int32_t direction, std::vector<std::int32_t>* indices) {
    if (indices) indices->clear();
    if (text.empty()) return text;
    if (direction != RightToLeft && !ContainsRightToLeft(text)) {
        if (indices)
            for (std::size_t i = 0; i < text.size(); ++i) indices->push_back(static_cast<std::int32_t>(i));
        return text;
    }
    std::u16string out;
    out.reserve(text.size());
    if (indices) indices->reserve(text.size());
    QuillScratch<Work> work;
    std::size_t start = 0;
    for (std::size_t nl; (nl = text.find(u'\n', start)) != std::u16string::npos; start = nl + 1) {
        ReorderParagraph(*work, text.data() + start, nl - start, direction, static_cast<std::int32_t>(start), out, indices);
        out.push_back(u'\n');
        if (indices) indices->push_back(static_cast<std::int32_t>(nl));
    }
    ReorderParagraph(*work, text.data() + start, text.size() - start, direction, static_cast<std::int32_t>(start), out, indices);
    return out;
}

std::u16string QuillBidi::ReorderLines(const std::u16string& paragraph, std::int32_t direction,
                                       const std::vector<std::int32_t>* lineStarts, std::vector<std::int32_t>* indices) {
    if (indices) indices->clear();
    if (paragraph.empty() && (!lineStarts || lineStarts->empty())) return paragraph;
    std::u16string out;
    out.reserve(paragraph.size() + (lineStarts ? lineStarts->size() : 0));
    if (indices) indices->reserve(out.capacity());
    QuillScratch<Work> work;
    Paragraph p(*work, paragraph.data(), paragraph.size(), direction);
    p.Emit(lineStarts, 0, static_cast<std::int32_t>(paragraph.size()), out, indices);
    return out;
}

}  // namespace Quillset
