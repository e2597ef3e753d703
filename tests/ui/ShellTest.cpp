/*
 * Drives the shell through its public calls, the back key and taps, then reads the result from the
 * screen stack, the scene objects and the counts kept by the probes. Plain tests run a bare shell;
 * hosted ones boot the app because they need its database, preferences or clock. In both, screens
 * are probes named after what the shell asked for, so a stack compares as a list of names. Checks
 * on laid-out places or on animation run frames first, while stack changes show at once.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "core/CompletionV.h"
#include "core/Days.h"
#include "core/Db.h"
#include "core/Doc.h"
#include "core/Ids.h"
#include "core/Json.h"
#include "core/Kinds.h"
#include "core/TaskV.h"
#include "platform/FadeGroup.h"
#include "platform/ScrollView.h"
#include "ShellFixture.h"
#include "ui/Modal.h"
#include "platform/Prefs.h"
#include "rules/SeededRandom.h"
#include "ui/Companion.h"
#include "ui/Toast.h"
#include "ui/Slide.h"

namespace Tavrel::UI {
namespace {

using namespace Platform;

TEST_F(HostedShellTest, CreateBuildsTheFrameAndTheHomeShowsTheTodayRoot) {
    EXPECT_EQ(Shell::I, shell);
    ASSERT_NE(d.Scene().Find("Canvas/Safe/Content"), nullptr);
    EXPECT_NE(d.Scene().Find("Canvas/Safe/Tabs"), nullptr);
    EXPECT_EQ(shell->FxLayer, d.Scene().Find("Canvas/Fx"));
    EXPECT_EQ(shell->Overlay, d.Scene().Find("Canvas/Overlay"));
    // Back after a minute: only the first greeting of a session speaks then.
    App::Db().Put(std::make_shared<Core::Doc>(Core::Kinds::Settings, Core::Ids::SettingsId,
                                              Core::Json::ParseObject(R"({"onboarded":true})")),
                  now);
    // Stored before the clock moves on, so the last visit lies 120000 ms behind the clock when the
    // home opens.
    App::Prefs().Set(Companion::LastSeenKey, std::to_string(now - 60000));
    now += 60000;
    Companion::Reset();
    Companion::Rng = std::make_shared<Core::SeededRandom>();
    shell->ShowHome();
    d.Frames(1);
    EXPECT_EQ(StackNames(), std::vector<std::string>{"TodayScreen"});
    // The clock is a plain variable that frames do not advance, so the stored time can be compared
    // exactly.
    EXPECT_EQ(App::Prefs().Get(Companion::LastSeenKey), std::to_string(now)) << "greeted once";
    EXPECT_FALSE(Companion::LastLine().empty()) << "as the first of the session";
    // The tab root leaves 64 units for the tab bar.
    EXPECT_FLOAT_EQ(At(*shell->Top()->Root).H, 900 - 64);
    EXPECT_TRUE(shell->Tabs()->ActiveInHierarchy());
}

// One moment of the slide: the language, the frames run since the push, and the horizontal offset
// and opacity expected then.
struct SlideCase {
    const char* Name;
    const char* Lang;
    int Frames;  // of 10 ms
    float Offset;
    float Alpha;
};

// e = 1 - (1 - t/0.22)^3; the offset is side x 60 x (1 - e).
TEST_F(ShellTest, APushedScreenSlidesInFromTheStartSideWhileFadingIn) {
    // At 11 frames t is 0.11 s, half of 0.22, so 1 - e = 0.5^3 = 0.125. That gives an offset of 60
    // x 0.125 = 7.5 and an alpha of 0.875; in Persian the side is -1 and the offset turns
    // negative.
    const SlideCase cases[] = {
        {"en at once", "en", 0, 60, 0},
        {"en at 0.11 s", "en", 11, 7.5f, 0.875f},
        {"fa at 0.11 s", "fa", 11, -7.5f, 0.875f},
        {"fa at once", "fa", 0, -60, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Set before the push, which takes the side of the slide from the language.
        Core::Loc::Lang = c.Lang;
        shell->ShowHome();
        shell->Push(std::make_unique<Probe>("DetailScreen", false));
        Object* root = shell->Top()->Root;
        // With 0 frames nothing runs here, so those cases prove that the push itself puts the
        // screen at its starting offset and hides it.
        d.Frames(c.Frames);
        EXPECT_NEAR(root->Rt().Position.X, c.Offset, 1e-3);
        EXPECT_EQ(root->Rt().Position.Y, 0);
        ASSERT_NE(root->Get<FadeGroup>(), nullptr);
        EXPECT_NEAR(root->Get<FadeGroup>()->Alpha, c.Alpha, 1e-3);
    }
}

TEST_F(ShellTest, ASlideEndsInPlaceAndRemovesItselfAndItsFade) {
    shell->ShowHome();
    shell->Push(std::make_unique<Probe>("DetailScreen", false));
    Object* root = shell->Top()->Root;
    // 0.21 s, one frame short of the end, so the slide must still be there.
    d.Frames(21);
    EXPECT_NE(root->Get<Slide>(), nullptr);
    d.Frames(2);  // past 0.22 s
    EXPECT_EQ(root->Rt().Position.X, 0);
    EXPECT_EQ(root->Get<Slide>(), nullptr);
    EXPECT_EQ(root->Get<FadeGroup>(), nullptr);
    // A push without animation never slides.
    shell->SwitchTab("tasks");
    EXPECT_EQ(shell->Top()->Root->Get<Slide>(), nullptr);
}

// Sheets take the back key before the stack does. Two keys close the two sheets, newest first, and
// only the third reaches the today root, which sends the app to the background.
TEST_F(ShellTest, BackClosesTheNewestSheetFirst) {
    shell->ShowHome();
    ModalPtr older = Modal::Sheet("Older", [](auto*, auto&) {});
    ModalPtr newer = Modal::Sheet("Newer", [](auto*, auto&) {});
    d.Back();
    EXPECT_TRUE(newer->IsClosed());
    EXPECT_FALSE(older->IsClosed());
    d.Back();
    EXPECT_TRUE(older->IsClosed());
    EXPECT_EQ(movedToBack, 0);
    d.Back();
    EXPECT_EQ(movedToBack, 1);
}

// A tab to press back on, the tab expected afterwards, and how often the app is sent to the
// background.
struct BackCase {
    const char* Tab;
    const char* TabAfter;
    int MovedToBack;
};

TEST_F(ShellTest, BackOnATabRootLeavesTheAppOrReturnsToToday) {
    const BackCase cases[] = {
        {"today", "today", 1}, {"tasks", "today", 0}, {"focus", "today", 0},
        {"vessa", "today", 0}, {"more", "today", 0},  {"stats", "today", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Tab);
        // The counter is shared by all the cases, so it starts again for each one.
        movedToBack = 0;
        shell->SwitchTab(c.Tab);
        d.Back();
        EXPECT_EQ(shell->CurrentTab(), c.TabAfter);
        EXPECT_EQ(movedToBack, c.MovedToBack);
        // The stack is replaced by the today root, not put on top of the old tab.
        EXPECT_EQ(StackNames(), std::vector<std::string>{"TodayScreen"});
    }
}

// The stack is tasks, editor, timer. The timer first claims the key, so the depth stays at 3; once
// it stops claiming it, each key takes off one screen until the tab root is left.
TEST_F(ShellTest, BackPopsAPushedScreenUnlessItHandlesTheKeyItself) {
    shell->SwitchTab("tasks");
    auto handles = std::make_unique<Probe>("TimerScreen", false);
    handles->HandlesBack = true;
    shell->Push(std::make_unique<Probe>("EditorScreen", false));
    shell->Push(std::move(handles));
    d.Back();
    EXPECT_EQ(shell->Depth(), 3);
    // The shell owns the probe since the push and the local pointer is empty, so the flag is
    // reached through the top of the stack.
    static_cast<Probe*>(shell->Top())->HandlesBack = false;
    d.Back();
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"TasksScreen", "EditorScreen"}));
    d.Back();
    EXPECT_EQ(StackNames(), std::vector<std::string>{"TasksScreen"});
    EXPECT_TRUE(shell->Tabs()->ActiveSelf());
    // The wizard, like the today root, sends the app to the background.
    shell->ShowOnboarding();
    d.Back();
    EXPECT_EQ(movedToBack, 1);
    EXPECT_EQ(StackNames(), std::vector<std::string>{"OnboardingScreen"});
}

TEST_F(ShellTest, AFailingMoveToTheBackgroundIsSwallowedSilently) {
    shell->ShowHome();
    // Put in after the setup, in place of the fixture's counting callback.
    ScreenLink::MoveTaskToBack = [] { throw std::runtime_error("no activity"); };
    // Drops what the setup logged, so an empty log speaks for this key press alone.
    logged.clear();
    d.Back();
    EXPECT_TRUE(logged.empty());
    EXPECT_EQ(StackNames(), std::vector<std::string>{"TodayScreen"});
}

TEST_F(ShellTest, PushHidesTheScreenBelowAndPopRebuildsItWhenItRedraws) {
    shell->SwitchTab("more");
    // Held here as well as by the probe, so the counts can still be read after the pop has removed
    // the screen.
    auto counts = std::make_shared<Probe::Counts>();
    auto keeps = std::make_unique<Probe>("GoalEditor", false, counts);
    keeps->Redraws = false;
    Object* more = shell->Top()->Root;
    // The root stays on the stack for the whole test, which keeps this reference valid.
    const Probe::Counts& root = Top()->Seen();
    shell->Push(std::move(keeps));
    EXPECT_FALSE(more->ActiveSelf());
    EXPECT_FALSE(shell->Tabs()->ActiveSelf());
    // With the tab bar hidden a pushed screen gets the full 900 units, not 836.
    EXPECT_FLOAT_EQ(At(*shell->Top()->Root).H, 900);
    shell->Push(std::make_unique<Probe>("Detail", false));
    shell->Pop();
    EXPECT_EQ(counts->Builds, 1);  // kept as it was
    shell->Pop();
    // One hide in all, although the editor was both covered by another screen and popped.
    EXPECT_EQ(counts->Hides, 1);
    EXPECT_TRUE(more->ActiveSelf());
    // The first build plus one when the root came back into view. Its show count stays at 1, so
    // coming back does not count as a new show.
    EXPECT_EQ(root.Builds, 2);
    EXPECT_EQ(root.Shows, 1);
    shell->Pop();  // a lone root stays
    EXPECT_EQ(shell->Depth(), 1);
}

// The probe throws after adding its marker label and before its tall spacer. Finding the marker
// proves that what was built before the error stays, and the show count that the push ran to its
// end.
TEST_F(ShellTest, ABuildThatThrowsIsLoggedAndThePushGoesOn) {
    shell->ShowHome();
    auto failing = std::make_unique<Probe>("Broken", false);
    failing->Throws = true;
    const Probe::Counts& seen = failing->Seen();
    shell->Push(std::move(failing));
    EXPECT_EQ(seen.Shows, 1);
    EXPECT_EQ(shell->Depth(), 2);
    EXPECT_NE(shell->Top()->Root->Find("Area/Scroll/Content/Marker"), nullptr);
    ASSERT_FALSE(logged.empty());
    EXPECT_NE(logged.back().find("no records"), std::string::npos);
}

// With the clean-streak setting off the bar has four cells; Persian puts the first at the right.
TEST_F(HostedShellTest, TabCellsFollowTheCleanStreakSettingAndTheDirection) {
    Core::Db& db = App::Db();
    shell->ShowHome();
    d.Frames(1);
    EXPECT_EQ(TabLabels(), (std::vector<std::string>{"Today", "Tasks", "Focus", "Quit", "More"}));
    db.Put(std::make_shared<Core::Doc>(Core::Kinds::Settings, Core::Ids::SettingsId,
                                       Core::Json::ParseObject(R"({"vessaEnabled":false,"lang":"en"})")),
           now);
    shell->OnChanged();
    // The labels are sorted by their place on screen, so the new cells need a frame to be laid out
    // before they are read.
    d.Frames(1);
    EXPECT_EQ(TabLabels(), (std::vector<std::string>{"Today", "Tasks", "Focus", "More"}));
    Core::Loc::Lang = "fa";
    // Switching draws the bar again in the new language and makes tasks the current tab for the
    // colour checks below.
    shell->SwitchTab("tasks");
    d.Frames(1);
    EXPECT_EQ(TabLabels(), (std::vector<std::string>{"بیشتر", "تمرکز", "کارها", "امروز"}));
    // Only the current cell is bold in the accent colour, with its pill.
    Object* bar = shell->Tabs()->Find("Bar");
    int pills = 0;
    for (int i = 0; i < bar->ChildCount(); ++i) {
        Object* cell = bar->Child(i);
        // Cells of an earlier bar can still be among the children, marked as destroyed; counting
        // them would spoil the pill total.
        if (cell->Destroyed()) continue;
        bool current = cell->Find("Text")->Get<Label>()->Value == "کارها";
        ExpectColor(cell->Find("Icon")->Get<Image>()->Color, current ? Theme::Accent : Theme::Muted);
        pills += cell->Find("Icon/Pill") != nullptr;
    }
    EXPECT_EQ(pills, 1);
}

// A tap on the current tab with only its root on the stack keeps the same screen and builds it
// again. With a screen pushed above it, choosing the same tab drops the stack and makes a new
// root.
TEST_F(ShellTest, TappingTheCurrentTabRedrawsOrReturnsToAFreshRoot) {
    shell->SwitchTab("tasks");
    d.Frames(1);
    Probe* root = Top();
    ASSERT_TRUE(d.TapText("Tasks"));
    EXPECT_EQ(Top(), root);
    EXPECT_EQ(root->Seen().Builds, 2);
    shell->Push(std::make_unique<Probe>("Detail", false));
    d.Frames(25);
    shell->Pop();
    shell->Push(std::make_unique<Probe>("Detail", false));
    shell->SwitchTab("tasks");
    EXPECT_EQ(StackNames(), std::vector<std::string>{"TasksScreen"});
    EXPECT_NE(Top(), root);
}

TEST_F(ShellTest, ARedrawKeepsTheScrollPositionAndATopScreenStaysAtTheTop) {
    shell->SwitchTab("tasks");
    d.Frames(1);
    // Looked up on every call, because a redraw may replace the objects under the screen's root.
    auto content = [&] { return shell->Top()->Root->Find("Area/Scroll/Content"); };
    shell->OnChanged();
    d.Frames(1);
    EXPECT_FLOAT_EQ(content()->Rt().Position.Y, 0);
    // Well inside the range: the probe's column is over 3000 units tall on a 900 unit screen.
    content()->Rt().Position.Y = 420;
    d.Frames(1);
    shell->OnChanged();
    // Checked before any frame runs, so the position must be restored within the redraw itself;
    // the check after three more frames shows that layout does not move it again.
    EXPECT_FLOAT_EQ(content()->Rt().Position.Y, 420);
    d.Frames(3);
    EXPECT_FLOAT_EQ(content()->Rt().Position.Y, 420);
    // The first build and the two redraws.
    EXPECT_EQ(Top()->Seen().Builds, 3);
    // A screen that keeps its state is not rebuilt.
    auto editor = std::make_unique<Probe>("TaskEditor", false);
    editor->Redraws = false;
    const Probe::Counts& seen = editor->Seen();
    shell->Push(std::move(editor));
    shell->OnChanged();
    EXPECT_EQ(seen.Builds, 1);
}

// A store with one task, "t1", done on 2026-03-02.
struct Routed : HostedShellTest {
    // Each request to open a task, as its id and day, in the order made.
    std::vector<std::pair<std::string, std::int32_t>> opened;

    // The base setup has to come first: it boots the app that owns the database, and it resets the
    // screen links, so the recording callback can only be set after it.
    void SetUp() override {
        HostedShellTest::SetUp();
        Core::Db& db = App::Db();
        db.Put(std::make_shared<Core::Doc>(Core::Kinds::Task, "t1", Core::Json::ParseObject(R"({"title":"Read"})")),
               1);
        auto done = std::make_shared<Core::Doc>(Core::Kinds::Completion,
                                                Core::Ids::Completion("t1", Core::Days::Parse("2026-03-02")));
        Core::CompletionV c(done);
        c.SetTaskId("t1");
        c.SetDay(Core::Days::Parse("2026-03-02"));
        db.Put(done, 2);
        ScreenLink::OpenTask = [this](const Core::TaskV& t, std::int32_t day) { opened.emplace_back(t.Id(), day); };
        // Starts away from today, so a move to the today tab can be seen.
        shell->SwitchTab("focus");
    }
};

// The three strings a notification carries, and whether they should open the task.
struct TapCase {
    const char* Name;
    const char* Kind;
    const char* TaskId;
    const char* Day;
    bool Opens;
};

// Every case lands on the today root; only the opening differs. It needs a day that can be read, a
// task in the store and no completion for that day. An empty kind counts as a task.
TEST_F(Routed, ATaskNotificationOpensTheTaskOnlyForAValidOpenDay) {
    const TapCase cases[] = {
        {"open day", "task", "t1", "2026-03-03", true},
        {"empty kind", "", "t1", "2026-03-03", true},
        {"bad day key", "nudge", "t1", "2026-13-40", false},
        {"empty day", "alarm", "t1", "", false},
        {"already done", "task", "t1", "2026-03-02", false},
        {"deleted task", "task", "t9", "2026-03-03", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        opened.clear();
        shell->SwitchTab("focus");
        shell->OpenFromNotification(c.Kind, c.TaskId, c.Day);
        EXPECT_EQ(shell->CurrentTab(), "today");
        EXPECT_EQ(StackNames(), std::vector<std::string>{"TodayScreen"});
        if (c.Opens)
            EXPECT_EQ(opened, (std::vector<std::pair<std::string, std::int32_t>>{{"t1", Core::Days::Parse(c.Day)}}));
        else
            EXPECT_TRUE(opened.empty());
    }
}

// Timer and goal push their screen above the root of its tab, while the clean-streak notice goes
// to a tab root and pushes nothing.
TEST_F(Routed, TimerGoalAndCleanStreakNotificationsOpenTheirScreens) {
    shell->OpenFromNotification("timer", "", "");
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"FocusScreen", "TimerScreen"}));
    shell->OpenFromNotification("goal", "", "");
    EXPECT_EQ(shell->CurrentTab(), "more");
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"MoreScreen", "GoalsScreen"}));
    shell->OpenFromNotification("vessa", "", "");
    EXPECT_EQ(StackNames(), std::vector<std::string>{"VessaScreen"});
    App::Db().Put(std::make_shared<Core::Doc>(Core::Kinds::Settings, Core::Ids::SettingsId,
                                       Core::Json::ParseObject(R"({"vessaEnabled":false})")),
           3);
    // Moves off the clean-streak tab first; otherwise an ignored notice would look the same as one
    // that was followed.
    shell->SwitchTab("more");
    shell->OpenFromNotification("vessa", "", "");
    EXPECT_EQ(StackNames(), std::vector<std::string>{"MoreScreen"});
    // Nothing at all while the wizard is up.
    shell->ShowOnboarding();
    shell->OpenFromNotification("task", "t1", "2026-03-03");
    shell->OpenFromNotification("goal", "", "");
    EXPECT_EQ(StackNames(), std::vector<std::string>{"OnboardingScreen"});
    EXPECT_TRUE(opened.empty());
}

// Asking again while the account is on top builds it once more, with the depth still 2. On the
// wizard the request builds the wizard again and adds no screen.
TEST_F(Routed, TheAccountRequestRedrawsTheAccountOrWizardAndPushesOtherwise) {
    shell->ShowAccount();
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"FocusScreen", "AccountScreen"}));
    const Probe::Counts& seen = Top()->Seen();
    shell->ShowAccount();
    EXPECT_EQ(shell->Depth(), 2);
    EXPECT_EQ(seen.Builds, 2);
    shell->ShowOnboarding();
    shell->ShowAccount();
    EXPECT_EQ(StackNames(), std::vector<std::string>{"OnboardingScreen"});
    EXPECT_EQ(Top()->Seen().Builds, 2);
}

TEST_F(Routed, APhotoAskedLaterShowsTheToastAndOpensTheTask) {
    // The task is dereferenced directly, which relies on the setup having stored t1.
    shell->AskPhotoLater(*App::Db().Task("t1"), Core::Days::Parse("2026-03-03"));
    Object* toast = shell->FxLayer->Find("Toast");
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->Find("Text")->Get<Label>()->Value, Core::Loc::T("task.photoRequired") + " \u00B7 Read");
    // The task opens even though its photo was put off.
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(ShellTest, ARebuildRecoloursClosesSheetsAndKeepsHiddenScreensHidden) {
    shell->ShowHome();
    Object* today = shell->Top()->Root;
    shell->Push(std::make_unique<Probe>("Detail", false));
    ModalPtr sheet = Modal::Sheet("Open", [](auto*, auto&) {});
    // Changes the palette first; the rebuild then has to bring the new colours to objects that
    // already exist.
    Theme::Apply(true);
    shell->Rebuild();
    EXPECT_TRUE(sheet->IsClosed());
    EXPECT_TRUE(shell->Modals().empty());
    EXPECT_FALSE(today->ActiveSelf());
    EXPECT_TRUE(shell->Top()->Root->ActiveSelf());
    ExpectColor(today->Get<Image>()->Color, Theme::Bg);
    ExpectColor(d.Scene().Find("Canvas/Background")->Get<Image>()->Color, Theme::Bg);
    // One build at the push and one in the rebuild, for the hidden today screen as well as the
    // visible one.
    for (auto& s : shell->Stack()) EXPECT_EQ(static_cast<Probe*>(s.get())->Seen().Builds, 2);
}

TEST_F(ShellTest, TheSafeAreaIsFollowedEveryFrame) {
    shell->ShowHome();
    // The area's top edge is at 48 + 800 = 848 from the bottom, so 900 - 848 = 52 units are left
    // above it. The effects layer ignores the area and keeps the full 900.
    d.Screen().SetSafeArea({0, 48, 420, 800});  // from the lower-left corner
    d.Frames(2);
    Rect safe = At(*shell->Safe);
    EXPECT_FLOAT_EQ(safe.Y, 52);
    EXPECT_FLOAT_EQ(safe.H, 800);
    EXPECT_FLOAT_EQ(At(*shell->Tabs()).Y, 52 + 800 - 64);
    EXPECT_FLOAT_EQ(At(*shell->FxLayer).H, 900);
}

TEST_F(ShellTest, TheHeaderBackArrowPointsToTheStartSideAndPops) {
    for (const char* lang : {"en", "fa"}) {
        SCOPED_TRACE(lang);
        Core::Loc::Lang = lang;
        shell->SwitchTab("more");
        shell->Push(std::make_unique<Probe>("Detail", false));
        // Lets the slide finish, so the arrow and the title are compared, and the arrow tapped, at
        // their final places.
        d.Frames(30);
        Object* header = shell->Top()->Root->Find("Header");
        Object* back = header->Child(0);
        Object* title = header->Find("Text");
        bool rtl = std::string(lang) == "fa";
        // The arrow lies right of the title in Persian and left of it in English.
        EXPECT_EQ(rtl, At(*back).X > At(*title).X);
        EXPECT_TRUE(d.Tap(*back));
        EXPECT_EQ(StackNames(), std::vector<std::string>{"MoreScreen"});
    }
}

}  // namespace
}  // namespace Tavrel::UI

namespace Tavrel::UI {
namespace {

// The mascot, the presenter and the photo service show their overlays on the shell while it lives.
TEST_F(ShellTest, TheShellCarriesTheOverlaysWhileItLives) {
    ASSERT_EQ(Shell::I, shell);
    ASSERT_NE(Shell::I->FxLayer, nullptr);
    Toast::Show("Hello", "star", Theme::Sky);
    EXPECT_NE(shell->FxLayer->Find("Toast"), nullptr);
    ModalPtr sheet = Modal::Sheet(
        "Title", [&](VerticalLayout* body, const ModalPtr&) { UIX::Label(&body->Owner(), "inside"); }, {}, false);
    ASSERT_EQ(shell->Modals().size(), 1u);
    sheet->Close();
    // The sheet leaves the list as it closes, with no frame in between.
    EXPECT_TRUE(shell->Modals().empty());
    // From here the shell pointer must not be used. The teardown goes through the host's handle,
    // which gives null once the host is gone.
    host->Destroy();
    d.Frames(1);
    EXPECT_EQ(Shell::I, nullptr);
    Toast::Show("Gone", "star", Theme::Sky);  // nothing to show it on
    bool built = false;
    // Without a shell the call still returns a sheet, already closed, and never runs its builder,
    // so a caller can use the result without a null check.
    EXPECT_TRUE(Modal::Sheet("Title", [&](VerticalLayout*, const ModalPtr&) { built = true; })->IsClosed());
    EXPECT_FALSE(built);
}

}  // namespace
}  // namespace Tavrel::UI
