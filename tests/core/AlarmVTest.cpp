/*
 * Checks AlarmV's typed getters and setters over JSON data. One test reads stored values through a
 * table of defaults and stored/read pairs; the other writes through the setters, compares the JSON
 * text and reads back. Together they pin the limits to reading, not writing.
 */
#include <gtest/gtest.h>

#include "ViewCases.h"
#include "core/AlarmV.h"

using namespace Tavrel::Core;
using namespace ViewCases;

TEST(AlarmV, ReadsDefaultsAndBounds) {
    auto S = [](auto get) { return Show<AlarmV>(get); };
    // Snooze reads within 0 to 60 and ringMinutes within 1 to 30, so a stored 90 reads 60 and a
    // stored 0 reads 1. A stored empty sound stays empty; the default is not put in its place.
    CheckReads<AlarmV>({
        {"label", S(&AlarmV::Label), R"("")", {{R"("Up")", R"("Up")"}}},
        {"time", S(&AlarmV::Time), R"("07:00")", {{R"("06:15")", R"("06:15")"}}},
        {"days", S(&AlarmV::DaysOfWeek), "[]", {{"[1,2,3]", "[1,2,3]"}, {R"(["2",2.5,true])", "[2,2,1]"}}},
        {"date", S(&AlarmV::Date), R"("")", {{R"("2024-05-01")", R"("2024-05-01")"}}},
        {"enabled", S(&AlarmV::Enabled), "true", {{"false", "false"}}},
        {"sound", S(&AlarmV::Sound), R"("tav_alarm_rise")", {{R"("tav_bell")", R"("tav_bell")"}, {R"("")", R"("")"}}},
        {"vibrate", S(&AlarmV::Vibrate), "true", {{"false", "false"}}},
        {"snooze", S(&AlarmV::Snooze), "9", {{"90", "60"}, {"-5", "0"}, {"0", "0"}, {"60", "60"}, {"15", "15"}}},
        {"ringMinutes", S(&AlarmV::RingMinutes), "5", {{"0", "1"}, {"45", "30"}, {"1", "1"}, {"30", "30"}}},
        {"boostVolume", S(&AlarmV::BoostVolume), "true", {{"false", "false"}}},
        {"taskId", S(&AlarmV::TaskId), R"("")", {{R"("t_1")", R"("t_1")"}}},
        {"voice", S(&AlarmV::Voice), "true", {{"false", "false"}}},
    });
}

TEST(AlarmV, SettersStoreTypedValuesUnclamped) {
    auto a = MakeFrom<AlarmV>("{}");
    a.SetLabel("Up");
    a.SetTime("06:00");
    a.SetDays({1, 5});
    a.SetDate("2024-05-01");
    a.SetEnabled(false);
    a.SetSound("");
    a.SetVibrate(false);
    a.SetSnooze(90);
    a.SetRingMinutes(0);
    a.SetBoostVolume(false);
    a.SetTaskId("t_1");
    a.SetVoice(false);
    EXPECT_EQ(Written(a.Data()),
              R"({"label":"Up","time":"06:00","days":[1,5],"date":"2024-05-01","enabled":false,"sound":"",)"
              R"("vibrate":false,"snooze":90,"ringMinutes":0,"boostVolume":false,"taskId":"t_1","voice":false})");
    // The data still holds 90 and 0 here; the limits come in as the getters read.
    EXPECT_EQ(a.Snooze(), 60);
    EXPECT_EQ(a.RingMinutes(), 1);
    EXPECT_TRUE(J::List(a.Data(), "days")->at(0).IsInt());
}
