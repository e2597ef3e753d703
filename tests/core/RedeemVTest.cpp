/*
 * Covers the view of a redeemed reward: defaults for absent keys, and a cost that the getter keeps
 * from going below zero while the record holds the number as it was set.
 */
#include <gtest/gtest.h>

#include "ViewCases.h"
#include "core/RedeemV.h"

using namespace Tavrel::Core;
using namespace ViewCases;

TEST(RedeemV, ReadsDefaultsAndBounds) {
    auto S = [](auto get) { return Show<RedeemV>(get); };
    // A stored cost of 0 is valid here and is also the default, so a free redemption and an absent
    // cost read the same.
    CheckReads<RedeemV>({
        {"rewardId", S(&RedeemV::RewardId), R"("")", {{R"("w_1")", R"("w_1")"}}},
        {"title", S(&RedeemV::Title), R"("")", {{R"("Movie")", R"("Movie")"}}},
        {"cost", S(&RedeemV::Cost), "0", {{"-10", "0"}, {"0", "0"}, {"120", "120"}}},
        {"at", S(&RedeemV::At), "0", {{"1717000000123", "1717000000123"}}},
        {"day", S(&RedeemV::DayKey), R"("")", {{R"("2024-05-01")", R"("2024-05-01")"}}},
    });
}

TEST(RedeemV, SettersStoreTypedValuesUnclamped) {
    auto x = MakeFrom<RedeemV>("{}");
    x.SetRewardId("w_1");
    x.SetTitle("Movie");
    x.SetCost(-10);
    x.SetAt(1717000000123);
    x.SetDayKey("2024-05-01");
    EXPECT_EQ(Written(x.Data()), R"({"rewardId":"w_1","title":"Movie","cost":-10,"at":1717000000123,"day":"2024-05-01"})");
    // The record still holds -10, as the text above shows; the floor is applied on reading.
    EXPECT_EQ(x.Cost(), 0);
}
