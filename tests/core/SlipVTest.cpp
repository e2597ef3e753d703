/*
 * Pins how SlipV reads its fields from JSON, defaults included, and what its setters write back.
 */
#include <gtest/gtest.h>

#include "ViewCases.h"
#include "core/SlipV.h"

using namespace Tavrel::Core;
using namespace ViewCases;

TEST(SlipV, ReadsDefaultsAndTheLegacyTracker) {
    auto S = [](auto get) { return Show<SlipV>(get); };
    // A row holds the key, the getter, the reading without the key, and pairs of stored and
    // expected values. For quitId both null and "" fall back to "q_vessa", but a single space
    // counts as an id.
    CheckReads<SlipV>({
        {"at", S(&SlipV::At), "0", {{"1717000000123", "1717000000123"}}},
        {"day", S(&SlipV::DayKey), R"("")", {{R"("2024-05-01")", R"("2024-05-01")"}}},
        {"trigger", S(&SlipV::Trigger), R"("")", {{R"("stress")", R"("stress")"}}},
        {"note", S(&SlipV::Note), R"("")", {{R"("n")", R"("n")"}}},
        {"mood", S(&SlipV::Mood), "0", {{"9", "9"}, {"-2", "-2"}}},
        {"quitId", S(&SlipV::QuitId), R"("q_vessa")",
         {{"null", R"("q_vessa")"}, {R"("")", R"("q_vessa")"}, {R"("q_1")", R"("q_1")"}, {R"(" ")", R"(" ")"}}},
    });
}

TEST(SlipV, SettersStoreTypedValues) {
    auto s = MakeFrom<SlipV>("{}");
    s.SetAt(1717000000123);
    s.SetDayKey("2024-05-01");
    s.SetTrigger("t");
    s.SetNote("n");
    s.SetMood(2);
    // The empty id is stored as given; the fallback is applied on reading.
    s.SetQuitId("");
    EXPECT_EQ(Written(s.Data()),
              R"({"at":1717000000123,"day":"2024-05-01","trigger":"t","note":"n","mood":2,"quitId":""})");
    EXPECT_EQ(s.QuitId(), "q_vessa");
}
