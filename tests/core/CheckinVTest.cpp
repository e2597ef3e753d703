/*
 * Checks CheckinV's getters against defaults and out-of-range data, and its setters against the
 * JSON they write. Values are stored as given and limited when read, so the written text and the
 * getters can differ.
 */
#include <gtest/gtest.h>

#include "ViewCases.h"
#include "core/CheckinV.h"

using namespace Tavrel::Core;
using namespace ViewCases;

TEST(CheckinV, ReadsDefaultsAndBounds) {
    auto S = [](auto get) { return Show<CheckinV>(get); };
    // Mood and energy read within 0 to 5: a stored 7 gives 5 and a stored -1 gives 0. Xp and coins
    // have no out-of-range case here.
    CheckReads<CheckinV>({
        {"day", S(&CheckinV::DayKey), R"("")", {{R"("2024-05-01")", R"("2024-05-01")"}}},
        {"mood", S(&CheckinV::Mood), "0", {{"7", "5"}, {"-1", "0"}, {"5", "5"}, {"3", "3"}}},
        {"energy", S(&CheckinV::Energy), "0", {{"6", "5"}, {"-4", "0"}, {"2", "2"}}},
        {"note", S(&CheckinV::Note), R"("")", {{R"("good day")", R"("good day")"}}},
        {"gratitude", S(&CheckinV::Gratitude), R"("")", {{R"("sun")", R"("sun")"}}},
        {"xp", S(&CheckinV::Xp), "0", {{"10", "10"}}},
        {"coins", S(&CheckinV::Coins), "0", {{"1", "1"}}},
        {"at", S(&CheckinV::At), "0", {{"1717000000123", "1717000000123"}}},
    });
}

TEST(CheckinV, SettersStoreTypedValuesUnclamped) {
    auto k = MakeFrom<CheckinV>("{}");
    k.SetDayKey("2024-05-01");
    k.SetMood(7);
    k.SetEnergy(-1);
    k.SetNote("n");
    k.SetGratitude("g");
    k.SetXp(10);
    k.SetCoins(1);
    k.SetAt(1717000000123);
    EXPECT_EQ(Written(k.Data()),
              R"({"day":"2024-05-01","mood":7,"energy":-1,"note":"n","gratitude":"g","xp":10,"coins":1,"at":1717000000123})");
    // The JSON above keeps 7 and -1, while the getters return the nearest limits.
    EXPECT_EQ(k.Mood(), 5);
    EXPECT_EQ(k.Energy(), 0);
}
