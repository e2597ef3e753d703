/*
 * Exercises the streak tab, its editor and its urge and slip sheets from the taps down to the
 * stored records. Tests put trackers and slips in the store as JSON, open the tab, scroll to an
 * element and tap it, then read both the screen and the database. Text entry follows a fixed
 * order: script the answer, tap the field, then let the host's poll deliver it. Sheets sit on the
 * shell's overlay rather than on the screen, so they are searched for separately. The clock starts
 * at 09:00 on June 1 and moves only when a test moves it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VessaFixture.h"
#include "core/BonusV.h"
#include "core/Json.h"
#include "core/QuitV.h"
#include "core/SlipV.h"
#include "core/UrgeV.h"
#include "rules/Quits.h"
#include "ui/Modal.h"
#include "ui/screens/QuitEditor.h"
#include "ui/screens/VessaScreen.h"

namespace Tavrel::UI {
namespace {

using namespace Platform;
using Core::Loc;

struct VessaTab : VessaTest {
    // The tab, with the milestones already reached granted beforehand, so that no celebration
    // covers it.
    void Open() {
        App::Engine().CheckQuitMilestones();
        Show();
    }
    // Used directly by a test that wants the tab itself to grant the bonuses.
    void Show() {
        shell->SwitchTab("vessa");
        Frames(5);
    }
    Object* Screen() const { return shell->Top()->Root; }
    // The first live element of that name on the top screen.
    Object* Named(std::string_view name) const {
        auto found = All(Screen(), name);
        return found.empty() ? nullptr : found[0];
    }
    // Null when another kind of screen is on top, so this and Editor also tell which of the two is
    // showing.
    VessaScreen* Vessa() const { return dynamic_cast<VessaScreen*>(shell->Top()); }
    QuitEditor* Editor() const { return dynamic_cast<QuitEditor*>(shell->Top()); }
    // A tracker whose streak began at start (Unix ms).
    Core::QuitV Quit(const std::string& id, const std::string& title, std::int64_t start,
                     const std::string& more = "") {
        // The pieces are joined unescaped, and `more` has to begin with its own comma. Trackers
        // are made not discreet here; one created in the editor starts out discreet.
        return Core::QuitV(Store("quit", id,
                               R"({"title":")" + title + R"(","start":)" + std::to_string(start) +
                                   R"(,"discreet":false)" + more + "}"));
    }
    void Slip(const std::string& quitId, std::int64_t at, const std::string& trigger = "") {
        // The id comes from the time, so two slips at the same millisecond would share one record.
        Store("slip", "s_" + std::to_string(at), R"({"quitId":")" + quitId + R"(","at":)" + std::to_string(at) +
                                                    R"(,"trigger":")" + trigger + R"("})");
    }
    std::vector<std::string> Bonuses() const {
        std::vector<std::string> ids;
        // Other bonuses may be in the store too; the prefix keeps just those for trackers.
        for (const Core::DocPtr& doc : App::Db().All("bonus"))
            if (doc->Id.starts_with("b_quit_")) ids.push_back(doc->Id);
        return ids;
    }
    // On the date picker that is opening: the day cell of that index, then on the time picker
    // that follows, the hour cell and OK.
    bool PickDayAndHour(int day, int hour) {
        // Each picker needs frames to open before its cells can be found. Indexes start at 0, so
        // day 2 is the third of the month, and an index past the end gives false instead of a
        // crash.
        Frames(30);
        auto days = All(SheetPanel(), "D");
        if (day >= static_cast<int>(days.size()) || !Reveal(*days[static_cast<std::size_t>(day)])) return false;
        Frames(30);
        auto hours = All(SheetPanel(), "H");
        if (hour >= static_cast<int>(hours.size()) || !Reveal(*hours[static_cast<std::size_t>(hour)])) return false;
        bool ok = RevealText(Loc::T("ok"));
        Frames(30);
        return ok;
    }
    // The field boxes of the open sheet or the top screen, in tree order.
    std::vector<Object*> Boxes(Object* under) const { return All(under, "Box"); }
    Object* SheetPanel() const {
        // The last sheet in tree order is the one opened on top. Once a picker opens over a sheet,
        // this no longer gives the sheet below it.
        auto sheets = All(shell->Overlay, "Sheet");
        return sheets.empty() ? nullptr : sheets.back();
    }
};

TEST_F(VessaTab, WithoutTrackersOnlyTheWelcomeShowsAndAnExampleOpensAFilledEditor) {
    Store("quit", "q_old", R"({"title":"Old","archived":true})");
    Open();
    // Comes first because the remaining checks would mean little on another screen.
    ASSERT_NE(Vessa(), nullptr);
    EXPECT_EQ(All(Screen(), "Welcome").size(), 1u);  // archived trackers alone count as none
    EXPECT_EQ(All(Screen(), "Example").size(), 8u);
    EXPECT_TRUE(All(Screen(), "Streak").empty());
    EXPECT_TRUE(Bonuses().empty());

    ASSERT_TRUE(RevealText(Loc::T("q.ex.sugar")));
    Frames(40);
    ASSERT_NE(Editor(), nullptr);
    const Core::QuitV& q = Editor()->Draft();
    EXPECT_TRUE(Editor()->IsNew());
    EXPECT_EQ(q.Title(), Loc::T("q.ex.sugar"));
    EXPECT_EQ(q.Icon(), "candy-off");
    EXPECT_EQ(q.Color(), "#5FD0FF");
    EXPECT_EQ(q.Start(), now);
    EXPECT_EQ(q.GoalDays(), 30);
    EXPECT_TRUE(q.Discreet());
    EXPECT_TRUE(q.OnHome());
    EXPECT_EQ(q.Order(), 1);  // the archived tracker counts
    EXPECT_EQ(q.Id().rfind("q_", 0), 0u);
    EXPECT_EQ(App::Db().Get("quit", q.Id()), nullptr);  // nothing stored before saving

    // Copied because q refers to the draft inside the editor, which is gone once saving closes it.
    std::string id = q.Id();
    ASSERT_TRUE(RevealText(Loc::T("save")));
    Frames(40);
    // A depth of 1 means the editor was popped and the tab is on top again.
    EXPECT_EQ(shell->Depth(), 1);
    ASSERT_NE(App::Db().Get("quit", id), nullptr);
    EXPECT_EQ(VessaScreen::_selected, id);
    EXPECT_EQ(Companion::LastLine(), "quit_new");
    EXPECT_EQ(All(Screen(), "Streak").size(), 1u);
    EXPECT_TRUE(Has(Screen(), Loc::T("q.ex.sugar")));
}

TEST_F(VessaTab, TheCustomButtonOpensAnEmptyNameAndABlankNameIsRefused) {
    Open();
    ASSERT_TRUE(RevealText(Loc::T("q.custom")));
    Frames(40);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->Draft().Title(), "");
    EXPECT_EQ(Editor()->Draft().Icon(), "shield-check");
    // The answer has to be waiting before the field is tapped; Deliver then gives the poll time to
    // hand it over.
    plugin->ScriptPrompt("   ");
    // The editor's boxes are used by position: 0 is the name, 1 the start and 2 the daily cost.
    ASSERT_TRUE(Reveal(*Boxes(Screen()).at(0)));
    Deliver();
    ASSERT_TRUE(RevealText(Loc::T("save")));
    Frames(5);
    EXPECT_NE(Editor(), nullptr);  // still open
    EXPECT_TRUE(Core::Quits::All(App::Db(), true).empty());
    plugin->ScriptPrompt("  Late snacks ");
    ASSERT_TRUE(Reveal(*Boxes(Screen()).at(0)));
    Deliver();
    EXPECT_EQ(Editor()->Draft().Title(), "Late snacks");
    // Taken before going back, since the draft goes away with the editor.
    std::string id = Editor()->Draft().Id();
    d.Back();
    Frames(40);
    EXPECT_EQ(App::Db().Get("quit", id), nullptr);  // back discards the copy
}

TEST_F(VessaTab, TypedCostsAreStoredAsFiniteNumbers) {
    struct Case {
        const char* Typed;
        double Cost;
        const char* Shown;
    };
    // Persian digits and their decimal mark are read as numbers, and a single comma is a decimal
    // mark too: "1,234" is 1.234, shown rounded as 1.23. Values above a thousand million are held
    // at that, so 2e10 becomes 1,000,000,000. Negative or non-numeric input becomes 0, shown as a
    // dash.
    const Case cases[] = {
        {"۱۲٫۵", 12.5, "12.50"}, {"1,234", 1.234, "1.23"}, {"abc", 0, "\u2014"}, {"-5", 0, "\u2014"},
        {"2e10", 1000000000, "1,000,000,000"}, {"nan", 0, "\u2014"}, {"inf", 0, "\u2014"},
    };
    // Starts at 4, so a first answer that was ignored would be noticed.
    Core::QuitV quit = Quit("q_a", "Sugar", now - 3 * kDay, R"(,"costPerDay":4)");
    VessaScreen::_selected = "q_a";
    Open();
    shell->Push(std::make_unique<QuitEditor>(quit), false);
    Frames(3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        plugin->ScriptPrompt(c.Typed);
        // The box is looked up afresh in each round rather than kept, so a redraw between rounds
        // does no harm.
        ASSERT_TRUE(Reveal(*Boxes(Screen()).at(2)));
        Deliver();
        EXPECT_EQ(Editor()->Draft().CostPerDay(), c.Cost);
        EXPECT_EQ(Text(Boxes(Screen()).at(2)->Find("Text")), c.Shown);
    }
    // The last typed, "inf", is what is saved: the stored record and its JSON hold a plain 0.
    ASSERT_TRUE(RevealText(Loc::T("save")));
    Frames(40);
    Core::DocPtr stored = App::Db().Get("quit", "q_a");
    EXPECT_EQ(Core::QuitV(stored).CostPerDay(), 0);
    std::string json = Core::Json::Write(Core::Json(stored->ToWire()));
    // JSON has no way to write infinity or NaN, so one of them in the record would spoil the
    // stored text.
    EXPECT_NE(json.find(R"("costPerDay":0)"), std::string::npos) << json;
}

TEST_F(VessaTab, AStreakShowsItsDaysClockMilestoneAndSavings) {
    // 12 days, 3 h 25 min 10 s ago.
    std::int64_t start = now - 12 * kDay - (3 * 3600 + 25 * 60 + 10) * 1000;
    Quit("q_a", "Smoking", start, R"(,"costPerDay":2.5,"currency":"$","minutesPerDay":30,"goalDays":30)");
    // Show, not Open: granting the bonuses beforehand would hide whether the tab does it itself.
    Show();
    EXPECT_EQ(Text(Named("Days")), "12");
    Frames(60);
    // The clock shows the part of the streak beyond its 12 whole days and stays put over 60 frames
    // because `now` does.
    EXPECT_TRUE(Has(Screen(), "03:25:10"));
    // 14 is the next milestone above 12. The goal line below reads 12 of 30 days, which is 0.4.
    EXPECT_TRUE(Has(Screen(), Loc::T("q.next", "n", 14)));
    EXPECT_TRUE(Has(Screen(), Loc::T("q.goal", "n", 30) + std::string(Loc::Sep()) + Loc::Pct(0.4)));
    EXPECT_EQ(All(Screen(), "Stat").size(), 6u);
    // The streak began just before 05:35 on May 20; clean days count from then to today: 13.
    EXPECT_TRUE(Has(Screen(), "$32.50"));
    // 390 minutes are six and a half hours, shown as whole hours.
    EXPECT_TRUE(Has(Screen(), Loc::T("hoursN", "n", 6)));  // 13 x 30 minutes
    // Ten days passed: one bonus, stored once however often the tab is drawn.
    std::vector<std::string> once = Bonuses();
    ASSERT_EQ(once.size(), 1u);
    EXPECT_EQ(Core::BonusV(App::Db().Get("bonus", once[0])).Xp(), 30);
    // A second drawing finds the same milestone passed; the list of bonuses must stay exactly as
    // it was.
    shell->Top()->Redraw();
    Frames(2);
    EXPECT_EQ(Bonuses(), once);
}

TEST_F(VessaTab, AFreshTrackerWithoutCostsShowsFourTilesAndNoClock) {
    // With neither an app start date nor a start on the tracker, there is nothing to date the
    // streak from.
    App::SaveSettings([](Core::SettingsV& s) { s.SetStartedAt(0); });
    Store("quit", "q_a", R"({"title":"Gaming"})");
    Open();
    Frames(60);
    EXPECT_EQ(All(Screen(), "Stat").size(), 4u);
    // The clock's element exists but stays empty, while the "since" line is left out completely.
    EXPECT_EQ(Text(All(Screen(), "Clock").at(0)), "");
    EXPECT_TRUE(All(Screen(), "Since").empty());
    for (Object* cell : All(Screen(), "D")) EXPECT_EQ(cell->Get<Image>()->Color.A, 0);  // nothing tracked
}

TEST_F(VessaTab, TheUrgeSheetLogsItsIntensityAndNoteAndShowsTheReason) {
    Quit("q_a", "Sugar", now - 2 * kDay, R"(,"why":"For my teeth")");
    Open();
    ASSERT_TRUE(RevealText(Loc::T("vessa.urge")));
    Frames(30);
    Object* panel = SheetPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Companion::LastLine(), "urge_sos");
    EXPECT_TRUE(Has(panel, "\u00ABFor my teeth\u00BB"));
    ASSERT_TRUE(RevealText(Loc::T("sos.beaten")));
    Frames(10);
    auto urges = Core::Quits::UrgesOf(App::Db(), "q_a");
    ASSERT_EQ(urges.size(), 1u);
    // 3 is what the sheet records when no intensity is tapped.
    EXPECT_EQ(urges[0].Intensity(), 3);
    EXPECT_EQ(urges[0].Note(), "");

    ASSERT_TRUE(RevealText(Loc::T("vessa.urge")));
    Frames(30);
    // The first sheet has closed, so the pointer from before must not be used again.
    panel = SheetPanel();
    // Looked up within the sheet, because a "4" may also stand on the tab behind it.
    ASSERT_TRUE(Reveal(*TextIn(panel, "4")));
    plugin->ScriptPrompt("A long evening");
    ASSERT_TRUE(Reveal(*Boxes(panel).at(0)));
    Deliver();
    EXPECT_EQ(Text(Boxes(panel).at(0)->Find("Text")), Loc::T("sos.note"));  // the prompt stays
    ASSERT_TRUE(RevealText(Loc::T("sos.beaten")));
    Frames(10);
    urges = Core::Quits::UrgesOf(App::Db(), "q_a");
    ASSERT_EQ(urges.size(), 2u);
    EXPECT_EQ(urges[1].Intensity(), 4);
    // The field goes on showing its prompt, so the stored record is the only proof that the typed
    // note was taken.
    EXPECT_EQ(urges[1].Note(), "A long evening");
}

TEST_F(VessaTab, AnUrgeForAMissingTrackerHasNoReasonAndIsStillLogged) {
    Open();
    // Opened by id without going through the tab, which is how a tracker that does not exist can
    // be given.
    VessaScreen::Sos("q_gone");
    Frames(30);
    EXPECT_TRUE(All(SheetPanel(), "Why").empty());
    ASSERT_TRUE(RevealText(Loc::T("sos.beaten")));
    Frames(5);
    EXPECT_EQ(Core::Quits::UrgesOf(App::Db(), "q_gone").size(), 1u);
}

TEST_F(VessaTab, TheBreathingCircleFollowsTheCycleWithItsWordsAndVibrations) {
    Open();
    VessaScreen::Sos("q_a");
    // Fetched before any frame has run, so the times below count from the start of the breathing.
    Object* breath = All(shell->Overlay, "Breathe").at(0);
    Object* circle = breath->Find("Circle");
    Object* glow = breath->Find("Glow");
    struct Step {
        double At;
        float Size;
        const char* Word;
    };
    // At 100 frames a second, 0.01 s a frame; the sizes at those instants.
    const Step steps[] = {{2, 133, "sos.in"}, {6, 170, "sos.hold"}, {10, 133, "sos.out"}, {12.5, 96.0f + 74 * 0.04296875f, "sos.in"}};
    double t = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.At);
        // The steps hold absolute times, so only the difference to the previous one is run.
        d.Seconds(s.At - t);
        t = s.At;
        EXPECT_NEAR(circle->Rt().SizeDelta.X, s.Size, 1.5f);
        EXPECT_NEAR(glow->Rt().SizeDelta.X, circle->Rt().SizeDelta.X + 60, 0.01f);
        EXPECT_EQ(Text(circle->Find("Word")), Loc::T(s.Word));
    }
    std::vector<std::int64_t> lengths;
    // Starting the sheet or the app may vibrate as well; length and strength pick out those of the
    // breathing.
    for (const auto& v : plugin->Vibrations())
        if (v.second == 60 && (v.first == 25 || v.first == 10)) lengths.push_back(v.first);
    // One for each phase begun within 12.5 s: in, hold, out and in again, with the hold marked by
    // the shorter one.
    EXPECT_EQ(lengths, (std::vector<std::int64_t>{25, 10, 25, 25}));
}

TEST_F(VessaTab, ASlipIsLoggedWithAndWithoutATrigger) {
    Quit("q_a", "Sugar", now - 5 * kDay);
    Open();
    ASSERT_TRUE(RevealText(Loc::T("q.reset")));
    Frames(30);
    ASSERT_TRUE(RevealText(Loc::T("q.resetSave")));
    Frames(10);
    auto slips = Core::Quits::SlipsOf(App::Db(), "q_a");
    ASSERT_EQ(slips.size(), 1u);
    // With no time picked, a slip is dated at the moment of saving.
    EXPECT_EQ(slips[0].At(), now);
    EXPECT_EQ(slips[0].Trigger(), "");
    EXPECT_EQ(slips[0].Note(), "");

    // A minute later, so that the two slips differ in time and can be told apart by their order.
    now += 60000;
    ASSERT_TRUE(RevealText(Loc::T("q.reset")));
    Frames(30);
    Object* panel = SheetPanel();
    // In the slip sheet, box 0 is the trigger and box 1 the note. The trigger list opens on top,
    // so `panel` is kept to read the slip sheet again afterwards.
    ASSERT_TRUE(Reveal(*Boxes(panel).at(0)));
    Frames(30);
    ASSERT_TRUE(RevealText(Loc::T("trig.stress")));
    Frames(30);
    EXPECT_EQ(Text(Boxes(panel).at(0)->Find("Text")), Loc::T("trig.stress"));
    plugin->ScriptPrompt("After the meeting");
    ASSERT_TRUE(Reveal(*Boxes(panel).at(1)));
    Deliver();
    EXPECT_EQ(Text(Boxes(panel).at(1)->Find("Text")), "After the meeting");
    ASSERT_TRUE(RevealText(Loc::T("q.resetSave")));
    Frames(10);
    slips = Core::Quits::SlipsOf(App::Db(), "q_a");
    ASSERT_EQ(slips.size(), 2u);
    // The field shows the translated name, while the record keeps the key, independent of the
    // language.
    EXPECT_EQ(slips[1].Trigger(), "stress");
    EXPECT_EQ(slips[1].Note(), "After the meeting");
}

TEST_F(VessaTab, AnEarlierSlipInTheFutureIsLoggedNowAndAPastOneAtItsTime) {
    Quit("q_a", "Sugar", now - 5 * kDay);
    Open();
    struct Case {
        const char* Name;
        int Day;   // index of June's day cells
        int Hour;  // hour cell
        std::int64_t Logged;
    };
    // The sheet opens at 09:00; the clock moves on a minute before the pick.
    const Case cases[] = {
        {"future: June 3, 09:00", 2, 9, June1(9 * 60 + 1)},
        {"past: June 1, 07:01", 0, 7, June1(7 * 60 + 1)},  // the minute of the choice stays
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Sets the clock back for each case, since the one before moved it on by a minute.
        now = June1(9 * 60);
        ASSERT_TRUE(RevealText(Loc::T("q.reset")));
        Frames(30);
        // Must be taken before the pickers open, as SheetPanel would then return a picker.
        Object* slipPanel = SheetPanel();
        // Separates the time the sheet opened from the time of the choice. June 3 at 09:01 lies
        // ahead, so it is logged at the clock's 09:01 on June 1.
        now += 60000;
        ASSERT_TRUE(RevealText(Loc::T("slip.earlier")));
        ASSERT_TRUE(PickDayAndHour(c.Day, c.Hour));
        EXPECT_TRUE(Has(slipPanel, Loc::DateTime(c.Logged, App::Clock())));
        ASSERT_TRUE(RevealText(Loc::T("q.resetSave")));
        Frames(10);
        auto slips = Core::Quits::SlipsOf(App::Db(), "q_a");
        ASSERT_FALSE(slips.empty());
        // Slips of earlier cases are still in the store, so the expected time is searched for
        // instead of read from a fixed place.
        bool found = false;
        for (const auto& s : slips) found = found || s.At() == c.Logged;
        EXPECT_TRUE(found);
    }
}

TEST_F(VessaTab, SlipsTintTheCalendarAndTheListDeletesAfterAsking) {
    // Tracked since May 25, 10:00; slips on May 28 and May 30 (UTC, before the 04:00 day start
    // only for the first), so the streak runs from May 30.
    Quit("q_a", "Sugar", June1(10 * 60) - 7 * kDay);
    Slip("q_a", June1(3 * 60) - 4 * kDay, "stress");  // 03:00 on May 28 is still the app's May 27
    Slip("q_a", June1(20 * 60) - 2 * kDay);
    Open();
    // Two slips are enough for the patterns card to appear.
    EXPECT_EQ(All(Screen(), "Patterns").size(), 1u);
    ASSERT_TRUE(Reveal(*Named("Earlier")));
    Frames(3);
    EXPECT_EQ(Vessa()->MonthOffset(), -1);
    auto cells = All(Screen(), "D");
    ASSERT_EQ(cells.size(), 31u);  // May
    Color soft = Theme::Soft(Theme::Sky, 0.28f), strong = Theme::Soft(Theme::Sky, 0.55f);
    // Takes the day of the month, counted from 1, while the cells are counted from 0.
    auto fill = [&](int n) { return cells[static_cast<std::size_t>(n - 1)]->Get<Image>()->Color; };
    EXPECT_EQ(fill(24).A, 0);               // before tracking
    EXPECT_EQ(fill(25).A, soft.A);          // tracked, before the streak
    EXPECT_EQ(fill(27).A, 0);               // slip day
    // A slip day has no fill and carries a mark of its own, which tells it from an untracked day.
    EXPECT_NE(cells[26]->Find("Reset"), nullptr);
    EXPECT_EQ(fill(29).A, soft.A);
    EXPECT_EQ(fill(30).A, 0);               // the streak's own slip day
    EXPECT_EQ(fill(31).A, strong.A);        // in the streak
    ASSERT_TRUE(Reveal(*Named("Later")));
    Frames(3);
    // The first tap returns from May to June; this second one must have no effect.
    ASSERT_TRUE(Reveal(*Named("Later")));
    Frames(3);
    EXPECT_EQ(Vessa()->MonthOffset(), 0);  // never past the current month

    // The list starts folded, and its rows can be counted only after the toggle is tapped.
    ASSERT_TRUE(Reveal(*All(Named("Slips"), "Toggle").at(0)));
    Frames(3);
    std::vector<Object*> rows;
    // The toggle and other parts are children of the list as well, so the rows are picked out by
    // name.
    for (int i = 0; i < Named("Slips")->ChildCount(); ++i)
        if (Named("Slips")->Child(i)->Name() == "Row") rows.push_back(Named("Slips")->Child(i));
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_TRUE(Reveal(*rows[1]));  // the oldest
    Frames(30);
    ASSERT_TRUE(RevealText(Loc::T("delete")));
    Frames(5);
    auto slips = Core::Quits::SlipsOf(App::Db(), "q_a");
    ASSERT_EQ(slips.size(), 1u);
    // The older slip had the trigger "stress". An empty one here shows that the right row was
    // deleted.
    EXPECT_EQ(slips[0].Trigger(), "");
}

TEST_F(VessaTab, SeveralTrackersShowChipsAndAStaleSelectionFallsBackToTheFirst) {
    Quit("q_a", "Sugar", now - kDay, R"(,"order":0)");
    Quit("q_b", "Phone", now - 3 * kDay, R"(,"order":1,"color":"#B38CFF")");
    // The selection is static and can outlive its tracker, so the tab has to repair it while
    // drawing.
    VessaScreen::_selected = "q_deleted";
    Open();
    EXPECT_EQ(VessaScreen::_selected, "q_a");
    // Chips are there to choose between trackers; with one left after archiving there are none.
    auto chips = All(Screen(), "Chip");
    ASSERT_EQ(chips.size(), 2u);
    ASSERT_TRUE(RevealText("Phone"));
    Frames(3);
    EXPECT_EQ(VessaScreen::_selected, "q_b");
    EXPECT_EQ(Text(Named("Days")), "3");
    // Archiving from the editor pops it and the other tracker is shown.
    ASSERT_TRUE(RevealText(Loc::T("edit")));
    Frames(40);
    ASSERT_TRUE(RevealText(Loc::T("te.archive")));
    Frames(40);
    EXPECT_EQ(shell->Depth(), 1);
    EXPECT_TRUE(All(Screen(), "Chip").empty());
    EXPECT_EQ(VessaScreen::_selected, "q_a");
}

TEST_F(VessaTab, TheEditorsStartNeverLiesAheadAndDeletingAsksFirst) {
    Quit("q_a", "Sugar", now - 2 * 3600000);  // 07:00 today: the date picker opens on June
    Open();
    ASSERT_TRUE(RevealText(Loc::T("edit")));
    Frames(40);
    struct Case {
        const char* Name;
        int Day;   // index of June's day cells
        int Hour;  // hour cell; the minute stays that of the start shown
        std::int64_t Start;
    };
    const Case cases[] = {
        {"June 5 is ahead: now", 4, 9, June1(9 * 60 + 1)},
        {"June 1, 07:01", 0, 7, June1(7 * 60 + 1)},  // the minute of 09:01 stays
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The first round picks at 09:01 and the second at 09:02. As the first sets the start to
        // 09:01, choosing 07 in the second gives 07:01, not 07:02.
        now += 60000;  // the picker's minute is the start's, not the clock's
        ASSERT_TRUE(Reveal(*Boxes(Screen()).at(1)));
        ASSERT_TRUE(PickDayAndHour(c.Day, c.Hour));
        EXPECT_EQ(Editor()->Draft().Start(), c.Start);
        // The field must show the corrected start, not the future time that was picked.
        EXPECT_EQ(Text(Boxes(Screen()).at(1)->Find("Text")), Loc::DateTime(c.Start, App::Clock()));
    }
    // The picks change just the editor's copy; the stored start is still two hours before 09:00.
    EXPECT_EQ(Core::QuitV(App::Db().Get("quit", "q_a")).Start(), June1(7 * 60));  // not yet saved

    ASSERT_TRUE(RevealText(Loc::T("delete")));
    Frames(30);
    EXPECT_EQ(Text(TextIn(SheetPanel(), Loc::T("confirmDeleteText", "name", "Sugar"))),
              Loc::T("confirmDeleteText", "name", "Sugar"));
    // The editor behind has a button with the same word, so the search is limited to the sheet.
    ASSERT_TRUE(Reveal(*TextIn(SheetPanel(), Loc::T("delete"))));
    Frames(40);
    EXPECT_EQ(shell->Depth(), 1);
    // Deleting keeps the record and marks it, so Get still returns it here, while the tab no
    // longer counts it as a tracker.
    EXPECT_TRUE(App::Db().Get("quit", "q_a")->Deleted);
    EXPECT_EQ(All(Screen(), "Welcome").size(), 1u);
}

}  // namespace
}  // namespace Tavrel::UI
