/*
 * Checks text lookup by language code and key over two tables, a base table and a table of rows
 * that override it or add to it. The Text tests begin with single keys, then work out the expected
 * answer for the whole catalogue from TextData and compare it with Text::Get. The Text12 tests
 * look at rows of four cells, a key and three texts: what the validator reports for made-up rows,
 * and the size and order of the real list.
 */
#include <gtest/gtest.h>

#include "LangScope.h"
#include "loc/Loc.h"
#include "loc/Text.h"
#include "loc/Text12.h"
#include "loc/TextData.h"

using namespace Tavrel::Core;

TEST(Text, LooksUpEachLanguageAndReadsOtherCodesAsPersian) {
    struct Case {
        const char* lang;
        const char* text;
    } cases[] = {
        {"fa", "امروز"}, {"en", "Today"}, {"ja", "今日"}, {"de", "امروز"}, {"", "امروز"}, {"EN", "امروز"},
    };
    // Codes match exactly, so "EN" in capitals gets the Persian text just as "de" does.
    for (const auto& c : cases) EXPECT_EQ(Text::Get(c.lang, "today"), c.text) << c.lang;
}

TEST(Text, MissingKeyComesBackAsItself) {
    for (const char* lang : {"fa", "en", "ja"}) {
        EXPECT_EQ(Text::Get(lang, "no.such.key"), "no.such.key") << lang;
        EXPECT_EQ(Text::Get(lang, ""), "") << lang;
    }
}

TEST(Text, OverrideRowWinsOverTheBaseTable) {
    EXPECT_EQ(Text::Get("en", "tab.vessa"), "Quit");
    // For still gives the base text, so a caller that reads its map directly does not see the
    // override.
    EXPECT_EQ(Text::For("en").at("tab.vessa"), "Vessa");
    EXPECT_EQ(Text::Get("en", "logt.vessa.slip"), "Reset");
    EXPECT_EQ(Text::For("en").at("logt.vessa.slip"), "Slip");
}

// The fallback order over the whole catalogue: the row's text, the base text of the language,
// the English base text, the key. Holds whether or not every text has been written yet.
TEST(Text, FallsBackInOrderForEveryKey) {
    struct Lang {
        const char* code;
        std::string_view TextEntry::*text;
    } langs[] = {{"fa", &TextEntry::Fa}, {"en", &TextEntry::En}, {"ja", &TextEntry::Ja}};
    // Both maps borrow their keys and entries from the tables, which must outlive them.
    std::unordered_map<std::string_view, const TextEntry*> base, rows;
    for (const auto& e : TextData::Base()) base[e.Key] = &e;
    for (const auto& e : TextData::Rows()) rows[e.Key] = &e;
    auto expected = [&](const Lang& lang, std::string_view key) -> std::string_view {
        // An empty text counts as not written. For a key found only in the rows, the row's English
        // text is not tried: the answer is the key.
        if (auto it = rows.find(key); it != rows.end() && !(it->second->*lang.text).empty())
            return it->second->*lang.text;
        if (auto it = base.find(key); it != base.end()) {
            if (!(it->second->*lang.text).empty()) return it->second->*lang.text;
            if (!it->second->En.empty()) return it->second->En;
        }
        return key;
    };
    for (const auto& lang : langs) {
        for (const auto& [key, e] : base) EXPECT_EQ(Text::Get(lang.code, key), expected(lang, key)) << key;
        for (const auto& [key, e] : rows) EXPECT_EQ(Text::Get(lang.code, key), expected(lang, key)) << key;
    }
}

TEST(Text, HasKeysOfEitherTable) {
    EXPECT_TRUE(Text::Has("focus.title"));  // override and addition table only
    EXPECT_TRUE(Text::Has("today"));        // base table only
    EXPECT_TRUE(Text::Has("tab.vessa"));    // both
    EXPECT_TRUE(Text::Has("logt.task.smartday"));
    EXPECT_FALSE(Text::Has(""));
    EXPECT_FALSE(Text::Has("logt.no.such"));
    EXPECT_FALSE(Text::Has("Today"));  // keys are exact
}

TEST(Text12, ValidateReportsEveryProblemInRowOrder) {
    const std::vector<TextRow> rows = {
        {"a", "fa", "en", "ja"},
        {},
        {"b", "fa", "en"},
        {"c", "", "en", ""},
        {"a", "x", "y", "z"},
        {"d", "fa", "en", "ja", "extra"},
        {"", "fa", "en", "ja"},
        {"", "fa", "", "ja"},
    };
    // The rows with 0, 3 and 5 cells are bad rows. Row "c" lacks two texts and is reported twice.
    // An empty key is accepted once; its repeat gives "twice: " and then "empty: " for the missing
    // English text.
    const std::vector<std::string> expected = {
        "bad row", "bad row", "empty: c", "empty: c", "twice: a", "bad row", "twice: ", "empty: ",
    };
    EXPECT_EQ(Text12::Validate(rows), expected);
    EXPECT_TRUE(Text12::Validate({}).empty());
}

TEST(Text12, AllIsTheRowsInOrder) {
    const auto& all = Text12::All();
    // Fatal on a mismatch, because front() and back() below need a list that is not empty.
    ASSERT_EQ(all.size(), 259u);
    EXPECT_EQ(all.front()[0], "tab.vessa");
    EXPECT_EQ(all.front()[2], "Quit");
    EXPECT_EQ(all.back()[0], "logt.task.smartday");
    EXPECT_EQ(all.back()[2], "\u201CPlan my day\u201D");
    std::string_view value;
    EXPECT_TRUE(Text12::TryGet("en", "focus.endTitle", value));
    EXPECT_EQ(value, "Focus done \u2014 your building is ready!");
    EXPECT_FALSE(Text12::TryGet("en", "today", value));
}
