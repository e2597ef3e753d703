// The packed tree: keys and strings on both sides of their inline limits, maps outgrowing the
// room they were parsed with, repeated keys, and the double forms that take the short path.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/Json.h"

using namespace Tavrel::Core;

TEST(JsonTree, KeysAndStringsAroundTheInlineLimits) {
    // 7 bytes is the longest inline key, 14 the longest inline string; "\u06cc" is two bytes.
    const std::string texts[] = {"", "a", "abcdefg", "abcdefgh", "abcdefghijklmn", "abcdefghijklmno",
                                 "\xdb\x8c\xdb\x8c\xdb\x8c" "a", "\xdb\x8c\xdb\x8c\xdb\x8c\xdb\x8c"};
    auto map = Json::NewMap();
    for (const auto& t : texts) map->Set(t, Json(t));
    ASSERT_EQ(map->Size(), std::size(texts));
    std::size_t i = 0;
    for (const auto& [key, value] : *map) {
        EXPECT_EQ(key, texts[i]);
        EXPECT_EQ(value.AsString(), texts[i]);
        ++i;
    }
    for (const auto& t : texts) EXPECT_EQ(map->Get(t).AsString(), t) << t;
    EXPECT_FALSE(map->Has("abcdef"));    // a prefix of an inline key
    EXPECT_FALSE(map->Has("abcdefghi"));  // longer than a shared one
    std::string written = Json::Write(Json(map));
    EXPECT_EQ(Json::Write(Json::Parse(written)), written);
}

TEST(JsonTree, CopiesOfAStringOutliveTheOriginal) {
    Json copy;
    {
        Json original(std::string("a text well past the inline room"));
        copy = original;
        Json moved(std::move(original));
        EXPECT_TRUE(original.IsNull());
        EXPECT_TRUE(moved.Same(copy));
    }
    EXPECT_EQ(copy.AsString(), "a text well past the inline room");
    Json clone = Json::Clone(copy);
    EXPECT_TRUE(clone.Same(copy));
}

TEST(JsonTree, ParsedMapsGrowAndShrinkInOrder) {
    for (int size : {2, 16, 17, 40}) {  // around the index threshold
        SCOPED_TRACE(size);
        std::string text = "{";
        for (int k = 0; k < size; ++k) text += (k ? ",\"k" : "\"k") + std::to_string(k) + "\":" + std::to_string(k);
        MapPtr map = Json::ParseObject(text + "}");
        ASSERT_NE(map, nullptr);
        for (int k = size; k < size + 30; ++k) map->Set("k" + std::to_string(k), Json(k));
        map->Set("k0", Json("first"));
        EXPECT_TRUE(map->Remove("k1"));
        EXPECT_EQ(map->Size(), static_cast<std::size_t>(size + 29));
        EXPECT_EQ(map->begin()->second.AsString(), "first");
        EXPECT_EQ((map->begin() + 1)->first, "k2");
        EXPECT_EQ((map->end() - 1)->first, "k" + std::to_string(size + 29));
        for (int k = 2; k < size + 30; ++k) EXPECT_EQ(map->Get("k" + std::to_string(k)).AsInt(), k);
        EXPECT_TRUE(map->Get("k1").IsNull());
        map->Clear();
        EXPECT_TRUE(map->Empty());
        map->Set("again", Json(1));
        EXPECT_EQ(Json::Write(Json(map)), R"({"again":1})");
    }
}

TEST(JsonTree, RepeatedKeysKeepTheirFirstPlace) {
    EXPECT_EQ(Json::Write(Json::Parse(R"({"a":1,"b":2,"a":3,"b":4,"c":5})")), R"({"a":3,"b":4,"c":5})");
    // The same above the index threshold, with a long key repeated.
    std::string text = R"({"a long key":0)";
    for (int k = 0; k < 20; ++k) text += ",\"k" + std::to_string(k) + "\":" + std::to_string(k);
    MapPtr map = Json::ParseObject(text + R"(,"a long key":99})");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->Size(), 21u);
    EXPECT_EQ(map->begin()->first, "a long key");
    EXPECT_EQ(map->Get("a long key").AsInt(), 99);
}

TEST(JsonTree, DoublesOnBothPaths) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {3066383.3, "3066383.3"},               // short digits, positional
        {-0.000123, "-0.000123"},               // below 1, above the exponent form
        {1.25e-7, "1.25E-07"},                  // short digits, exponent form
        {1.2e16, "1.2E+16"},                    // whole but beyond the integer form
        {5e-324, "4.94065645841247E-324"},      // subnormal: fifteen digits read back
        {std::numeric_limits<double>::max(), "1.7976931348623157E+308"},  // fifteen overflow
    };
    for (const auto& c : cases) EXPECT_EQ(Json::Write(Json(c.value)), c.text) << c.text;
}

TEST(JsonTree, TextsReadAgainOutliveEachOther) {
    // Long keys and values that repeat, past the number the reader shares, then one more time.
    std::string text = "[";
    for (int k = 0; k < 700; ++k) {
        std::string unique = "t_" + std::to_string(1000000000000000 + k);  // 18 bytes
        text += R"({"updatedAt":)" + std::to_string(k) + R"(,"taskId":"t_shared_by_all_00","id":")" + unique + "\"},";
    }
    text += R"({"updatedAt":-1,"taskId":"t_shared_by_all_00","id":"t_1000000000000000"}])";
    Json list = Json::Parse(text);
    ASSERT_TRUE(list.IsList());
    Json last = list.AsList()->back();
    list = Json();  // every other record goes; the last one's texts stay whole
    const MapPtr& m = last.AsMap();
    EXPECT_EQ(m->Get("updatedAt").AsInt(), -1);
    EXPECT_EQ(m->Get("taskId").AsString(), "t_shared_by_all_00");
    EXPECT_EQ(m->Get("id").AsString(), "t_1000000000000000");
    EXPECT_EQ(m->begin()->first, "updatedAt");
}
