/*
 * Opens sheets and dialogs over the home screen, works them with taps and the back key, and checks
 * which callbacks ran, with what value, and what stays open. A builder callback fills the body
 * while the sheet opens; confirming or picking calls the dialog's callback, while the scrim, back
 * and the close button only close it. The shell lists the open sheets in Modals and holds their
 * objects under Overlay. Tests that tap inside a panel first run 30 frames, because the panel
 * rises from below and must have reached its place.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Native.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "ShellFixture.h"
#include "ui/Modal.h"
#include "ui/Press.h"
#include "ui/Rise.h"

namespace Tavrel::UI {
namespace {

using namespace Platform;

struct Sheets : ShellTest {
    void SetUp() override {
        ShellTest::SetUp();
        // Sheets open over a screen that is already shown and has been through a frame.
        shell->ShowHome();
        d.Frames(1);
    }
    // A tap on the dimmed area above every sheet.
    void TapScrim() { d.TapAt({210, 40}); }
    bool TappedSound() const {
        for (const auto& cue : Feedback::Asked())
            if (cue.Sound == "sfx_tap") return true;
        return false;
    }
};

TEST_F(Sheets, ASheetWithoutTitleHasAGripButNoCloseButtonAndTheScrimClosesIt) {
    int closed = 0;
    ModalPtr m = Modal::Sheet("", [](VerticalLayout* body, const ModalPtr&) { UIX::Space(&body->Owner(), 100); },
                              [&] { ++closed; });
    d.Frames(30);
    EXPECT_NE(m->Panel->Find("Row/Grip"), nullptr);
    EXPECT_EQ(IconButton(m->Panel, "x"), nullptr);
    EXPECT_EQ(shell->Modals().size(), 1u);
    // A tap inside the panel must not fall through to the scrim behind it and close the sheet.
    ASSERT_TRUE(d.Tap(*m->Panel->Find("Row/Grip")));
    EXPECT_FALSE(m->IsClosed());
    // The scrim never shrinks under the finger.
    ASSERT_NE(m->Root->Get<Press>(), nullptr);
    EXPECT_FALSE(m->Root->Get<Press>()->Enabled());
    // Cleared here, so that only what the scrim's tap asks for is checked below.
    Feedback::Clear();
    TapScrim();
    EXPECT_TRUE(m->IsClosed());
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(Feedback::Asked().empty());  // the scrim closes without sound or vibration
    EXPECT_TRUE(shell->Modals().empty());
    // Closing takes the sheet off the list at once, but its objects are only sure to be gone after
    // the next frame.
    d.Frames(1);
    EXPECT_EQ(shell->Overlay->ChildCount(), 0);
}

TEST_F(Sheets, ATitledSheetClosesFromItsCloseButton) {
    ModalPtr m = Modal::Sheet("Title", [](auto*, auto&) {});
    d.Frames(30);
    Object* x = IconButton(m->Panel, "x");
    ASSERT_NE(x, nullptr);
    ASSERT_TRUE(d.Tap(*x));
    EXPECT_TRUE(m->IsClosed());
}

struct HeightCase {
    const char* Name;
    int ScreenHeight;  // pixels at 420 wide: canvas units
    float Content;
    float Area;
};

// The panel is grip (5) + paddings 10 and 42 + spacing 10 + the area; the area is the content
// plus its own paddings 2 and 8, at most 0.86 H - 120.
TEST_F(Sheets, TheBodyStandsAsTallAsItsContentUpToTheLimitOfTheSurface) {
    // The limit at 900 high is 0.86 x 900 - 120 = 654. Content of 100 gives 110, 644 gives exactly
    // 654, and 2000 is cut to 654 and scrolls. At 1000 high the limit rises to 740.
    const HeightCase cases[] = {
        {"short", 900, 100, 110},
        {"at the limit", 900, 644, 654},
        {"tall scrolls", 900, 2000, 654},
        {"tall on a long screen", 1000, 2000, 740},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Resized before the sheet opens, with a frame in between, so that the limit is worked out
        // from the new height.
        d.Screen().SetSize(420, c.ScreenHeight);
        d.Frames(1);
        float content = c.Content;
        ModalPtr m = Modal::Sheet("", [content](VerticalLayout* body, const ModalPtr&) {
            UIX::Space(&body->Owner(), content);
        });
        d.Frames(30);
        Rect panel = At(*m->Panel);
        EXPECT_FLOAT_EQ(At(*m->Panel->Find("Area")).H, c.Area);
        // For the short case that is 67 + 110 = 177.
        EXPECT_FLOAT_EQ(panel.H, 10 + 5 + 10 + c.Area + 42);
        // The panel reaches Hidden units past the bottom of the screen, so its lowest strip is out
        // of sight.
        EXPECT_FLOAT_EQ(panel.Y + panel.H, c.ScreenHeight + Modal::Hidden);
        EXPECT_FLOAT_EQ(panel.W, 420);
        // Closed before the next size, so that each case opens its sheet with no other below it.
        m->Close();
    }
}

TEST_F(Sheets, TheSheetRisesFrom400UnitsBelowItsPlace) {
    ModalPtr m = Modal::Sheet("", [](VerticalLayout* body, const ModalPtr&) { UIX::Space(&body->Owner(), 100); });
    // Read before any frame has run, so this is the starting point. Position counts upward: the
    // resting place is -Hidden and the start lies 400 lower.
    EXPECT_FLOAT_EQ(m->Panel->Rt().Position.Y, -Modal::Hidden - 400);
    EXPECT_NE(m->Panel->Get<Rise>(), nullptr);
    d.Frames(30);
    // Thirty frames are enough for the rise to end exactly at its place.
    EXPECT_FLOAT_EQ(m->Panel->Rt().Position.Y, -Modal::Hidden);
}

TEST_F(Sheets, ASecondCloseCallsNothing) {
    int closed = 0;
    ModalPtr a = Modal::Sheet("A", [](auto*, auto&) {}, [&] { ++closed; });
    ModalPtr b = Modal::Sheet("B", [](auto*, auto&) {});
    a->Close();
    // The second close must neither call back again nor take another sheet off the list; b has to
    // stay.
    a->Close();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(shell->Modals().size(), 1u);
    EXPECT_EQ(shell->Modals()[0], b);
    // Back has to reach b although a, opened before it, was closed out of order.
    d.Back();  // closes b, the only one left
    EXPECT_TRUE(b->IsClosed());
    EXPECT_EQ(closed, 1);
}

TEST_F(Sheets, FailingCallbacksAreLoggedAndTheSheetStillOpensAndCloses) {
    ModalPtr m = Modal::Sheet(
        "Broken",
        [](VerticalLayout* body, const ModalPtr&) {
            UIX::Label(&body->Owner(), "before", 15, std::nullopt, false, std::nullopt, true, "Before");
            throw std::runtime_error("build failed");
        },
        [] { throw std::runtime_error("close failed"); });
    // What the builder made before it threw stays in the body, and the sheet still counts as open.
    EXPECT_NE(m->Body->Owner().Find("Before"), nullptr);
    EXPECT_EQ(shell->Modals().size(), 1u);
    m->OnChanged([] { throw std::runtime_error("change failed"); });
    // An exception that got out of the change callback would end the test here, before the sheet
    // is closed.
    shell->OnChanged();
    m->Close();
    EXPECT_TRUE(m->IsClosed());
    EXPECT_TRUE(shell->Modals().empty());
    // Joined into one text, so it doesn't matter on which line a message stands or what is written
    // around it.
    std::string all;
    for (const auto& line : logged) all += line + "\n";
    for (const char* what : {"build failed", "change failed", "close failed"})
        EXPECT_NE(all.find(what), std::string::npos) << what;
}

// Every dialog, opened with a callback that records any call, then dismissed in three ways.
struct Opener {
    const char* Name;
    std::function<ModalPtr(std::function<void()> called)> Open;
    // For number, time and date this leaves a changed value in the dialog, which dismissing must
    // drop and not report.
    std::function<void(Platform::Driver&, const ModalPtr&)> Touch;  // a change before dismissing
};

TEST_F(Sheets, DismissingADialogCallsNothing) {
    auto none = [](Platform::Driver&, const ModalPtr&) {};
    // Callbacks that take a value are wrapped in lambdas holding a copy of called, so they stay
    // valid after Open has returned.
    const Opener openers[] = {
        {"confirm", [](auto called) { return Modal::Confirm("Sure?", "Text", "Delete", called, true); }, none},
        {"choose", [](auto called) { return Modal::Choose("Pick", {"a", "b"}, 0, [=](int) { called(); }); }, none},
        {"icon", [](auto called) { return Modal::PickIcon("Icon", "star", Theme::Accent, [=](auto) { called(); }); },
         none},
        {"colour", [](auto called) { return Modal::PickColor("Colour", "#FF6FA6", [=](auto) { called(); }); }, none},
        {"number",
         [](auto called) { return Modal::PickNumber("N", 5, 0, 10, 1, nullptr, [=](int) { called(); }); },
         [](Platform::Driver& d, const ModalPtr& m) { d.Tap(*IconButton(m->Panel, "plus")); }},
        {"time", [](auto called) { return Modal::PickTime("T", 600, [=](int) { called(); }); },
         [](Platform::Driver& d, const ModalPtr& m) { d.Tap(*All(m->Panel, "H").at(3)); }},
        {"date", [](auto called) { return Modal::PickDate("D", 20000, [=](auto) { called(); }, true); },
         [](Platform::Driver& d, const ModalPtr& m) { d.Tap(*m->Panel->Find("Area/Scroll/Content/Month/Next")); }},
        {"sound", [](auto called) { return Modal::PickSound("S", "", false, [=](auto) { called(); }); }, none},
    };
    const char* ways[] = {"scrim", "back", "close button"};
    // Eight dialogs and three ways make 24 runs, each with a newly opened dialog and its own
    // counter.
    for (const auto& o : openers)
        for (const char* way : ways) {
            SCOPED_TRACE(std::string(o.Name) + " by " + way);
            int calls = 0;
            ModalPtr m = o.Open([&] { ++calls; });
            d.Frames(30);
            // Comes after the rise, when the buttons are in place to be tapped.
            o.Touch(d, m);
            if (std::string(way) == "scrim")
                TapScrim();
            else if (std::string(way) == "back")
                d.Back();
            else
                d.Tap(*IconButton(m->Panel, "x"));
            EXPECT_TRUE(m->IsClosed());
            EXPECT_EQ(calls, 0);
            // Lets the closed sheet's objects go before the next dialog is opened and tapped.
            d.Frames(1);
        }
}

TEST_F(Sheets, ConfirmRunsOkAfterTheSheetIsGoneSoOkMayOpenAnother) {
    ModalPtr next;
    // Declared ahead of the assignment because the callback captures m by reference and reads it
    // later, when OK is tapped and m is set.
    ModalPtr m;
    m = Modal::Confirm("Delete?", "It goes for good.", "Delete", [&] {
        EXPECT_TRUE(m->IsClosed());
        EXPECT_TRUE(shell->Modals().empty());
        // If OK ran before the sheet had closed, this new sheet would open on top of one on its
        // way out.
        next = Modal::Sheet("Next", [](auto*, auto&) {});
    }, true);
    d.Frames(30);
    Object* ok = d.FindText("Delete");
    ASSERT_NE(ok, nullptr);
    // FindText gives the label's object; the button with the background is its parent.
    Object* button = ok->Parent();
    // The true at the end of the Confirm call marks the action as destructive, which gives the
    // button the Bad colour.
    ExpectColor(button->Get<Image>()->Color, Theme::Soft(Theme::Bad, 0.14f));
    // Both buttons share the row equally.
    Object* cancel = d.FindText("Cancel")->Parent();
    EXPECT_NEAR(At(*cancel).W, At(*button).W, 0.5);
    EXPECT_TRUE(d.Tap(*button));
    ASSERT_NE(next, nullptr);
    // One sheet is left, the one opened from the callback.
    EXPECT_EQ(shell->Modals().size(), 1u);
}

TEST_F(Sheets, ChooseHighlightsOnlyTheSelectedRowAndReportsTheIndex) {
    // Neither a valid index nor the -1 passed below for no selection, so a wrong report can't pass
    // for the starting value.
    int picked = -5;
    // An empty icon name gives a row without an icon, and the list of hints may be shorter than
    // the options: only the first row has one.
    ModalPtr m = Modal::Choose("Repeat", {"Daily", "Weekly", "Monthly"}, -1, [&](int i) { picked = i; },
                               std::vector<std::string>{"sun", "", "moon"}, std::vector<std::string>{"every day"});
    d.Frames(30);
    auto rows = All(&m->Body->Owner(), "Row");
    ASSERT_EQ(rows.size(), 3u);
    for (Object* r : rows) {
        // An unselected row does have a background image, but a fully transparent one.
        EXPECT_EQ(r->Get<Image>()->Color.A, 0);
        EXPECT_EQ(IconButton(r, "check"), nullptr);
    }
    EXPECT_EQ(All(rows[0], "Icon").size(), 1u);
    EXPECT_EQ(All(rows[1], "Icon").size(), 0u);
    EXPECT_EQ(All(rows[0], "Text").size(), 2u);  // the option and its hint
    EXPECT_EQ(All(rows[2], "Text").size(), 1u);  // hints ran out
    ASSERT_TRUE(d.Tap(*rows[2]));
    EXPECT_EQ(picked, 2);
    EXPECT_TRUE(m->IsClosed());

    // Without icon names, any icon found in a row can only be the check mark.
    m = Modal::Choose("Repeat", {"Daily", "Weekly"}, 1, [&](int i) { picked = i; });
    d.Frames(30);
    rows = All(&m->Body->Owner(), "Row");
    ExpectColor(rows[1]->Get<Image>()->Color, Theme::Soft(Theme::Accent, 0.12f));
    EXPECT_EQ(All(rows[1], "Icon").size(), 1u);  // the check mark
    EXPECT_EQ(All(rows[0], "Icon").size(), 0u);
}

TEST_F(Sheets, PickColorTicksTheEntryWhateverItsCaseAndReportsThePalettesText) {
    std::string picked;
    // Given in lower case while the palette writes it in upper case; the tick must appear all the
    // same.
    ModalPtr m = Modal::PickColor("Colour", "#4cc983", [&](std::string hex) { picked = hex; });
    d.Frames(30);
    auto discs = All(&m->Body->Owner(), "C");
    // Stops here on a mismatch, as the loop and the tap below use one index for both lists.
    ASSERT_EQ(discs.size(), Theme::Palette.size());
    for (std::size_t i = 0; i < discs.size(); ++i)
        EXPECT_EQ(discs[i]->Find("Icon") != nullptr, Theme::Palette[i] == "#4CC983") << Theme::Palette[i];
    // Disc 4 is the entry already ticked. Tapping it still reports, and in the palette's spelling,
    // not the one passed in.
    ASSERT_TRUE(d.Tap(*discs[4]));
    EXPECT_EQ(picked, "#4CC983");
}

TEST_F(Sheets, PickIconShowsTheTaskIconsUnlessGivenAListAndFillsTheCurrentOne) {
    std::string picked;
    // The third icon is the current one, so tile 2 is filled with the full colour and the others
    // only with a soft tint of it.
    ModalPtr m = Modal::PickIcon("Icon", Art::TaskIcons[2], Theme::Sky, [&](std::string n) { picked = n; });
    d.Frames(30);
    auto tiles = All(&m->Body->Owner(), "I");
    ASSERT_EQ(tiles.size(), Art::TaskIcons.size());
    ExpectColor(tiles[2]->Get<Image>()->Color, Theme::Sky);
    // On the filled tile the icon changes to the colour meant to be read on Sky.
    ExpectColor(tiles[2]->Find("Icon")->Get<Image>()->Color, Theme::On(Theme::Sky));
    ExpectColor(tiles[0]->Get<Image>()->Color, Theme::Soft(Theme::Sky, 0.14f));
    m->Close();
    // A current name that isn't in the list is accepted, and the given list replaces the task
    // icons altogether.
    m = Modal::PickIcon("Icon", "none-of-these", Theme::Sky, [&](std::string n) { picked = n; },
                        std::vector<std::string>{"sun", "moon"});
    d.Frames(30);
    tiles = All(&m->Body->Owner(), "I");
    ASSERT_EQ(tiles.size(), 2u);
    ASSERT_TRUE(d.Tap(*tiles[1]));
    EXPECT_EQ(picked, "moon");
}

TEST_F(Sheets, PickNumberReportsTheSteppedValueOnOk) {
    int picked = -1;
    // The formatter only shapes the text shown, "10 min"; the callback gets the plain number.
    ModalPtr m = Modal::PickNumber("Minutes", 9, 0, 10, 1, [](int v) { return std::to_string(v) + " min"; },
                                   [&](int v) { picked = v; });
    d.Frames(30);
    Object* plus = IconButton(m->Panel, "plus");
    d.Tap(*plus);
    // The first tap goes from 9 to 10, and this one would reach 11 but stops at the maximum.
    d.Tap(*plus);  // clamped at 10
    EXPECT_NE(d.FindText("10 min"), nullptr);
    ASSERT_TRUE(d.TapText("OK"));
    EXPECT_EQ(picked, 10);
}

TEST_F(Sheets, AskTextGoesToThePluginsPromptAndACancelCallsNothing) {
    std::vector<std::string> got;
    // The scripted answers are used in order: the first question gets the text, the second gets
    // nullopt, which stands for a cancel.
    plugin->ScriptPrompt(std::string("Walk the dog"));
    plugin->ScriptPrompt(std::nullopt);
    Modal::AskText("Title", "old", [&](std::string t) { got.push_back(t); }, std::string("hint"), true, 80);
    // The question is put by the platform's own prompt, so no sheet is opened.
    EXPECT_TRUE(shell->Modals().empty());
    // The answer is handed to the callback through Poll, so each question is polled before the
    // list is checked.
    Native::Poll();
    Modal::AskText("Title", "old", [&](std::string t) { got.push_back(t); });
    Native::Poll();
    // Still the one entry from the first question: the cancel added nothing, not even an empty
    // text or the old one.
    EXPECT_EQ(got, std::vector<std::string>{"Walk the dog"});
    EXPECT_EQ(plugin->LastPrompt().Text, "old");
}

}  // namespace
}  // namespace Tavrel::UI
