/*
 * Pins how UrgeV reads and writes its map: the getters supply defaults and limit intensity, while
 * the setters store what they are given.
 */
#include <gtest/gtest.h>

#include "ViewCases.h"
#include "core/UrgeV.h"

using namespace Tavrel::Core;
using namespace ViewCases;

// A missing intensity reads 3, while stored values are held to 1..5, so 0 reads 1 and 9 reads 5. A
// null or empty quitId reads like a missing one.
TEST(UrgeV, ReadsDefaultsBoundsAndTheLegacyTracker) {
    auto S = [](auto get) { return Show<UrgeV>(get); };
    CheckReads<UrgeV>({
        {"at", S(&UrgeV::At), "0", {{"1717000000123", "1717000000123"}}},
        {"day", S(&UrgeV::DayKey), R"("")", {{R"("2024-05-01")", R"("2024-05-01")"}}},
        {"intensity", S(&UrgeV::Intensity), "3", {{"0", "1"}, {"9", "5"}, {"1", "1"}, {"5", "5"}, {"4", "4"}}},
        {"note", S(&UrgeV::Note), R"("")", {{R"("n")", R"("n")"}}},
        {"xp", S(&UrgeV::Xp), "0", {{"15", "15"}}},
        {"coins", S(&UrgeV::Coins), "0", {{"2", "2"}}},
        {"quitId", S(&UrgeV::QuitId), R"("q_vessa")",
         {{"null", R"("q_vessa")"}, {R"("")", R"("q_vessa")"}, {R"("q_2")", R"("q_2")"}}},
    });
}

TEST(UrgeV, SettersStoreTypedValuesUnclamped) {
    auto u = MakeFrom<UrgeV>("{}");
    u.SetAt(1717000000123);
    u.SetDayKey("2024-05-01");
    u.SetIntensity(9);
    u.SetNote("n");
    u.SetXp(15);
    u.SetCoins(2);
    u.SetQuitId("q_2");
    // Compared as one string, so key order counts too.
    EXPECT_EQ(Written(u.Data()),
              R"({"at":1717000000123,"day":"2024-05-01","intensity":9,"note":"n","xp":15,"coins":2,"quitId":"q_2"})");
    // The 9 stored above is limited only on reading.
    EXPECT_EQ(u.Intensity(), 5);
}
