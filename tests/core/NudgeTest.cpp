/*
 * Covers the nudge view over its JSON map: defaults for absent keys, writes in call order, and the
 * complete record that the factory builds. The list of weekdays gets extra care, since it is the
 * one field here that is not a single value.
 */
#include <gtest/gtest.h>

#include "ViewCases.h"
#include "core/Nudge.h"

using namespace Tavrel::Core;
using namespace ViewCases;

TEST(Nudge, ReadsDefaults) {
    auto S = [](auto get) { return Show<Nudge>(get); };
    // A row holds the key, its getter, the result without the key, and pairs of stored JSON and
    // expected result. Days stored as a map instead of a list read as [].
    CheckReads<Nudge>({
        {"id", S(&Nudge::Id), R"("")", {{R"("n_1")", R"("n_1")"}}},
        {"time", S(&Nudge::Time), R"("09:00")", {{R"("18:00")", R"("18:00")"}}},
        {"days", S(&Nudge::DaysOfWeek), "[]", {{"[0,6]", "[0,6]"}, {R"({"a":1})", "[]"}}},
        {"enabled", S(&Nudge::Enabled), "true", {{"false", "false"}}},
        {"loud", S(&Nudge::Loud), "false", {{"true", "true"}}},
        {"sound", S(&Nudge::Sound), R"("")", {{R"("tav_bell")", R"("tav_bell")"}}},
    });
}

TEST(Nudge, SettersAndFactory) {
    Nudge n;
    n.SetSound("s");
    n.SetLoud(true);
    n.SetEnabled(false);
    n.SetDays({2, 4});
    n.SetTime("18:00");
    n.SetId("n_x");
    EXPECT_EQ(Written(n.M), R"({"sound":"s","loud":true,"enabled":false,"days":[2,4],"time":"18:00","id":"n_x"})");
    // Changing the list that was read out does not touch the record, which still has the two days
    // 2 and 4. To change the days, the edited list has to go back through SetDays.
    auto days = n.DaysOfWeek();
    days.push_back(5);
    EXPECT_EQ(n.DaysOfWeek().size(), 2u);

    EXPECT_EQ(WithoutId(Nudge::Create("08:00").M, "n"),
              R"({"id":"ID","time":"08:00","days":[],"enabled":true,"loud":false,"sound":""})");
}
