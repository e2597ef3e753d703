/*
 * Checks that BadgeV's getters give the expected defaults and stored values, and that its setters
 * write the expected JSON.
 */
#include <gtest/gtest.h>

#include "ViewCases.h"
#include "core/BadgeV.h"

using namespace Tavrel::Core;
using namespace ViewCases;

TEST(BadgeV, ReadsDefaults) {
    auto S = [](auto get) { return Show<BadgeV>(get); };
    CheckReads<BadgeV>({
        {"code", S(&BadgeV::Code), R"("")", {{R"("streak7")", R"("streak7")"}}},
        {"at", S(&BadgeV::At), "0", {{"1717000000123", "1717000000123"}}},
        {"day", S(&BadgeV::DayKey), R"("")", {{R"("2024-05-01")", R"("2024-05-01")"}}},
    });
}

TEST(BadgeV, SettersStoreTypedValues) {
    auto g = MakeFrom<BadgeV>("{}");
    g.SetCode("streak7");
    // This value is above 2147483647, so a 32-bit field on the way would change the written
    // number.
    g.SetAt(1717000000123);
    g.SetDayKey("2024-05-01");
    EXPECT_EQ(Written(g.Data()), R"({"code":"streak7","at":1717000000123,"day":"2024-05-01"})");
}
