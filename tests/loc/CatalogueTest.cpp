// Checks over the compiled catalogue: its shape, and the rules every text keeps in all languages.
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "loc/Text12.h"
#include "loc/TextData.h"

using namespace Tavrel::Core;

namespace {

std::set<std::string> Placeholders(std::string_view text) {
    static const std::regex name(R"(\{([A-Za-z]+)\})");
    std::set<std::string> names;
    const std::string s(text);
    for (auto it = std::sregex_iterator(s.begin(), s.end(), name); it != std::sregex_iterator(); ++it)
        names.insert((*it)[1]);
    return names;
}

std::set<std::string_view> BaseKeys() {
    std::set<std::string_view> keys;
    for (const TextEntry& e : TextData::Base()) keys.insert(e.Key);
    return keys;
}

struct Lang {
    const char* code;
    std::string_view TextEntry::*text;
};
constexpr Lang kLangs[] = {{"fa", &TextEntry::Fa}, {"en", &TextEntry::En}, {"ja", &TextEntry::Ja}};

template <class F>
void ForEachEntry(F f) {
    for (const TextEntry& e : TextData::Base()) f("base", e);
    for (const TextEntry& e : TextData::Rows()) f("row", e);
}

}  // namespace

TEST(Catalogue, HasTheStatedKeyCounts) {
    const auto base = BaseKeys();
    EXPECT_EQ(TextData::Base().size(), 798u);
    EXPECT_EQ(base.size(), 798u) << "a base key repeats";

    std::set<std::string_view> rows;
    int overrides = 0;
    for (const TextEntry& e : TextData::Rows()) {
        EXPECT_TRUE(rows.insert(e.Key).second) << "row key repeats: " << e.Key;
        overrides += base.contains(e.Key);
    }
    EXPECT_EQ(TextData::Rows().size(), 259u);
    EXPECT_EQ(overrides, 22);
    EXPECT_EQ(static_cast<int>(rows.size()) - overrides, 237);

    std::set<std::string_view> all = base;
    all.insert(rows.begin(), rows.end());
    EXPECT_EQ(all.size(), 1035u);
    int bare = 0;
    for (auto key : all) bare += key.find('.') == std::string_view::npos;
    EXPECT_EQ(bare, 51);
}

TEST(Catalogue, KeysAreAsciiWithoutSpaces) {
    ForEachEntry([](const char* layer, const TextEntry& e) {
        EXPECT_FALSE(e.Key.empty()) << layer;
        for (unsigned char c : e.Key) EXPECT_TRUE(c > 0x20 && c < 0x7F) << layer << " key " << e.Key;
    });
}

TEST(Catalogue, TextsKeepTheirRules) {
    int empty = 0, total = 0;
    ForEachEntry([&](const char* layer, const TextEntry& e) {
        std::set<std::string> names;
        const char* namesFrom = nullptr;
        for (const Lang& lang : kLangs) {
            const std::string_view text = e.*lang.text;
            ++total;
            if (text.empty()) {
                ++empty;
                continue;
            }
            const std::string where = std::string(layer) + " " + std::string(e.Key) + " (" + lang.code + ")";
            EXPECT_EQ(text.find_first_of("\r\n"), std::string_view::npos) << where << ": line break";
            // Only the mission line is appended to another text, so only it starts with a space.
            EXPECT_EQ(text.front() == ' ', e.Key == "notif.briefing.mission") << where << ": leading space";
            EXPECT_NE(text.back(), ' ') << where << ": trailing space";
            // Every brace belongs to a placeholder "{name}".
            std::string rest = std::regex_replace(std::string(text), std::regex(R"(\{[A-Za-z]+\})"), "");
            EXPECT_EQ(rest.find_first_of("{}"), std::string::npos) << where << ": stray brace in " << text;
            const auto mine = Placeholders(text);
            if (!namesFrom) {
                names = mine;
                namesFrom = lang.code;
            } else {
                EXPECT_EQ(mine, names) << where << ": placeholders differ from the " << namesFrom << " text";
            }
        }
    });
    std::cout << "[ catalogue ] " << empty << " of " << total << " texts still empty\n";
    ::testing::Test::RecordProperty("EmptyTexts", empty);
}

TEST(Catalogue, ValidateFindsOnlyTextsStillEmpty) {
    int emptyCells = 0;
    for (const TextEntry& e : TextData::Rows()) emptyCells += e.Fa.empty() + e.En.empty() + e.Ja.empty();
    const auto problems = Text12::Validate();
    EXPECT_EQ(static_cast<int>(problems.size()), emptyCells);
    for (const auto& p : problems) EXPECT_EQ(p.rfind("empty: ", 0), 0u) << p;
}

TEST(Catalogue, WeekdayFormsAgree) {
    std::map<std::string_view, const TextEntry*> byKey;
    for (const TextEntry& e : TextData::Base()) byKey[e.Key] = &e;
    for (int d = 0; d < 7; ++d) {
        const std::string n = std::to_string(d);
        const TextEntry* full = byKey.at("wd." + n);
        const TextEntry* shortName = byKey.at("wdm." + n);
        const TextEntry* letter = byKey.at("wds." + n);
        EXPECT_EQ(shortName->Ja, letter->Ja) << d;
        EXPECT_EQ(shortName->Ja.size(), 3u) << d << ": one character";
        if (d >= 5) {
            EXPECT_EQ(shortName->Fa, full->Fa) << d;
        }
    }
}
