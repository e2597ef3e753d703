/*
 * Fills the database with experience, freezes, focus sessions and completions on days counted back
 * from today, opens the statistics screen and searches its object tree for the texts, colours and
 * cells that should follow. The data goes in before the screen is opened. Objects are found by
 * name or by text below the top screen, and a climb from a text to its enclosing tile or row ties
 * a value to its caption or icon. Today is 10 March 2026, except in the leap-year fixture, which
 * moves the clock before the app boots.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Ids.h"
#include "core/Kinds.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "rules/Stats.h"
#include "ui/screens/DayScreen.h"
#include "ui/screens/StatsScreen.h"
#include "ScreenFixture.h"

namespace Tavrel::UI {
namespace {

struct StatsScreenTest : ScreenTest {
    void SetUp() override {
        ScreenTest::SetUp();
        Look("en");
    }
    void OpenStats() { Open(std::make_unique<StatsScreen>()); }
    // Experience on a day and nothing else.
    void XpOn(std::int32_t day, std::int32_t xp) {
        // The id is made of the day and the amount, so 40 and 60 on one day are two documents,
        // while the same amount twice on one day gives the same id again.
        auto doc = std::make_shared<Core::Doc>("bonus", "b_gift_" + Key(day) + "_" + std::to_string(xp));
        Core::BonusV b(doc);
        b.SetType("gift");
        b.SetDayKey(Key(day));
        b.SetXp(xp);
        App::Db().Put(doc, now);
    }
    void Freeze(std::int32_t day) {
        // The id comes from the day alone, so a day has one freeze document however often this is
        // called.
        auto doc = std::make_shared<Core::Doc>(std::string(Core::Kinds::Freeze), Core::Ids::Freeze(day));
        doc->Data->Set("day", Core::Json(Key(day)));
        App::Db().Put(doc, now);
    }
    void Focus(std::int32_t minutes, std::string id) {
        Core::DocPtr doc = std::make_shared<Core::Doc>(std::string(Core::Kinds::Focus), std::move(id));
        // The session counts for today and is already done; callers pass different ids to get
        // separate sessions.
        Core::FocusV f(doc);
        f.SetMinutes(minutes);
        f.SetStatus("done");
        f.SetDayKey(Key(Today()));
        App::Db().Put(doc, now);
    }
    // The calendar cell of the day of the month shown.
    Platform::Image* Cell(int dayOfMonth) {
        // Null when the month has no such day or the scroll area is not found, since Grids accepts
        // a null root. The other children of a grid, the blanks named Pad, are passed over by
        // name.
        Platform::Object* days = shell->Top()->Root->Find("Area/Scroll");
        for (Platform::Object* grid : Grids(days, "Days"))
            for (int i = 0; i < grid->ChildCount(); ++i) {
                Platform::Object* c = grid->Child(i);
                if (c->Name() == "D" && TextIn(c, std::to_string(dayOfMonth))) return c->Get<Platform::Image>();
            }
        return nullptr;
    }
    // Collects every object of that name, the root included, parents before children. It goes on
    // below a match, so nested ones are found too. Nothing but the name is compared, which lets
    // Named use it for tiles, charts and arrows as well.
    static std::vector<Platform::Object*> Grids(Platform::Object* under, std::string_view name) {
        std::vector<Platform::Object*> out;
        if (!under) return out;
        if (under->Name() == name) out.push_back(under);
        for (int i = 0; i < under->ChildCount(); ++i)
            for (Platform::Object* o : Grids(under->Child(i), name)) out.push_back(o);
        return out;
    }
    // Looks for a prefix because the full line varies with the data, as in "Best month: March 2026
    // (40 XP)". A hidden object ends the search of its branch, so a label that exists but is
    // switched off counts as absent. The root must not be null.
    static bool AnyStarting(Platform::Object* under, std::string_view prefix) {
        if (!under->ActiveInHierarchy()) return false;
        if (auto* l = under->Get<Platform::Label>(); l && l->Text().starts_with(prefix)) return true;
        for (int i = 0; i < under->ChildCount(); ++i)
            if (AnyStarting(under->Child(i), prefix)) return true;
        return false;
    }
    // The first match in tree order, parents before children, or null.
    Platform::Object* Named(std::string_view name) {
        auto all = Grids(shell->Top()->Root, name);
        return all.empty() ? nullptr : all.front();
    }
};

TEST_F(StatsScreenTest, ChangeAgainstLastMonthsSameDay) {
    struct Case {
        const char* Name;
        std::int64_t This, Last;
        const char* Text;
        bool Behind;
    };
    // The change is measured against last month: (30 - 60) / 60 gives -50% and (90 - 60) / 60
    // gives +50%. Last month at zero has no such ratio, so any gain reads +100% and none +0%. The
    // minus is the sign U+2212, not a hyphen.
    const Case cases[] = {
        {"after an empty month, some XP", 40, 0, "+100%", false},
        {"both empty", 0, 0, "+0%", false},
        {"half of last month", 30, 60, "\u221250%", true},
        {"half as much again", 90, 60, "+50%", false},
        {"level", 60, 60, "+0%", false},
    };
    for (const Case& c : cases) {
        StatsScreen::Change change = StatsScreen::ChangeOf(c.This, c.Last);
        EXPECT_EQ(change.Text, c.Text) << c.Name;
        EXPECT_EQ(change.Behind, c.Behind) << c.Name;
    }
}

TEST_F(StatsScreenTest, AMonthAfterAnEmptyOneReadsAheadWithItsBestMonth) {
    // 9 March, so the 40 XP fall in this month and February stays empty.
    XpOn(Today() - 1, 40);
    OpenStats();
    Platform::Object* tiles = Named("Tiles");
    ASSERT_NE(tiles, nullptr);
    EXPECT_NE(TextIn(tiles, "+100%"), nullptr);
    EXPECT_NE(TextIn(tiles, "40"), nullptr);
    Platform::Object* verdict = d.FindText("Ahead of last month \u2014 keep it up!");
    ASSERT_NE(verdict, nullptr);
    EXPECT_EQ(verdict->Get<Platform::Label>()->Color, Theme::Ok);
    EXPECT_TRUE(Shows("Best month: March 2026 (40 XP)"));
}

TEST_F(StatsScreenTest, NoExperienceEverHidesTheBestMonth) {
    OpenStats();
    EXPECT_NE(TextIn(Named("Tiles"), "+0%"), nullptr);
    EXPECT_FALSE(AnyStarting(shell->Top()->Root, "Best month"));
}

TEST_F(StatsScreenTest, LevelWithLastMonthHasNoVerdict) {
    struct Case {
        const char* Name;
        std::int32_t LastBack, ThisXp;  // LastBack: days back of last month's XP, 0 for none
    };
    // Both cases share one database, so the empty one has to run first. Then 28 days back is 10
    // February, the same day of last month, and 60 XP there stand against 60 today.
    const Case cases[] = {{"no experience in either", 0, 0}, {"the same XP", 28, 60}};
    for (const Case& c : cases) {
        if (c.LastBack) XpOn(Today() - c.LastBack, c.ThisXp);
        if (c.ThisXp) XpOn(Today(), c.ThisXp);
        OpenStats();
        EXPECT_FALSE(AnyStarting(shell->Top()->Root, "Ahead of last month")) << c.Name;
        EXPECT_FALSE(AnyStarting(shell->Top()->Root, "Behind last month")) << c.Name;
        // Leaves the screen so that the next case opens a new one on its own data.
        shell->Back();
        d.Frames(2);
    }
}

TEST_F(StatsScreenTest, PushedOverTheHubItHasAWayBackAndNoTabBar) {
    OpenStats();
    Platform::Object* header = shell->Top()->Root->Find("Header");
    ASSERT_NE(header, nullptr);
    EXPECT_NE(header->Find("IconButton"), nullptr);
    EXPECT_FALSE(shell->Tabs()->ActiveSelf());
    shell->Back();
    d.Frames(2);
    EXPECT_EQ(shell->Top()->Name(), "MoreScreen");

    shell->SwitchTab("stats");  // as the root of its own tab
    d.Frames(2);
    header = shell->Top()->Root->Find("Header");
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->Find("IconButton"), nullptr);
    EXPECT_TRUE(shell->Tabs()->ActiveSelf());
}

TEST_F(StatsScreenTest, BehindLastMonthIsAWarning) {
    XpOn(Today() - 28, 60);  // 10 February, before the same day of last month
    // 30 XP against last month's 60 is the -50% looked for below.
    XpOn(Today(), 30);
    OpenStats();
    Platform::Object* tiles = Named("Tiles");
    EXPECT_NE(TextIn(tiles, "\u221250%"), nullptr);
    Platform::Object* verdict = d.FindText("Behind last month \u2014 you can still catch up.");
    if (!verdict) verdict = Up(d.FindText("\u221250%"), "Stat");
    ASSERT_NE(verdict, nullptr);
    // The same text might stand elsewhere, so the search stays inside the tiles, then climbs from
    // the text to its Stat to reach the icon next to it.
    Platform::Object* change = Up(TextIn(tiles, "\u221250%"), "Stat");
    ASSERT_NE(change, nullptr);
    Platform::Object* icon = change->Find("Row/Icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->Get<Platform::Image>()->Color, Theme::Warn);
}

TEST_F(StatsScreenTest, FocusMinutesShowAsHoursWithOneDecimal) {
    // Two sessions of 45 minutes make 90, which is 1.5 hours; whole hours would lose the half.
    Focus(45, "fo_1");
    Focus(45, "fo_2");
    OpenStats();
    Platform::Object* counts = Named("Counts");
    ASSERT_NE(counts, nullptr);
    EXPECT_NE(Up(TextIn(counts, "1.5"), "Stat"), nullptr);
    EXPECT_NE(TextIn(Up(TextIn(counts, "1.5"), "Stat"), "Focus hours"), nullptr);
}

TEST_F(StatsScreenTest, CalendarDaysAreColouredByTheirResult) {
    // This is the only task, so a day's count is out of one, as in the 0/1 checked at the end.
    Core::TaskV t = AddTask("Stretch");
    // 2026-03-10 is today. 3 March: frozen although its perfect bonus lives; 4 March: done, its
    // perfect bonus deleted (lost); 5 March: nothing done; 6 March: half done of two.
    for (int back : {7, 6}) App::Engine().Complete(t, Today() - back);
    Freeze(Today() - 7);
    PerfectDay(Today() - 7);
    PerfectDay(Today() - 6);
    // The bonus has to be put before it is deleted: the case is a day that had its perfect bonus
    // and lost it, not one that never had it.
    App::Db().Delete("bonus", Core::Ids::Bonus("perfect", Key(Today() - 6)), now);
    OpenStats();

    struct Case {
        const char* Name;
        int Day;
        Platform::Color Fill;
    };
    // Today and 5 March both have nothing done, yet only the past day is tinted as bad: today can
    // still be finished.
    const Case cases[] = {
        {"frozen beats a live perfect bonus", 3, Theme::Soft(Theme::Sky, 0.5f)},
        {"lost bonus, all done: good", 4, Theme::Soft(Theme::Ok, 0.7f)},
        {"past, nothing done", 5, Theme::Soft(Theme::Bad, 0.12f)},
        {"today, nothing done yet", 10, Platform::Color::Clear()},
        {"future", 20, Platform::Color::Clear()},
    };
    for (const Case& c : cases) {
        Platform::Image* cell = Cell(c.Day);
        ASSERT_NE(cell, nullptr) << c.Name;
        EXPECT_EQ(cell->Color, c.Fill) << c.Name;
    }
    EXPECT_NE(TextIn(&Cell(5)->Owner(), "0/1"), nullptr);
    EXPECT_EQ(TextIn(&Cell(20)->Owner(), "0/1"), nullptr);  // no count on days still to come
    EXPECT_NE(Cell(10)->Owner().Find("Today"), nullptr);
}

TEST_F(StatsScreenTest, AFutureDayStillOpensItsDayScreen) {
    OpenStats();
    // The tap needs the cell within the visible part of the scroll area.
    ScrollBy(-30);  // to the bottom, the calendar's last rows in view
    ASSERT_TRUE(d.Tap(Cell(20)->Owner()));
    d.Frames(3);
    auto* day = Top<DayScreen>();
    ASSERT_NE(day, nullptr);
    EXPECT_EQ(day->Day(), Today() + 10);
}

TEST_F(StatsScreenTest, TheFirstDaySitsUnderItsWeekday) {
    struct Case {
        const char* Lang;
        int Shift;
        int Pads;
    };
    // Pads are the blanks before day 1, one for each weekday ahead of it. With Saturday first, a
    // Tuesday has Saturday, Sunday and Monday before it, so 3; a Saturday has none. Shift is the
    // number of presses on Next from the current month.
    const Case cases[] = {
        {"en", 0, 6},  // 1 March 2026, a Sunday, ends the Monday-first week
        {"fa", 0, 6},  // 1 Esfand 1404 is Friday 20 February, the last of a Saturday-first week
        {"fa", 1, 0},  // 1 Farvardin 1405, Saturday 21 March
        {"fa", 2, 3},  // 1 Ordibehesht 1405, Tuesday 21 April
    };
    for (const Case& c : cases) {
        Look(c.Lang);
        Open(std::make_unique<StatsScreen>());
        ScrollBy(-8);
        for (int i = 0; i < c.Shift; ++i) {
            // The arrow is looked up again for each press, so no pointer is kept across the frames
            // in between.
            d.Tap(*Named("Next"));
            d.Frames(2);
        }
        Platform::Object* days = Named("Days");
        ASSERT_NE(days, nullptr);
        int pads = 0;
        for (int i = 0; i < days->ChildCount(); ++i) pads += days->Child(i)->Name() == "Pad";
        EXPECT_EQ(pads, c.Pads) << c.Lang << " +" << c.Shift;
    }
}

TEST_F(StatsScreenTest, ArrowsLeafThroughMonthsWithoutLimit) {
    OpenStats();
    EXPECT_TRUE(Shows("March 2026"));
    ScrollBy(-8);  // the calendar card into view
    ASSERT_NE(Named("Next"), nullptr);
    // Twelve presses cross the turn of the year and end on the same month of 2027; one press back
    // then has to land on February.
    for (int i = 0; i < 12; ++i) {
        d.Tap(*Named("Next"));
        d.Frames(2);
    }
    EXPECT_TRUE(Shows("March 2027"));
    d.Tap(*Named("Prev"));
    d.Frames(2);
    EXPECT_TRUE(Shows("February 2027"));
}

TEST_F(StatsScreenTest, PerTaskRowsLeaveOutOneOffTasks) {
    AddTask("Stretch");
    Core::DocPtr doc = App::Engine().NewDoc("task", "t");
    Core::TaskV once(doc);
    once.SetTitle("Post the letter");
    // The one-off schedule is what keeps this task out of the rows; Stretch, added without it,
    // shows that the list itself is there.
    once.SetScheduleKindValue(std::string(Core::ScheduleKind::Once));
    App::Engine().Save(doc);
    OpenStats();
    Platform::Object* row = Up(d.FindText("Stretch"), "TaskRow");
    ASSERT_NE(row, nullptr);
    EXPECT_NE(TextIn(row, "0%"), nullptr);  // no streak: the percentage alone
    EXPECT_FALSE(Shows("Post the letter"));
}

// 29 February 2028 follows a 31-day January.
struct LeapStatsTest : StatsScreenTest {
    void SetUp() override {
        // Has to come before the base SetUp, which boots the app on this clock.
        now = 1833789600000;  // 2028-02-10 10:00 UTC
        StatsScreenTest::SetUp();
    }
};

TEST_F(LeapStatsTest, TwentyNineDaysAfterThirtyOneGiveThirtyOneBars) {
    // Experience on the last two days of January gives the columns beyond February's end something
    // to show.
    XpOn(Today() - 10, 20);  // 31 January
    XpOn(Today() - 11, 10);  // 30 January
    XpOn(Today(), 5);
    OpenStats();
    Platform::Object* chart = Named("Chart");
    ASSERT_NE(chart, nullptr);
    Platform::Object* bars = chart->Find("Bars");
    Platform::Object* labels = chart->Find("Labels");
    // One column for each day of the longer month: 31 for January, although February has 29.
    ASSERT_EQ(bars->ChildCount(), 31);
    ASSERT_EQ(labels->ChildCount(), 31);
    // Columns 29 and 30 stand for the 30th and 31st, which February 2028 lacks, so they hold last
    // month's Ghost but no Bar of this month.
    for (int i = 29; i < 31; ++i) {
        EXPECT_EQ(bars->Child(i)->Find("Bar"), nullptr) << i;
        EXPECT_NE(bars->Child(i)->Find("Ghost"), nullptr) << i;
    }
    // Column 9 is the 10th, today, with its 5 XP.
    EXPECT_NE(bars->Child(9)->Find("Bar"), nullptr);
    for (int i = 0; i < 31; ++i) {
        // Every fifth column carries a number, counted from the first: 1, 6, 11, 16, 21, 26 and
        // 31. The others still have a label, with empty text.
        std::string want = i % 5 == 0 ? std::to_string(i + 1) : "";
        EXPECT_NE(TextIn(labels->Child(i), want), nullptr) << i;
    }
}

// Checks that the screenshots can be written, not what they look like; the pictures are for the
// eye.
TEST_F(StatsScreenTest, Pictures) {
    Core::TaskV t = AddTask("Stretch");
    AddTask("Read");
    // Completions on 9, 8, 7, 5 and 2 March leave a gap on the 6th, which the freeze below falls
    // on, so the calendar shows several kinds of day at once.
    for (int back : {1, 2, 3, 5, 8}) App::Engine().Complete(t, Today() - back);
    Freeze(Today() - 4);
    PerfectDay(Today() - 2);
    XpOn(Today() - 20, 120);
    Focus(50, "fo_1");
    for (const char* lang : {"fa", "en"}) {
        Look(lang);
        OpenStats();
        d.Seconds(0.5);
        EXPECT_TRUE(d.Screenshot(Picture(std::string("stats-") + lang + "-top.png")));
        ScrollBy(-6);
        d.Seconds(0.5);
        EXPECT_TRUE(d.Screenshot(Picture(std::string("stats-") + lang + "-calendar.png")));
        ScrollBy(-30);
        d.Seconds(0.5);
        EXPECT_TRUE(d.Screenshot(Picture(std::string("stats-") + lang + "-tasks.png")));
    }
}

}  // namespace
}  // namespace Tavrel::UI
