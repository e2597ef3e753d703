// The library's own bracket and mirror lists are short on purpose, but every pair in them must be a
// pair of the Unicode Character Database; a mistyped code point shows up here.
#include "quillset/QuillBidi.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

using namespace Quillset;

namespace {

const std::string kUcd = QUILLSET_UCD_DIR;

// "code; value; ..." lines of a database file: code point to the code point in the second field,
// with the third field (the bracket type) when there is one.
std::map<char32_t, std::pair<char32_t, std::string>> Pairs(const std::string& name) {
    std::map<char32_t, std::pair<char32_t, std::string>> pairs;
    std::ifstream in(kUcd + "/" + name);
    for (std::string line; std::getline(in, line);) {
        line = line.substr(0, line.find('#'));
        std::istringstream fields(line);
        std::string code, value, type;
        if (!std::getline(fields, code, ';') || !std::getline(fields, value, ';')) continue;
        std::getline(fields, type, ';');
        type.erase(0, type.find_first_not_of(' '));
        type.erase(type.find_last_not_of(' ') + 1);
        pairs[static_cast<char32_t>(std::stoul(code, nullptr, 16))] = {static_cast<char32_t>(std::stoul(value, nullptr, 16)), type};
    }
    return pairs;
}

TEST(QuillBidiPairs, EveryBracketPairIsOneOfTheDatabase) {
    auto brackets = Pairs("BidiBrackets.txt");
    ASSERT_FALSE(brackets.empty()) << "missing " << kUcd << "/BidiBrackets.txt (package unicode-data)";
    const std::u16string& openers = QuillBidi::Openers();
    const std::u16string& closers = QuillBidi::Closers();
    ASSERT_EQ(openers.size(), closers.size());
    for (std::size_t i = 0; i < openers.size(); ++i) {
        SCOPED_TRACE(i + 1);
        auto open = brackets.find(openers[i]);
        ASSERT_NE(open, brackets.end());
        EXPECT_EQ(open->second, std::make_pair(static_cast<char32_t>(closers[i]), std::string("o")));
        auto close = brackets.find(closers[i]);
        ASSERT_NE(close, brackets.end());
        EXPECT_EQ(close->second, std::make_pair(static_cast<char32_t>(openers[i]), std::string("c")));
    }
}

TEST(QuillBidiPairs, EveryMirrorPairIsOneOfTheDatabase) {
    auto mirrors = Pairs("BidiMirroring.txt");
    ASSERT_FALSE(mirrors.empty()) << "missing " << kUcd << "/BidiMirroring.txt (package unicode-data)";
    for (const auto& [c, mirror] : QuillBidi::Mirrors()) {
        SCOPED_TRACE(static_cast<int>(c));
        auto it = mirrors.find(c);
        ASSERT_NE(it, mirrors.end());
        EXPECT_EQ(it->second.first, static_cast<char32_t>(mirror));
        EXPECT_EQ(QuillBidi::MirrorOf(c), mirror);
    }
}

}  // namespace
