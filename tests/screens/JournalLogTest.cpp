/*
 * Checks the daily check-in form with its history, and the log screen that lists what the app has
 * recorded. Journal tests either fill in the form by taps and prompts or place check-ins directly
 * in the store before opening the screen, then compare the shown rows with the stored records. Log
 * tests append entries first and open the screen afterwards, looking for the titles and details
 * made from each entry's type and data. Two static lookups for icons and colours are tested
 * without opening a screen.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/CheckinV.h"
#include "core/Ids.h"
#include "core/Store.h"
#include "loc/Text.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "rules/Rewards.h"
#include "ui/screens/JournalScreen.h"
#include "ui/screens/LogScreen.h"
#include "ScreenFixture.h"

namespace Tavrel::UI {
namespace {

struct JournalTest : ScreenTest {
    void SetUp() override {
        ScreenTest::SetUp();
        Look("en");
    }
    void OpenJournal() { Open(std::make_unique<JournalScreen>()); }
    void OpenLog() { Open(std::make_unique<LogScreen>()); }
    // A check-in stored as an older path would, straight into the store.
    void Stored(const std::string& dayKey, int mood, std::string note = {}) {
        // The id is built from the day key, so storing the same key again gives the same id. Tests
        // use this for values the form does not produce, such as mood 0 or the key "not-a-day".
        auto doc = std::make_shared<Core::Doc>("checkin", "k_" + dayKey);
        Core::CheckinV c(doc);
        c.SetDayKey(dayKey);
        c.SetMood(mood);
        c.SetNote(note);
        App::Db().Put(doc, now);
    }
    // Is the option with this text the selected one of its control?
    bool Selected(std::string_view text) {
        // The choice is read from its colour, as the selected option's label is drawn in
        // Theme::Ink. A text that is not on the screen counts as not selected.
        Platform::Object* o = d.FindText(text);
        return o && o->Get<Platform::Label>()->Color == Theme::Ink;
    }
    // Goes from the label up to the column that holds the whole field, then down to the box that
    // can be tapped. Null means the label or the box was not found.
    Platform::Object* FieldBox(std::string_view label) {
        Platform::Object* col = Up(d.FindText(label), "Column");
        return col ? col->Find("Box") : nullptr;
    }
    Platform::Object* Row(std::string_view title) { return Up(d.FindText(title), "Entry"); }
};

TEST_F(JournalTest, FirstVisitOfTheDayStartsInTheMiddle) {
    OpenJournal();
    // With nothing stored for today the form starts on its middle options rather than on none.
    EXPECT_TRUE(Selected("Okay"));
    EXPECT_TRUE(Selected("3"));
    EXPECT_FALSE(Selected("Great"));
    Platform::Object* note = FieldBox("Note");
    ASSERT_NE(note, nullptr);
    // A dash fills the box as long as the note is empty.
    EXPECT_NE(TextIn(note, "\u2014"), nullptr);
    EXPECT_FALSE(Shows("Checked in today"));
    EXPECT_TRUE(Shows("No check-ins yet."));
}

TEST_F(JournalTest, SavingTwiceKeepsOneRecordAndPaysOnce) {
    OpenJournal();
    ASSERT_TRUE(Tap("Great"));
    ASSERT_NE(FieldBox("Note"), nullptr);
    ASSERT_TRUE(d.Tap(*FieldBox("Note")));
    Answer("Slept well");
    EXPECT_TRUE(Shows("Slept well"));
    EXPECT_TRUE(Selected("Great"));  // the redraw after the prompt keeps the choice
    ASSERT_TRUE(Tap("Save check-in"));
    d.Seconds(1);
    EXPECT_TRUE(Shows("Checked in today"));
    // The totals are worked out from the store after each save, so equal totals mean that the
    // second save earned nothing more.
    Core::Rewards::Totals once = Core::Rewards::Compute(App::Db());
    ASSERT_TRUE(Tap("Bad"));
    ASSERT_TRUE(Tap("Save check-in"));
    d.Seconds(1);
    Core::Rewards::Totals twice = Core::Rewards::Compute(App::Db());
    // The record's id comes from the day, so the second save replaces the first record instead of
    // adding one.
    EXPECT_EQ(App::Db().Count("checkin"), 1u);
    // The fixed amount matters: without it the comparison below would also hold if neither save
    // had paid anything.
    EXPECT_EQ(once.Xp, 10);
    EXPECT_EQ(twice.Xp, once.Xp);
    EXPECT_EQ(twice.Coins(), once.Coins());
    Core::CheckinV saved(App::Db().Get("checkin", Core::Ids::Checkin(Today())));
    // "Bad" is stored as 2. The note was not typed again before the second save, so the form has
    // to carry it over.
    EXPECT_EQ(saved.Mood(), 2);
    EXPECT_EQ(saved.Note(), "Slept well");
    EXPECT_TRUE(Selected("Bad"));
}

TEST_F(JournalTest, ACancelledPromptKeepsTheField) {
    OpenJournal();
    ASSERT_TRUE(d.Tap(*FieldBox("Grateful for")));
    Answer("Friends");
    ASSERT_TRUE(d.Tap(*FieldBox("Grateful for")));
    // No value means that the prompt was cancelled and the text stays. The empty string further
    // down is a real answer and clears the field.
    Answer(std::nullopt);
    EXPECT_TRUE(Shows("Friends"));
    ASSERT_TRUE(d.Tap(*FieldBox("Grateful for")));
    Answer("");
    EXPECT_FALSE(Shows("Friends"));
    EXPECT_EQ(App::Db().Count("checkin"), 0u);  // only the save button stores a record
}

TEST_F(JournalTest, MoodZeroReadsAsAwfulInTheListAndOkayToday) {
    // A mood of 0 lies below the choices of the form. The history names it "Awful", while today's
    // form falls back to the middle option for the same value.
    Stored(Key(Today() - 1), 0, "Old app");
    Stored(Key(Today()), 0);
    Stored("not-a-day", 4);
    OpenJournal();
    EXPECT_TRUE(Selected("Okay"));
    EXPECT_TRUE(Shows("Checked in today"));
    Platform::Object* yesterday = Row(Core::Loc::Date(Today() - 1, true, true));
    ASSERT_NE(yesterday, nullptr);
    EXPECT_NE(TextIn(yesterday, "Awful \u00B7 Old app"), nullptr);
    // A key that is not a date cannot be formatted, so the row shows the raw key as its title.
    Platform::Object* raw = Row("not-a-day");
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw->Get<Platform::Button>(), nullptr);  // an unparsable day opens nothing
    // Today's check-in is edited in the form above and therefore gets no row in the history.
    EXPECT_EQ(Row(Core::Loc::Date(Today(), true, true)), nullptr);
}

TEST_F(JournalTest, HistoryListsAtMostSixtyEarlierDaysNewestFirst) {
    // Stores 63 days, today included. Today is not listed, which leaves 62 earlier days, two more
    // than the limit, so the days 61 and 62 back must fall out.
    for (int back = 0; back <= 62; ++back) Stored(Key(Today() - back), 4);
    OpenJournal();
    int rows = 0;
    Platform::Object* area = shell->Top()->Root;
    // Visits the whole tree of the screen with a stack, so the count does not depend on how deep
    // the rows sit. Each object named "Entry" adds 1.
    std::vector<Platform::Object*> stack{area};
    while (!stack.empty()) {
        Platform::Object* o = stack.back();
        stack.pop_back();
        rows += o->Name() == "Entry";
        for (int i = 0; i < o->ChildCount(); ++i) stack.push_back(o->Child(i));
    }
    EXPECT_EQ(rows, 60);
    // The row 60 days back is the last one kept. Together with the next check this shows that the
    // oldest days are cut, not the newest.
    EXPECT_NE(Row(Core::Loc::Date(Today() - 60, true, true)), nullptr);
    EXPECT_EQ(Row(Core::Loc::Date(Today() - 61, true, true)), nullptr);
}

TEST_F(JournalTest, LogTypesHaveTheirIconAndColour) {
    struct Case {
        const char* Type;
        const char* Icon;
        Platform::Color Color;
    };
    // Some types differ only in their ending: "badge" gets a medal but "badges" the sparkles, and
    // "sync" a cloud but "sync.round" the sparkles. A match on the beginning alone would fail
    // here, although "task.done.photo" does look like "task.done".
    const Case cases[] = {
        {"task.done", "circle-check", Theme::Ok},      {"task.done.photo", "circle-check", Theme::Ok},
        {"task.skip", "list-checks", Theme::Accent},   {"vessa.slip", "shield-check", Theme::Sky},
        {"notif.fired", "bell", Theme::Gold},          {"goal.done", "target", Theme::Accent},
        {"reward.redeem", "gift", Theme::Accent},      {"chest.open", "gift", Theme::Accent},
        {"badge", "medal", Theme::Violet},             {"level.up", "medal", Theme::Violet},
        {"badges", "sparkles", Theme::Accent},         {"day.perfect", "star", Theme::Violet},
        {"account.signin", "cloud", Theme::Accent},    {"sync", "cloud", Theme::Accent},
        {"sync.round", "sparkles", Theme::Accent},     {"checkin", "sparkles", Theme::Accent},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LogScreen::IconFor(c.Type), c.Icon) << c.Type;
        EXPECT_EQ(LogScreen::ColorFor(c.Type), c.Color) << c.Type;
    }
}

TEST_F(JournalTest, LogShowsTitledEntriesAndHidesTheNoisyOnes) {
    // The data is a flat list in which names and values take turns. Each entry gets the same time,
    // so the expected time text can be worked out once below.
    auto entry = [&](std::string type, std::initializer_list<Core::Json> kv) {
        Core::LogEntry e;
        e.Type = std::move(type);
        e.At = now;
        e.Data = Core::Engine::D(kv);
        App::Store().AppendLog(e);
    };
    entry("app.open", {});
    entry("settings.edit", {});
    entry("task.done", {"title", "Stretch", "xp", 20});
    // A type the app has no text for is still shown, under its raw name.
    entry("made.up", {});
    entry("notif.fired", {"title", "Drink water", "outcome", "opened"});
    OpenLog();
    EXPECT_FALSE(Shows("app.open"));
    EXPECT_FALSE(Shows("settings.edit"));
    EXPECT_TRUE(Shows("made.up"));
    // The title of a row joins the type's text and the entry's own title; the time and the XP
    // stand in a second text of the same row.
    Platform::Object* done = Up(d.FindText("Done: Stretch"), "Entry");
    ASSERT_NE(done, nullptr);
    std::string when = Core::Loc::DateTime(now, App::Clock());
    EXPECT_NE(TextIn(done, when + " \u00B7 +20 XP"), nullptr);
    // The expected title uses the translated name of the type if there is one and the raw type
    // otherwise, so the check holds in both cases.
    EXPECT_NE(Up(d.FindText(std::string(Core::Text::Has("logt.notif.fired") ? Core::Loc::T("logt.notif.fired")
                                                                           : "notif.fired") +
                            ": Drink water \u00B7 opened"),
                 "Entry"),
              nullptr);
}

TEST_F(JournalTest, EmptyLogSaysSo) {
    OpenLog();
    // Booting writes an "app.open" entry, which the screen leaves out.
    EXPECT_TRUE(Shows("Nothing logged yet."));
}

TEST_F(JournalTest, Pictures) {
    Stored(Key(Today() - 1), 5, "A long walk by the river");
    Stored(Key(Today() - 2), 2);
    Stored(Key(Today() - 4), 3, "Tired");
    Core::TaskV t = AddTask("Stretch");
    // The completed task and the check-in made through the engine give the log screen something to
    // show, as the three stored directly pass the engine by.
    App::Engine().Complete(t, Today());
    App::Engine().Checkin(Today() - 3, 4, 4, "Good focus", "Sun");
    // Persian runs right to left and English left to right, so both directions are drawn. The test
    // itself only checks that each screenshot succeeds.
    for (const char* lang : {"fa", "en"}) {
        Look(lang);
        OpenJournal();
        d.Seconds(0.5);
        EXPECT_TRUE(d.Screenshot(Picture(std::string("journal-") + lang + ".png")));
        OpenLog();
        d.Seconds(0.5);
        EXPECT_TRUE(d.Screenshot(Picture(std::string("log-") + lang + ".png")));
    }
}

}  // namespace
}  // namespace Tavrel::UI
