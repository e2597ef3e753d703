/*
 * Signs in an account whose username carries tags, then opens the More hub, the focus tab and the
 * profile in turn and checks that each prints the name with single angle quotes in place of the
 * angle brackets.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "SocialFixture.h"
#include "ui/screens/ProfileScreen.h"

namespace Tavrel::UI {
namespace {

// A username the service sends with tags in it opens none, on every screen that shows it.
struct ServiceTextTest : SocialTest {
    static constexpr const char* Shown = "\u2039b\u203Adee\u2039/b\u203A";

    void SetUp() override {
        SocialTest::SetUp();
        service.AddAccount(
            {"dee@tavrel.test", "Dee", "approved", Core::Json::ParseObject(R"({"username":"<b>dee</b>"})"), ""});
        SignIn("dee@tavrel.test");
    }
};

TEST_F(ServiceTextTest, ATaggedUsernameShowsAsTextWhereverItAppears) {
    shell->SwitchTab("more");
    d.Frames(3);
    EXPECT_TRUE(Shows(Top(), Shown)) << "the More hub's profile row";
    EXPECT_FALSE(Shows(Top(), "<b>dee</b>"));

    shell->SwitchTab("focus");
    d.Frames(3);
    EXPECT_TRUE(Shows(Top(), std::string(Shown) + "'s city")) << "the focus tab's city title";

    shell->Push(std::make_unique<ProfileScreen>(), false);
    Settle();
    d.Frames(2);
    EXPECT_TRUE(Shows(Top(), Shown)) << "the profile's name";
    EXPECT_FALSE(Shows(Top(), "<b>dee</b>"));
}

}  // namespace
}  // namespace Tavrel::UI
