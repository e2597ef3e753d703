/*
 * Checks BonusV's getters against defaults and stored values, and its setters against the exact
 * JSON text they leave behind.
 */
#include <gtest/gtest.h>

#include "ViewCases.h"
#include "core/BonusV.h"

using namespace Tavrel::Core;
using namespace ViewCases;

TEST(BonusV, ReadsDefaults) {
    auto S = [](auto get) { return Show<BonusV>(get); };
    // An unlisted type such as "other" reads back as it stands, without falling to the default.
    CheckReads<BonusV>({
        {"day", S(&BonusV::DayKey), R"("")", {{R"("2024-05-01")", R"("2024-05-01")"}}},
        {"type", S(&BonusV::Type), R"("")", {{R"("chest")", R"("chest")"}, {R"("other")", R"("other")"}}},
        {"xp", S(&BonusV::Xp), "0", {{"50", "50"}}},
        {"coins", S(&BonusV::Coins), "0", {{"5", "5"}}},
        {"label", S(&BonusV::Label), R"("")", {{R"("q_1:30")", R"("q_1:30")"}}},
        {"at", S(&BonusV::At), "0", {{"1717000000123", "1717000000123"}}},
        {"gem", S(&BonusV::Gem), "false", {{"true", "true"}}},
    });
}

TEST(BonusV, SettersStoreTypedValues) {
    auto b = MakeFrom<BonusV>("{}");
    b.SetDayKey("2024-05-01");
    b.SetType("perfect");
    b.SetXp(50);
    b.SetCoins(5);
    // The empty label equals the getter's default, yet the key must still appear in the written
    // JSON.
    b.SetLabel("");
    b.SetAt(1717000000123);
    b.SetGem(true);
    EXPECT_EQ(Written(b.Data()),
              R"({"day":"2024-05-01","type":"perfect","xp":50,"coins":5,"label":"","at":1717000000123,"gem":true})");
}
