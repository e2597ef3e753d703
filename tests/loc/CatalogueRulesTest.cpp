// Each writing rule of the catalogue checker catches its fault, the texts its exemptions are for keep
// every rule, and the term check finds a thing said with another word.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Catalogue.h"

namespace {

// A text with one known fault. Its rule is looked up by id and run on its own, so a row may break
// other rules too without failing the test.
struct Bad {
    const char* rule;  // the rule id that must find the fault
    const char* key;
    const char* text;
};

const Bad kBad[] = {
    {"fa.digits", "k", "۳ روز 3"},
    {"fa.digits", "k", "٣ روز"},  // Arabic-Indic three
    {"fa.yeh", "k", "يک"},
    {"fa.yeh", "k", "على"},  // alef maksura
    {"fa.kaf", "k", "كار"},
    {"fa.punctuation", "k", "چطوری?"},
    {"fa.punctuation", "k", "بله, نه"},
    {"fa.punctuation", "k", "۵۰%"},
    {"fa.quotes", "k", "“{name}” حذف شد"},
    {"fa.quotes", "k", "\"کار\""},
    {"fa.looseNonJoiner", "k", "هدف\u200C ها"},
    {"fa.looseNonJoiner", "k", "\u200Cها"},
    {"fa.looseNonJoiner", "k", "کار\u200C"},
    {"fa.idleNonJoiner", "k", "کار\u200Cها"},
    {"fa.idleNonJoiner", "k", "رد\u200Cشده"},
    {"fa.latin", "k", "Delete"},
    {"fa.latin", "k", "نسخهٔ beta"},
    {"fa.partApart", "k", "حذف می شود"},
    {"fa.partApart", "k", "هدف ها"},
    {"fa.joinedPrefix", "k", "حذف میشود"},
    {"fa.joinedPrefix", "k", "«نمیدانم»"},
    {"ja.wideDigit", "k", "３日"},
    {"ja.wideLine", "line.streak_7", "7日連続！"},
    {"ja.wideLine", "line.streak_7", "七日連続！"},
    {"ja.punctuation", "k", "完了!"},
    {"ja.punctuation", "k", "完了(1)"},
    {"ja.punctuation", "k", "はい, いいえ"},
    {"ja.punctuation", "k", "時間:"},
    {"ja.quotes", "k", "“完了”"},
    {"ja.quotes", "k", "\"完了\""},
    {"ja.latin", "k", "Doneしました"},
    {"fa.opensLeftToRight", "k", "{task}: ۳ روز رهایی!"},
    {"fa.opensLeftToRight", "k", "«{name}» حذف می‌شود."},
    {"fa.opensLeftToRight", "k", "+{n} «{name}» ساخته شد"},  // a number has no direction, so the name decides
    {"fa.opensLeftToRight", "k", "Tavrel یادت می‌اندازد."},
    {"fa.strayMark", "k", "سلام \u200F{name}"},
    {"fa.strayMark", "k", "\u200F\u200F{name} آمد"},
    {"fa.strayMark", "k", "\u200E{name} آمد"},
};

// A text close to a fault that must pass all the rules of its language, not just one; "what" names
// the exemption and opens the failure message.
struct Fine {
    const char* what;
    const char* lang;
    const char* key;
    const char* text;
};

// Some rows mirror one in kBad. Full-width "７日連続！" passes under "line.streak_7", while "３日" under
// "k" breaks ja.wideDigit, so the key decides as well as the text; keep the key when changing such
// a row.
const Fine kFine[] = {
    {"a name and a prefix", "fa", "k", "\u200F«{name}» حذف می‌شود."},
    {"a version number", "fa", "k", "نسخهٔ 1.0.2"},
    {"the service host", "fa", "k", "در سایتت (tavrel.example/Tavrel)"},
    {"a suffix after a placeholder", "fa", "k", "زمان‌ها: {day}\u200Cها"},
    {"the mascot's name", "fa", "k", "مینی پل منتظرته"},
    {"the spoken \"comes\"", "fa", "k", "هه‌هه، قلقلکم میاد!"},
    {"the product name", "fa", "k", "سلام از طرف Tavrel!"},
    {"the credits' names", "fa", "set.creditsText", "صدا: VOICEVOX:ずんだもん از طریق Sonvik 1.0.2"},
    {"a grouped number", "ja", "k", "「{task}」を完了！1,000回"},
    {"a time", "ja", "k", "{n}:00"},
    {"XP and the web", "ja", "k", "+{n} XP、Webで見る"},
    {"a wide line", "ja", "line.streak_7", "７日連続！"},
    {"the credits' names", "ja", "set.creditsText", "3Dモデル：「mini waffle」（Brenlow）"},
    {"a number first", "fa", "k", "{n} روز پیش"},
    {"a Persian word before the name", "fa", "k", "با {email} وارد شده‌ای"},
    {"the product name alone", "fa", "app.name", "Tavrel"},
    {"a bare placeholder", "fa", "k", "{day}"},
    {"a reminder is no nudge", "ja", "k", "リマインダーを追加"},
    {"sign in", "en", "k", "Sign in to sync"},
};

}  // namespace

TEST(CatalogueRules, EachRuleCatchesItsBadExamples) {
    std::map<std::string, const Catalogue::Rule*> byId;
    // emplace keeps the first rule and returns false for a repeated id, so the clash is reported
    // instead of one rule hiding the other.
    for (const Catalogue::Rule& r : Catalogue::Rules()) EXPECT_TRUE(byId.emplace(r.id, &r).second) << r.id << " twice";
    std::map<std::string, int> examples;
    for (const Bad& b : kBad) {
        const auto it = byId.find(b.rule);
        // Has to stop the test, since the next line dereferences the iterator; a mistyped id ends
        // the run before later rows are tried.
        ASSERT_NE(it, byId.end()) << "no rule " << b.rule;
        EXPECT_TRUE(it->second->broken(b.key, b.text)) << b.rule << " misses " << b.text;
        ++examples[b.rule];
    }
    // Every variant's own example is caught by its language's rule, which names the word to use.
    for (const Catalogue::Variant& v : Catalogue::Variants()) {
        const std::string id = std::string(v.lang) + ".variant";
        const auto faults = Catalogue::Faults(v.lang, "k", v.example);
        // contains has to come first: byId[id] on an unknown id would insert a null pointer and
        // then call through it.
        EXPECT_TRUE(byId.contains(id) && byId[id]->broken("k", v.example)) << id << " misses " << v.example;
        // One fault and no more: if the example also broke another rule, faults[0] below might be
        // that rule's message.
        EXPECT_EQ(faults.size(), 1u) << v.example;
        if (!faults.empty()) {
            EXPECT_NE(faults[0].find(v.word), std::string::npos) << faults[0];
        }
        ++examples[id];
    }
    // operator[] makes a zero for an id that was never counted, so a rule without an example fails
    // here.
    for (const auto& [id, rule] : byId) EXPECT_GT(examples[id], 0) << id << " has no bad example";
}

TEST(CatalogueRules, ExemptionsKeepEveryRule) {
    // A text that keeps the rules gives an empty fault list and the inner loop never runs; each
    // fault that does come back is a failure.
    for (const Fine& f : kFine)
        for (const std::string& fault : Catalogue::Faults(f.lang, f.key, f.text))
            ADD_FAILURE() << f.what << ": " << fault << ": " << f.text;
}

namespace {

struct TermCase {
    const char* what;
    const char* en;
    const char* fa;
    const char* ja;
    // Compared in order and with repeats: "fa" before "ja", and two faults in one language would
    // list it twice. Empty means no fault is expected.
    std::vector<std::string> faults;  // the languages at fault, in order
};

const TermCase kTermCases[] = {
    {"the freeze said as the app freezing", "Streak freeze", "محافظ زنجیره", "フリーズ", {"ja"}},
    {"a bonus called a reward", "Photo bonus +{n}", "جایزهٔ عکس +{n}", "写真ボーナス +{n}", {"fa"}},
    {"days free in katakana", "{n} days free!", "{n} روز رهایی!", "{n}日間フリー！", {"ja"}},
    {"a nudge called a reminder", "Daily nudges", "تلنگرهای روزانه", "毎日のリマインド", {"ja"}},
    {"both languages off", "Quiet hours", "ساعت‌های آرام", "静かな時間", {"fa", "ja"}},
    {"a placeholder is no word", "Time for “{task}”!", "وقت «{task}» رسیده!", "「{task}」の時間です！", {}},
    {"the freeze takes the streak's word with it", "Streak freeze", "محافظ زنجیره", "お守り", {}},
    {"a Persian plural", "Perfect days", "روزهای کامل", "パーフェクトデー", {}},
};

}  // namespace

TEST(CatalogueRules, TermsCatchAThingSaidWithAnotherWord) {
    for (const TermCase& c : kTermCases) {
        std::vector<std::string> langs;
        // A fault message starts with its two-letter language code; only that is kept, so the rest
        // of the wording can change without breaking the cases.
        for (const std::string& fault : Catalogue::TermFaults("k", c.en, c.fa, c.ja)) langs.push_back(fault.substr(0, 2));
        EXPECT_EQ(langs, c.faults) << c.what;
    }
}
