/*
 * Checks the hub behind the "More" tab, whose rows lead to the other screens, and the About page
 * with its web links. SetUp swaps the browser for a recorder, sets English and switches to the
 * tab, so each test starts with the hub already drawn. Tests that change the app's state directly
 * call Redraw before they look at a row, because the screen was drawn from the earlier state. Rows
 * are found by their title, then their subtitle and icon are compared.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Sync.h"
#include "platform/Browser.h"
#include "platform/Image.h"
#include "ui/screens/AboutScreen.h"
#include "ui/screens/MoreScreen.h"
#include "ScreenFixture.h"

namespace Tavrel::UI {
namespace {

struct MoreScreenTest : ScreenTest {
    // Addresses the app wanted to open, in the order of the taps.
    std::vector<std::string> opened;

    void SetUp() override {
        ScreenTest::SetUp();
        // The recorder keeps a pointer to this test object, so TearDown has to take it out again;
        // otherwise a later call would reach an object that no longer exists. Returning true
        // reports the address as opened.
        Platform::Browser::SetOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        Look("en");
        shell->SwitchTab("more");
        d.Frames(3);
    }
    void TearDown() override {
        Platform::Browser::SetOpener({});
        ScreenTest::TearDown();
    }
    // The list row that shows the title.
    Platform::Object* RowOf(std::string_view title) { return Up(d.FindText(title), "Row"); }
    // The icon drawn on the row's badge.
    std::shared_ptr<Platform::Sprite> IconOf(std::string_view title) {
        // Null if the row or its icon is missing. Shared pointers compare by address, so the
        // checks rely on Art::Icon giving the same sprite for the same name.
        Platform::Object* row = RowOf(title);
        Platform::Object* icon = row ? row->Find("Badge/Icon") : nullptr;
        return icon ? icon->Get<Platform::Image>()->Sprite : nullptr;
    }
    bool RowShows(std::string_view title, std::string_view text) { return TextIn(RowOf(title), text) != nullptr; }
    void Redraw() {
        // Marks the app's state as changed and runs a few frames, so that the rows are drawn from
        // the new values.
        App::MarkChanged();
        d.Frames(3);
    }
};

TEST_F(MoreScreenTest, IsTheTabRootWithoutABackButton) {
    ASSERT_NE(Top<MoreScreen>(), nullptr);
    EXPECT_TRUE(Shows("More"));
    Platform::Object* header = shell->Top()->Root->Find("Header");
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->Find("IconButton"), nullptr);
    // Going back from the root of this tab has no screen to close, so it leads to the "today" tab.
    shell->Back();
    d.Frames(3);
    EXPECT_EQ(shell->CurrentTab(), "today");
}

TEST_F(MoreScreenTest, RewardsRowCountsDaysWithUnopenedChests) {
    EXPECT_EQ(MoreScreen::ChestHint(), std::nullopt);
    Platform::Object* row = RowOf("Rewards");
    ASSERT_NE(row, nullptr);
    // The title shares its parent with the subtitle, so a single child means that there is no
    // subtitle.
    EXPECT_EQ(TextIn(row, "Rewards")->Parent()->ChildCount(), 1) << "no subtitle without a chest";

    // The days have a gap at 3, which shows that the hint counts single days and not a run of
    // them.
    for (int back : {1, 2, 4}) PerfectDay(Today() - back);
    Redraw();
    std::string hint = Core::Loc::T("today.chests", "n", 3LL);
    EXPECT_EQ(MoreScreen::ChestHint(), hint);
    EXPECT_TRUE(RowShows("Rewards", hint));
}

TEST_F(MoreScreenTest, AccountRowFollowsTheSyncState) {
    struct Case {
        const char* Name;
        Sync::State State;
        std::string Subtitle;
        const char* Icon;
    };
    // The texts are looked up here, after SetUp has chosen the language. At file scope they would
    // be fetched before that.
    const Case cases[] = {
        {"signed out", Sync::State::SignedOut, Core::Loc::T("acc.offlineOnly"), "cloud-off"},
        {"signing in", Sync::State::SigningIn, Core::Loc::T("acc.offlineOnly"), "cloud-off"},
        {"blocked", Sync::State::Blocked, Core::Loc::T("acc.offlineOnly"), "cloud-off"},
        {"pending", Sync::State::Pending, Core::Loc::T("acc.pending"), "cloud-off"},
        {"approved", Sync::State::Approved, Core::Loc::T("acc.signedInAs", "email", std::string("sam@example.org")),
         "cloud"},
    };
    Sync& sync = App::SyncService();
    // The address is there in every state, yet only the approved one is expected to show it. The
    // states are set directly and no sign-in is run.
    sync.Email = "sam@example.org";
    for (const Case& c : cases) {
        sync.Status = c.State;
        Redraw();
        EXPECT_TRUE(RowShows("Account & sync", c.Subtitle)) << c.Name;
        EXPECT_EQ(IconOf("Account & sync"), Art::Icon(c.Icon)) << c.Name;
    }
}

TEST_F(MoreScreenTest, ProfileRowShowsTheUsernameOnceChosen) {
    Sync& sync = App::SyncService();
    sync.Status = Sync::State::Approved;
    Redraw();
    EXPECT_TRUE(RowShows(Core::Loc::T("pf.title"), Core::Loc::T("pf.pickHint")));

    sync.Profile->Set("username", "sam");
    Redraw();
    // The username takes the place of the title, so from here on the row can only be found by that
    // name.
    EXPECT_FALSE(Shows(Core::Loc::T("pf.title")));
    EXPECT_TRUE(RowShows("sam", Core::Loc::T("pf.editHint")));
}

TEST_F(MoreScreenTest, EveryRowOpensItsScreenAndComesBack) {
    const char* keys[] = {"pf.title",      "lb.title",   "tab.stats",   "more.goals",    "more.rewards",
                          "more.reminders", "more.journal", "more.photos", "more.log", "more.account",
                          "more.settings", "more.about"};
    for (const char* key : keys) {
        std::string title = Core::Loc::T(key);
        ASSERT_TRUE(TapBelow(title)) << key;
        d.Seconds(0.5);
        // The tab's root and the one screen opened from it make a depth of 2. The next check makes
        // sure that the hub is no longer on top.
        EXPECT_EQ(shell->Depth(), 2) << key;
        EXPECT_EQ(Top<MoreScreen>(), nullptr) << key;
        shell->Back();
        d.Seconds(0.5);
        ASSERT_NE(Top<MoreScreen>(), nullptr) << key;
    }
    // All rows stay inside the app; none of them hands an address to the browser.
    EXPECT_TRUE(opened.empty());
}

TEST_F(MoreScreenTest, AboutPagesCarryTheLanguageExceptInPersian) {
    struct Case {
        const char* Lang;
        const char* Prefix;
    };
    for (const Case& c : {Case{"fa", ""}, Case{"en", "/en"}, Case{"ja", "/ja"}}) {
        Look(c.Lang);
        Open(std::make_unique<AboutScreen>());
        // Emptied for each language, so the positions 0 to 2 below match the three taps that
        // follow.
        opened.clear();
        ASSERT_TRUE(TapBelow(Core::Loc::T("about.privacy"))) << c.Lang;
        ASSERT_TRUE(TapBelow(Core::Loc::T("about.contact"))) << c.Lang;
        ASSERT_TRUE(TapBelow(Core::Loc::T("about.site"))) << c.Lang;
        ASSERT_EQ(opened.size(), 3u) << c.Lang;
        EXPECT_TRUE(opened[0].ends_with(std::string(c.Prefix) + "/tavrel/privacy")) << opened[0];
        EXPECT_TRUE(opened[1].ends_with(std::string(c.Prefix) + "/contact")) << opened[1];
        EXPECT_TRUE(opened[2].ends_with(std::string(c.Prefix) + "/tavrel")) << opened[2];
        EXPECT_TRUE(opened[0].starts_with("https://")) << opened[0];
        // With the empty prefix the checks on the ending would also accept an address with "/fa"
        // in it, so that part is ruled out separately.
        EXPECT_EQ(opened[0].find("/fa/"), std::string::npos);
    }
}

TEST_F(MoreScreenTest, AboutShowsVersionAndCredits) {
    Open(std::make_unique<AboutScreen>());
    EXPECT_TRUE(Shows(Core::Loc::T("set.version", "v", std::string("1.2.0"))));
    EXPECT_TRUE(Shows("1.2"));
    EXPECT_TRUE(Shows(Core::Loc::T("set.creditsText")));
    EXPECT_TRUE(Shows(Core::Loc::T("about.voice")));
    Platform::Object* header = shell->Top()->Root->Find("Header");
    ASSERT_NE(header, nullptr);
    EXPECT_NE(header->Find("IconButton"), nullptr) << "the About page has a way back";
}

TEST_F(MoreScreenTest, VersionsAreShownInPersianDigits) {
    const std::string version = "\u0646\u0633\u062E\u0647\u0654 \u06F1.\u06F2.\u06F0";  // "Version 1.2.0"
    Look("fa");
    // The hub is still open from SetUp, so the change of language has to redraw it.
    EXPECT_TRUE(Shows(version)) << "the About row of the hub";
    Open(std::make_unique<AboutScreen>());
    EXPECT_TRUE(Shows(version));
    EXPECT_TRUE(Shows("\u06F1.\u06F2")) << "the release notes";
    // The short version must appear in Persian digits only, with no copy left in Western ones.
    EXPECT_FALSE(Shows("1.2"));
}

}  // namespace
}  // namespace Tavrel::UI
