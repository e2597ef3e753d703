#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Driver.h"
#include "platform/FontAsset.h"
#include "platform/Label.h"
#include "platform/Object.h"
#include "platform/TextLayout.h"

namespace Tavrel::Platform {
namespace {

// Noto Sans JP gives every kana, ideograph and full-width mark an advance of exactly one em, so at
// size 20 in a room of 100 five characters fill a line.
std::shared_ptr<FontAsset> Japanese() {
    static auto font = FontAsset::FromFile(std::string(TAVREL_ASSETS_DIR) + "/Tavrel/Fonts/TavrelJP.ttf");
    return font;
}

TEST(LineBreak, ClosingPunctuationGoesWithTheLineBeforeAndOpeningWithTheLineAfter) {
    Driver d;
    Object* canvas = d.Scene().Create("Canvas");
    canvas->Add<Canvas>();
    Object* o = d.Scene().Create("Label", canvas);
    o->Rt().SetAnchors({0, 1}, {0, 1});
    o->Rt().SizeDelta = {100, 200};
    auto* l = o->Add<Label>();
    l->Font = Japanese();
    l->FontSize = 20;
    struct Case {
        const char* name;
        std::string text;
        std::vector<int> firsts;
    };
    const Case cases[] = {
        {"kana alone break where the line fills", "あいうえおかき", {0, 5}},
        {"a full stop takes the last character along", "あいうえお。かき", {0, 4}},
        {"a comma too", "あいうえお、かき", {0, 4}},
        {"a closing bracket too", "あいうえお」かき", {0, 4}},
        {"a full-width question mark too", "あいうえお？かき", {0, 4}},
        {"two closers in a row stay together", "あいうえ。」かき", {0, 3}},
        {"an iteration mark does not start a line", "あいうえ人々かき", {0, 4}},
        {"an opening bracket moves to the next line", "あいうえ「おか」", {0, 4}},
        {"a stop that fits stays at the end", "あいうえ。かきく", {0, 5}},
        {"nothing but stops still breaks where the line fills", "。。。。。。。", {0, 5}},
    };
    for (const Case& c : cases) {
        TextInfo info = l->GetTextInfo(c.text);
        EXPECT_EQ(info.LineFirst, c.firsts) << c.name;
        // Drawing breaks the same way.
        l->Value = c.text;
        std::vector<int> drawn;
        for (const auto& line : l->Laid().Lines) drawn.push_back(line.First);
        EXPECT_EQ(drawn, c.firsts) << c.name;
    }
}

// The two lists hold exactly the characters of the line-break classes that may not begin a line
// (CL, CP, EX, IS, NS) and may not end one (OP), in ASCII, general punctuation, the CJK symbols,
// the kana, the vertical and small form variants and the half- and full-width forms.
TEST(LineBreak, ThePunctuationListsFollowTheUnicodeClasses) {
    std::ifstream in(std::string(TAVREL_UCD_DIR) + "/LineBreak.txt");
    ASSERT_TRUE(in) << "missing LineBreak.txt (package unicode-data)";
    std::map<char32_t, std::string> classes;
    for (std::string line; std::getline(in, line);) {
        line = line.substr(0, line.find('#'));
        auto semi = line.find(';');
        if (semi == std::string::npos) continue;
        std::string range = line.substr(0, semi), cls;
        std::istringstream(line.substr(semi + 1)) >> cls;
        auto dots = range.find("..");
        char32_t first = char32_t(std::stoul(range.substr(0, dots), nullptr, 16));
        char32_t last = dots == std::string::npos ? first : char32_t(std::stoul(range.substr(dots + 2), nullptr, 16));
        for (char32_t c = first; c <= last; ++c) classes[c] = cls;
    }
    const std::set<std::string> noStart = {"CL", "CP", "EX", "IS", "NS"};
    const std::pair<char32_t, char32_t> blocks[] = {
        {0x20, 0x7E}, {0x2000, 0x206F}, {0x3000, 0x30FF}, {0xFE10, 0xFE1F}, {0xFE30, 0xFE6F}, {0xFF00, 0xFFEF}};
    int starts = 0, ends = 0;
    for (auto [first, last] : blocks)
        for (char32_t c = first; c <= last; ++c) {
            const std::string& cls = classes[c];
            EXPECT_EQ(TextLayout::NeverStartsLine(c), noStart.count(cls) > 0) << std::hex << unsigned(c) << " " << cls;
            EXPECT_EQ(TextLayout::NeverEndsLine(c), cls == "OP") << std::hex << unsigned(c) << " " << cls;
            starts += TextLayout::NeverStartsLine(c);
            ends += TextLayout::NeverEndsLine(c);
        }
    EXPECT_GT(starts, 50);
    EXPECT_GT(ends, 20);
    // Small kana and the prolonged sound mark may begin a line, as in ordinary Japanese setting.
    EXPECT_FALSE(TextLayout::NeverStartsLine(0x3063));
    EXPECT_FALSE(TextLayout::NeverStartsLine(0x30FC));
}

}  // namespace
}  // namespace Tavrel::Platform
