#pragma once
// The compiled text catalogue as the catalogue tests read it, and the writing rules that the
// Persian and Japanese texts keep. Each rule is a small predicate with a name, so that a failure
// says which rule a text breaks and the rule tests can prove each one on its own bad examples.
#include <cctype>
#include <initializer_list>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "loc/TextData.h"

namespace Catalogue {

using Tavrel::Core::TextData;
using Tavrel::Core::TextEntry;

// One key's three texts and the layer they come from: "base", "override" or "add".
struct Entry {
    std::string_view layer;
    const TextEntry* texts;
};

// Every entry in file order: the base table, then the override and addition rows.
inline std::vector<Entry> Entries() {
    std::unordered_set<std::string_view> base;
    std::vector<Entry> out;
    for (const TextEntry& e : TextData::Base()) {
        base.insert(e.Key);
        out.push_back({"base", &e});
    }
    for (const TextEntry& e : TextData::Rows()) out.push_back({base.contains(e.Key) ? "override" : "add", &e});
    return out;
}

struct Lang {
    const char* code;
    std::string_view TextEntry::*text;
};
inline constexpr Lang kLangs[] = {{"fa", &TextEntry::Fa}, {"en", &TextEntry::En}, {"ja", &TextEntry::Ja}};

inline std::string Where(const Entry& x, std::string_view lang) {
    return std::string(x.layer) + " " + std::string(x.texts->Key) + " (" + std::string(lang) + ")";
}

inline std::u32string CodePoints(std::string_view s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t c = n == 1 ? b : b & (0x7F >> n);
        for (int k = 1; k < n && i + k < s.size(); ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(c);
        i += n;
    }
    return out;
}

inline std::set<std::string> Placeholders(std::string_view text) {
    static const std::regex name(R"(\{([A-Za-z]+)\})");
    std::set<std::string> names;
    const std::string s(text);
    for (auto it = std::sregex_iterator(s.begin(), s.end(), name); it != std::sregex_iterator(); ++it)
        names.insert((*it)[1]);
    return names;
}

// The text without what keeps its own writing in every language: placeholders, web addresses (the
// service host is a build setting), version numbers ("1.0.2") and the voice credit's "VOICEVOX:".
inline std::string Prose(std::string_view text) {
    static const std::regex names(R"(\{[A-Za-z]+\})");
    static const std::regex web(R"([A-Za-z0-9.-]+\.[A-Za-z]{2,}(:[0-9]+)?(/[A-Za-z0-9/_.-]*)?)");
    static const std::regex version(R"(\b[0-9]+\.[0-9]+\.[0-9]+\b)");
    std::string s = std::regex_replace(std::string(text), names, "");
    s = std::regex_replace(s, web, "");
    s = std::regex_replace(s, version, "");
    for (size_t at; (at = s.find("VOICEVOX:")) != std::string::npos;) s.erase(at, 9);
    return s;
}

// A writing rule: the language whose texts it reads, a short id, the fault it finds and whether a
// text (of the given key) has that fault.
struct Rule {
    const char* lang;
    const char* id;
    const char* fault;
    bool (*broken)(std::string_view key, std::string_view text);
};

namespace rules {

inline bool AsciiDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
inline bool WideDigit(char32_t c) { return c >= 0xFF10 && c <= 0xFF19; }
inline bool ArabicLetter(char32_t c) { return c >= 0x0621 && c <= 0x06D3; }
// Letters that join only the letter before them, so a non-joiner after them changes nothing.
inline bool RightJoinOnly(char32_t c) {
    return (c >= 0x0621 && c <= 0x0625) || c == 0x0627 || c == 0x0629 || (c >= 0x062F && c <= 0x0632) || c == 0x0648 ||
           c == 0x0698 || c == 0x06C0;
}
inline bool Has(std::u32string_view text, std::u32string_view chars) {
    return text.find_first_of(chars) != std::u32string_view::npos;
}

// Whether Latin letters remain once the allowed words are gone. The credits quote their names as
// written, so they are not read at all.
inline bool LatinLeft(std::string_view key, std::string_view text, std::initializer_list<std::string_view> allowed) {
    if (key == "set.creditsText") return false;
    std::string rest = Prose(text);
    for (std::string_view word : allowed)
        for (size_t at; (at = rest.find(word)) != std::string::npos;) rest.replace(at, word.size(), " ");
    for (unsigned char c : rest)
        if (std::isalpha(c)) return true;
    return false;
}

inline bool FaDigits(std::string_view, std::string_view text) {
    for (char32_t c : CodePoints(Prose(text)))
        if (AsciiDigit(c) || (c >= 0x0660 && c <= 0x0669)) return true;
    return false;
}
inline bool FaYeh(std::string_view, std::string_view text) { return Has(CodePoints(text), U"\u064A\u0649"); }
inline bool FaKaf(std::string_view, std::string_view text) { return Has(CodePoints(text), U"\u0643"); }
inline bool FaPunctuation(std::string_view, std::string_view text) { return Has(CodePoints(Prose(text)), U",?;%"); }
inline bool FaQuotes(std::string_view, std::string_view text) { return Has(CodePoints(text), U"\u201C\u201D\""); }
// A non-joiner stands between two letters of a word; after a placeholder it keeps the word filled
// in from joining the suffix that follows ("{day}‌ها").
inline bool FaLooseNonJoiner(std::string_view, std::string_view text) {
    const auto t = CodePoints(text);
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] != 0x200C) continue;
        const bool before = i > 0 && (ArabicLetter(t[i - 1]) || t[i - 1] == U'}');
        const bool after = i + 1 < t.size() && ArabicLetter(t[i + 1]);
        if (!before || !after) return true;
    }
    return false;
}
inline bool FaIdleNonJoiner(std::string_view, std::string_view text) {
    const auto t = CodePoints(text);
    for (size_t i = 1; i < t.size(); ++i)
        if (t[i] == 0x200C && RightJoinOnly(t[i - 1])) return true;
    return false;
}
inline bool FaLatin(std::string_view key, std::string_view text) {
    return LatinLeft(key, text, {"Tavrel", "mini_pell"});  // the product name; the example username
}
// The verb prefix "می"/"نمی" or the plural suffix "ها" standing apart as a word of its own.
inline bool FaPartApart(std::string_view, std::string_view text) {
    static const std::regex apart("(^| |«|\\()(می|نمی) |[^ ] (ها|های|هایی)( |،|\\.|!|؟|»|\\)|$)");
    return std::regex_search(std::string(text), apart);
}
// "می" or "نمی" running straight into the letters of its verb ("میشود" for "می‌شود"). A few words
// begin with the same letters: the mascot's name "مینی", "میان", "میلادی", and the spoken forms of
// "to come" ("میاد", "میای", "میام"), which are written whole.
inline bool FaJoinedPrefix(std::string_view, std::string_view text) {
    const auto t = CodePoints(Prose(text));
    for (size_t start = 0; start < t.size(); ++start) {
        if (start > 0 && !Has(std::u32string_view(&t[start - 1], 1), U" \u00AB(")) continue;
        size_t i = start;
        if (t[i] == 0x0646) ++i;  // نـ
        if (i + 2 >= t.size() || t[i] != 0x0645 || t[i + 1] != 0x06CC || !ArabicLetter(t[i + 2])) continue;
        const std::u32string_view rest(t.data() + i, t.size() - i);
        bool word = false;
        for (std::u32string_view w : {U"\u0645\u06CC\u0646\u06CC", U"\u0645\u06CC\u0627\u0646", U"\u0645\u06CC\u0644\u0627\u062F",
                                      U"\u0645\u06CC\u0627\u062F", U"\u0645\u06CC\u0627\u06CC", U"\u0645\u06CC\u0627\u0645"})
            word |= rest.starts_with(w);
        if (!word) return true;
    }
    return false;
}

// These three mascot lines write their numbers in full-width digits; every other text in ASCII.
inline bool WideLine(std::string_view key) {
    return key == "line.crit" || key == "line.streak_30" || key == "line.streak_7";
}
inline bool JaWideDigit(std::string_view key, std::string_view text) {
    if (WideLine(key)) return false;
    for (char32_t c : CodePoints(text))
        if (WideDigit(c)) return true;
    return false;
}
inline bool JaWideLineDigits(std::string_view key, std::string_view text) {
    if (!WideLine(key)) return false;
    bool wide = false;
    for (char32_t c : CodePoints(text)) {
        if (AsciiDigit(c)) return true;
        wide |= WideDigit(c);
    }
    return !wide;
}
// A comma or dot inside a number ("1,000") and a colon or dot before a digit (a time, "{n}:00")
// stay ASCII.
inline bool JaPunctuation(std::string_view, std::string_view text) {
    const auto t = CodePoints(Prose(text));
    for (size_t i = 0; i < t.size(); ++i) {
        const char32_t c = t[i];
        const bool digitBefore = i > 0 && AsciiDigit(t[i - 1]);
        const bool digitAfter = i + 1 < t.size() && AsciiDigit(t[i + 1]);
        if ((c == U',' && digitBefore && digitAfter) || ((c == U'.' || c == U':') && digitAfter)) continue;
        if (Has(std::u32string_view(&c, 1), U"!?,.:;()")) return true;
    }
    return false;
}
inline bool JaQuotes(std::string_view, std::string_view text) { return Has(CodePoints(text), U"\u201C\u201D\""); }
inline bool JaLatin(std::string_view key, std::string_view text) {
    // The product name, the words Japanese writes in Latin letters, the names of two services and
    // the example username.
    return LatinLeft(key, text, {"Tavrel", "XP", "OK", "SNS", "Web", "Google", "Duolingo", "mini_pell"});
}

}  // namespace rules

inline const std::vector<Rule>& Rules() {
    static const std::vector<Rule> all = {
        {"fa", "fa.digits", "ASCII or Arabic-Indic digit (numbers take the Persian digits)", rules::FaDigits},
        {"fa", "fa.yeh", "Arabic yeh (Persian takes U+06CC)", rules::FaYeh},
        {"fa", "fa.kaf", "Arabic kaf (Persian takes U+06A9)", rules::FaKaf},
        {"fa", "fa.punctuation", "ASCII punctuation (Persian takes ، ؟ ؛ ٪)", rules::FaPunctuation},
        {"fa", "fa.quotes", "English quotes (Persian takes « »)", rules::FaQuotes},
        {"fa", "fa.looseNonJoiner", "zero-width non-joiner outside a word", rules::FaLooseNonJoiner},
        {"fa", "fa.idleNonJoiner", "zero-width non-joiner after a letter that never joins", rules::FaIdleNonJoiner},
        {"fa", "fa.latin", "Latin letters (only the product name stays in Latin)", rules::FaLatin},
        {"fa", "fa.partApart", "prefix or suffix written apart (needs U+200C)", rules::FaPartApart},
        {"fa", "fa.joinedPrefix", "\"می\" run into its verb (needs U+200C)", rules::FaJoinedPrefix},
        {"ja", "ja.wideDigit", "full-width digit (numbers take ASCII digits)", rules::JaWideDigit},
        {"ja", "ja.wideLine", "a line that takes full-width digits has an ASCII digit or none", rules::JaWideLineDigits},
        {"ja", "ja.punctuation", "ASCII punctuation (Japanese takes full-width punctuation)", rules::JaPunctuation},
        {"ja", "ja.quotes", "English quotes (Japanese takes 「」)", rules::JaQuotes},
        {"ja", "ja.latin", "Latin letters (an English word left untranslated)", rules::JaLatin},
    };
    return all;
}

// The faults of one text, in rule order; empty when it keeps every rule of its language.
inline std::vector<std::string> Faults(std::string_view lang, std::string_view key, std::string_view text) {
    std::vector<std::string> faults;
    for (const Rule& r : Rules())
        if (lang == r.lang && r.broken(key, text)) faults.emplace_back(r.fault);
    return faults;
}

}  // namespace Catalogue
