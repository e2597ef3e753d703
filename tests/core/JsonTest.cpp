#include <gtest/gtest.h>

#include "core/Json.h"

using namespace Tavrel::Core;

TEST(Json, RoundTripsCompactText) {
    const char* text = R"({"a":3,"b":[true,null,1.5,"x\n"],"c":{}})";
    EXPECT_EQ(Json::Write(Json::Parse(text)), text);
}
