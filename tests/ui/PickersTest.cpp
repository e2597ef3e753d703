/*
 * Drives the time, date and sound pickers as a user would and checks what they show and what they
 * answer. A test opens a sheet with a callback, finds its cells by object name, taps them through
 * the driver, then looks at the callback's value and at whether the sheet closed. Selection is
 * read from the painted colour. DatedPickers adds a host whose clock the test sets, for the cases
 * that depend on today, and the sound tests script and watch the plugin.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Native.h"
#include "core/Clock.h"
#include "core/Days.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "ShellFixture.h"
#include "ui/Modal.h"

namespace Tavrel::UI {
namespace {

using namespace Platform;
using Core::Days;

struct Pickers : ShellTest {
    void SetUp() override {
        ShellTest::SetUp();
        shell->ShowHome();
        d.Frames(1);
    }
    static std::string Text(Object* o) { return o->Find("Text")->Get<Label>()->Value; }
    // All four components must match, so the soft accent that marks today does not count as a
    // selection.
    static bool Filled(Object* cell) {
        Color c = cell->Get<Image>()->Color, a = Theme::Accent;
        return c.R == a.R && c.G == a.G && c.B == a.B && c.A == a.A;
    }
    // Indices of the accent-filled cells of that name.
    static std::vector<int> Lit(const ModalPtr& m, std::string_view name) {
        // The index carries the value: the hour itself for "H", the minute divided by 5 for "M"
        // and the day of the month less one for "D".
        std::vector<int> out;
        auto cells = All(m->Panel, name);
        for (int i = 0; i < static_cast<int>(cells.size()); ++i)
            if (Filled(cells[i])) out.push_back(i);
        return out;
    }
    // Taps the sheet's own element showing that text (the tab bar below may show it too).
    bool TapIn(const ModalPtr& m, std::string_view text) {
        for (Object* t : All(m->Panel, "Text"))
            if (t->Get<Label>()->Value == text) return d.Tap(*t);
        return false;
    }
    static std::string Shown(const ModalPtr& m) { return m->Panel->Find("Area/Scroll/Content/Time")->Get<Label>()->Value; }
};

struct TimeCase {
    const char* Name;
    int Minute;
    const char* Shown;
    int Hour;
    std::vector<int> MinuteCells;
};

TEST_F(Pickers, TheTimePickerStartsFromTheGivenMinuteBroughtIntoRange) {
    // A negative minute means no time and starts at 09:00. 1500 is 25:00 and is held at hour 23,
    // minute 0. A minute off the five-minute grid, such as the 59 of 1439, lights no minute cell.
    const TimeCase cases[] = {
        {"negative", -1, "09:00", 9, {0}},
        {"past the day", 1500, "23:00", 23, {0}},
        {"on the grid", 615, "10:15", 10, {3}},
        {"off the grid", 1439, "23:59", 23, {}},
        {"midnight", 0, "00:00", 0, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ModalPtr m = Modal::PickTime("Time", c.Minute, nullptr);
        EXPECT_EQ(Shown(m), c.Shown);
        EXPECT_EQ(Lit(m, "H"), std::vector<int>{c.Hour});
        EXPECT_EQ(Lit(m, "M"), c.MinuteCells);
        m->Close();
    }
}

struct NudgeCase {
    const char* Name;
    int Start;
    const char* Button;
    const char* Shown;
    int Picked;
    std::vector<int> MinuteCells;
};

TEST_F(Pickers, TheMinuteButtonsWrapAroundMidnight) {
    const NudgeCase cases[] = {
        {"back over midnight", 0, "\u22121", "23:59", 1439, {}},
        {"on over midnight", 1439, "+1", "00:00", 0, {0}},
        {"off the grid", 615, "+1", "10:16", 616, {}},
        {"back onto the grid", 616, "\u22121", "10:15", 615, {3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        int picked = -1;
        ModalPtr m = Modal::PickTime("Time", c.Start, [&](int v) { picked = v; });
        // Gives the sheet time to rise before it is tapped.
        d.Frames(30);
        ASSERT_TRUE(d.TapText(c.Button));
        EXPECT_EQ(Shown(m), c.Shown);
        EXPECT_EQ(Lit(m, "M"), c.MinuteCells);
        // The buttons change what is shown; the callback hears nothing until OK.
        EXPECT_EQ(picked, -1);
        ASSERT_TRUE(d.TapText("OK"));
        EXPECT_EQ(picked, c.Picked);
        EXPECT_TRUE(m->IsClosed());
    }
}

TEST_F(Pickers, HourAndMinuteCellsSetTheTimeAndRepaint) {
    int picked = -1;
    ModalPtr m = Modal::PickTime("Time", 615, [&](int v) { picked = v; });
    d.Frames(30);
    ASSERT_TRUE(d.Tap(*All(m->Panel, "H").at(7)));
    ASSERT_TRUE(d.Tap(*All(m->Panel, "M").at(11)));
    EXPECT_EQ(Shown(m), "07:55");
    EXPECT_EQ(Lit(m, "H"), std::vector<int>{7});
    ExpectColor(All(m->Panel, "H").at(7)->Find("Text")->Get<Label>()->Color, Theme::AccentInk);
    // Hour 10, lit when the sheet opened, has to lose its fill when 7 takes over.
    ExpectColor(All(m->Panel, "H").at(10)->Get<Image>()->Color, Theme::Track);
    EXPECT_EQ(Text(All(m->Panel, "M").at(11)), ":55");
    EXPECT_FALSE(m->IsClosed());
    ASSERT_TRUE(d.TapText("OK"));
    EXPECT_EQ(picked, 7 * 60 + 55);
}

TEST_F(Pickers, InPersianTheTimeAndCellsUsePersianDigits) {
    Core::Loc::Lang = "fa";
    ModalPtr m = Modal::PickTime("ساعت", 615, nullptr);
    // The cells keep their two-digit padding and the colon; only the digits change.
    EXPECT_EQ(Text(All(m->Panel, "H").at(9)), "۰۹");
    EXPECT_EQ(Text(All(m->Panel, "M").at(3)), ":۱۵");
    EXPECT_EQ(Shown(m), Core::Loc::Time(615));
}

struct MonthCase {
    const char* Name;
    const char* Lang;
    // A day within the month, not always its first: 2024-04-01 is 13 Farvardin.
    const char* Day;
    int FirstWeekday;  // of the language's week order
    // Empty cells before day 1. With Sunday as 0 it is (weekday of the 1st - FirstWeekday + 7) %
    // 7: for en March, a Friday, (5 - 1 + 7) % 7 = 4; for fa Farvardin, a Wednesday in a week from
    // Saturday, (3 - 6 + 7) % 7 = 4.
    int Pads;
    int Length;
    int Y, M;          // the month shown, in the language's calendar
    const char* FirstNumber;
};

// 2024-03-01 is a Friday, 2024-09-01 a Sunday; Farvardin 1, 1403 is 2024-03-20 (a Wednesday) and
// Mehr 1, 1403 is 2024-09-22 (a Sunday).
TEST_F(Pickers, TheMonthGridPadsToItsFirstWeekdayInTheLanguagesCalendarAndWeek) {
    const MonthCase cases[] = {
        {"fa Farvardin", "fa", "2024-04-01", 6, 4, 31, 1403, 1, "۱"},
        {"fa Mehr", "fa", "2024-09-22", 6, 1, 30, 1403, 7, "۱"},
        {"en March", "en", "2024-03-09", 1, 4, 31, 2024, 3, "1"},
        {"en September", "en", "2024-09-15", 1, 6, 30, 2024, 9, "1"},
        {"ja March", "ja", "2024-03-09", 0, 5, 31, 2024, 3, "1"},
        {"ja September", "ja", "2024-09-15", 0, 0, 30, 2024, 9, "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Core::Loc::Lang = c.Lang;
        ModalPtr m = Modal::PickDate("Date", Days::Parse(c.Day), nullptr);
        EXPECT_EQ(All(m->Panel, "Pad").size(), static_cast<std::size_t>(c.Pads));
        auto days = All(m->Panel, "D");
        ASSERT_EQ(days.size(), static_cast<std::size_t>(c.Length));
        EXPECT_EQ(Text(days[0]), c.FirstNumber);
        EXPECT_EQ(m->Panel->Find("Area/Scroll/Content/Month/Text")->Get<Label>()->Value,
                  Core::Loc::MonthLabel(c.Y, c.M));
        // The heading row has to start on the same weekday that the padding is counted from, or
        // the days would stand under the wrong letters.
        Object* weekdays = m->Panel->Find("Area/Scroll/Content/Grid/Weekdays");
        ASSERT_EQ(weekdays->ChildCount(), 7);
        EXPECT_EQ(weekdays->Child(0)->Get<Label>()->Value, Core::Loc::WeekdayLetter(c.FirstWeekday));
        m->Close();
    }
}

TEST_F(Pickers, MovingPastTheYearsEndsTurnsTheYearAndKeepsTheSelection) {
    struct Case {
        const char* Lang;
        const char* Day;
        const char* Button;
        int Y, M, Length;
    };
    // Esfand 1402 has 29 days; 1403 is a leap year.
    const Case cases[] = {
        {"en", "2024-01-10", "Prev", 2023, 12, 31},
        {"en", "2023-12-10", "Next", 2024, 1, 31},
        {"fa", "2024-03-25", "Prev", 1402, 12, 29},
        {"fa", "2025-03-10", "Next", 1404, 1, 31},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Lang) + " " + c.Day + " " + c.Button);
        Core::Loc::Lang = c.Lang;
        // Stays 0 to the end: neither turning the month nor closing the sheet reports a day.
        int picked = 0;
        ModalPtr m = Modal::PickDate("Date", Days::Parse(c.Day), [&](std::int32_t v) { picked = v; });
        d.Frames(30);
        ASSERT_TRUE(d.Tap(*m->Panel->Find(std::string("Area/Scroll/Content/Month/") + c.Button)));
        d.Frames(1);
        EXPECT_EQ(m->Panel->Find("Area/Scroll/Content/Month/Text")->Get<Label>()->Value,
                  Core::Loc::MonthLabel(c.Y, c.M));
        EXPECT_EQ(All(m->Panel, "D").size(), static_cast<std::size_t>(c.Length));
        // Selection follows the date, not the cell: 10 January does not light the tenth cell of
        // December.
        EXPECT_TRUE(Lit(m, "D").empty());  // the selected day lies in the other month
        EXPECT_FALSE(m->IsClosed());
        m->Close();
        EXPECT_EQ(picked, 0);
    }
}

// The date pickers read today from the host's clock.
struct DatedPickers : Pickers {
    // Set in the constructor because gtest calls SetUp straight after it.
    DatedPickers() { Hosted = true; }
    static constexpr std::int64_t Noon = 1710504000000;  // 2024-03-15 12:00 UTC: that day in any zone
};

TEST_F(DatedPickers, DaysBeforeTheMinimumAreDimmedAndIgnoreTapsWhileTodayStaysPickable) {
    std::int32_t today = Days::Parse("2024-03-15");
    now = Noon;
    ASSERT_EQ(App::Today(), today);
    std::optional<std::int32_t> picked;
    ModalPtr m = Modal::PickDate("Date", Days::Parse("2024-03-20"), [&](std::int32_t v) { picked = v; }, false, today);
    d.Frames(30);
    auto days = All(m->Panel, "D");
    // Index 9 is 10 March, before the minimum of the 15th; index 14 is the 15th, today and the
    // first day allowed.
    ExpectColor(days[9]->Find("Text")->Get<Label>()->Color, Theme::Soft(Theme::Muted, 0.5f));
    ExpectColor(days[14]->Get<Image>()->Color, Theme::Soft(Theme::Accent, 0.14f));  // today
    EXPECT_EQ(Lit(m, "D"), std::vector<int>{19});
    // The result is not asserted; what counts is that the sheet stays open and nothing is picked.
    d.Tap(*days[9]);
    EXPECT_FALSE(m->IsClosed());
    EXPECT_FALSE(picked);
    // A tap on an allowed day answers at once, without an OK.
    ASSERT_TRUE(d.Tap(*days[21]));
    EXPECT_EQ(picked, Days::Parse("2024-03-22"));

    picked.reset();
    now += 86400000;
    // The clock now stands on 16 March and the minimum on the 20th, yet the sheet still starts at
    // today and its button still picks it: the minimum does not hold for today.
    m = Modal::PickDate("Date", Days::Invalid, [&](std::int32_t v) { picked = v; }, false, today + 5);
    d.Frames(30);
    EXPECT_EQ(Lit(m, "D"), std::vector<int>{15});  // no date: starts at today
    ASSERT_TRUE(TapIn(m, "Today"));
    EXPECT_EQ(picked, today + 1);
}

TEST_F(DatedPickers, TheCalendarFlagMarksTheCalendarDayAsToday) {
    // Between midnight and the day-start hour the app day is still yesterday: find such an hour in
    // the device's zone.
    std::int32_t calendar = Days::Parse("2024-03-15");
    bool found = false;
    // Steps through two days in half hours, moving the fixture's own clock, which App::Today
    // reads. The increment runs once more after a hit, before the loop ends, so the line below
    // steps back to the hit.
    for (now = Noon - 86400000; now < Noon + 86400000 && !found; now += 1800000)
        found = App::Clock().CalendarDay(now) == calendar && App::Today() == calendar - 1;
    now -= 1800000;
    ASSERT_TRUE(found);
    Color soft = Theme::Soft(Theme::Accent, 0.14f);
    for (bool flag : {true, false}) {
        SCOPED_TRACE(flag);
        // The 1st is selected so that its full accent covers neither of the two cells compared,
        // the 14th and the 15th.
        ModalPtr m = Modal::PickDate("Date", Days::Parse("2024-03-01"), nullptr, false, Modal::NoDay, flag);
        auto days = All(m->Panel, "D");
        ExpectColor(days[flag ? 14 : 13]->Get<Image>()->Color, soft);
        EXPECT_EQ(days[flag ? 13 : 14]->Get<Image>()->Color.A, 0);
        m->Close();
    }
}

TEST_F(Pickers, NonePicksTheInvalidDay) {
    // Optional, so that an answer of Days::Invalid can be told from no answer.
    std::optional<std::int32_t> picked;
    ModalPtr m = Modal::PickDate("Date", 20000, [&](std::int32_t v) { picked = v; }, true);
    d.Frames(30);
    ASSERT_TRUE(d.TapText("None"));
    EXPECT_EQ(picked, Days::Invalid);
    m = Modal::PickDate("Date", 20000, nullptr);
    EXPECT_EQ(d.FindText("None"), nullptr);
}

TEST_F(Pickers, TheSoundListShowsTheAppDefaultOnlyWhenAllowed) {
    struct Case {
        const char* Name;
        std::optional<std::string> Current;
        bool AppDefault;
        std::size_t Rows;
        std::vector<int> Selected;
    };
    // The app default, where allowed, is an extra first row, so 14 rows become 15 and it stands
    // for an empty or absent choice. Without it an empty choice selects nothing, and neither does
    // a sound that has no row in the list.
    const Case cases[] = {
        {"empty with default", std::string(), true, 15, {0}},
        {"none with default", std::nullopt, true, 15, {0}},
        {"empty without default", std::string(), false, 14, {}},
        {"system default", std::string("default"), false, 14, {0}},
        {"built-in", std::string("tav_bell"), true, 15, {3}},
        {"picked before", std::string("content://media/9"), true, 15, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ModalPtr m = Modal::PickSound("Sound", c.Current, false, nullptr, c.AppDefault);
        auto rows = All(m->Panel, "Sound");
        ASSERT_EQ(rows.size(), c.Rows);
        std::vector<int> selected;
        for (int i = 0; i < static_cast<int>(rows.size()); ++i)
            if (rows[i]->Get<Image>()->Color.A > 0) selected.push_back(i);
        EXPECT_EQ(selected, c.Selected);
        // Only the app default has no preview.
        EXPECT_EQ(IconButton(rows[0], "play") == nullptr, c.AppDefault);
        EXPECT_EQ(Text(rows.back()), Core::Loc::T("sound.tav_voice_wake"));
        m->Close();
    }
}

TEST_F(Pickers, PreviewsPlayLoudOrNotAndStopHoweverTheSheetCloses) {
    std::string picked = "unset";
    ModalPtr m = Modal::PickSound("Sound", "", true, [&](std::string s) { picked = s; });
    d.Frames(30);
    auto rows = All(m->Panel, "Sound");
    ASSERT_TRUE(d.Tap(*IconButton(rows[4], "play")));
    ASSERT_EQ(plugin->Previews().size(), 1u);
    // The third argument of PickSound arrives as the preview's flag.
    EXPECT_EQ(plugin->Previews()[0], (std::pair<std::string, bool>{"tav_pop", true}));
    EXPECT_TRUE(plugin->Previewing());
    EXPECT_FALSE(m->IsClosed());
    // A tap outside the sheet closes it without an answer, and that has to silence the preview
    // too.
    d.TapAt({210, 20});
    EXPECT_TRUE(m->IsClosed());
    EXPECT_FALSE(plugin->Previewing());
    EXPECT_EQ(picked, "unset");

    m = Modal::PickSound("Sound", "", false, [&](std::string s) { picked = s; });
    d.Frames(30);
    rows = All(m->Panel, "Sound");
    d.Tap(*IconButton(rows[2], "play"));
    // Picking is the other way out: it answers with the row's sound and stops the preview as well.
    ASSERT_TRUE(d.Tap(*rows[2]));
    EXPECT_EQ(picked, "tav_chime");
    EXPECT_FALSE(plugin->Previewing());
}

TEST_F(Pickers, TheSystemPickerReportsItsAddressAndACancelLeavesTheSheetOpen) {
    std::string picked = "unset";
    // Scripted answers are used in the order given: the first tap is cancelled, the second gets a
    // sound.
    plugin->ScriptSound(std::nullopt);
    plugin->ScriptSound(Platform::DesktopPlugin::Picked{"content://media/7", "Rain"});
    ModalPtr m = Modal::PickSound("Sound", "tav_bell", false, [&](std::string s) { picked = s; });
    d.Frames(30);
    std::string more = Core::Loc::T("sound.pick");
    // The row for the system picker lies further down the list, so it must be scrolled into view
    // before it can be tapped.
    ASSERT_TRUE(d.Scroll("Canvas/Overlay/Modal/Sheet/Area/Scroll", -20));
    d.Frames(60);
    ASSERT_TRUE(d.TapText(more));
    Native::Poll();
    EXPECT_FALSE(m->IsClosed());
    EXPECT_EQ(picked, "unset");
    // The row works again after a cancel, on the same open sheet.
    ASSERT_TRUE(d.TapText(more));
    Native::Poll();
    EXPECT_TRUE(m->IsClosed());
    // The answer is the address alone, without the name that came with it.
    EXPECT_EQ(picked, "content://media/7");
}

}  // namespace
}  // namespace Tavrel::UI
