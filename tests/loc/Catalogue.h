#pragma once
// The compiled text catalogue as the catalogue tests read it, the writing rules that the texts of
// each language keep and the terms that every language says with one word. Each rule is a small
// predicate with a name, so that a failure says which rule a text breaks and the rule tests can
// prove each one on its own bad examples.
#include <cctype>
#include <initializer_list>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "loc/TextData.h"
#include "quillset/QuillBidi.h"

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

inline std::u16string Utf16(std::string_view s) {
    std::u16string out;
    for (char32_t c : CodePoints(s)) {
        if (c < 0x10000) {
            out.push_back(static_cast<char16_t>(c));
        } else {
            out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        }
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
// text (of the given key) has that fault; a rule with a detail says what in the text is wrong.
struct Rule {
    const char* lang;
    const char* id;
    const char* fault;
    bool (*broken)(std::string_view key, std::string_view text);
    std::string (*detail)(std::string_view text) = nullptr;
};

// A word that the catalogue says another way in the same language: the pattern that finds it, the
// word to use and a text that holds it, which the rule must catch.
struct Variant {
    const char* lang;
    const char* pattern;
    const char* word;
    const char* example;
};

inline const std::vector<Variant>& Variants() {
    static const std::vector<Variant> all = {
        {"fa", "پاداش", "جایزه (a reward)", "پاداش امروز"},
        {"fa", "آپلود", "بارگذاری (an upload)", "آپلود عکس"},
        {"fa", "آلارم", "زنگ (an alarm)", "آلارم جدید"},
        {"ja", "フリーズ", "お守り (the streak freeze)", "使えるフリーズ"},
        {"ja", "フリー", "やめて{n}日 (days without the habit)", "7日間フリー"},
        {"ja", "クリーン", "やめられた日 (a day without the habit)", "クリーンな日"},
        {"ja", "静かな時間", "通知オフの時間 (quiet hours)", "静かな時間を追加"},
        {"ja", "証拠の写真|写真での証明", "証拠写真 (a proof photo)", "証拠の写真が必要です"},
        {"ja", "電池", "バッテリー", "電池の制限なし"},
        {"ja", "いっしょ", "一緒", "いっしょに集中"},
        {"ja", "ひとつ", "一つ", "次のひとつ"},
        {"ja", "リマインド(?!ー)", "声かけ (a nudge; a reminder is リマインダー)", "毎日のリマインド"},
        {"en", "\\b(log ?in|login|log out)\\b", "sign in, sign out", "Log in to sync"},
        {"en", "\\bcolor", "colour", "Color"},
        {"en", "\\bquits\\b", "what you are quitting", "Include my quits"},
    };
    return all;
}

inline std::regex VariantPattern(const Variant& v) {
    const bool english = std::string_view(v.lang) == "en";
    return std::regex(v.pattern, english ? std::regex::ECMAScript | std::regex::icase : std::regex::ECMAScript);
}

// The first variant of the language that the text holds, or null.
inline const Variant* VariantIn(std::string_view lang, std::string_view text) {
    static const std::vector<std::regex> patterns = [] {
        std::vector<std::regex> out;
        for (const Variant& v : Variants()) out.push_back(VariantPattern(v));
        return out;
    }();
    const std::string s(text);
    for (size_t i = 0; i < Variants().size(); ++i)
        if (lang == Variants()[i].lang && std::regex_search(s, patterns[i])) return &Variants()[i];
    return nullptr;
}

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

// Placeholders that are always filled with a number, which Persian writes in its own digits: those
// carry no direction, so a line may begin with them.
inline bool NumberPlaceholder(std::u16string_view name) {
    for (std::u16string_view n : {u"n", u"a", u"b", u"done", u"total", u"left", u"percent", u"coins", u"days", u"xp",
                                  u"s", u"m"})
        if (name == n) return true;
    return false;
}

// A paragraph takes its direction from its first strong character. When that may come from a value
// the user typed (a task, a name) or from a Latin word, a Persian line would lay out left to right
// with a Latin value, so it must begin with a right-to-left mark. A text without a Persian letter
// of its own (the product name, a bare placeholder) takes the direction of what it shows.
inline bool FaOpensLeftToRight(std::string_view, std::string_view text) {
    using Quillset::QuillBidi;
    using Quillset::QuillBidiClass;
    const std::u16string t = Utf16(text);
    if (!t.empty() && t.front() == QuillBidi::RightToLeftMark) return false;
    const auto strongRtl = [&t](size_t i) {
        const QuillBidiClass c = QuillBidi::ClassifyAt(t, static_cast<std::int32_t>(i));
        return c == QuillBidiClass::R || c == QuillBidiClass::AL;
    };
    bool persian = false;
    for (size_t i = 0; i < t.size(); ++i) persian |= strongRtl(i);
    if (!persian) return false;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] == u'{') {
            const size_t close = t.find(u'}', i);
            if (close == std::u16string::npos) return false;
            if (!NumberPlaceholder(std::u16string_view(t).substr(i + 1, close - i - 1))) return true;
            i = close;
            continue;
        }
        if (strongRtl(i)) return false;
        if (QuillBidi::ClassifyAt(t, static_cast<std::int32_t>(i)) == QuillBidiClass::L) return true;
    }
    return false;
}
inline bool FaStrayMark(std::string_view, std::string_view text) {
    const std::u16string t = Utf16(text);
    const size_t at = t.find_first_of(u"\u200E\u200F");
    return at != std::u16string::npos && (at > 0 || t[0] != Quillset::QuillBidi::RightToLeftMark ||
                                           t.find_first_of(u"\u200E\u200F", 1) != std::u16string::npos);
}

inline bool FaVariant(std::string_view, std::string_view text) { return VariantIn("fa", text); }
inline bool JaVariant(std::string_view, std::string_view text) { return VariantIn("ja", text); }
inline bool EnVariant(std::string_view, std::string_view text) { return VariantIn("en", text); }
template <const char* Lang>
std::string UseInstead(std::string_view text) {
    const Variant* v = VariantIn(Lang, text);
    return v ? std::string("say ") + v->word : std::string();
}
inline constexpr char kFa[] = "fa";
inline constexpr char kJa[] = "ja";
inline constexpr char kEn[] = "en";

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
        {"fa", "fa.opensLeftToRight", "may open left to right with a Latin value (needs U+200F first)",
         rules::FaOpensLeftToRight},
        {"fa", "fa.strayMark", "a direction mark other than one U+200F at the start", rules::FaStrayMark},
        {"fa", "fa.variant", "a word the catalogue says another way", rules::FaVariant, rules::UseInstead<rules::kFa>},
        {"ja", "ja.wideDigit", "full-width digit (numbers take ASCII digits)", rules::JaWideDigit},
        {"ja", "ja.wideLine", "a line that takes full-width digits has an ASCII digit or none", rules::JaWideLineDigits},
        {"ja", "ja.punctuation", "ASCII punctuation (Japanese takes full-width punctuation)", rules::JaPunctuation},
        {"ja", "ja.quotes", "English quotes (Japanese takes 「」)", rules::JaQuotes},
        {"ja", "ja.latin", "Latin letters (an English word left untranslated)", rules::JaLatin},
        {"ja", "ja.variant", "a word the catalogue says another way", rules::JaVariant, rules::UseInstead<rules::kJa>},
        {"en", "en.variant", "a word the catalogue says another way", rules::EnVariant, rules::UseInstead<rules::kEn>},
    };
    return all;
}

// The faults of one text, in rule order; empty when it keeps every rule of its language.
inline std::vector<std::string> Faults(std::string_view lang, std::string_view key, std::string_view text) {
    std::vector<std::string> faults;
    for (const Rule& r : Rules())
        if (lang == r.lang && r.broken(key, text)) faults.push_back(std::string(r.fault) + (r.detail ? ": " + r.detail(text) : ""));
    return faults;
}

// A thing that every language names with one word: the English pattern that finds it (whole words,
// any case) and the patterns its Persian and Japanese texts must then hold (null: no one word).
// Longer terms stand first and take their words out of the English text, so "streak freeze" asks
// for the freeze's words and not for the streak's.
struct Term {
    const char* en;
    const char* fa;
    const char* ja;
};

inline const std::vector<Term>& Terms() {
    static const std::vector<Term> all = {
        {"clean[ -]streak|clean", "پاک", "やめ"},
        {"days?[ -]free", "رهایی", "やめ"},
        {"quit\\w*", "ترک", "やめ"},
        {"streak freezes?|freezes?", "محافظ", "お守り"},
        {"streaks?", "زنجیره", "連続"},
        {"proof photos?", "عکس مدرک", "証拠写真"},
        {"bonus", "امتیاز اضافه", "ボーナス"},
        {"quiet hours", "سکوت", "通知オフの時間"},
        {"nudges?", "تلنگر", "声かけ"},
        {"check-ins?|checked in", "حال", "チェックイン"},
        {"alarms?", "زنگ", "アラーム"},
        {"badges?", "نشان", "バッジ"},
        {"chests?", "صندوقچه", "宝箱"},
        {"missions?", "مأموریت", "ミッション"},
        {"rewards?", "جایزه", "ごほうび"},
        {"leaderboard", "جدول رتبه", "ランキング"},
        {"reminders?", "یادآوری", "リマインダー"},
        {"focus\\w*", "تمرکز", "集中"},
        {"goals?", "هدف", "目標"},
        {"urges?", "وسوسه", "誘惑"},
        {"perfect days?", "روز(های)? کامل", "パーフェクトデー"},
        {"good days?", "روز(های)? خوب", "いい日"},
        {"slip\\w*", "لغز", "つまず"},
        {"buildings?", "ساختم(ا|و)ن", "建物"},
        {"ruins?", "ویران", "廃墟"},
        {"coins?", "سکه", "コイン"},
        {"level", "سطح", "レベル"},
        {"gems?", "الماس", "ジェム"},
        {"xp", "امتیاز", "XP"},
        {"tasks?", "کار", "タスク"},
        {"photos?", "عکس", "写真"},
        {"mini pell", "مینی پل", "ミニペル"},
    };
    return all;
}

inline const std::vector<std::regex>& TermPatterns() {
    static const std::vector<std::regex> all = [] {
        std::vector<std::regex> out;
        for (const Term& t : Terms()) out.emplace_back("\\b(" + std::string(t.en) + ")\\b", std::regex::icase);
        return out;
    }();
    return all;
}

// The terms of the English text that the Persian or Japanese text does not say with the term's word,
// as "lang: english word (say ...)". Placeholders are no words; the credits quote names as written.
inline std::vector<std::string> TermFaults(std::string_view key, std::string_view en, std::string_view fa,
                                           std::string_view ja) {
    std::vector<std::string> faults;
    if (key == "set.creditsText") return faults;
    static const std::regex names(R"(\{[A-Za-z]+\})");
    std::string english = std::regex_replace(std::string(en), names, " ");
    const std::string persian(fa), japanese(ja);
    for (size_t i = 0; i < Terms().size(); ++i) {
        const Term& term = Terms()[i];
        std::smatch found;
        if (!std::regex_search(english, found, TermPatterns()[i])) continue;
        const std::string word = found.str();
        english = std::regex_replace(english, TermPatterns()[i], " ");
        if (term.fa && !std::regex_search(persian, std::regex(term.fa)))
            faults.push_back("fa: \"" + word + "\" (say " + term.fa + ")");
        if (term.ja && !std::regex_search(japanese, std::regex(term.ja)))
            faults.push_back("ja: \"" + word + "\" (say " + term.ja + ")");
    }
    return faults;
}

}  // namespace Catalogue
