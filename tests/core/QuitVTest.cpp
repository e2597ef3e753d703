/*
 * Covers the view of a habit being quit. Limits are applied on the way out: setters store what
 * they are given, and the getters clamp it. The second test therefore looks at the same values
 * twice, first as raw text in the record and then through the getters.
 */
#include <gtest/gtest.h>

#include "ViewCases.h"
#include "core/QuitV.h"

using namespace Tavrel::Core;
using namespace ViewCases;

TEST(QuitV, ReadsDefaultsAndBounds) {
    auto S = [](auto get) { return Show<QuitV>(get); };
    // The bounds give an out-of-range number the nearest limit, not the default: goalDays 0 reads
    // as 1 rather than 90, and 10000 as 5000. Minutes stay within 0 to 1440, the length of a day.
    // Start is not bounded, so -1 passes through.
    CheckReads<QuitV>({
        {"title", S(&QuitV::Title), R"("")", {{R"("Sugar")", R"("Sugar")"}}},
        {"icon", S(&QuitV::Icon), R"("shield-check")", {{R"("leaf")", R"("leaf")"}}},
        {"color", S(&QuitV::Color), R"("#5FD0FF")", {{R"("#222222")", R"("#222222")"}}},
        {"start", S(&QuitV::Start), "0", {{"1717000000123", "1717000000123"}, {"-1", "-1"}}},
        {"goalDays", S(&QuitV::GoalDays), "90", {{"0", "1"}, {"10000", "5000"}, {"1", "1"}, {"5000", "5000"}, {"30", "30"}}},
        {"costPerDay", S(&QuitV::CostPerDay), "0", {{"-2.5", "0"}, {"3.75", "3.75"}}},
        {"currency", S(&QuitV::Currency), R"("")", {{R"("EUR")", R"("EUR")"}}},
        {"minutesPerDay", S(&QuitV::MinutesPerDay), "0", {{"2000", "1440"}, {"-3", "0"}, {"1440", "1440"}, {"20", "20"}}},
        {"why", S(&QuitV::Why), R"("")", {{R"("teeth")", R"("teeth")"}}},
        {"archived", S(&QuitV::Archived), "false", {{"true", "true"}}},
        {"onHome", S(&QuitV::OnHome), "true", {{"false", "false"}}},
        {"discreet", S(&QuitV::Discreet), "true", {{"false", "false"}}},
        {"order", S(&QuitV::Order), "0", {{"2.5", "2.5"}}},
    });
}

TEST(QuitV, SettersStoreTypedValuesUnclamped) {
    // The document starts with a null map, and the setters below still have a record to write
    // into.
    QuitV q(std::make_shared<Doc>("quit", "q_vessa", nullptr));
    // The id comes from the document, not from the data, which is why the text below has no "id"
    // key.
    EXPECT_EQ(q.Id(), "q_vessa");
    q.SetTitle("Sugar");
    q.SetIcon("leaf");
    q.SetColor("#000000");
    q.SetStart(1717000000123);
    q.SetGoalDays(0);
    q.SetCostPerDay(-2.5);
    q.SetCurrency("EUR");
    q.SetMinutesPerDay(2000);
    q.SetWhy("w");
    q.SetArchived(true);
    q.SetOnHome(false);
    q.SetDiscreet(false);
    q.SetOrder(1);
    EXPECT_EQ(Written(q.Data()),
              R"({"title":"Sugar","icon":"leaf","color":"#000000","start":1717000000123,"goalDays":0,)"
              R"("costPerDay":-2.5,"currency":"EUR","minutesPerDay":2000,"why":"w","archived":true,)"
              R"("onHome":false,"discreet":false,"order":1})");
    // The three values stored out of range, 0, -2.5 and 2000, come back as 1, 0 and 1440.
    EXPECT_EQ(q.GoalDays(), 1);
    EXPECT_EQ(q.CostPerDay(), 0);
    EXPECT_EQ(q.MinutesPerDay(), 1440);
}
