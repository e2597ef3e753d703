#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "FocusFixture.h"
#include "core/FocusStatus.h"
#include "rules/City.h"
#include "ui/screens/CityView.h"

namespace Tavrel::UI {
namespace {

using namespace Platform;
using Core::FocusStatus;

// Cells whose building image shows that sprite, from the image's place in the world: it stands
// half a tile height below its cell's centre, (x - y) a / 2 across and -(x + y) b / 2 - 1.2 b up.
std::set<std::pair<int, int>> CellsWith(Object* city, const std::shared_ptr<Sprite>& sprite, float a) {
    std::set<std::pair<int, int>> cells;
    float b = a / 2;
    for (Object* o : FocusTest::All(city, "Building")) {
        if (o->Get<Image>()->Sprite != sprite) continue;
        Vec2 p = o->Rt().Position;
        int d = static_cast<int>(std::lround(2 * p.X / a));               // x - y
        int s = static_cast<int>(std::lround(-(p.Y + b / 2 + 1.2f * b) * 2 / b));  // x + y
        cells.insert({(s + d) / 2, (s - d) / 2});
    }
    return cells;
}

TEST_F(FocusTest, AnEmptyCityIsAFiveByFiveDiamondWithTheTreesTheScatterPicks) {
    OpenTab();
    std::vector<Object*> panels = All(Tab()->Root, "City");
    ASSERT_EQ(panels.size(), 1u);
    Object* city = panels[0];
    std::vector<Object*> tiles = All(city, "Lot");
    ASSERT_EQ(tiles.size(), 25u);
    for (Object* t : tiles) {
        EXPECT_FLOAT_EQ(t->Rt().SizeDelta.X, 76);  // 380 / 5
        EXPECT_FLOAT_EQ(t->Rt().SizeDelta.Y, 38);
    }
    // (x * 73856093) ^ (y * 19349663) in 32 bits, divisible by 5: the centre (0) always, (1, 0)
    // never (73856093 leaves 3).
    std::set<std::pair<int, int>> trees = {{-2, -1}, {-2, 1}, {-1, -2}, {0, 0}, {1, -2}};
    EXPECT_EQ(CellsWith(city, Art::Fx("city_tree"), 76), trees);
    EXPECT_EQ(All(city, "Building").size(), trees.size());
    EXPECT_NE(d.FindText(Core::Loc::T("city.empty")), nullptr);
    EXPECT_NE(d.FindText("Start focusing"), nullptr);
}

TEST_F(FocusTest, TheFarthestLotSetsTheGridAndLotsTakeTheirCellsFromTrees) {
    // Places 0..33 of the spiral; the 34th session stands at (3, -1), the first at (0, 0), and
    // the second, a ruin, at (-1, -1).
    for (int i = 0; i < 34; ++i)
        Stored(kStart - (40 - i) * 3600000LL, i == 1 ? FocusStatus::Failed : FocusStatus::Done, i == 0 ? "park" : "house");
    Stored(kStart - 1000, FocusStatus::Running);  // takes no place
    OpenTab();
    Object* city = All(Tab()->Root, "City")[0];
    std::vector<Object*> tiles = All(city, "Lot");
    ASSERT_EQ(tiles.size(), 49u);  // R = 3
    float a = 380.0f / 7;
    EXPECT_NEAR(tiles[0]->Rt().SizeDelta.X, 54.2857f, 1e-3);
    EXPECT_EQ(CellsWith(city, Art::Fx("city_park"), a), (std::set<std::pair<int, int>>{{0, 0}}));
    EXPECT_EQ(CellsWith(city, Art::Fx("city_ruin"), a), (std::set<std::pair<int, int>>{{-1, -1}}));
    EXPECT_EQ(CellsWith(city, Art::Fx("city_house"), a).count({3, -1}), 1u);
    // The radius-3 grid's empty cells with trees: (-3, 2) and (3, 2), outside the spiral's 34.
    EXPECT_EQ(CellsWith(city, Art::Fx("city_tree"), a), (std::set<std::pair<int, int>>{{-3, 2}, {3, 2}}));
    EXPECT_NE(d.FindText("33 buildings · 1 ruins"), nullptr);
}

TEST_F(FocusTest, WeekMinutesShowAsHoursRoundedHalfToEven) {
    struct Case {
        std::int64_t Minutes, Hours;
    };
    for (Case c : {Case{0, 0}, Case{29, 0}, Case{30, 0}, Case{35, 1}, Case{90, 2}, Case{150, 2}, Case{210, 4}}) {
        SCOPED_TRACE(c.Minutes);
        EXPECT_EQ(FocusScreen::WeekHours(c.Minutes), c.Hours);
    }
    // On the tile: 90 minutes done today, inside this week.
    Stored(kStart - 2 * 3600000LL, FocusStatus::Done, "skyscraper", 90);
    OpenTab();
    EXPECT_NE(d.FindText("2 h"), nullptr);
    EXPECT_NE(d.FindText("90 min"), nullptr);
}

TEST_F(FocusTest, RoomCodesKeepLettersAndDigitsUpperCasedUpToTwelve) {
    struct Case {
        const char* Typed;
        const char* Code;
    };
    const Case cases[] = {
        {"ab-12 cd", "AB12CD"}, {"a1b", ""}, {"abcdefghijklmnop", "ABCDEFGHIJKL"}, {"", ""},
        {"  st-u  ", ""},        {"\xD8\xA7\xD8\xA8 room9", "ROOM9"},  {"ab12", "AB12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        EXPECT_EQ(FocusScreen::RoomCode(c.Typed), c.Code);
    }
}

TEST_F(FocusTest, TheTrendLabelsEveryOtherDayEndingWithToday) {
    OpenTab();
    // Today is a Tuesday; bar k stands for today - 13 + k, so bar 1 is the Thursday 12 days ago,
    // then every other day up to today.
    std::vector<std::string> want;
    for (int dow : {4, 6, 1, 3, 5, 0, 2}) want.push_back(Core::Loc::WeekdayLetter(dow));
    Object* chart = All(Tab()->Root, "Chart")[0];
    std::vector<std::string> got;
    for (Object* o : All(chart, "Text"))
        if (auto* l = o->Get<Label>(); l && !l->Value.empty()) got.push_back(l->Value);
    EXPECT_EQ(got, want);
}

TEST_F(FocusTest, RecentSessionsSkipTheRunningOneAndShowRuins) {
    Stored(kStart - 1000, FocusStatus::Running);
    OpenTab();
    EXPECT_NE(d.FindText("Recent sessions"), nullptr);
    EXPECT_NE(d.FindText("Back to your session"), nullptr);
    EXPECT_EQ(All(All(Tab()->Root, "Card")[2], "Row").size(), 1u);  // the heading's row only
    Stored(kStart - 7200000, FocusStatus::Failed);
    d.Frames(2);
    EXPECT_NE(d.FindText("Ruin"), nullptr);
}

TEST_F(FocusTest, TheStrictSwitchAndTheThemeChooserStoreTheSettings) {
    OpenTab();
    EXPECT_TRUE(App::Settings().FocusStrict());
    ScrollDown(Tab()->Root);
    Object* sw = All(Tab()->Root, "Switch").back();
    ASSERT_TRUE(d.Tap(*sw));
    d.Frames(2);
    EXPECT_FALSE(App::Settings().FocusStrict());

    FocusScreen::PickTheme();
    d.Frames(30);
    ASSERT_TRUE(d.TapText("Night lights"));
    d.Frames(2);
    EXPECT_EQ(App::Settings().CityTheme(), "night");
    Object* city = All(Tab()->Root, "City")[0];
    EXPECT_EQ(city->Get<Image>()->Color, CityView::ThemeSky("night"));
    EXPECT_EQ(All(city, "Lot")[0]->Get<Image>()->Color, CityView::ThemeTint("night"));
}

}  // namespace
}  // namespace Tavrel::UI

namespace Tavrel::UI {
namespace {

// Signed in to the stand-in service with an approved account that has a public profile.
struct FocusLive : FocusTest {
    void SetUp() override {
        FocusTest::SetUp();
        service.AddAccount({"ann@tavrel.test", "Ann", "approved", Core::Json::ParseObject(R"({"username":"Ann"})"), ""});
        Sync& sync = App::SyncService();
        sync.StartSignIn();
        ASSERT_FALSE(opened.empty());
        sync.HandleDeepLink(service.SignIn(opened.back(), "ann@tavrel.test"));
        ASSERT_TRUE(Until([&] { return sync.Status == Sync::State::Approved && sync.HasProfile(); }));
        opened.clear();
    }
    int Gets() const { return static_cast<int>(LiveBodies("GET").size()); }
};

TEST_F(FocusLive, TheLiveCountIsAskedForAtMostOnceAMinuteAndShownAboveZero) {
    OpenTab();
    ASSERT_TRUE(Until([&] { return Gets() == 1 && FocusScreen::LiveCount == 0; }));
    EXPECT_EQ(d.FindText("0 people are focusing right now"), nullptr);
    // Someone else starts; rebuilds within the minute ask nothing.
    App::SaveSettings([](Core::SettingsV& s) { s.SetCityName("Tiny town"); });
    d.Frames(2);
    ASSERT_NE(d.FindText("Tiny town"), nullptr);
    EXPECT_EQ(Gets(), 1);
    Core::MapPtr start = Core::Json::ParseObject(R"({"state":"start","minutes":25,"endsAt":0,"room":""})");
    bool started = false;
    App::SyncService().Call("POST", "/api/app/focus/live", start, [&](bool ok, const Core::MapPtr&) { started = ok; });
    ASSERT_TRUE(Until([&] { return started; }));
    FocusScreen::LiveAt -= FocusScreen::LiveEvery + 1;  // a minute later
    App::SaveSettings([](Core::SettingsV& s) { s.SetCityName(""); });
    ASSERT_TRUE(Until([&] { return FocusScreen::LiveCount == 1; }));
    d.Frames(2);
    EXPECT_EQ(Gets(), 2);
    EXPECT_NE(d.FindText("1 people are focusing right now"), nullptr);
    // With a profile the city carries the user's name and its page is one tap away.
    EXPECT_NE(d.FindText("Ann's city"), nullptr);
    ASSERT_TRUE(d.TapText("See my city on the web"));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], service.Site() + "/en/tavrel/city/ann");
}

}  // namespace
}  // namespace Tavrel::UI
