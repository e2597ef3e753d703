/*
 * Covers the quiet-hours rule, a view over a JSON map. Mode has a closed set of values that is
 * enforced when reading, not when writing, so a record can hold a mode that the getter does not
 * return. The factory is checked with and without days.
 */
#include <gtest/gtest.h>

#include "ViewCases.h"
#include "core/QuietRule.h"

using namespace Tavrel::Core;
using namespace ViewCases;

TEST(QuietRule, ReadsDefaultsAndAllowedValues) {
    auto S = [](auto get) { return Show<QuietRule>(get); };
    // In the mode row "Delay" and "drop" both read as "skip": the match is case-sensitive, and
    // anything unrecognised falls back to the default instead of failing.
    CheckReads<QuietRule>({
        {"id", S(&QuietRule::Id), R"("")", {{R"("q_1")", R"("q_1")"}}},
        {"name", S(&QuietRule::Name), R"("")", {{R"("School")", R"("School")"}}},
        {"days", S(&QuietRule::DaysOfWeek), "[]", {{"[1,2,3]", "[1,2,3]"}}},
        {"from", S(&QuietRule::From), R"("22:00")", {{R"("23:00")", R"("23:00")"}}},
        {"to", S(&QuietRule::To), R"("07:00")", {{R"("06:30")", R"("06:30")"}}},
        {"enabled", S(&QuietRule::Enabled), "true", {{"false", "false"}}},
        {"alarms", S(&QuietRule::AllowAlarms), "true", {{"false", "false"}}},
        {"mode", S(&QuietRule::Mode), R"("skip")",
         {{R"("delay")", R"("delay")"}, {R"("Delay")", R"("skip")"}, {R"("drop")", R"("skip")"}}},
    });
}

TEST(QuietRule, SettersAndFactory) {
    QuietRule q;
    // Stored unchanged although the getter will not accept it; the written text below still has
    // the capital D, while Mode() answers "skip".
    q.SetMode("Delay");
    q.SetAllowAlarms(false);
    q.SetEnabled(false);
    q.SetTo("06:00");
    q.SetFrom("23:00");
    q.SetDays({5});
    q.SetName("Night");
    q.SetId("q_x");
    EXPECT_EQ(Written(q.M),
              R"({"mode":"Delay","alarms":false,"enabled":false,"to":"06:00","from":"23:00","days":[5],"name":"Night","id":"q_x"})");
    EXPECT_EQ(q.Mode(), "skip");

    // The factory writes days last, after the fixed defaults, so the order differs from the
    // argument order.
    EXPECT_EQ(WithoutId(QuietRule::Create("School", "08:00", "14:00", {0, 1, 2}).M, "q"),
              R"({"id":"ID","name":"School","from":"08:00","to":"14:00","enabled":true,"alarms":true,"mode":"skip",)"
              R"("days":[0,1,2]})");
    // An empty name is kept, and an empty day list is written as [] instead of being left out.
    EXPECT_EQ(WithoutId(QuietRule::Create("", "22:00", "07:00", {}).M, "q"),
              R"({"id":"ID","name":"","from":"22:00","to":"07:00","enabled":true,"alarms":true,"mode":"skip","days":[]})");
}
