/*
 * Checks the leaderboard screen against boards kept by a test service, whose answers can be held
 * back or made to fail. SetUp fills the week's and the city's board; a test then signs in, opens
 * the screen and waits for the answer before it reads the rows. The checks cover the request that
 * was sent as well as the ranks, units and colours drawn from the reply. The screen's neighbours
 * are covered too, from the places that open it to the account and profile screens it leads to.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SocialFixture.h"
#include "platform/Image.h"
#include "ui/screens/LeaderboardScreen.h"
#include "ui/screens/ProfileScreen.h"

namespace Tavrel::UI {
namespace {

using Service::Fault;
using Entry = Service::SocialRoutes::Entry;

struct LeaderboardTest : SocialTest {
    void SetUp() override {
        SocialTest::SetUp();
        // The entries are out of order on purpose, so the ranks must come from the values. The
        // last two numbers are level and value: 12 and 940 are later read as "Level 12" and "940
        // XP". Cy has no username and gets no row, so six entries give five rows.
        social.SetBoard("week", {{"", "zed", "a1", "", 4, 80},
                                 {"ann@tavrel.test", "", "", "", 7, 310},
                                 {"", "mina", "a3", "", 12, 940},
                                 {"", "omid", "a5", "", 2, 20},
                                 {"bea@tavrel.test", "", "", "", 9, 520},
                                 {"cy@tavrel.test", "", "", "", 1, 5}});
        social.SetBoard("city", {{"", "reza", "a2", "", 6, 14}, {"ann@tavrel.test", "", "", "", 7, 3}});
    }
    // Two frames draw the screen but do not wait for the service. The result is null if another
    // screen is on top.
    LeaderboardScreen* Open(std::string_view kind = "week") {
        shell->Push(std::make_unique<LeaderboardScreen>(kind), false);
        d.Frames(2);
        return dynamic_cast<LeaderboardScreen*>(shell->Top());
    }
    // First lets the service's answer come in, then runs frames so that the screen is drawn from
    // it.
    void Loaded() {
        Settle();
        d.Frames(2);
    }
    // The board's rows as shown, top to bottom.
    std::vector<Platform::Object*> Rows() {
        // Without a board object the list stays empty, so a screen that is still loading reads as
        // having no rows. Children with other names are passed over.
        std::vector<Platform::Object*> rows;
        Platform::Object* board = Top().Find("Area/Scroll/Content/Board");
        if (!board) return rows;
        for (int i = 0; i < board->ChildCount(); ++i)
            if (board->Child(i)->Name() == "Entry") rows.push_back(board->Child(i));
        return rows;
    }
    // The path must lead to a label in the row, since the result is used without a check.
    static std::string Text(Platform::Object* row, std::string_view path) {
        return row->Find(path)->Get<Platform::Label>()->Value;
    }
};

TEST_F(LeaderboardTest, KindsOutsideTheFourShowTheWeek) {
    struct Case {
        const char* Asked;
        const char* Shown;
    } cases[] = {{"week", "week"}, {"all", "all"}, {"focus", "focus"}, {"city", "city"},
                 {"month", "week"}, {"", "week"}, {"Focus", "week"}};
    // The names are matched exactly: "Focus" with a capital is not one of the four and falls back
    // to the week. No screen has to be pushed for this, as the constructor already settles the
    // kind.
    for (const Case& c : cases) EXPECT_EQ(LeaderboardScreen(c.Asked).Kind(), c.Shown) << c.Asked;
}

TEST_F(LeaderboardTest, ValuesReadAsTheBoardCountsThem) {
    // Focus values are minutes: 125 = 2 * 60 + 5 gives "2 h 5 min". Minutes are left out when they
    // are 0, but the hours stay even at 0. Fractions are cut off, not rounded, so 59.5 shows 59
    // minutes and 99.9 shows 99 XP.
    struct Case {
        const char* Kind;
        double Value;
        const char* Text;
    } cases[] = {
        {"focus", 125, "2 h 5 min"},   {"focus", 120, "2 h"},        {"focus", 45, "0 h 45 min"},
        {"focus", 59.5, "0 h 59 min"}, {"focus", 0, "0 h"},          {"week", 1234, "1,234 XP"},
        {"all", 99.9, "99 XP"},        {"city", 7, "7 buildings"},  {"city", 7.8, "7 buildings"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LeaderboardScreen(c.Kind).Value(c.Value), c.Text) << c.Kind << " " << c.Value;
}

TEST_F(LeaderboardTest, SignedOutInvitesToSignInAndAsksNothing) {
    Open();
    EXPECT_TRUE(Shows(Top(), "Sign in to join the leaderboard."));
    EXPECT_FALSE(Shows(Top(), "Your rank: 2 · 310 XP"));
    Tap("Sign in");
    d.Frames(2);
    EXPECT_EQ(shell->Top()->Name(), "AccountScreen");
    // Read at the end, so it covers both the opening of the screen and the way to the account
    // screen.
    EXPECT_EQ(service.Count("/api/app/board"), 0);
}

TEST_F(LeaderboardTest, RanksAreColouredAndTheOwnRowIsTinted) {
    SignIn();
    Open();
    Loaded();
    EXPECT_EQ(Bodies("/api/app/board").size(), 1u);
    // Looks at the newest request, which is the one the screen sent on opening.
    EXPECT_EQ(service.Requests().back().Target, "/Tavrel/api/app/board?kind=week&limit=50");
    EXPECT_TRUE(Shows(Top(), "Your rank: 3 · 310 XP"));
    EXPECT_FALSE(Top().Find("Area/Scroll/Content/PickName")) << "Ann has a username";
    auto rows = Rows();
    // Five rows are also what the loop below relies on, as it reads one expected case for each
    // row.
    ASSERT_EQ(rows.size(), 5u);
    // The order follows from the values 940, 520, 310, 80 and 20. The first three ranks have a
    // colour of their own and the larger size, while the others are muted and small.
    struct Case {
        const char* Name;
        Platform::Color Color;
        float Size;
        bool Own;
    } cases[] = {
        {"mina", Theme::Gold, 18, false},      {"bea", Theme::Hex("#B8C2CC"), 18, false},
        {"ann", Theme::Hex("#D08B5B"), 18, true}, {"zed", Theme::Muted, 15, false},
        {"omid", Theme::Muted, 15, false},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Text(rows[i], "Who/Name"), c.Name);
        auto* rank = rows[i]->Find("Rank")->Get<Platform::Label>();
        EXPECT_EQ(rank->Value, std::to_string(i + 1));
        EXPECT_TRUE(SameRgb(rank->Color, c.Color));
        EXPECT_EQ(rank->FontSize, c.Size);
        Platform::Color back = rows[i]->Get<Platform::Image>()->Color;
        // The account signed in by default is Ann's, so only her row gets the tint and the others
        // stay fully clear.
        EXPECT_EQ(back, c.Own ? Theme::Soft(Theme::Accent, 0.14f) : Platform::Color::Clear());
    }
    EXPECT_EQ(Text(rows[0], "Value"), "940 XP");
    EXPECT_EQ(Text(rows[0], "Who/Text"), "Level 12");
    Tap("Full board on the web");
    EXPECT_EQ(opened.back(), service.Site() + "/en/tavrel/leaderboard");
}

TEST_F(LeaderboardTest, SwitchingBoardsShowsLoadingAndDropsTheLateReply) {
    SignIn();
    // The two faults are used up in turn, one for each request, so both answers are held until
    // Release.
    service.FailNext("/api/app/board", Fault::Held(10));  // the week's answer comes late
    service.FailNext("/api/app/board", Fault::Held(10));  // and the city's waits too
    Open();
    d.Frames(3);
    // The tab changes while the week's request is still waiting, which is what makes its answer
    // late.
    Tap("Cities");
    d.Frames(2);
    auto* screen = dynamic_cast<LeaderboardScreen*>(shell->Top());
    // The kind changes at once and the old rows go with it, so no value of one board can be read
    // as part of the other.
    EXPECT_EQ(screen->Kind(), "city");
    EXPECT_TRUE(Shows(Top(), "Loading…"));
    EXPECT_TRUE(Rows().empty());
    // Both requests wait at the service before it lets them go.
    ASSERT_TRUE(Until([&] { return service.Count("/api/app/board") == 2; }));
    service.Release();
    Loaded();
    EXPECT_FALSE(Shows(Top(), "Loading…"));
    auto rows = Rows();
    // The city has two rows and the week five, so the number of rows already tells whose answer
    // was drawn.
    ASSERT_EQ(rows.size(), 2u) << "the city board, not the week's";
    EXPECT_EQ(Text(rows[0], "Value"), "14 buildings");
    EXPECT_TRUE(Shows(Top(), "Your rank: 2 · 3 buildings"));
}

TEST_F(LeaderboardTest, EachTabAsksForItsBoardAndShowsItsUnit) {
    social.SetBoard("all", {{"", "mina", "a3", "", 12, 1234}, {"ann@tavrel.test", "", "", "", 7, 980}});
    // The values cover hours with minutes, full hours and less than one hour, all as they come out
    // in the rows.
    social.SetBoard("focus", {{"", "mina", "a3", "", 12, 125},
                              {"", "zed", "a1", "", 4, 120},
                              {"ann@tavrel.test", "", "", "", 7, 45}});
    SignIn();
    Open();
    Loaded();
    struct Case {
        const char* Tab;
        const char* Kind;
        std::vector<std::string> Values;
        const char* You;
    } cases[] = {
        {"All time", "all", {"1,234 XP", "980 XP"}, "Your rank: 2 · 980 XP"},
        {"Focus", "focus", {"2 h 5 min", "2 h", "0 h 45 min"}, "Your rank: 3 · 0 h 45 min"},
        {"Cities", "city", {"14 buildings", "3 buildings"}, "Your rank: 2 · 3 buildings"},
        {"This week", "week", {"940 XP", "520 XP", "310 XP", "80 XP", "20 XP"}, "Your rank: 3 · 310 XP"},
    };
    // The screen opens on the week, so that tab comes last; tapped first, it would not be a change
    // of board.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Tab);
        Tap(c.Tab);
        Loaded();
        // The newest request must name the tapped board. For the week this means that coming back
        // to a board loaded before asks the service again.
        EXPECT_EQ(service.Requests().back().Target,
                  std::string("/Tavrel/api/app/board?kind=") + c.Kind + "&limit=50");
        std::vector<std::string> values;
        for (Platform::Object* row : Rows()) values.push_back(Text(row, "Value"));
        EXPECT_EQ(values, c.Values);
        EXPECT_TRUE(Shows(Top(), c.You));
    }
}

TEST_F(LeaderboardTest, AFailureOffersRetryAndAnEmptyBoardSaysSo) {
    SignIn();
    // Only the next request fails, so the retry gets a real answer. SetUp gives the focus board no
    // entries, which makes that answer an empty board.
    service.FailNext("/api/app/board", Fault::Code(503, R"({"ok":false,"error":"busy"})"));
    Open("focus");
    Loaded();
    EXPECT_TRUE(Shows(Top(), "Couldn’t load the leaderboard."));
    Tap("Try again");
    Loaded();
    EXPECT_FALSE(Shows(Top(), "Couldn’t load the leaderboard."));
    EXPECT_TRUE(Shows(Top(), "No one here yet. Be the first!"));
    EXPECT_FALSE(Shows(Top(), "Full board on the web")) << "no web link under an empty board";
    EXPECT_FALSE(Top().Find("Area/Scroll/Content/YourRank")) << "not ranked";
}

TEST_F(LeaderboardTest, WithoutAUsernameTheBoardAsksForOne) {
    // Cy is on the week's board with a value but without a username, the one case in which the
    // screen asks for a name.
    SignIn("cy@tavrel.test");
    Open();
    Loaded();
    ASSERT_NE(Top().Find("Area/Scroll/Content/PickName"), nullptr);
    EXPECT_TRUE(Shows(Top(), "Choose a username to appear on the board."));
    EXPECT_EQ(Rows().size(), 5u) << "Cy is not listed";
    Tap("Public profile");
    d.Frames(2);
    EXPECT_EQ(shell->Top()->Name(), "ProfileScreen");
}

TEST_F(LeaderboardTest, UsernamesFromTheServiceOpenNoTags) {
    social.SetBoard("all", {{"", "<color=red>boss</color>", "a1", "", 3, 50}});
    SignIn();
    Open("all");
    Loaded();
    auto rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    // The angle brackets are swapped for similar quotation marks. The name stays readable, but the
    // label finds no tag in it that could change the colour.
    EXPECT_EQ(Text(rows[0], "Who/Name"), "\u2039color=red\u203Aboss\u2039/color\u203A");
}

TEST_F(LeaderboardTest, TheFocusTabOpensTheFocusBoard) {
    SignIn();
    shell->SwitchTab("focus");
    d.Frames(3);
    Platform::Object* trophy = Top().Find("Header/IconButton");
    ASSERT_NE(trophy, nullptr);
    ASSERT_TRUE(d.Tap(*trophy));
    d.Frames(2);
    auto* board = dynamic_cast<LeaderboardScreen*>(shell->Top());
    ASSERT_NE(board, nullptr);
    // Coming from the focus tab, the screen must open on that board and not on the week it uses by
    // default.
    EXPECT_EQ(board->Kind(), "focus");
}

TEST_F(LeaderboardTest, MoreOpensTheRealScreens) {
    shell->SwitchTab("more");
    d.Frames(3);
    TapBelow("Leaderboard");
    d.Frames(2);
    auto* board = dynamic_cast<LeaderboardScreen*>(shell->Top());
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->Kind(), "week");
    shell->Pop();
    // Gives the closed screen time to leave before the next row is tapped.
    d.Seconds(0.5);
    TapBelow("Public profile");
    d.Frames(2);
    EXPECT_NE(dynamic_cast<ProfileScreen*>(shell->Top()), nullptr);
}

// The board as it looks with data, in both directions.
TEST_F(LeaderboardTest, Pictures) {
    SignIn();
    for (const char* lang : {"fa", "en"}) {
        Look(lang);
        Open();
        Loaded();
        Shot(std::string("leaderboard-") + lang);
        // Takes the screen off again, so the second language starts from the same place as the
        // first.
        shell->Pop();
        d.Seconds(0.5);
    }
}

}  // namespace
}  // namespace Tavrel::UI
