// QuillShaper against an oracle built from the Unicode Character Database: joining types from
// ArabicShaping.txt and the contextual forms and lam-alef ligatures from the <isolated>, <final>,
// <initial> and <medial> decompositions in UnicodeData.txt. The oracle follows the standard's joining
// rules; the one place where the shaper deliberately differs, dropping the zero width non-joiner once
// it has broken the join, is applied to the oracle's output.
#include "quillset/QuillShaper.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace Quillset;

namespace {

const std::string kUcd = QUILLSET_UCD_DIR;

// The values index the tags array in the constructor and go into the map keys as int, so the order
// here and there must stay the same.
enum Form { Isolated, Final, Initial, Medial };

// Filled once from the two database files and only read afterwards. A file that can't be opened
// gives its loop no lines, so the maps stay empty without an error; the test asserts on that
// before it shapes a word.
struct Oracle {
    std::map<char32_t, char> joiningType;       // R, L, D, C, U, T as listed
    std::map<char32_t, std::string> category;
    std::map<std::pair<char32_t, int>, char16_t> forms;                  // (letter, form) -> presentation form
    std::map<std::pair<char32_t, int>, std::map<char32_t, char16_t>> ligatures;  // (lam, form) -> alef -> ligature

    Oracle() {
        std::ifstream shaping(kUcd + "/ArabicShaping.txt");
        for (std::string line; std::getline(shaping, line);) {
            if (line.empty() || line[0] == '#') continue;
            std::istringstream in(line);
            std::string cp, name, type;
            std::getline(in, cp, ';');
            std::getline(in, name, ';');
            std::getline(in, type, ';');
            // An empty or all-blank field gives npos here, which erases the whole string and leads
            // to the 'U' on the next line.
            type.erase(0, type.find_first_not_of(' '));
            joiningType[static_cast<char32_t>(std::stoul(cp, nullptr, 16))] = type.empty() ? 'U' : type[0];
        }
        std::ifstream data(kUcd + "/UnicodeData.txt");
        const char* tags[] = {"<isolated>", "<final>", "<initial>", "<medial>"};
        for (std::string line; std::getline(data, line);) {
            std::vector<std::string> f;
            std::istringstream in(line);
            for (std::string item; std::getline(in, item, ';');) f.push_back(item);
            if (f.size() < 6) continue;
            auto cp = static_cast<char32_t>(std::stoul(f[0], nullptr, 16));
            category[cp] = f[2];
            // Forms are collected only from the two Arabic presentation form blocks, while the
            // category above is kept for characters outside them too, since Type needs it for
            // plain marks and controls.
            bool presentation = (cp >= 0xFB50 && cp <= 0xFDFF) || (cp >= 0xFE70 && cp <= 0xFEFF);
            if (!presentation) continue;
            for (int form = Isolated; form <= Medial; ++form) {
                std::string tag = tags[form];
                if (f[5].rfind(tag, 0) != 0) continue;
                std::istringstream parts(f[5].substr(tag.size()));
                std::vector<char32_t> seq;
                for (std::string hex; parts >> hex;) seq.push_back(static_cast<char32_t>(std::stoul(hex, nullptr, 16)));
                // One code point after the tag is a letter's contextual form: U+FE91, tagged
                // initial with 0628, is stored under beh and Initial. Two code points led by lam
                // are a ligature, so U+FEFB, isolated 0644 0627, is found under lam and Isolated,
                // then alef.
                if (seq.size() == 1) forms.emplace(std::make_pair(seq[0], form), static_cast<char16_t>(cp));
                if (seq.size() == 2 && seq[0] == 0x0644) ligatures[{seq[0], form}][seq[1]] = static_cast<char16_t>(cp);
            }
        }
    }

    // Characters not listed are T when of category Mn, Me or Cf, else U.
    char Type(char32_t c) const {
        auto it = joiningType.find(c);
        // The list comes before the category: the zero width joiner and non-joiner are both Cf,
        // yet are listed as C and U. Taking the non-joiner for 'T' would let the letters around it
        // join.
        if (it != joiningType.end()) return it->second;
        auto cat = category.find(c);
        if (cat != category.end() && (cat->second == "Mn" || cat->second == "Me" || cat->second == "Cf")) return 'T';
        return 'U';
    }

    // Finds the type of the nearest character in the direction of step that isn't transparent. In
    // lam, fatha, alef the lam therefore sees the alef's R. The index is signed because the walk
    // to the left ends at -1, and running off either end gives 'U', which joins nothing.
    char Neighbour(const std::u16string& s, std::size_t i, int step) const {
        for (auto k = static_cast<std::ptrdiff_t>(i) + step; k >= 0 && k < static_cast<std::ptrdiff_t>(s.size()); k += step) {
            char t = Type(s[static_cast<std::size_t>(k)]);
            if (t != 'T') return t;
        }
        return 'U';
    }

    // Output stays in input order, and indices[k] is the place in s that out[k] came from.
    // Neighbours are read from s and not from out, so letters already replaced by their forms
    // don't disturb later ones.
    std::u16string Shape(const std::u16string& s, std::vector<std::int32_t>& indices) const {
        std::u16string out;
        indices.clear();
        auto joinsLeftward = [](char t) { return t == 'D' || t == 'L' || t == 'C'; };   // joins what follows
        auto joinsRightward = [](char t) { return t == 'D' || t == 'R' || t == 'C'; };  // joins what precedes
        for (std::size_t i = 0; i < s.size(); ++i) {
            char16_t c = s[i];
            char t = Type(c);
            bool before = joinsRightward(t) && joinsLeftward(Neighbour(s, i, -1));
            bool after = joinsLeftward(t) && joinsRightward(Neighbour(s, i, +1));
            int form = before && after ? Medial : before ? Final : after ? Initial : Isolated;
            // Neighbour still meets it in s as 'U', so the join is broken though nothing is
            // written. Its index is simply absent: 0, 1, 3 where it stood at 2.
            if (c == 0x200C) continue;  // the shaper's own departure: the non-joiner is dropped
            // Only a lam with the alef directly after it merges; a mark between them prevents it.
            // The pair takes the lam's index and the alef is skipped: seen, lam, alef, meem gives
            // three characters with indices 0, 1, 3, the ligature in its final form because seen
            // joins the lam.
            if (c == 0x0644 && i + 1 < s.size()) {
                auto lig = ligatures.find({c, before ? Final : Isolated});
                if (lig != ligatures.end() && lig->second.count(s[i + 1])) {
                    out.push_back(lig->second.at(s[i + 1]));
                    indices.push_back(static_cast<std::int32_t>(i));
                    ++i;
                    continue;
                }
            }
            // Transparent, causing and non-joining characters are copied as they are, and so is a
            // letter for which the database has no such form.
            auto it = t == 'R' || t == 'D' || t == 'L' ? forms.find({c, form}) : forms.end();
            out.push_back(it != forms.end() ? it->second : c);
            indices.push_back(static_cast<std::int32_t>(i));
        }
        return out;
    }
};

std::string Hex(const std::u16string& s) {
    std::string out;
    char buf[8];
    for (char16_t c : s) {
        std::snprintf(buf, sizeof buf, "%04X ", static_cast<unsigned>(c));
        out += buf;
    }
    return out;
}

}  // namespace

TEST(QuillShapingOracle, PersianWordsAndPhrases) {
    static const Oracle oracle;
    // Without its data the oracle would be wrong and the comparisons would blame the shaper, so
    // the test stops here.
    ASSERT_FALSE(oracle.forms.empty()) << "missing " << kUcd << "/UnicodeData.txt (package unicode-data)";
    ASSERT_FALSE(oracle.joiningType.empty()) << "missing " << kUcd << "/ArabicShaping.txt";
    const char16_t* words[] = {
        u"سلام",
        u"سلام دنیا",
        u"خوش آمدید",
        u"می\u200Cخواهم",
        u"کتاب\u200Cها",
        u"به\u200Cروزرسانی",
        u"نیم\u200Cفاصله",
        u"خانه",
        u"خانۀ من",
        u"خانهٔ ما",
        u"لاله",
        u"الله",
        u"لآلی",
        u"إلا",
        u"بلأ",
        u"ملإ",
        u"ـبـ",
        u"کـتـاب",
        u"مـــن",
        u"مُحَمَّد",
        u"لَا",
        u"کِتابٌ",
        u"پژوهش",
        u"گچ",
        u"ژاله",
        u"چای",
        u"یک",
        u"رئیس",
        u"مسئول",
        u"مؤمن",
        u"شیء",
        u"جزء",
        u"آب",
        u"ةً",
        u"ب\u200D",
        u"\u200Dب\u200D",
        u"ی",
        u"یی",
        u"وی",
        u"فرودگاه",
        u"تاورل Tavrel ۱۴۰۳",
        u"۱۲ تیر",
        u"عادت\u200Cهای روزانه",
        u"هدف: ۳ بار در هفته!",
        u"(پیشرفت)",
        u"ﻻ",
    };
    int checked = 0;
    for (const char16_t* w : words) {
        std::u16string word = w;
        // The joining classes of every character agree with the database's joining types.
        for (char16_t c : word) {
            char t = oracle.Type(c);
            QuillJoiningClass expected = t == 'R' ? QuillJoiningClass::Right
                                         : t == 'D' ? QuillJoiningClass::Dual
                                         : t == 'C' ? QuillJoiningClass::Causing
                                         : t == 'T' ? QuillJoiningClass::Transparent
                                                    : QuillJoiningClass::None;
            EXPECT_EQ(QuillJoining::ClassOf(c), expected) << "U+" << std::hex << static_cast<int>(c);
        }
        std::vector<std::int32_t> expectedIndices, indices;
        std::u16string expected = oracle.Shape(word, expectedIndices);
        std::u16string shaped = QuillShaper::Shape(word, &indices);
        EXPECT_EQ(Hex(shaped), Hex(expected)) << Hex(word);
        EXPECT_EQ(indices, expectedIndices) << Hex(word);
        ++checked;
    }
    std::printf("shaping oracle: %d words and phrases checked\n", checked);
}
