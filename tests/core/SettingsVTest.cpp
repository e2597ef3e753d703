/*
 * Covers the settings view over a single document. Getters supply defaults, clamp numbers, wrap
 * the week start and replace unknown choices, while setters store values as given. Nudges and
 * quiet rules are lists of maps: reading wraps the maps in place and skips other elements, and
 * writing puts the same maps back. An edit to a wrapped element thus reaches the record at once,
 * but adding or removing one needs the list to be set again.
 */
#include <gtest/gtest.h>

#include "ViewCases.h"
#include "core/SettingsV.h"

using namespace Tavrel::Core;
using namespace ViewCases;

TEST(SettingsV, ReadsDefaultsBoundsAndAllowedValues) {
    auto S = [](auto get) { return Show<SettingsV>(get); };
    // Three kinds of repair appear here. Numbers such as dayStart are clamped: 12 reads as 8, -1
    // as 0. Choices such as lang and theme must match exactly, so "EN" reads as "fa" and "Dark" as
    // "light". weekStart wraps round modulo 7 with a result that is not negative: 7 gives 0, and
    // -8 gives 6, where a plain C++ remainder would be -1.
    CheckReads<SettingsV>({
        {"name", S(&SettingsV::Name), R"("")", {{R"("Sara")", R"("Sara")"}}},
        {"lang", S(&SettingsV::Lang), R"("fa")",
         {{R"("en")", R"("en")"}, {R"("ja")", R"("ja")"}, {R"("de")", R"("fa")"}, {R"("EN")", R"("fa")"}}},
        {"dayStart", S(&SettingsV::DayStart), "4", {{"12", "8"}, {"-1", "0"}, {"0", "0"}, {"8", "8"}, {"6", "6"}}},
        {"weekStart", S(&SettingsV::WeekStart), "6",
         {{"7", "0"}, {"-1", "6"}, {"13", "6"}, {"0", "0"}, {"1", "1"}, {"-7", "0"}, {"-8", "6"}}},
        {"theme", S(&SettingsV::Theme), R"("light")",
         {{R"("dark")", R"("dark")"}, {R"("auto")", R"("auto")"}, {R"("Dark")", R"("light")"}}},
        {"tz", S(&SettingsV::Tz), R"("")", {{R"("Asia/Tehran")", R"("Asia/Tehran")"}}},
        {"character", S(&SettingsV::Character), "true", {{"false", "false"}}},
        {"voice", S(&SettingsV::Voice), "true", {{"false", "false"}}},
        {"voiceVolume", S(&SettingsV::VoiceVolume), "0.9", {{"1.5", "1"}, {"-0.2", "0"}, {"0.5", "0.5"}, {"1", "1"}}},
        {"sfx", S(&SettingsV::Sfx), "true", {{"false", "false"}}},
        {"haptics", S(&SettingsV::Haptics), "true", {{"false", "false"}}},
        {"discreet", S(&SettingsV::Discreet), "true", {{"false", "false"}}},
        {"defaultSound", S(&SettingsV::DefaultSound), R"("tav_chime")", {{R"("")", R"("")"}, {R"("bell")", R"("bell")"}}},
        {"briefing", S(&SettingsV::BriefingEnabled), "true", {{"false", "false"}}},
        {"briefingTime", S(&SettingsV::BriefingTime), R"("08:00")", {{R"("07:30")", R"("07:30")"}}},
        {"review", S(&SettingsV::ReviewEnabled), "true", {{"false", "false"}}},
        {"reviewTime", S(&SettingsV::ReviewTime), R"("21:30")", {{R"("22:00")", R"("22:00")"}}},
        {"vessaStart", S(&SettingsV::VessaStart), "0", {{"1717000000123", "1717000000123"}}},
        {"vessaEnabled", S(&SettingsV::VessaEnabled), "true", {{"false", "false"}}},
        {"vessaGoal", S(&SettingsV::VessaGoal), "90", {{"0", "1"}, {"-4", "1"}, {"1", "1"}, {"365", "365"}}},
        {"vessaOnHome", S(&SettingsV::VessaOnHome), "true", {{"false", "false"}}},
        {"goodDayPercent", S(&SettingsV::GoodDayPercent), "70",
         {{"5", "10"}, {"150", "100"}, {"10", "10"}, {"100", "100"}, {"80", "80"}}},
        {"freezes", S(&SettingsV::Freezes), "true", {{"false", "false"}}},
        {"startedAt", S(&SettingsV::StartedAt), "0", {{"1717000000123", "1717000000123"}}},
        {"onboarded", S(&SettingsV::Onboarded), "false", {{"true", "true"}}},
        {"celebrateAllDone", S(&SettingsV::CelebrateAllDone), "true", {{"false", "false"}}},
        {"quitsMigrated", S(&SettingsV::QuitsMigrated), "false", {{"true", "true"}}},
        {"cityName", S(&SettingsV::CityName), R"("")", {{R"("Pell")", R"("Pell")"}}},
        {"cityTheme", S(&SettingsV::CityTheme), R"("day")", {{R"("night")", R"("night")"}}},
        {"focusStrict", S(&SettingsV::FocusStrict), "true", {{"false", "false"}}},
        {"focusMinutes", S(&SettingsV::FocusMinutes), "25",
         {{"5", "10"}, {"300", "180"}, {"500", "180"}, {"10", "10"}, {"180", "180"}, {"45", "45"}}},
        {"todayByPart", S(&SettingsV::TodayByPart), "true", {{"false", "false"}}},
        {"nudges", S(&SettingsV::Nudges), "[]",
         {{R"(["x",{"id":"n_1"},{"time":"10:00"}])", R"([{"id":"n_1"},{"time":"10:00"}])"}, {"3", "[]"}}},
        {"quiet", S(&SettingsV::Quiet), "[]", {{R"([null,{"id":"q_1"},[]])", R"([{"id":"q_1"}])"}}},
    });
}

TEST(SettingsV, SettersStoreTypedValuesUnclamped) {
    // No map is passed in, so the text compared below consists of what the setters wrote.
    SettingsV s(std::make_shared<Doc>("settings", "settings", nullptr));
    s.SetName("Sara");
    // Several values from here on lie outside what the getters accept, among them "de", 12, 13,
    // "Dark", 1.5 and 500. They show that the setters neither correct nor reject.
    s.SetLang("de");
    s.SetDayStart(12);
    s.SetWeekStart(13);
    s.SetTheme("Dark");
    s.SetTz("UTC");
    s.SetCharacter(false);
    s.SetVoice(false);
    s.SetVoiceVolume(1.5);
    s.SetSfx(false);
    s.SetHaptics(false);
    s.SetDiscreet(false);
    // An empty sound is a stored value of its own: the getter returns it as empty and does not
    // fall back to "tav_chime".
    s.SetDefaultSound("");
    s.SetBriefingEnabled(false);
    s.SetBriefingTime("07:00");
    s.SetReviewEnabled(false);
    s.SetReviewTime("22:00");
    s.SetVessaStart(1717000000123);
    s.SetVessaEnabled(false);
    s.SetVessaGoal(0);
    s.SetVessaOnHome(false);
    s.SetGoodDayPercent(5);
    s.SetFreezes(false);
    s.SetStartedAt(5);
    s.SetOnboarded(true);
    s.SetCelebrateAllDone(false);
    s.SetQuitsMigrated(true);
    s.SetCityName("Pell");
    s.SetCityTheme("night");
    s.SetFocusStrict(false);
    s.SetFocusMinutes(500);
    s.SetTodayByPart(false);
    s.SetNudges({Nudge(Json::ParseObject(R"({"id":"n_1"})"))});
    // An empty list is written as "quiet":[] and does not remove the key.
    s.SetQuiet({});
    // The text pins the key names too, which differ from the method names in places:
    // SetBriefingEnabled writes "briefing", and SetReviewEnabled writes "review".
    EXPECT_EQ(Written(s.Data()),
              R"({"name":"Sara","lang":"de","dayStart":12,"weekStart":13,"theme":"Dark","tz":"UTC",)"
              R"("character":false,"voice":false,"voiceVolume":1.5,"sfx":false,"haptics":false,"discreet":false,)"
              R"("defaultSound":"","briefing":false,"briefingTime":"07:00","review":false,"reviewTime":"22:00",)"
              R"("vessaStart":1717000000123,"vessaEnabled":false,"vessaGoal":0,"vessaOnHome":false,)"
              R"("goodDayPercent":5,"freezes":false,"startedAt":5,"onboarded":true,"celebrateAllDone":false,)"
              R"("quitsMigrated":true,"cityName":"Pell","cityTheme":"night","focusStrict":false,"focusMinutes":500,)"
              R"("todayByPart":false,"nudges":[{"id":"n_1"}],"quiet":[]})");
    EXPECT_EQ(s.FocusMinutes(), 180);
    // 13 modulo 7 is 6. That equals the default as well; the row with 7 reading as 0 in the table
    // above is what tells wrapping from a fallback.
    EXPECT_EQ(s.WeekStart(), 6);
    EXPECT_EQ(s.Lang(), "fa");
}

TEST(SettingsV, ListEditsReachTheRecordAndWriteBackTheSameMaps) {
    // The "x" at the front is there to make positions in the stored list and in the returned one
    // differ.
    SettingsV s(std::make_shared<Doc>("settings", "settings",
                                      Json::ParseObject(R"({"nudges":["x",{"id":"n_1"},{"id":"n_2"}]})")));
    // Skips "x", so nudges[0] is n_1 and nudges[1] is n_2, although n_2 sits at index 2 in the
    // record. Indexes of the two lists must not be mixed.
    auto nudges = s.Nudges();
    ASSERT_EQ(nudges.size(), 2u);
    // No SetNudges follows, yet the record changes, because the element wraps the stored map
    // itself.
    nudges[1].SetEnabled(false);
    // Reading and editing leave the foreign element "x" in place; it goes when the list is set
    // below.
    EXPECT_EQ(Written(s.Data()), R"({"nudges":["x",{"id":"n_1"},{"id":"n_2","enabled":false}]})");

    // This grows the local vector alone, so n_3 reaches the record only with the SetNudges call
    // after it.
    nudges.push_back(Nudge(Json::ParseObject(R"({"id":"n_3"})")));
    s.SetNudges(nudges);
    EXPECT_EQ(Written(s.Data()), R"({"nudges":[{"id":"n_1"},{"id":"n_2","enabled":false},{"id":"n_3"}]})");
    // Compares map pointers. If SetNudges stored copies, the text above would still match, but
    // later edits through nudges would no longer reach the record.
    for (std::size_t i = 0; i < nudges.size(); i++) EXPECT_EQ(J::List(s.Data(), "nudges")->at(i).AsMap(), nudges[i].M);

    s.SetQuiet({QuietRule::Create("School", "08:00", "14:00", {0, 1})});
    auto quiet = s.Quiet();
    // Fatal, since quiet[0] on an empty vector would be undefined.
    ASSERT_EQ(quiet.size(), 1u);
    EXPECT_EQ(quiet[0].Name(), "School");
}
