/*
 * Covers the reminder view and its tie to the map underneath. Besides defaults and setters, it
 * checks that a view built on an existing map shares that map instead of copying it, and that the
 * factory gives out distinct ids.
 */
#include <gtest/gtest.h>

#include "ViewCases.h"
#include "core/Reminder.h"

using namespace Tavrel::Core;
using namespace ViewCases;

TEST(Reminder, ReadsDefaults) {
    auto S = [](auto get) { return Show<Reminder>(get); };
    // Time is not validated: "junk" is returned as stored, so callers have to cope with text that
    // is no time. Vibrate defaults to true, but a stored 0 or "no" turns it off.
    CheckReads<Reminder>({
        {"id", S(&Reminder::Id), R"("")", {{R"("r_1")", R"("r_1")"}}},
        {"time", S(&Reminder::Time), R"("09:00")", {{R"("07:30")", R"("07:30")"}, {R"("junk")", R"("junk")"}}},
        {"sound", S(&Reminder::Sound), R"("")", {{R"("tav_bell")", R"("tav_bell")"}}},
        {"loud", S(&Reminder::Loud), "false", {{"true", "true"}}},
        {"alarm", S(&Reminder::Alarm), "false", {{"true", "true"}}},
        {"vibrate", S(&Reminder::Vibrate), "true", {{"false", "false"}, {"0", "false"}, {R"("no")", "false"}}},
    });
}

TEST(Reminder, SettersAndFactory) {
    Reminder r;
    r.SetVibrate(false);
    r.SetAlarm(true);
    r.SetLoud(true);
    r.SetSound("s");
    // Kept as "7:5"; the setter does not pad it to 07:05.
    r.SetTime("7:5");
    r.SetId("r_x");
    EXPECT_EQ(Written(r.M), R"({"vibrate":false,"alarm":true,"loud":true,"sound":"s","time":"7:5","id":"r_x"})");

    auto made = Reminder::Create("06:45");
    EXPECT_EQ(WithoutId(made.M, "r"),
              R"({"id":"ID","time":"06:45","sound":"","loud":false,"alarm":false,"vibrate":true})");
    // WithoutId hides the ids in the comparison above, so their difference is checked separately.
    EXPECT_NE(Reminder::Create("06:45").Id(), Reminder::Create("06:45").Id());
}

TEST(Reminder, WrapsTheGivenMap) {
    auto m = Json::ParseObject(R"({"time":"08:00"})");
    Reminder r(m);
    // Pointer equality: the reminder works on the caller's own map, so the SetTime below is
    // visible through m.
    EXPECT_EQ(r.M, m);
    r.SetTime("10:00");
    EXPECT_EQ(Written(m), R"({"time":"10:00"})");
    // A null map is replaced with one of the view's own, so M can be used without a check.
    EXPECT_TRUE(Reminder(nullptr).M);
}
