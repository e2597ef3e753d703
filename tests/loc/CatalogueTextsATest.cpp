// Checks the written texts of the base keys from the top of the catalogue data file up to the
// first-run wizard's keys ("add" ... "ns.*"), read from the data file itself so that a failure
// names the row as it is written there. The rules are those each language's texts keep.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <initializer_list>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Row {
    // Counted from 1 as in texts.tsv, comments and blank lines included; rows built by hand use 0.
    int line;
    std::string key, fa, en, ja;
};

// The data rows of the range, in file order.
std::vector<Row> RangeRows() {
    std::ifstream in(std::string(TAVREL_SOURCE_DIR) + "/src/loc/texts.tsv", std::ios::binary);
    EXPECT_TRUE(in) << "cannot open texts.tsv";
    std::vector<Row> rows;
    std::string line;
    bool header = false;
    for (int n = 1; std::getline(in, line); ++n) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> cells;
        std::stringstream ss(line);
        for (std::string cell; std::getline(ss, cell, '\t');) cells.push_back(cell);
        // getline gives no cell after a final tab: "base\tk\tfa\ten\t" splits into four. The fifth
        // is added so that an empty Japanese text is reported as missing instead of ending the
        // range below.
        if (line.back() == '\t') cells.emplace_back();
        if (!header) {
            header = true;
            continue;
        }
        // Stops at the first row of another layer, the first "ob." key or a row without five
        // cells. A malformed row thus cuts off all that follow it, which the fixed row count in
        // RangeIsTheKnownRows catches.
        if (cells.size() != 5 || cells[0] != "base" || cells[1].rfind("ob.", 0) == 0) break;
        rows.push_back({n, cells[1], cells[2], cells[3], cells[4]});
    }
    return rows;
}

std::vector<char32_t> CodePoints(const std::string& s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // 0x7F >> len keeps the payload bits of the lead byte. For "۳", bytes DB B3: len is 2,
        // 0xDB & 0x1F = 0x1B, then (0x1B << 6) | 0x33 = 0x6F3.
        char32_t cp = len == 1 ? c : c & (0x7F >> len);
        for (int k = 1; k < len && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += len;
    }
    return out;
}

// The result is a set, so a translation may reorder or repeat placeholders; only the names used
// must match.
std::set<std::string> Placeholders(const std::string& text) {
    static const std::regex name(R"(\{([A-Za-z]+)\})");
    std::set<std::string> names;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), name); it != std::sregex_iterator(); ++it)
        names.insert((*it)[1]);
    return names;
}

bool AsciiDigit(char32_t c) { return c >= '0' && c <= '9'; }
// Takes in the Persian kaf U+06A9 and yeh U+06CC but not the Persian digits from U+06F0, so a
// non-joiner next to such a digit counts as outside a word.
bool ArabicLetter(char32_t c) { return c >= 0x0621 && c <= 0x06D3; }

// Whether Latin letters remain once placeholders, the service host and the allowed words are gone.
bool LatinLeft(const std::string& text, std::initializer_list<const char*> allowed) {
    static const std::regex names(R"(\{[A-Za-z]+\}|@HOST@)");
    // Names give way to a space, not to nothing, so that the letters on either side can't join up
    // into an allowed word.
    std::string rest = std::regex_replace(text, names, " ");
    // Takes out every occurrence, matching case, inside longer words too: with "OK" allowed, "OKs"
    // leaves "s", which is reported. An allowed word must not be empty, or find would succeed
    // forever.
    for (const char* word : allowed)
        for (size_t at; (at = rest.find(word)) != std::string::npos;) rest.replace(at, std::string_view(word).size(), " ");
    // isalpha needs an unsigned char value: the bytes of Persian and Japanese letters are above
    // 0x7F and would be negative in a signed char.
    for (unsigned char c : rest)
        if (std::isalpha(c)) return true;
    return false;
}
bool FullWidthDigit(char32_t c) { return c >= 0xFF10 && c <= 0xFF19; }

// Problems of one Persian text; empty when it keeps the rules.
std::string PersianProblem(const Row& r) {
    // The checks return at the first problem, so a text with two slips shows the second only once
    // the first is gone.
    const auto cps = CodePoints(r.fa);
    for (size_t i = 0; i < cps.size(); ++i) {
        const char32_t c = cps[i];
        if (AsciiDigit(c)) return "ASCII digit (numbers take the Persian digits)";
        if (c >= 0x0660 && c <= 0x0669) return "Arabic-Indic digit (numbers take the Persian digits)";
        if (c == 0x064A || c == 0x0649) return "Arabic yeh (Persian takes U+06CC)";
        if (c == 0x0643) return "Arabic kaf (Persian takes U+06A9)";
        if (c == ',' || c == '?' || c == ';' || c == '%') return "ASCII punctuation (Persian takes ، ؟ ؛ ٪)";
        if (c == 0x201C || c == 0x201D || c == '"') return "English quotes (Persian takes « »)";
        if (c == 0x200C) {
            const bool edge = i == 0 || i + 1 == cps.size() || !ArabicLetter(cps[i - 1]) || !ArabicLetter(cps[i + 1]);
            if (edge) return "zero-width non-joiner outside a word";
        }
    }
    if (LatinLeft(r.fa, {"Tavrel"})) return "Latin letters (only the product name stays in Latin)";
    // A verb prefix or plural suffix standing alone lost its zero-width non-joiner.
    static const std::regex loose("(^| |«|\\()(می|نمی) |[^ ] (ها|های|هایی)( |،|\\.|!|؟|»|\\)|$)");
    // The pattern runs over UTF-8 bytes, so multi-byte signs stand in alternations, not in a
    // character class. "هدف ها" matches by the last byte of "ف", the space, "ها" and the end of
    // the text.
    if (std::regex_search(r.fa, loose)) return "prefix or suffix written apart (needs U+200C)";
    return {};
}

// Problems of one Japanese text; empty when it keeps the rules.
std::string JapaneseProblem(const Row& r) {
    const auto cps = CodePoints(r.ja);
    // These three mascot lines write their numbers in full-width digits; every other text in ASCII.
    const bool wide = r.key == "line.crit" || r.key == "line.streak_30" || r.key == "line.streak_7";
    // Remembered for the check after the loop: "七日連続！" has no ASCII digit to object to, yet still
    // lacks a full-width one.
    bool wideDigit = false;
    for (size_t i = 0; i < cps.size(); ++i) {
        const char32_t c = cps[i];
        wideDigit |= FullWidthDigit(c);
        if (wide && AsciiDigit(c)) return "ASCII digit in a line that takes full-width digits";
        if (!wide && FullWidthDigit(c)) return "full-width digit (numbers take ASCII digits)";
        const bool inNumber = i > 0 && i + 1 < cps.size() && AsciiDigit(cps[i - 1]) && AsciiDigit(cps[i + 1]);
        // In "1,000" the comma stands between 1 and 0 and is passed over; a comma after the last
        // digit, or a colon anywhere, goes on to the next check.
        if ((c == ',' || c == '.') && inNumber) continue;
        if (std::u32string_view(U"!?,.:;()").find(c) != std::u32string_view::npos)
            return "ASCII punctuation (Japanese takes full-width punctuation)";
        if (c == 0x201C || c == 0x201D || c == '"') return "English quotes (Japanese takes 「」)";
    }
    if (wide && !wideDigit) return "no full-width digit";
    if (LatinLeft(r.ja, {"Tavrel", "XP", "OK"})) return "Latin letters (an English word left untranslated)";
    return {};
}

}  // namespace

TEST(CatalogueTextsA, RangeIsTheKnownRows) {
    const auto rows = RangeRows();
    // Has to be an ASSERT: front() and back() below are undefined on an empty vector. The count
    // must be updated whenever a row of the range is added or removed.
    ASSERT_EQ(rows.size(), 423u);
    EXPECT_EQ(rows.front().key, "add");
    EXPECT_EQ(rows.back().key, "ns.test.title");
}

TEST(CatalogueTextsA, EveryTextIsWrittenAndKeepsItsLanguagesRules) {
    for (const Row& r : RangeRows()) {
        const std::string where = "line " + std::to_string(r.line) + " " + r.key;
        EXPECT_FALSE(r.fa.empty()) << where << ": no Persian text";
        EXPECT_FALSE(r.en.empty()) << where << ": no English text";
        EXPECT_FALSE(r.ja.empty()) << where << ": no Japanese text";
        const auto names = Placeholders(r.en);
        EXPECT_EQ(Placeholders(r.fa), names) << where << " (fa): placeholders differ from the English text";
        EXPECT_EQ(Placeholders(r.ja), names) << where << " (ja): placeholders differ from the English text";
        const auto fa = PersianProblem(r);
        EXPECT_TRUE(fa.empty()) << where << " (fa): " << fa << ": " << r.fa;
        const auto ja = JapaneseProblem(r);
        EXPECT_TRUE(ja.empty()) << where << " (ja): " << ja << ": " << r.ja;
    }
}

TEST(CatalogueTextsA, RulesCatchTheUsualSlips) {
    struct Case {
        const char* what;
        Row row;
        bool persian;  // which check runs
        bool bad;
    };
    const Case cases[] = {
        {"fine Persian", {0, "k", "«{name}» حذف می‌شود.", "", ""}, true, false},
        {"ASCII digit", {0, "k", "۳ روز 3", "", ""}, true, true},
        {"Arabic yeh", {0, "k", "يک", "", ""}, true, true},
        {"Arabic kaf", {0, "k", "كار", "", ""}, true, true},
        {"ASCII question mark", {0, "k", "چطوری?", "", ""}, true, true},
        {"loose prefix", {0, "k", "حذف می شود", "", ""}, true, true},
        {"loose suffix", {0, "k", "هدف ها", "", ""}, true, true},
        {"ZWNJ beside a space", {0, "k", "هدف\u200c ها", "", ""}, true, true},
        {"untranslated", {0, "k", "Delete", "Delete", ""}, true, true},
        {"fine Japanese", {0, "k", "", "Done", "「{task}」を完了！1,000回"}, false, false},
        {"ASCII exclamation", {0, "k", "", "Done", "完了!"}, false, true},
        {"ASCII parentheses", {0, "k", "", "Done", "完了(1)"}, false, true},
        {"English quotes", {0, "k", "", "Done", "“完了”"}, false, true},
        {"full-width digit", {0, "k", "", "Done", "３日"}, false, true},
        {"wide line in ASCII", {0, "line.streak_7", "", "Seven", "7日連続！"}, false, true},
        {"wide line", {0, "line.streak_7", "", "Seven", "７日連続！"}, false, false},
    };
    for (const Case& c : cases) {
        const auto p = c.persian ? PersianProblem(c.row) : JapaneseProblem(c.row);
        // Compares only whether some problem was found, not which one; a failure prints the
        // message to show it.
        EXPECT_EQ(!p.empty(), c.bad) << c.what << ": " << p;
    }
}
