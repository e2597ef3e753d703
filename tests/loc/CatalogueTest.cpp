// The catalogue checker: the shape of the compiled catalogue, every text written in all three
// languages with the same placeholders, the writing rules of each language over every text and the
// terms that every language says with one word.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>

#include "Catalogue.h"
#include "loc/Text12.h"
#include "loc/TextData.h"

using namespace Tavrel::Core;
using Catalogue::Entries;
using Catalogue::Entry;
using Catalogue::kLangs;
using Catalogue::Where;

namespace {

std::set<std::string_view> BaseKeys() {
    std::set<std::string_view> keys;
    for (const TextEntry& e : TextData::Base()) keys.insert(e.Key);
    return keys;
}

const TextEntry& BaseEntry(std::string_view key) {
    static const std::map<std::string_view, const TextEntry*> byKey = [] {
        std::map<std::string_view, const TextEntry*> m;
        for (const TextEntry& e : TextData::Base()) m[e.Key] = &e;
        return m;
    }();
    return *byKey.at(key);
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
    for (const Entry& x : Entries()) {
        const std::string_view key = x.texts->Key;
        EXPECT_FALSE(key.empty()) << x.layer;
        for (unsigned char c : key) EXPECT_TRUE(c > 0x20 && c < 0x7F) << x.layer << " key " << key;
    }
}

TEST(Catalogue, EveryKeyHasAllThreeTexts) {
    for (const Entry& x : Entries())
        for (const auto& lang : kLangs) EXPECT_FALSE((x.texts->*lang.text).empty()) << Where(x, lang.code) << ": no text";
    for (const std::string& problem : Text12::Validate()) ADD_FAILURE() << "Text12::Validate: " << problem;
}

TEST(Catalogue, TextsKeepTheirShape) {
    static const std::regex placeholder(R"(\{[A-Za-z]+\})");
    for (const Entry& x : Entries()) {
        const auto english = Catalogue::Placeholders(x.texts->En);
        for (const auto& lang : kLangs) {
            const std::string_view text = x.texts->*lang.text;
            if (text.empty()) continue;  // reported above
            const std::string where = Where(x, lang.code);
            EXPECT_EQ(text.find_first_of("\r\n"), std::string_view::npos) << where << ": line break";
            // Only the mission line is appended to another text, so only it starts with a space.
            EXPECT_EQ(text.front() == ' ', x.texts->Key == "notif.briefing.mission") << where << ": leading space";
            EXPECT_NE(text.back(), ' ') << where << ": trailing space";
            // Every brace belongs to a placeholder "{name}".
            const std::string rest = std::regex_replace(std::string(text), placeholder, "");
            EXPECT_EQ(rest.find_first_of("{}"), std::string::npos) << where << ": stray brace in " << text;
            EXPECT_EQ(Catalogue::Placeholders(text), english) << where << ": placeholders differ from the English text: " << text;
            // Only Persian lines need a direction mark; English and Japanese run left to right.
            if (std::string_view(lang.code) != "fa") {
                EXPECT_EQ(Catalogue::Utf16(text).find_first_of(u"\u200E\u200F"), std::u16string::npos) << where << ": direction mark";
            }
        }
    }
}

TEST(Catalogue, EveryTextKeepsItsLanguagesWritingRules) {
    for (const Entry& x : Entries())
        for (const auto& lang : kLangs) {
            const std::string_view text = x.texts->*lang.text;
            for (const std::string& fault : Catalogue::Faults(lang.code, x.texts->Key, text))
                ADD_FAILURE() << Where(x, lang.code) << ": " << fault << ": " << text;
        }
}

TEST(Catalogue, TermsAreSaidWithOneWordInEveryLanguage) {
    for (const Entry& x : Entries())
        for (const std::string& fault : Catalogue::TermFaults(x.texts->Key, x.texts->En, x.texts->Fa, x.texts->Ja))
            ADD_FAILURE() << Where(x, "en") << ": " << fault << ": " << x.texts->En << " | " << x.texts->Fa << " | " << x.texts->Ja;
}

TEST(Catalogue, EveryTermIsOneTheCatalogueUses) {
    // A term that no English text holds checks nothing, most likely because its pattern is mistyped.
    static const std::regex placeholder(R"(\{[A-Za-z]+\})");
    for (size_t i = 0; i < Catalogue::Terms().size(); ++i) {
        bool used = false;
        for (const Entry& x : Entries())
            used |= std::regex_search(std::regex_replace(std::string(x.texts->En), placeholder, " "), Catalogue::TermPatterns()[i]);
        EXPECT_TRUE(used) << Catalogue::Terms()[i].en;
    }
}

TEST(Catalogue, WeekdayForms) {
    for (int d = 0; d < 7; ++d) {
        const std::string n = std::to_string(d);
        const TextEntry& full = BaseEntry("wd." + n);
        const TextEntry& shortName = BaseEntry("wdm." + n);
        const TextEntry& letter = BaseEntry("wds." + n);
        EXPECT_EQ(shortName.Ja, letter.Ja) << d;
        EXPECT_EQ(shortName.Ja.size(), 3u) << d << ": one character";
        if (d >= 5) {
            EXPECT_EQ(shortName.Fa, full.Fa) << d;
        }
    }
    // Weekday names are compounds: without the non-joiner "سه" and "پنج" run into "شنبه".
    EXPECT_EQ(BaseEntry("wd.2").Fa, "سه\u200Cشنبه");
    EXPECT_EQ(BaseEntry("wd.4").Fa, "پنج\u200Cشنبه");
}

TEST(Catalogue, SoundPickEndsInAnEllipsis) {
    // The sound name of a phone sound is this text with its trailing ellipsis removed.
    const TextEntry& pick = BaseEntry("sound.pick");
    for (std::string_view t : {pick.Fa, pick.En, pick.Ja}) EXPECT_TRUE(t.ends_with("…")) << t;
}
