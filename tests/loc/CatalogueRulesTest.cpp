// Each writing rule of the catalogue checker catches its fault, and the texts its exemptions are for
// keep every rule.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Catalogue.h"

namespace {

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
};

struct Fine {
    const char* what;
    const char* lang;
    const char* key;
    const char* text;
};

const Fine kFine[] = {
    {"a name and a prefix", "fa", "k", "«{name}» حذف می‌شود."},
    {"a version number", "fa", "k", "نسخهٔ 1.0.2"},
    {"the service host", "fa", "k", "در سایتت (tavrel.example/Tavrel)"},
    {"a suffix after a placeholder", "fa", "k", "{day}\u200Cها"},
    {"the mascot's name", "fa", "k", "مینی پل منتظرته"},
    {"the spoken \"comes\"", "fa", "k", "هه‌هه، قلقلکم میاد!"},
    {"the product name", "fa", "k", "سلام از طرف Tavrel!"},
    {"the credits' names", "fa", "set.creditsText", "صدا: VOICEVOX:ずんだもん از طریق Sonvik 1.0.2"},
    {"a grouped number", "ja", "k", "「{task}」を完了！1,000回"},
    {"a time", "ja", "k", "{n}:00"},
    {"XP and the web", "ja", "k", "+{n} XP、Webで見る"},
    {"a wide line", "ja", "line.streak_7", "７日連続！"},
    {"the credits' names", "ja", "set.creditsText", "3Dモデル：「mini waffle」（Brenlow）"},
};

}  // namespace

TEST(CatalogueRules, EachRuleCatchesItsBadExamples) {
    std::map<std::string, const Catalogue::Rule*> byId;
    for (const Catalogue::Rule& r : Catalogue::Rules()) EXPECT_TRUE(byId.emplace(r.id, &r).second) << r.id << " twice";
    std::map<std::string, int> examples;
    for (const Bad& b : kBad) {
        const auto it = byId.find(b.rule);
        ASSERT_NE(it, byId.end()) << "no rule " << b.rule;
        EXPECT_TRUE(it->second->broken(b.key, b.text)) << b.rule << " misses " << b.text;
        ++examples[b.rule];
    }
    for (const auto& [id, rule] : byId) EXPECT_GT(examples[id], 0) << id << " has no bad example";
}

TEST(CatalogueRules, ExemptionsKeepEveryRule) {
    for (const Fine& f : kFine)
        for (const std::string& fault : Catalogue::Faults(f.lang, f.key, f.text))
            ADD_FAILURE() << f.what << ": " << fault << ": " << f.text;
}
