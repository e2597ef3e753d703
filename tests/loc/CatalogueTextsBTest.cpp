// Checks over the second half of the catalogue (the base keys from "ob." on, then every override and
// addition row): every text written, the placeholders of the English text kept, and each language's
// writing rules.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "loc/TextData.h"

using namespace Tavrel::Core;

namespace {

struct Entry {
    const char* layer;
    const TextEntry* e;
};

// Base keys are in file order; this half starts at the first first-run wizard key.
std::vector<Entry> SecondHalf() {
    std::vector<Entry> out;
    bool in = false;
    for (const TextEntry& e : TextData::Base()) {
        in = in || e.Key.starts_with("ob.");
        if (in) out.push_back({"base", &e});
    }
    for (const TextEntry& e : TextData::Rows()) out.push_back({"row", &e});
    return out;
}

std::set<std::string> Placeholders(const std::string& s) {
    static const std::regex name(R"(\{([A-Za-z]+)\})");
    std::set<std::string> names;
    for (auto it = std::sregex_iterator(s.begin(), s.end(), name); it != std::sregex_iterator(); ++it)
        names.insert((*it)[1]);
    return names;
}

// The text with its placeholders, web addresses (the service host is a build setting) and the
// Latin names the credits quote verbatim taken out, so that the writing rules see only the
// language's own words.
std::string Prose(std::string_view text) {
    std::string s(text);
    s = std::regex_replace(s, std::regex(R"(\{[A-Za-z]+\})"), "");
    s = std::regex_replace(s, std::regex(R"([A-Za-z0-9.-]+\.[A-Za-z]{2,}(:[0-9]+)?(/[A-Za-z0-9/_.-]*)?)"), "");
    s = std::regex_replace(s, std::regex("VOICEVOX:"), "");
    // Version numbers ("1.0.2") keep their ASCII digits and dots in every language.
    s = std::regex_replace(s, std::regex(R"(\b[0-9]+\.[0-9]+\.[0-9]+\b)"), "");
    return s;
}

std::string Where(const Entry& x, const char* lang) {
    return std::string(x.layer) + " " + std::string(x.e->Key) + " (" + lang + ")";
}

std::u32string Utf32(std::string_view s) {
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

// At position i: "می" or "نمی" run straight into the letters of a verb ("میشود" for "می‌شود").
// A few words begin with the same letters: the mascot's name "مینی", "میان" and "میلادی".
bool JoinedMi(const std::u32string& t, size_t i) {
    if (i < t.size() && t[i] == 0x646) ++i;  // نـ
    if (i + 2 >= t.size() || t[i] != 0x645 || t[i + 1] != 0x6CC) return false;
    const char32_t next = t[i + 2];
    if (next < 0x621 || next > 0x6D3) return false;
    const std::u32string_view rest(t.data() + i, t.size() - i);
    for (std::u32string_view word : {U"\u0645\u06CC\u0646\u06CC", U"\u0645\u06CC\u0627\u0646", U"\u0645\u06CC\u0644\u0627\u062F"})
        if (rest.starts_with(word)) return false;
    return true;
}

}  // namespace

TEST(CatalogueTextsB, EveryTextWrittenWithTheEnglishPlaceholders) {
    const auto all = SecondHalf();
    ASSERT_GT(all.size(), 600u) << "the range starts at the first \"ob.\" base key";
    for (const Entry& x : all) {
        const TextEntry& e = *x.e;
        EXPECT_FALSE(e.Fa.empty()) << Where(x, "fa");
        EXPECT_FALSE(e.En.empty()) << Where(x, "en");
        EXPECT_FALSE(e.Ja.empty()) << Where(x, "ja");
        const auto en = Placeholders(std::string(e.En));
        EXPECT_EQ(Placeholders(std::string(e.Fa)), en) << Where(x, "fa") << ": " << e.Fa;
        EXPECT_EQ(Placeholders(std::string(e.Ja)), en) << Where(x, "ja") << ": " << e.Ja;
    }
}

TEST(CatalogueTextsB, PersianWritingRules) {
    // Persian digits only; the Persian yeh and kaf, not the Arabic ones; the Persian comma and
    // question mark and guillemets; and the verb prefix "می" set off by a zero-width non-joiner,
    // without which it runs into its verb.
    for (const Entry& x : SecondHalf()) {
        const std::string where = Where(x, "fa");
        const std::u32string t = Utf32(Prose(x.e->Fa));
        for (size_t i = 0; i < t.size(); ++i) {
            const char32_t c = t[i];
            EXPECT_FALSE(c >= U'0' && c <= U'9') << where << ": ASCII digit in " << x.e->Fa;
            EXPECT_FALSE(c == 0x64A || c == 0x643) << where << ": Arabic yeh or kaf in " << x.e->Fa;
            EXPECT_FALSE(c == U',' || c == U'?' || c == U';' || c == 0x201C || c == 0x201D)
                << where << ": ASCII punctuation or quotes in " << x.e->Fa;
            const bool wordStart = i == 0 || t[i - 1] == U' ' || t[i - 1] == 0xAB || t[i - 1] == U'(';
            if (wordStart && JoinedMi(t, i)) ADD_FAILURE() << where << ": \"می\" without ZWNJ in " << x.e->Fa;
        }
    }
}

TEST(CatalogueTextsB, JapaneseWritingRules) {
    // Full-width sentence punctuation, brackets and quotes; a colon or dot before a digit (a time,
    // a version) stays ASCII.
    for (const Entry& x : SecondHalf()) {
        const std::u32string t = Utf32(Prose(x.e->Ja));
        for (size_t i = 0; i < t.size(); ++i) {
            const char32_t c = t[i];
            const bool digitNext = i + 1 < t.size() && t[i + 1] >= U'0' && t[i + 1] <= U'9';
            const bool bad = std::u32string_view(U"!?,;()\u201C\u201D").find(c) != std::u32string_view::npos ||
                             ((c == U'.' || c == U':') && !digitNext);
            EXPECT_FALSE(bad) << Where(x, "ja") << ": ASCII punctuation in " << x.e->Ja;
        }
    }
}

TEST(CatalogueTextsB, TextsThatCodeReliesOn) {
    auto find = [](std::string_view key) -> const TextEntry* {
        for (const TextEntry& e : TextData::Base())
            if (e.Key == key) return &e;
        return nullptr;
    };
    // Weekday names are compounds: without the non-joiner "سه" and "پنج" run into "شنبه".
    const TextEntry* tue = find("wd.2");
    const TextEntry* thu = find("wd.4");
    ASSERT_TRUE(tue && thu);
    EXPECT_EQ(tue->Fa, "سه\u200Cشنبه");
    EXPECT_EQ(thu->Fa, "پنج\u200Cشنبه");
    // The sound name of a phone sound is this text with its trailing ellipsis removed.
    const TextEntry* pick = find("sound.pick");
    ASSERT_TRUE(pick);
    for (std::string_view t : {pick->Fa, pick->En, pick->Ja}) EXPECT_TRUE(t.ends_with("…")) << t;
}
