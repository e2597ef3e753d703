/*
 * Pins how the J getters turn a stored JSON value of one kind into another. Long, Int, Num, Bool
 * and Str take a fallback for what they cannot convert, but they differ in what counts as
 * convertible. Map and List hand out the stored container itself, and the OrNew forms put a new
 * one where a value of another kind is stored. The sample map is parsed anew on each call, so a
 * change made by one test does not reach the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/J.h"

using namespace Tavrel::Core;

namespace {

// One map holding a value of every kind.
MapPtr Sample() {
    return Json::ParseObject(R"({
        "null": null, "t": true, "f": false, "i": 42, "neg": -7, "big": 3000000000, "d": 2.5,
        "d35": 3.5, "dneg": -2.5, "huge": 1e19, "tiny": -1e19, "dfrac": 0.1, "zero": 0.0,
        "s": "hello", "sint": "-12", "sdec": "2.5", "sexp": " 1e3 ", "strue": "true", "sone": "1",
        "syes": "yes", "sTrue": "True", "list": [1, 2.5, "3", null, true, 3000000000, -1.5],
        "map": {"x": 1}
    })");
}

const std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
const std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

}  // namespace

// Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2, and text such as
// "2.5" follows the same rule. A finite value beyond 64 bits, such as 1e19, stops at the limit.
// Booleans count as 1 and 0, while null, containers and text without a number give the fallback.
TEST(J, LongConversionsAndFallbacks) {
    auto m = Sample();
    struct Case {
        const char* key;
        std::int64_t expected;
    } cases[] = {
        {"missing", -1}, {"null", -1}, {"t", 1},     {"f", 0},       {"i", 42},     {"big", 3000000000},
        {"d", 2},        {"d35", 4},   {"dneg", -2}, {"huge", kMax}, {"tiny", kMin}, {"dfrac", 0},
        {"sint", -12},   {"sdec", 2},  {"sexp", 1000}, {"s", -1},    {"list", -1},   {"map", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(J::Long(m, c.key, -1), c.expected) << c.key;
    EXPECT_EQ(J::Long(nullptr, "i", 9), 9);
    // NaN and infinity have no nearest whole number, so they give the fallback and do not stop at
    // a limit.
    EXPECT_EQ(J::ToLong(Json(std::nan("")), 5), 5);
    EXPECT_EQ(J::ToLong(Json(std::numeric_limits<double>::infinity()), 5), 5);
    // This double is 2 to the 63rd, one more than kMax, and casting it directly would be
    // undefined. Its negative on the next line is exactly kMin.
    EXPECT_EQ(J::ToLong(Json(9223372036854775808.0), 0), kMax);
    EXPECT_EQ(J::ToLong(Json(-9223372036854775808.0), 0), kMin);
    EXPECT_EQ(J::ToLong(Json("99999999999999999999"), 0), kMax);
    // Too large even for a double, so it counts as no number, unlike the twenty nines above, which
    // still fit a double and stop at kMax.
    EXPECT_EQ(J::ToLong(Json("1e400"), 7), 7);
}

TEST(J, IntSaturatesAndIntsWrap) {
    auto m = Sample();
    // Int stops at the 32-bit limits: 3000000000 becomes 2147483647.
    EXPECT_EQ(J::Int(m, "big", 0), 2147483647);
    EXPECT_EQ(J::Int(m, "tiny", 0), -2147483647 - 1);
    EXPECT_EQ(J::Int(m, "i", 0), 42);
    // Ints cuts every element to its low 32 bits: 3e9 turns negative.
    std::vector<std::int32_t> ints = J::Ints(m, "list");
    // 3000000000 less 4294967296 is -1294967296. Null becomes 0 instead of being dropped, so
    // positions still match the stored list, and -1.5 rounds to the even -2.
    std::vector<std::int32_t> expected = {1, 2, 3, 0, 1, static_cast<std::int32_t>(3000000000u - 4294967296ll), -2};
    EXPECT_EQ(ints, expected);
    EXPECT_TRUE(J::Ints(m, "map").empty());
}

// A boolean is no number here: "t" gives the fallback -1, although Long reads it as 1.
TEST(J, NumConversionsAndFallbacks) {
    auto m = Sample();
    struct Case {
        const char* key;
        double expected;
    } cases[] = {
        {"missing", -1}, {"i", 42}, {"d", 2.5}, {"sdec", 2.5}, {"sexp", 1000}, {"sint", -12},
        {"t", -1},       {"s", -1}, {"list", -1}, {"map", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(J::Num(m, c.key, -1), c.expected) << c.key;
    auto specials = Json::NewMap();
    specials->Set("nan", Json(std::nan("")));
    specials->Set("inf", Json(std::numeric_limits<double>::infinity()));
    EXPECT_EQ(J::Num(specials, "nan", 4), 4);
    // Infinity passes through as a value, while NaN above is replaced by the fallback.
    EXPECT_EQ(J::Num(specials, "inf", 4), std::numeric_limits<double>::infinity());
}

TEST(J, BoolConversionsAndFallbacks) {
    auto m = Sample();
    m->Set("denorm", Json(std::numeric_limits<double>::denorm_min()));
    m->Set("nan", Json(std::nan("")));
    // Where a value can be converted, its row has the opposite fallback, so returning the fallback
    // by mistake cannot pass. Text is true for exactly "true" and "1" among these rows: "True" and
    // "yes" read false. The smallest nonzero double also reads false, as does NaN.
    struct Case {
        const char* key;
        bool fallback;
        bool expected;
    } cases[] = {
        {"missing", true, true}, {"t", false, true},    {"f", true, false},     {"i", false, true},
        {"zero", true, false},   {"dfrac", false, true}, {"denorm", true, false}, {"nan", true, false},
        {"strue", false, true},  {"sone", false, true},  {"syes", true, false},   {"sTrue", true, false},
        {"list", true, true},    {"map", false, false},
    };
    for (const auto& c : cases) EXPECT_EQ(J::Bool(m, c.key, c.fallback), c.expected) << c.key;
}

TEST(J, StrAndStrings) {
    auto m = Sample();
    struct Case {
        const char* key;
        const char* expected;
    } cases[] = {
        {"missing", "fb"}, {"null", "fb"}, {"s", "hello"}, {"t", "true"}, {"i", "42"}, {"d", "2.5"},
        {"dfrac", "0.1"},  {"huge", "1E+19"}, {"zero", "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(J::Str(m, c.key, "fb"), c.expected) << c.key;
    auto specials = Json::NewMap();
    // Json::Write would give 0.30000000000000004 for this sum, so Str is not interchangeable with
    // the written form.
    specials->Set("sum", Json(0.1 + 0.2));  // fifteen digits, not the round-trip form
    specials->Set("nan", Json(std::nan("")));
    specials->Set("inf", Json(-std::numeric_limits<double>::infinity()));
    EXPECT_EQ(J::Str(specials, "sum"), "0.3");
    EXPECT_EQ(J::Str(specials, "nan"), "NaN");
    EXPECT_EQ(J::Str(specials, "inf"), "-Infinity");
    // Six texts come from seven elements, because null is dropped here and positions can shift,
    // unlike in Ints. True is spelled with a capital in a list, while Str gives "true".
    std::vector<std::string> expected = {"1", "2.5", "3", "True", "3000000000", "-1.5"};
    EXPECT_EQ(J::Strings(m, "list"), expected);
    EXPECT_TRUE(J::Strings(m, "s").empty());
}

TEST(J, ContainersAreTheStoredObjects) {
    auto m = Sample();
    EXPECT_EQ(J::Map(m, "map"), m->Get("map").AsMap());
    EXPECT_EQ(J::List(m, "list"), m->Get("list").AsList());
    // A container of the wrong kind gives a null pointer, not an empty container, so callers have
    // to check before use.
    EXPECT_EQ(J::Map(m, "list"), nullptr);
    EXPECT_EQ(J::List(m, "map"), nullptr);
    EXPECT_EQ(J::List(nullptr, "list"), nullptr);
    EXPECT_TRUE(J::Get(m, "null").IsNull());
    EXPECT_TRUE(J::Get(m, "missing").IsNull());

    // The OrNew forms reuse a stored container and replace anything else.
    auto existing = J::MapOrNew(m, "map");
    EXPECT_EQ(existing, m->Get("map").AsMap());
    // The key held the text "hello", which is lost. Writing through the returned map and reading
    // through m shows that the new map was stored and not just returned.
    auto fresh = J::MapOrNew(m, "s");
    fresh->Set("y", Json(2));
    EXPECT_EQ(J::Int(J::Map(m, "s"), "y"), 2);
    auto list = J::ListOrNew(m, "i");
    list->push_back(Json(1));
    EXPECT_EQ(J::List(m, "i")->size(), 1u);
}

TEST(J, FromListsWriteWholeValues) {
    std::vector<std::int32_t> ints = {-1, 0, 2147483647};
    EXPECT_EQ(Json::Write(Json(J::FromInts(ints))), "[-1,0,2147483647]");
    // The last text is one two-byte UTF-8 letter, which is written as it is and not as an escape.
    std::vector<std::string> strings = {"a", "", "\xD8\xB3"};
    EXPECT_EQ(Json::Write(Json(J::FromStrings(strings))), "[\"a\",\"\",\"\xD8\xB3\"]");
}
