/*
 * Drives the account card through signing in, waiting, approval, blocking and signing out, and
 * checks the texts, colours and stored data that result. Some tests go through real taps and the
 * loopback service; others write the shared sync service's fields directly and then redraw or
 * raise a change, because a bare assignment is not relied on to update the screen. The app's
 * database and outbox supply the counts behind the status line.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "ui/screens/AccountScreen.h"

namespace Tavrel::UI {
namespace {

using State = Sync::State;

struct AccountTest : AppTest {
    void SetUp() override {
        AppTest::SetUp();
        // The checks compare English texts. Saving the language also stores the settings record
        // that the sign-out test expects to survive.
        Lang("en");
        // Home lies beneath the account screen, which is why one open account screen makes a depth
        // of 2.
        shell->ShowHome();
        d.Frames(1);
    }
    void Open() {
        shell->Push(std::make_unique<AccountScreen>(), false);
        d.Frames(2);
    }
    // Nothing unsynced and nothing in the outbox.
    void AllSent() {
        App::Db().Unsynced.clear();
        App::Store().Outbox.clear();
    }
    // The text must be on the top screen: the lookup's result is used without a null check, so
    // test with Shows first.
    Platform::Color ColorOf(std::string_view text) { return TextIn(&Top(), text)->Get<Platform::Label>()->Color; }
};

TEST_F(AccountTest, SigningInThroughTheDeepLinkShowsTheApprovedAccount) {
    Open();
    EXPECT_EQ(Title(), "Account");
    Tap("Sign in");
    ASSERT_EQ(opened.size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // check; the device value after it is left open.
    EXPECT_EQ(opened[0].rfind(service.Site() + "/Tavrel/oauth/start?device=", 0), 0u) << opened[0];
    d.Frames(1);
    EXPECT_TRUE(Shows(Top(), "Finish signing in in the browser — you’ll come back here."));
    EXPECT_TRUE(Shows(Top(), "Sign in"));

    // The browser answers through the app's deep link, taken on the next resume.
    plugin->PushDeepLink(service.SignIn(opened[0], "ann@tavrel.test"));
    App::I()->Resume(false);
    // Waiting for Busy to clear as well keeps the checks below from running in the middle of a
    // sync.
    ASSERT_TRUE(Until([&] { return Service().Status == State::Approved && !Service().Busy; }));
    shell->ShowAccount();
    d.Frames(2);
    EXPECT_EQ(shell->Depth(), 2);  // the open account screen is redrawn, not pushed again
    for (const char* shown : {"Signed in as ann@tavrel.test", "Sync now", "My account on the web", "Sign out"})
        EXPECT_TRUE(Shows(Top(), shown)) << shown;
    EXPECT_FALSE(Shows(Top(), "Sign in"));
}

TEST_F(AccountTest, EachStateShowsItsOwnBlock) {
    struct Case {
        const char* Name;
        int Status;
        bool Full;
        std::vector<std::string> Shown, Hidden;
    };
    const std::string as = "Signed in as pat@tavrel.test";
    // The short form drops the waiting text when pending, and the web link and sign-out when
    // approved. Status 9 is no named state here and is expected to get the signed-in block with
    // "Sync now".
    const Case cases[] = {
        {"signed out", 0, true, {"Sign in"}, {"Sign out", as}},
        {"signing in", 1, true, {"Finish signing in in the browser — you’ll come back here.", "Sign in"}, {as}},
        {"pending", 2, true, {as, "Waiting for approval", "Check again", "Sign out"}, {"Sync now"}},
        {"pending, short", 2, false, {as, "Check again", "Sign out"}, {"Sync now"}},
        {"approved", 3, true, {as, "Last synced: Never", "Sync now", "My account on the web", "Sign out"}, {}},
        {"approved, short", 3, false, {as, "Last synced: Never", "Sync now"}, {"My account on the web", "Sign out"}},
        {"blocked", 4, true, {"This account is blocked.", "Sign out"}, {as, "Sign in"}},
        {"unknown state", 9, true, {as, "Sync now", "Sign out"}, {"Sign in"}},
    };
    // Set for all cases, even signed out and blocked, so a missing "Signed in as" line comes from
    // the status and not from an empty address.
    Service().Email = "pat@tavrel.test";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Service().Status = static_cast<State>(c.Status);
        // Each case builds into its own host and searches only there, so texts of the home screen
        // or of an earlier case cannot satisfy a check.
        Platform::Object* host = UIX::New("Host", &Top());
        AccountScreen::Build(host, c.Full);
        for (const std::string& t : c.Shown) EXPECT_TRUE(Shows(*host, t)) << t;
        for (const std::string& t : c.Hidden) EXPECT_FALSE(Shows(*host, t)) << t;
        host->Destroy();
    }
}

TEST_F(AccountTest, TheStatusLineSaysWhetherEverythingIsSent) {
    struct Case {
        const char* Name;
        bool Busy;
        int Unsent;
        std::string Text;
        Platform::Color Color;
    };
    Service().Status = State::Approved;
    Service().Email = "ann@tavrel.test";
    const Case cases[] = {
        {"synced", false, 0, "Everything is synced", Theme::Ok},
        {"waiting", false, 2, "Waiting to send: 2", Theme::Info},
        {"busy wins over nothing waiting", true, 0, "Syncing…", Theme::Info},
        {"busy wins over waiting", true, 2, "Syncing…", Theme::Info},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Clears the records of the case before; otherwise "waiting" with 2 unsent would leave its
        // keys behind and spoil a later count.
        AllSent();
        for (int i = 0; i < c.Unsent; ++i) App::Db().Unsynced.insert("task/t_" + std::to_string(i));
        Service().Busy = c.Busy;
        shell->Top()->Redraw();
        ASSERT_TRUE(Shows(Top(), c.Text));
        Platform::Color got = ColorOf(c.Text);
        EXPECT_EQ(got.R, c.Color.R);
        EXPECT_EQ(got.G, c.Color.G);
        EXPECT_EQ(got.B, c.Color.B);
    }
    // Busy was set by hand with no sync behind it, so nothing else would end it.
    Service().Busy = false;
    AllSent();
}

TEST_F(AccountTest, SigningOutAsksFirstUnlessBlockedAndKeepsTheRecords) {
    App::Engine().Log("task.done");
    Service().SetToken("tok");
    Service().Status = State::Approved;
    Open();
    Tap("Sign out");
    d.Seconds(0.5);
    EXPECT_EQ(Service().Status, State::Approved);  // only the sheet is open
    // "Sign out" now stands on both the screen and the sheet; the flag makes Tap search the
    // overlay, where the last match is the button and not the title.
    Tap("Sign out", true);
    d.Frames(2);
    EXPECT_EQ(Service().Status, State::SignedOut);
    EXPECT_TRUE(Service().Token().empty());
    EXPECT_TRUE(Shows(Top(), "Sign in"));
    EXPECT_EQ(App::Store().Outbox.back().Type, "account.signout");
    EXPECT_NE(App::Db().Get("settings", "settings"), nullptr);

    Service().SetToken("tok2");
    Service().Status = State::Blocked;
    // Announces the hand-set state, so the open screen redraws itself without a call to Redraw.
    Service().Raise();
    d.Seconds(0.5);  // the sheet's scrim is gone
    EXPECT_TRUE(Shows(Top(), "This account is blocked."));
    Tap("Sign out");
    EXPECT_EQ(Service().Status, State::SignedOut);
}

TEST_F(AccountTest, TextsFromOutsideCannotOpenTags) {
    Service().Status = State::Pending;
    Service().Email = "<b>pat</b>@tavrel.test";
    // The percent-encoded error reads <color=red>no</color>; the angle brackets must come out as
    // the look-alikes U+2039 and U+203A, which the label does not take for a tag.
    Service().HandleDeepLink("tavrel://auth?error=%3Ccolor%3Dred%3Eno%3C%2Fcolor%3E");
    // Set again because handling the link may change the status, and the address line needs a
    // signed-in one.
    Service().Status = State::Pending;
    Open();
    EXPECT_TRUE(Shows(Top(), "Signed in as \u2039b\u203Apat\u2039/b\u203A@tavrel.test"));
    EXPECT_TRUE(Shows(Top(), "Sign-in failed: \u2039color=red\u203Ano\u2039/color\u203A"));

    // An error set without the client's own care is made safe by the card.
    Service().Status = State::SignedOut;
    Service().LastError = "<size=80>big</size>";
    shell->Top()->Redraw();
    EXPECT_TRUE(Shows(Top(), "\u2039size=80\u203Abig\u2039/size\u203A"));
    EXPECT_EQ(ColorOf("\u2039size=80\u203Abig\u2039/size\u203A").R, Theme::Bad.R);
}

}  // namespace
}  // namespace Tavrel::UI
