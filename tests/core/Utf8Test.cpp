#include <gtest/gtest.h>

#include <string>

#include "core/Utf8.h"

using Tavrel::Core::Utf8;

namespace {

// "?" stands for U+FFFD in the expected texts.
std::string Marked(const char* text) {
    std::string out;
    for (const char* p = text; *p; ++p) {
        if (*p == '?') out.append(Utf8::Replacement);
        else out.push_back(*p);
    }
    return out;
}

TEST(Utf8, EachMaximalIllFormedSubpartBecomesOneReplacement) {
    struct Row {
        const char* name;
        std::string bytes;
        const char* want;
    };
    const Row rows[] = {
        {"ascii", "plain {\"a\":1}", "plain {\"a\":1}"},
        {"two, three and four bytes", "\xD8\xB3 \xE2\x82\xAC \xF0\x9F\x98\x80", "\xD8\xB3 \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"the edges of the ranges", "\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
         "\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"},
        // The Unicode standard's own example: a truncated four-byte and three-byte sequence count
        // once each, a lead without its continuation once, stray continuations once per byte.
        {"the standard's example", "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64", "a???b?c??d"},
        {"stray continuation", "a\x80z", "a?z"},
        {"bytes that lead nothing", "\xC0\xC1\xF5\xFF", "????"},
        {"overlong two bytes", "\xC0\xAF", "??"},
        {"overlong three bytes", "\xE0\x80\xAF", "???"},
        {"overlong four bytes", "\xF0\x8F\xBF\xBF", "????"},
        {"an encoded surrogate", "\xED\xA0\x80", "???"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "????"},
        {"cut short at the end", "ok\xF0\x9F\x98", "ok?"},
        {"cut short before a quote", "\"\xE2\x82\"", "\"?\""},
        {"a lead before a lead", "\xE2\xE2\x82\xAC", "?\xE2\x82\xAC"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const std::string want = Marked(r.want);
        EXPECT_EQ(Utf8::Decode(r.bytes), want);
        EXPECT_EQ(Utf8::IsValid(r.bytes), want == r.bytes);
        EXPECT_TRUE(Utf8::IsValid(Utf8::Decode(r.bytes)));
    }
}

TEST(Utf8, LongAsciiRunsAroundABadByte) {
    // The validator reads eight bytes at a time; a bad byte at any place in a word is seen.
    for (std::size_t at = 0; at < 20; ++at) {
        SCOPED_TRACE(at);
        std::string bytes(20, 'x');
        bytes[at] = '\xFE';
        EXPECT_FALSE(Utf8::IsValid(bytes));
        std::string want(20, 'x');
        want.replace(at, 1, Utf8::Replacement);
        EXPECT_EQ(Utf8::Decode(bytes), want);
    }
    EXPECT_TRUE(Utf8::IsValid(std::string(100, 'x') + "\xD8\xB3" + std::string(9, 'y')));
}

TEST(Utf8, BlocksOfAsciiAndTwoByteCharactersAroundEveryPlace) {
    // The validator skips 32 plain bytes at a time and takes two-byte characters on a short path:
    // whatever lies at any place of a longer run is still judged.
    struct Row {
        const char* name;
        std::string piece;
        bool valid;
    };
    const Row rows[] = {
        {"a bad byte", "\xFE", false},
        {"a stray continuation", "\x80", false},
        {"a two-byte character", "\xD8\xB3", true},
        {"a two-byte lead before a plain byte", "\xD8x", false},
        {"an overlong two-byte form", "\xC1\x81", false},
        {"a three-byte character", "\xE2\x82\xAC", true},
        {"a surrogate", "\xED\xA0\x80", false},
    };
    for (const auto& r : rows)
        for (std::size_t at = 0; at <= 70; ++at) {
            SCOPED_TRACE(std::string(r.name) + " at " + std::to_string(at));
            std::string bytes = std::string(at, 'x') + r.piece + std::string(70 - at, 'y');
            EXPECT_EQ(Utf8::IsValid(bytes), r.valid);
        }
    EXPECT_FALSE(Utf8::IsValid(std::string(64, 'x') + "\xD8"));  // a lead cut off by the end
}

}  // namespace
