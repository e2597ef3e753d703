/*
 * Fixes the JSON dialect that Json accepts, its error texts, the written form, and the behaviour
 * of its ordered map. Parsing and writing are checked against literal texts and against each other
 * in round trips. Parse raises JsonError with a message, while TryParse and ParseObject turn a
 * failure into a null result. Maps and lists are shared between copies of a value until Clone
 * separates them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/Json.h"

using namespace Tavrel::Core;

namespace {

// Turns the error into text that table rows can compare. The marker returned on success matches no
// expected message, so input that is wrongly accepted fails its row.
std::string ErrorOf(std::string_view text) {
    try {
        Json::Parse(text);
    } catch (const JsonError& e) {
        return e.what();
    }
    return "(no error)";
}

// Gives as many closing brackets as opening ones, so Nest(2) is [[]].
std::string Nest(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

}  // namespace

// Positions count from 0, so in "1 2" the second value is at 2. A misspelt word is reported where
// it begins, but "truex" is read as true and the rest is reported at 4. Unterminated input, bad
// numbers and bad escapes carry no position.
TEST(JsonParse, ErrorsCarryTheirMessageAndPosition) {
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    } cases[] = {
        {"spaces only", "  ", "JSON: unexpected end"},
        {"two values", "1 2", "JSON: unexpected text after the value at 2"},
        {"comma before ]", "[1,]", "JSON: unexpected ']' at 3"},
        {"comma before }", R"({"a":1,})", "JSON: expected a key at 7"},
        {"missing comma", "[1 2]", "JSON: expected ',' or ']' at 3"},
        {"missing member comma", R"({"a":1 "b":2})", "JSON: expected ',' or '}' at 7"},
        {"missing colon", R"({"a" 1})", "JSON: expected ':' at 5"},
        {"unquoted key", "{a:1}", "JSON: expected a key at 1"},
        {"short word", "tru", "JSON: expected true at 0"},
        {"wrong word", "[nul]", "JSON: expected null at 1"},
        {"word then letter", "truex", "JSON: unexpected text after the value at 4"},
        {"open array", "[1", "JSON: unterminated array"},
        {"open object", R"({"a":1)", "JSON: unterminated object"},
        {"open string", R"("abc)", "JSON: unterminated string"},
        {"open after backslash", R"("ab\)", "JSON: unterminated string"},
        {"short \\u", R"("\u12")", "JSON: bad \\u escape"},
        {"non-hex \\u", R"("\u12g4")", "JSON: bad \\u escape"},
        {"bad escape", R"("\x")", "JSON: bad escape \\x"},
        {"lone minus", "-", "JSON: bad number '-'"},
        {"two points", "1.2.3", "JSON: bad number '1.2.3'"},
        {"bare exponent", "[1e]", "JSON: bad number '1e'"},
        {"leading point", ".5", "JSON: unexpected '.' at 0"},
        {"leading plus", "+1", "JSON: unexpected '+' at 0"},
        {"value missing", R"({"a":})", "JSON: unexpected '}' at 5"},
        // Positions count UTF-16 code units: "é" is one unit, the emoji two.
        {"position after BMP text", "[\"\xC3\xA9\" 1]", "JSON: expected ',' or ']' at 5"},
        {"position after astral text", "[\"\xF0\x9F\x98\x80\" 1]", "JSON: expected ',' or ']' at 6"},
        {"whole character in message", "[\xD8\xB3]", "JSON: unexpected '\xD8\xB3' at 1"},
        {"too deep", Nest(66), "JSON: nested too deeply"},
        {"too deep even when empty", Nest(65).insert(65, "{}"), "JSON: nested too deeply"},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.text), c.message) << c.name;
}

TEST(JsonParse, AcceptsEdgesOfTheDialect) {
    // Empty text is null, although text made of spaces alone is an error in the table above.
    EXPECT_TRUE(Json::Parse("").IsNull());
    // 65 levels are the deepest accepted. The table above refuses 66, even if the innermost level
    // is an empty object.
    EXPECT_NO_THROW(Json::Parse(Nest(65)));
    // Byte-order marks count as white space anywhere between tokens.
    EXPECT_EQ(Json::Write(Json::Parse("\xEF\xBB\xBF[1,\xEF\xBB\xBF 2]")), "[1,2]");
    // Raw control characters and line breaks inside strings are kept.
    EXPECT_EQ(Json::Parse("\"a\tb\nc\"").AsString(), "a\tb\nc");
    // A repeated key replaces the value and keeps its first place.
    EXPECT_EQ(Json::Write(Json::Parse(R"({"a":1,"b":2,"a":3})")), R"({"a":3,"b":2})");
}

// A whole number that fits 64 bits stays an Int, while a point, an exponent or a size beyond that
// makes it a Double, so "12" and "12.0" differ in kind. Leading zeros are accepted, and "-0" loses
// its sign as an Int.
TEST(JsonParse, Numbers) {
    struct Case {
        const char* text;
        Json::Kind kind;
        double value;
    } cases[] = {
        {"12", Json::Kind::Int, 12},
        {"-0", Json::Kind::Int, 0},
        {"007", Json::Kind::Int, 7},
        {"-9223372036854775808", Json::Kind::Int, -9223372036854775808.0},
        {"9223372036854775808", Json::Kind::Double, 9223372036854775808.0},
        {"99999999999999999999", Json::Kind::Double, 1e20},
        {"12.0", Json::Kind::Double, 12},
        {"1e3", Json::Kind::Double, 1000},
        {"1E+3", Json::Kind::Double, 1000},
        {"-2.5e-3", Json::Kind::Double, -0.0025},
        {"1e-400", Json::Kind::Double, 0},
    };
    for (const auto& c : cases) {
        Json v = Json::Parse(c.text);
        ASSERT_EQ(v.Type(), c.kind) << c.text;
        // The kind was asserted above, so the accessor fits the value. Integers are widened to
        // share one column with the doubles.
        double got = v.IsInt() ? static_cast<double>(v.AsInt()) : v.AsDouble();
        EXPECT_EQ(got, c.value) << c.text;
    }
    // Compared again as an integer, because doubles this large lie 1024 or more apart and the
    // check above could not see a result that is off by one.
    EXPECT_EQ(Json::Parse("-9223372036854775808").AsInt(), std::numeric_limits<std::int64_t>::min());
    // Too large for a double is an error, while the too small 1e-400 in the table quietly becomes
    // 0.
    EXPECT_EQ(ErrorOf("1e400"), "JSON: bad number '1e400'");
}

TEST(JsonParse, StringEscapes) {
    struct Case {
        const char* text;
        std::string value;
    } cases[] = {
        {R"("plain")", "plain"},
        {R"("a\"b\\c\/d")", "a\"b\\c/d"},
        {R"("\b\f\n\r\t")", "\b\f\n\r\t"},
        {R"("\u0041\u00e9\u0633")", "A\xC3\xA9\xD8\xB3"},
        {R"("x\ud83d\ude00y")", "x\xF0\x9F\x98\x80y"},  // one character from a pair
        {R"("\uD83D\uDE00")", "\xF0\x9F\x98\x80"},
        {R"("\ud83dz")", "\xED\xA0\xBDz"},  // a lone surrogate stays one unit
    };
    for (const auto& c : cases) EXPECT_EQ(Json::Parse(c.text).AsString(), c.value) << c.text;
}

// Digits are those needed to read the same double back, up to 17 for 1/3. Whole values stay plain
// up to 8999999999999999 and take an exponent from 9E+15, and small ones do so between 0.0001 and
// 1E-05. Negative zero loses its sign, and NaN and the infinities become null, as JSON has no form
// for them.
TEST(JsonWrite, Doubles) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {0.5, "0.5"},
        {1e20, "1E+20"},
        {9e15, "9E+15"},
        {8999999999999999.0, "8999999999999999"},
        {-8999999999999999.0, "-8999999999999999"},
        {3.0, "3"},
        {-0.0, "0"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {1.5e20, "1.5E+20"},
        {0.1 + 0.2, "0.30000000000000004"},
        {-1.25, "-1.25"},
        {1.0 / 3.0, "0.33333333333333331"},
        {123456.789, "123456.789"},
        {1e15 + 0.5, "1000000000000000.5"},
        {std::nan(""), "null"},
        {std::numeric_limits<double>::infinity(), "null"},
        {-std::numeric_limits<double>::infinity(), "null"},
    };
    for (const auto& c : cases) EXPECT_EQ(Json::Write(Json(c.value)), c.text) << c.text;
    // The point is lost in writing, so a whole Double comes back as an Int when the text is read
    // again.
    EXPECT_EQ(Json::Write(Json::Parse("1.0")), "1");
}

// Quotes, backslashes, control characters below 0x20 and the separators U+2028 and U+2029 are
// escaped. The slash, 0x7f and the other well-formed characters here go out as they are.
TEST(JsonWrite, Strings) {
    struct Case {
        // A std::string so that a row can hold a zero byte, at which a plain C string would end.
        std::string value;
        const char* text;
    } cases[] = {
        {"a/b", R"("a/b")"},
        {"q\"b\\", R"("q\"b\\")"},
        {"\b\t\n\f\r", R"("\b\t\n\f\r")"},
        {std::string("\x01\x1f", 2), R"("\u0001\u001f")"},
        {std::string(1, '\0'), R"("\u0000")"},
        {"\x7f", "\"\x7f\""},
        {"x\xE2\x80\xA8y\xE2\x80\xA9", R"("x\u2028y\u2029")"},
        {"\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85", "\"\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85\""},
        {"\xF0\x9F\x98\x80", "\"\xF0\x9F\x98\x80\""},
        // A lone surrogate has no UTF-8 form; it goes out as the escape it came in as.
        {"\xED\xA0\xBDz", R"("\ud83dz")"},
        // Bytes that are not UTF-8 become U+FFFD, one per maximal ill-formed subpart, so that
        // nothing written is anything but UTF-8; a surrogate cut short is no surrogate.
        {"\xED\xED\xFF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"a\xF1\x80\x80" "b\xC0\xAF\xE2\x82", "\"a\xEF\xBF\xBD" "b\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"\xED\xA0z\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBDz\\ud800\""},
    };
    // In the row with a and b, F1 80 80 is one character cut short and gives one replacement. C0
    // and AF give one apiece, and the unfinished E2 82 one more, so four in all.
    for (const auto& c : cases) EXPECT_EQ(Json::Write(Json(c.value)), c.text) << c.text;
}

// Two spaces per level and one after the colon, with no line break at the end. Empty maps and
// lists stay on one line at whatever place they appear here.
TEST(JsonWrite, IndentedForm) {
    auto v = Json::Parse(R"({"a":1,"b":[true,null]})");
    EXPECT_EQ(Json::Write(v, true), "{\n  \"a\": 1,\n  \"b\": [\n    true,\n    null\n  ]\n}");
    EXPECT_EQ(Json::Write(Json::Parse(R"({"e":{},"l":[]})"), true), "{\n  \"e\": {},\n  \"l\": []\n}");
    EXPECT_EQ(Json::Write(Json::Parse("[]"), true), "[]");
}

TEST(JsonWrite, RoundTripsNestedDocuments) {
    const char* docs[] = {
        R"({"partition":"2026-12","docs":[{"kind":"task","id":"t_abc","updatedAt":1766793600000,"deleted":false,"data":{"title":"\u0645\u0637\u0627\u0644\u0639\u0647","target":2.5,"days":[0,1,6],"schedule":{"kind":"weekdays","every":null},"reminders":[{"at":"08:30","on":true}]}}]})",
        R"([[[[]]],{"a":{"b":{"c":[1,-2,3.25,"\n"]}}},"",0,-1E-05])",
    };
    for (const char* text : docs) {
        Json v = Json::Parse(text);
        std::string once = Json::Write(v);
        EXPECT_EQ(Json::Write(Json::Parse(once)), once);
        // Going through the indented form must lose nothing: written compactly again, it gives the
        // same text.
        EXPECT_EQ(Json::Write(Json::Parse(Json::Write(v, true))), once);
    }
}

TEST(Json, MapsAndListsAreSharedUntilCloned) {
    Json doc = Json::Parse(R"({"data":{"n":1},"list":[1]})");
    Json alias = doc;
    Json copy = Json::Clone(doc);
    // The edits go in through doc. The alias must show them because it points to the same
    // containers, while the clone keeps n at 1 and its one-element list.
    doc.AsMap()->Get("data").AsMap()->Set("n", Json(2));
    doc.AsMap()->Get("list").AsList()->push_back(Json("x"));
    EXPECT_EQ(Json::Write(alias), R"({"data":{"n":2},"list":[1,"x"]})");
    EXPECT_EQ(Json::Write(copy), R"({"data":{"n":1},"list":[1]})");
    // Same asks whether two values share one container, not whether their contents are equal.
    EXPECT_TRUE(alias.Same(doc));
    EXPECT_FALSE(copy.AsMap()->Get("data").Same(doc.AsMap()->Get("data")));
}

TEST(Json, ParseObjectAndTryParse) {
    EXPECT_TRUE(Json::TryParse("[1,").IsNull());
    // The text "null" and a failed parse give the same result, so TryParse alone cannot tell them
    // apart.
    EXPECT_TRUE(Json::TryParse("null").IsNull());
    EXPECT_EQ(Json::ParseObject("[1]"), nullptr);
    EXPECT_EQ(Json::ParseObject("{"), nullptr);
    ASSERT_NE(Json::ParseObject(R"({"a":1})"), nullptr);
}

TEST(JsonMap, KeepsOrderAcrossTheIndexThreshold) {
    auto map = Json::NewMap();
    for (int i = 0; i < 40; ++i) map->Set("k" + std::to_string(i), Json(i));
    map->Set("k3", Json("three"));
    // Removing the first entry moves the rest up by one, so positions kept in an index must
    // follow. The lookups of k3 and k39 below would otherwise land on the wrong entry.
    EXPECT_TRUE(map->Remove("k0"));
    EXPECT_FALSE(map->Remove("missing"));
    EXPECT_EQ(map->Size(), 39u);
    // k1 has moved to the front, and setting k3 again did not move it or add an entry, which is
    // why 39 remain.
    EXPECT_EQ(map->begin()->first, "k1");
    EXPECT_EQ(map->Get("k3").AsString(), "three");
    EXPECT_EQ(map->Get("k39").AsInt(), 39);
    EXPECT_TRUE(map->Get("k0").IsNull());
    // A removed key that is set again counts as new and goes to the end, not back to its old
    // place.
    map->Set("k0", Json(0));
    EXPECT_EQ((map->end() - 1)->first, "k0");
    for (int i = 1; i < 40; ++i) EXPECT_TRUE(map->Has("k" + std::to_string(i)));
}

TEST(JsonMap, TakeMovesTheValueOutAndKeepsTheKey) {
    for (int size : {3, 40}) {  // below and above the index threshold
        SCOPED_TRACE(size);
        auto map = Json::NewMap();
        for (int i = 0; i < size; ++i)
            map->Set("k" + std::to_string(i), Json("a long text that is not inline " + std::to_string(i)));
        // Leaves null under the key instead of removing it, so the size, the order and the places
        // of the other entries do not change.
        Json taken = map->Take("k2");
        ASSERT_TRUE(taken.IsString());
        EXPECT_EQ(taken.TakeString(), "a long text that is not inline 2");
        // Moving the text out leaves this value null, so it can be taken once.
        EXPECT_TRUE(taken.IsNull());
        EXPECT_TRUE(map->Has("k2"));
        // Get gives null for a taken and for a missing key alike; Has above is what tells them
        // apart.
        EXPECT_TRUE(map->Get("k2").IsNull());
        EXPECT_EQ(map->Size(), static_cast<std::size_t>(size));
        EXPECT_TRUE(map->Take("missing").IsNull());
        EXPECT_EQ(map->Get("k1").AsString(), "a long text that is not inline 1");
    }
}
