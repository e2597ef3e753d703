/*
 * Shows toasts through a running shell and checks where they stand, how long they live, how they
 * look in both themes and in a right-to-left language, and that no toast appears for an empty text
 * or without a shell. The toasts are read back from the shell's effects layer after at least one
 * frame, which gives them their layout.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/FadeGroup.h"
#include "platform/Label.h"
#include "ShellFixture.h"
#include "ui/Toast.h"

namespace Tavrel::UI {
namespace {

using namespace Platform;

using Toasts = ShellTest;

// Gives the toasts in child order, which the tests rely on as oldest first. Destroyed ones are
// skipped, as they may still be listed as children.
std::vector<Object*> Live(Object* fx) {
    std::vector<Object*> out;
    for (int i = 0; i < fx->ChildCount(); ++i)
        if (fx->Child(i)->Name() == "Toast" && !fx->Child(i)->Destroyed()) out.push_back(fx->Child(i));
    return out;
}

// Three toasts within a second stand 52 units apart, the newest at the bottom, and each leaves
// 2.4 s after it came.
TEST_F(Toasts, NewerToastsPushOlderOnesUpAndEachLives24Seconds) {
    Toast::Show("One");
    d.Frames(40);
    Toast::Show("Two", "coins");
    d.Frames(40);
    Toast::Show("Three");
    d.Frames(1);
    auto live = Live(shell->FxLayer);
    ASSERT_EQ(live.size(), 3u);
    // Bottom edges, from the top of the 900-high screen.
    EXPECT_FLOAT_EQ(At(*live[0]).Y + At(*live[0]).H, 900 - 96 - 104);
    // The newest bottom edge is 900 - 96 = 804; the older ones stand at 752 and 700.
    EXPECT_FLOAT_EQ(At(*live[1]).Y + At(*live[1]).H, 900 - 96 - 52);
    EXPECT_FLOAT_EQ(At(*live[2]).Y + At(*live[2]).H, 900 - 96);
    EXPECT_NEAR(At(*live[2]).X + At(*live[2]).W / 2, 210, 0.5);
    // 40 + 40 + 1 + 158 = 239 frames, one short of the 240 that make 2.4 s. The toasts came 40
    // frames apart, so they also leave 40 frames apart.
    d.Frames(158);  // 2.39 s after the first
    EXPECT_EQ(Live(shell->FxLayer).size(), 3u);
    d.Frames(2);
    EXPECT_EQ(Live(shell->FxLayer).size(), 2u);
    d.Frames(40);
    EXPECT_EQ(Live(shell->FxLayer).size(), 1u);
    d.Frames(40);
    EXPECT_TRUE(Live(shell->FxLayer).empty());
}

TEST_F(Toasts, AToastIsAPillOfIconAndTextThatTakesNoTouches) {
    shell->ShowHome();
    Toast::Show("Saved");
    d.Frames(1);
    Object* toast = Live(shell->FxLayer).at(0);
    ExpectColor(toast->Get<Image>()->Color, Theme::Ink);
    ExpectColor(toast->Find("Icon")->Get<Image>()->Color, Theme::Gold);
    auto* text = toast->Find("Text")->Get<Label>();
    ExpectColor(text->Color, Theme::Bg);
    EXPECT_FALSE(toast->Get<FadeGroup>()->BlocksTouches);
    // The touch must go through the toast to the screen below, which is why ShowHome() comes
    // first.
    Object* hit = d.Loop().Events().HitAt(d.CenterOf(*toast));
    ASSERT_NE(hit, nullptr);
    EXPECT_TRUE(hit == shell->Top()->Root || hit->IsUnder(shell->Top()->Root)) << hit->Path();
    // A long text wraps at 320 units.
    Toast::Show(std::string(200, 'w'));
    d.Frames(1);
    // The first toast is still alive, so the long one is at index 1. Its text has no spaces, so it
    // can wrap only inside the word.
    Object* wide = Live(shell->FxLayer).at(1);
    EXPECT_FLOAT_EQ(At(*wide->Find("Text")).W, 320);
    EXPECT_FLOAT_EQ(At(*wide).W, 320 + 16 + 18 + 18 + 8);
    EXPECT_GT(At(*wide->Find("Text")).H, 30);  // more than one line of 14.5
}

TEST_F(Toasts, InTheDarkThemeAndInPersianTheColoursAndSidesTurn) {
    Theme::Apply(true);
    Core::Loc::Lang = "fa";
    Toast::Show("ذخیره شد", "check", Theme::Ok);
    d.Frames(1);
    Object* toast = Live(shell->FxLayer).at(0);
    ExpectColor(toast->Get<Image>()->Color, Theme::Card);
    ExpectColor(toast->Find("Text")->Get<Label>()->Color, Theme::Ink);
    ExpectColor(toast->Find("Icon")->Get<Image>()->Color, Theme::Ok);
    // Right to left, the icon comes first on the right and so has the larger X.
    EXPECT_GT(At(*toast->Find("Icon")).X, At(*toast->Find("Text")).X);
}

TEST_F(Toasts, NothingShowsForAnEmptyTextOrWithoutAShell) {
    Toast::Show("");
    EXPECT_TRUE(Live(shell->FxLayer).empty());
    // The frame after Destroy lets the shell go before Show is called; the layer pointer is then
    // no longer used, and the scene's roots are searched instead.
    host->Destroy();
    d.Frames(1);
    Toast::Show("Lost");  // no shell: no crash, no element
    for (int i = 0; i < d.Scene().RootCount(); ++i) EXPECT_EQ(d.Scene().Root(i)->Find("Fx/Toast"), nullptr);
}

}  // namespace
}  // namespace Tavrel::UI
