// Unicode's own bidirectional conformance files run through QuillBidi, filtered to what its
// reordering covers. QuillBidi implements the implicit rules for a single paragraph without explicit
// embeddings, overrides or isolates, classifies with its own classifier, pairs only its 31 brackets
// and returns text without right-to-left characters untouched; every rule of the filter below
// follows from one of those departures, and every case that is not filtered out must pass.
#include "quillset/QuillBidi.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace Quillset;
using B = QuillBidiClass;

namespace {

const std::string kUcd = QUILLSET_UCD_DIR;

std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string item;
    std::istringstream in(s);
    while (std::getline(in, item, sep)) out.push_back(item);
    return out;
}

std::vector<std::string> Words(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

std::u16string Utf16(const std::vector<char32_t>& cps, std::vector<int>& cpOfUnit) {
    std::u16string s;
    cpOfUnit.clear();
    for (std::size_t i = 0; i < cps.size(); ++i) {
        char32_t c = cps[i];
        if (c >= 0x10000) {
            s.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            s.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
            cpOfUnit.push_back(static_cast<int>(i));
        } else {
            s.push_back(static_cast<char16_t>(c));
        }
        cpOfUnit.push_back(static_cast<int>(i));
    }
    return s;
}

// The visual order in code points: a surrogate pair shows up as one entry.
std::vector<int> VisualOrder(const std::vector<std::int32_t>& indices, const std::vector<int>& cpOfUnit) {
    std::vector<int> order;
    for (std::size_t k = 0; k < indices.size(); ++k) {
        int cp = cpOfUnit[static_cast<std::size_t>(indices[k])];
        if (k > 0 && cpOfUnit[static_cast<std::size_t>(indices[k - 1])] == cp) continue;
        order.push_back(cp);
    }
    return order;
}

// The mirroring table as the library states it, written out again here.
char16_t Mirror(char16_t c) {
    static const std::map<char16_t, char16_t> pairs = [] {
        std::map<char16_t, char16_t> m;
        const char16_t list[][2] = {{u'(', u')'}, {u'[', u']'}, {u'{', u'}'}, {u'<', u'>'}, {0xAB, 0xBB},
                                    {0x2039, 0x203A}, {0x2045, 0x2046}, {0x2264, 0x2265}, {0x27E8, 0x27E9},
                                    {0x3008, 0x3009}, {0x300A, 0x300B}, {0x300C, 0x300D}, {0xFF08, 0xFF09}};
        for (const auto& p : list) {
            m[p[0]] = p[1];
            m[p[1]] = p[0];
        }
        return m;
    }();
    auto it = pairs.find(c);
    return it == pairs.end() ? c : it->second;
}

// The character shown at each visual position: the input character, mirrored at an odd level.
std::u16string ExpectedVisual(const std::u16string& text, const std::vector<int>& order, const std::vector<int>& levels,
                              const std::vector<int>& cpUnits) {
    std::u16string s;
    for (int cp : order) {
        std::size_t unit = static_cast<std::size_t>(cpUnits[static_cast<std::size_t>(cp)]);
        char16_t c = text[unit];
        if (c >= 0xD800 && c <= 0xDBFF) {
            s.push_back(c);
            s.push_back(text[unit + 1]);
        } else {
            s.push_back(levels[static_cast<std::size_t>(cp)] % 2 ? Mirror(c) : c);
        }
    }
    return s;
}

struct Tally {
    long total = 0, ran = 0, passed = 0, ranWithoutExit = 0, passedWithoutExit = 0;
    std::map<std::string, long> skipped;
};

void Print(const char* file, const Tally& t) {
    std::printf("%s: %ld cases; Reorder ran %ld, passed %ld; early-exit texts through ReorderLines ran %ld, passed %ld\n",
                file, t.total, t.ran, t.passed, t.ranWithoutExit, t.passedWithoutExit);
    for (const auto& [rule, n] : t.skipped) std::printf("  skipped %ld: %s\n", n, rule.c_str());
}

// Bidi_Class and General_Category from UnicodeData.txt; unassigned code points are absent.
struct Ucd {
    std::map<char32_t, std::string> bidi, category;
    std::set<char32_t> brackets;  // Bidi_Paired_Bracket_Type open or close

    Ucd() {
        std::ifstream in(kUcd + "/UnicodeData.txt");
        char32_t first = 0;
        for (std::string line; std::getline(in, line);) {
            auto f = Split(line, ';');
            if (f.size() < 5) continue;
            auto cp = static_cast<char32_t>(std::stoul(f[0], nullptr, 16));
            if (f[1].find(", First>") != std::string::npos) {
                first = cp;
                continue;
            }
            char32_t from = f[1].find(", Last>") != std::string::npos ? first : cp;
            for (char32_t c = from; c <= cp; ++c) {
                bidi[c] = f[4];
                category[c] = f[2];
            }
        }
        std::ifstream br(kUcd + "/BidiBrackets.txt");
        for (std::string line; std::getline(br, line);) {
            if (line.empty() || line[0] == '#') continue;
            brackets.insert(static_cast<char32_t>(std::stoul(line, nullptr, 16)));
        }
    }
};

const char* Name(B c) {
    static const char* names[] = {"L", "R", "AL", "EN", "ES", "ET", "AN", "CS", "NSM", "BN", "B", "S", "WS", "ON"};
    return names[static_cast<int>(c)];
}

bool In(char32_t c, char32_t first, char32_t last) { return c >= first && c <= last; }

// Why QuillBidi's class of c differs from the database's, as the library states it; empty when the
// difference is not one of its stated departures.
std::string Departure(char32_t c, const std::string& ours, const std::string& db, const std::string& cat) {
    bool punctuationOrSymbol = !cat.empty() && (cat[0] == 'P' || cat[0] == 'S');
    if (In(c, 0x202A, 0x202E) || In(c, 0x2066, 0x2069)) return "explicit embedding, override and isolate controls are BN";
    if (In(c, 0x1C, 0x1E) && ours == "BN") return "U+001C-001E are BN";
    if (c < 0x10000 && punctuationOrSymbol && ours == "ON" && (db == "L" || db == "ET" || db == "R" || db == "AL"))
        return "punctuation and symbols outside the fixed list are ON";
    if ((cat == "No" || cat == "Lm") && (db == "ON" || db == "EN") && (ours == "L" || ours == "R" || ours == "AL"))
        return "numbers (No) and modifier letters outside the fixed list take the range default";
    if (In(c, 0xFF10, 0xFF19) && ours == "L") return "fullwidth digits are L";
    if ((c == 0x070F || c == 0x0890 || c == 0x0891 || c == 0x08E2 || In(c, 0xFFF9, 0xFFFB)) && ours == "BN")
        return "these format characters are BN";
    if ((In(c, 0xFD40, 0xFD4F) || c == 0xFDCF || In(c, 0xFDFD, 0xFDFF)) && ours == "AL")
        return "Arabic ligature symbols are AL";
    if (c >= 0x10000 && cat == "Cf" && ours == "NSM") return "supplementary format characters are NSM";
    if (c >= 0x10000 && punctuationOrSymbol && ours == "L" && !In(c, 0x1F000, 0x1FBFF))
        return "supplementary punctuation and symbols outside U+1F000-1FBFF are L";
    return "";
}

bool IsOurBracket(char32_t c) {
    return c < 0x10000 && QuillBidi::BracketOf(static_cast<char16_t>(c)) != 0;
}

}  // namespace

TEST(QuillBidiConformance, BidiTest) {
    std::ifstream in(kUcd + "/BidiTest.txt");
    ASSERT_TRUE(in) << "missing " << kUcd << "/BidiTest.txt (package unicode-data)";

    // One character per class, chosen by QuillBidi's own classifier: the file names classes, not
    // characters. ON is "<", which is mirrored but no paired bracket, so that mirroring also checks
    // the parity of every ON unit's level.
    const std::map<std::string, char16_t> sample = {
        {"L", u'a'},      {"R", 0x05D0},   {"AL", 0x0627}, {"EN", u'0'},   {"ES", u'+'},
        {"ET", u'#'},     {"AN", 0x0660},  {"CS", u','},   {"NSM", 0x0300}, {"BN", 0x00AD},
        {"B", 0x2029},    {"S", 0x0009},   {"WS", u' '},   {"ON", u'<'}};
    for (const auto& [name, c] : sample) ASSERT_STREQ(Name(QuillBidi::Classify(c)), name.c_str());
    const std::set<std::string> explicitControls = {"LRE", "RLE", "LRO", "RLO", "PDF", "LRI", "RLI", "FSI", "PDI"};

    Tally t;
    std::vector<int> levels, order;
    std::vector<std::int32_t> indices;
    int failures = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("@Levels:", 0) == 0) {
            levels.clear();
            for (const auto& w : Words(line.substr(8))) levels.push_back(w == "x" ? -1 : std::stoi(w));
            continue;
        }
        if (line.rfind("@Reorder:", 0) == 0) {
            order.clear();
            for (const auto& w : Words(line.substr(9))) order.push_back(std::stoi(w));
            continue;
        }
        if (line[0] == '@') continue;
        auto fields = Split(line, ';');
        if (fields.size() < 2) continue;
        auto classes = Words(fields[0]);
        int bitset = std::stoi(fields[1], nullptr, 16);
        for (int bit : {1, 2, 4}) {
            if (!(bitset & bit)) continue;
            ++t.total;
            std::int32_t direction = bit == 1 ? -1 : bit == 2 ? 0 : 1;
            bool controls = false, rtl = false;
            for (const auto& c : classes) {
                controls |= explicitControls.count(c) > 0;
                rtl |= c == "R" || c == "AL";
            }
            // Rule 1: no explicit embeddings, overrides or isolates.
            if (controls) {
                ++t.skipped["explicit embedding, override or isolate controls"];
                continue;
            }
            std::u16string text;
            for (const auto& c : classes) text.push_back(sample.at(c));
            std::vector<int> cpOfUnit, cpUnits;
            for (std::size_t i = 0; i < text.size(); ++i) {
                cpOfUnit.push_back(static_cast<int>(i));
                cpUnits.push_back(static_cast<int>(i));
            }
            // Rule 2: Reorder returns text without R or AL untouched unless the direction is right to
            // left (BN kept, numbers not raised); ReorderLines, the same paragraph algorithm without
            // that exit, checks those cases instead.
            bool exits = direction != 1 && !rtl;
            std::u16string out = exits ? QuillBidi::ReorderLines(text, direction, nullptr, &indices)
                                       : QuillBidi::Reorder(text, direction, &indices);
            bool ok = VisualOrder(indices, cpOfUnit) == order && out == ExpectedVisual(text, order, levels, cpUnits);
            (exits ? t.ranWithoutExit : t.ran) += 1;
            (exits ? t.passedWithoutExit : t.passed) += ok;
            if (!ok && ++failures <= 10) ADD_FAILURE() << "BidiTest: " << line << " direction " << direction;
        }
    }
    Print("BidiTest.txt", t);
    EXPECT_GT(t.ran + t.ranWithoutExit, 90000);  // guards against a filter that lets nothing through
    EXPECT_EQ(failures, 0);
}

TEST(QuillBidiConformance, BidiCharacterTest) {
    std::ifstream in(kUcd + "/BidiCharacterTest.txt");
    ASSERT_TRUE(in) << "missing " << kUcd << "/BidiCharacterTest.txt (package unicode-data)";
    static const Ucd ucd;

    Tally t;
    std::vector<std::int32_t> indices;
    std::map<std::string, long> unexplained;
    int failures = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        auto f = Split(line, ';');
        if (f.size() < 5) continue;
        ++t.total;
        std::vector<char32_t> cps;
        for (const auto& w : Words(f[0])) cps.push_back(static_cast<char32_t>(std::stoul(w, nullptr, 16)));
        int dirField = std::stoi(f[1]);
        std::int32_t direction = dirField == 2 ? -1 : dirField;
        int paragraphLevel = std::stoi(f[2]);
        std::vector<int> levels, order;
        for (const auto& w : Words(f[3])) levels.push_back(w == "x" ? -1 : std::stoi(w));
        for (const auto& w : Words(f[4])) order.push_back(std::stoi(w));

        std::vector<int> cpOfUnit;
        std::u16string text = Utf16(cps, cpOfUnit);
        std::vector<int> cpUnits(cps.size());
        for (std::size_t u = cpOfUnit.size(); u-- > 0;) cpUnits[static_cast<std::size_t>(cpOfUnit[u])] = static_cast<int>(u);

        std::string skip;
        bool rtl = false;
        for (std::size_t i = 0; i < cps.size() && skip.empty(); ++i) {
            char32_t c = cps[i];
            std::string ours = Name(QuillBidi::ClassifyAt(text, cpUnits[i]));
            rtl |= ours == "R" || ours == "AL";
            auto db = ucd.bidi.find(c);
            std::string dbClass = db == ucd.bidi.end() ? "" : db->second;
            auto cat = ucd.category.find(c);
            std::string category = cat == ucd.category.end() ? "Cn" : cat->second;
            // Rule 1: no explicit embeddings, overrides or isolates.
            if (In(c, 0x202A, 0x202E) || In(c, 0x2066, 0x2069)) {
                skip = "explicit embedding, override or isolate controls";
                break;
            }
            // Rule 2: QuillBidi's own classifier; each stated departure from the database skips the
            // case. A difference that no stated departure explains is a fault and is reported.
            if (ours != dbClass) {
                std::string why = Departure(c, ours, dbClass, category);
                if (why.empty()) {
                    char buf[64];
                    std::snprintf(buf, sizeof buf, "U+%04X ours %s database %s", static_cast<unsigned>(c), ours.c_str(),
                                  dbClass.c_str());
                    ++unexplained[buf];
                }
                skip = "classifier: " + (why.empty() ? std::string("unexplained") : why);
                break;
            }
            // Rule 3: only the library's 31 bracket pairs (and U+3008/3009 with U+2329/232A) pair up.
            if (ucd.brackets.count(c) && !IsOurBracket(c)) {
                skip = "a paired bracket outside the library's 31 pairs";
                break;
            }
        }
        if (!skip.empty()) {
            ++t.skipped[skip];
            continue;
        }
        // Rule 4: the early exit, as in BidiTest.
        bool exits = direction != 1 && !rtl;
        std::u16string out = exits ? QuillBidi::ReorderLines(text, direction, nullptr, &indices)
                                   : QuillBidi::Reorder(text, direction, &indices);
        bool ok = VisualOrder(indices, cpOfUnit) == order && out == ExpectedVisual(text, order, levels, cpUnits) &&
                  QuillBidi::ParagraphLevel(text, direction) == paragraphLevel;
        (exits ? t.ranWithoutExit : t.ran) += 1;
        (exits ? t.passedWithoutExit : t.passed) += ok;
        if (!ok && ++failures <= 10) ADD_FAILURE() << "BidiCharacterTest: " << line;
    }
    Print("BidiCharacterTest.txt", t);
    for (const auto& [what, n] : unexplained) ADD_FAILURE() << "classifier differs without a stated reason: " << what << " (" << n << " cases)";
    EXPECT_GT(t.ran + t.ranWithoutExit, 80000);
    EXPECT_EQ(failures, 0);
}
