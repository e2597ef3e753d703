/*
 * Drives the profile screen the way a user would: a test signs in, taps and types, lets the
 * request reach the test service, then checks the body that was sent, the profile the app kept and
 * what the screen shows. OpenSigned sets the stage for the signed-in tests, and Answered stands
 * between an action that sends a request and the checks on its result. Failures are queued on the
 * service for the next request to a path, and local states are set straight on the app's profile.
 * Picture downloads are kept off the network by entering their address in Sync::PictureWaiters
 * beforehand.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "SocialFixture.h"
#include "platform/Clipboard.h"
#include "platform/Decoder.h"
#include "platform/Label.h"
#include "platform/RawImage.h"
#include "platform/Texture.h"
#include "ui/screens/ProfileScreen.h"

namespace Tavrel::UI {
namespace {

using Service::Fault;

struct ProfileTest : SocialTest {
    ProfileTest() : SocialTest(1400) {}  // the whole screen without scrolling

    void OpenSigned(const std::string& email = "ann@tavrel.test") {
        SignIn(email);
        shell->Push(std::make_unique<ProfileScreen>(), false);
        Settle();
        d.Frames(2);
    }
    // Null when another kind of screen is on top, so call it only while the profile screen is
    // there.
    ProfileScreen* Screen() { return dynamic_cast<ProfileScreen*>(shell->Top()); }
    // Lets the request and its answer come in, then the redraw.
    void Answered() {
        Settle();
        d.Frames(2);
    }
    // Taps the box of the field with this label.
    void TapField(std::string_view label) {
        // The label and its box share a Column, so the search climbs from the text and goes down
        // again. A failed ASSERT leaves only this helper; the calling test runs on with its next
        // line.
        Platform::Object* column = Up(TextIn(&Top(), label), "Column");
        Platform::Object* box = column ? column->Find("Box") : nullptr;
        ASSERT_NE(box, nullptr) << label;
        ASSERT_TRUE(d.Tap(*box)) << label;
        d.Frames(1);
    }
    // Reads the app's own copy of the profile, so a check on it tells what the app kept, not what
    // the service was sent.
    std::string Profile(std::string_view key) { return Core::J::Str(Service().Profile, key); }
    // Counts from 0 while the names sent count from 1: Preset(0) sends "a1" and Preset(2) sends
    // "a3". The path is not checked for null, so the signed-in screen has to be drawn first.
    Platform::Object* Preset(int i) { return Top().Find("Area/Scroll/Content/Pictures/Presets")->Child(i); }
    // A JPEG file of w x h whose outer parts (what a centred square leaves out) are red and the
    // rest green; a green margin of 16 pixels around the square keeps the codec's colour blocks
    // from bleeding red into it.
    std::string Photo(int w, int h) {
        Platform::Texture t(w, h);
        // For 4000 x 3000 the side is 3000 and the square starts at x0 = 500, y0 = 0; with the
        // margin, columns 484 to 3515 are green and the others red. For 300 x 400 it starts at y0
        // = 50, and rows 34 to 365 are green. A photo that is already square has no red.
        int side = std::min(w, h), x0 = (w - side) / 2, y0 = (h - side) / 2;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                bool inside = x >= x0 - 16 && x < x0 + side + 16 && y >= y0 - 16 && y < y0 + side + 16;
                t.SetPixel32(x, y, inside ? 0 : 255, inside ? 255 : 0, 0, 255);
            }
        std::string path = root + "/photo-" + std::to_string(w) + "x" + std::to_string(h) + ".jpg";
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is whole before its path is handed out. Binary mode keeps the JPEG bytes from
        // being changed as line ends.
        std::ofstream(path, std::ios::binary) << Platform::Decoder::EncodeJpeg(t, 90);
        return path;
    }
};

// Pushes the screen by itself because OpenSigned would sign in first. The username field has to be
// absent here, not just empty, and the button has to lead to the account screen.
TEST_F(ProfileTest, SignedOutInvitesToSignIn) {
    shell->Push(std::make_unique<ProfileScreen>(), false);
    d.Frames(2);
    EXPECT_TRUE(Shows(Top(), "Sign in to set up your public profile."));
    EXPECT_FALSE(Shows(Top(), "Username"));
    Tap("Sign in");
    d.Frames(2);
    EXPECT_EQ(shell->Top()->Name(), "AccountScreen");
}

TEST_F(ProfileTest, AUsernameIsSentTrimmedAndShownOnceSaved) {
    OpenSigned("cy@tavrel.test");
    EXPECT_TRUE(Shows(Top(), "No username yet"));
    TapField("Username");
    // The same upper limit as in the rule "3–20 letters, digits or _" that the failure test
    // expects, so the prompt stops a name that is too long before it is sent.
    EXPECT_EQ(plugin->LastPrompt().MaxLength, 20);
    EXPECT_EQ(plugin->LastPrompt().Hint, "For example mini_pell");
    Answer("  cy_2026  ");
    Answered();
    // The blanks typed around the name are gone, and the body holds just the changed key and the
    // language, not the whole profile.
    EXPECT_EQ(Bodies("/api/app/profile").back(), R"({"username":"cy_2026","lang":"en"})");
    EXPECT_TRUE(ToastShows("Saved"));
    EXPECT_TRUE(Shows(Top(), "cy_2026"));
    EXPECT_EQ(Service().Username(), "cy_2026");
}

// Checks the order in which a failure finds its words: a message in the reply comes first, then
// the app's text for the error word, then the general sentence. "username_taken" with a message
// therefore shows "Pick another one", while "gremlins", which has no text of its own, falls
// through to the general one.
TEST_F(ProfileTest, FailuresShowTheMessageTheErrorsTextOrTheGeneralOne) {
    OpenSigned();
    struct Case {
        const char* Name;
        std::optional<std::string> Reply;  // none: the service's own answer
        const char* Typed;
        const char* Toast;
    } cases[] = {
        {"the service's rule", std::nullopt, "ab", "A username is 3–20 letters, digits or _"},
        {"another's name", std::nullopt, "Bea", "That username is taken."},
        {"a message wins", R"({"ok":false,"error":"username_taken","message":"Pick another one"})", "x1x",
         "Pick another one"},
        {"a message opens no tag", R"({"ok":false,"message":"<b>no</b>"})", "x2x", "\u2039b\u203Ano\u2039/b\u203A"},
        {"a word without a text", R"({"ok":false,"error":"gremlins"})", "x3x", "That didn't work. Check the internet."},
        {"rate limited", R"({"ok":false,"error":"rate_limited"})", "x4x", "Wait a little and try again."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // With no reply given, nothing is queued and the service judges the name itself: "ab" is
        // too short and "Bea" is taken. The other names are three characters long and fit the
        // rule, so their refusal comes from the queued reply alone.
        if (c.Reply) service.FailNext("/api/app/profile", Fault::Code(400, *c.Reply));
        TapField("Username");
        Answer(std::string(c.Typed));
        Answered();
        EXPECT_TRUE(ToastShows(c.Toast));
        // A refused name must not stay behind in the app's copy, or the screen would show a name
        // the service never accepted.
        EXPECT_EQ(Profile("username"), "ann") << "unchanged";
        d.Seconds(3);  // the toast fades
    }
}

TEST_F(ProfileTest, APresetIsAskedForAndRingedOnceChosen) {
    OpenSigned();
    EXPECT_EQ(Top().Find("Area/Scroll/Content/Pictures/Presets")->ChildCount(), 8);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Preset(i)->Find("On"), nullptr) << "none chosen yet";
    ASSERT_TRUE(d.Tap(*Preset(2)));
    Answered();
    EXPECT_FALSE(Screen()->Busy());
    EXPECT_EQ(Bodies("/api/app/profile").back(), R"({"avatar":"a3","lang":"en"})");
    // The "On" child is there only under the chosen preset, so this checks both that the third one
    // gained its ring and that no other has one.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Preset(i)->Find("On") != nullptr, i == 2) << i;
    EXPECT_NE(Top().Find("Area/Scroll/Content/Identity/Face/Avatar/Face"), nullptr) << "the preset shows at the top";
}

TEST_F(ProfileTest, ChangesWaitForTheOneUnderWay) {
    OpenSigned();
    // Holding the answer keeps the first change under way for as long as the test needs, until
    // Release.
    service.FailNext("/api/app/profile", Fault::Held(10));
    ASSERT_TRUE(d.Tap(*Preset(0)));
    d.Frames(2);
    EXPECT_TRUE(Screen()->Busy()) << "the answer is held";
    ASSERT_TRUE(d.Tap(*Preset(1)));
    Toggle("Show me on the leaderboard");
    ASSERT_TRUE(Until([&] { return service.Count("/api/app/profile") == 1; }));
    service.Release();
    Answered();
    // One body in all: the second preset and the switch tapped meanwhile were dropped, not put
    // off. It is checked after the answer has come because a change kept waiting would be sent
    // only then.
    EXPECT_EQ(Bodies("/api/app/profile"), std::vector<std::string>{R"({"avatar":"a1","lang":"en"})"});
    ASSERT_TRUE(d.Tap(*Preset(1)));
    Answered();
    EXPECT_EQ(Bodies("/api/app/profile").size(), 2u) << "free again after the answer";
}

TEST_F(ProfileTest, TheSignInPictureShowsTheUserIconUntilItArrives) {
    OpenSigned();
    const std::string url = "https://tavrel.example/google/ann@tavrel.test.jpg";
    // The index operator creates an empty list for the address. The screen finds it there and adds
    // its callback instead of starting a download.
    Sync::PictureWaiters()[url];  // as if already on its way: nothing leaves this machine
    Tap("Google picture");
    Answered();
    EXPECT_EQ(Bodies("/api/app/profile").back(), R"({"avatar":"google","lang":"en"})");
    Platform::Object* avatar = Top().Find("Area/Scroll/Content/Identity/Face/Avatar");
    ASSERT_NE(avatar, nullptr);
    EXPECT_TRUE(avatar->Find("User")->ActiveSelf());
    EXPECT_FALSE(avatar->Find("Photo")->ActiveSelf());
    auto texture = std::make_shared<Platform::Texture>(30, 20);
    // The test plays the finished download: it takes the callbacks out, removes the address so
    // that it no longer counts as on its way, and then hands the texture to each of them.
    auto waiting = std::move(Sync::PictureWaiters()[url]);
    Sync::PictureWaiters().erase(url);
    // Shows that the screen really is waiting for this picture; with an empty list the loop below
    // would call nobody.
    ASSERT_FALSE(waiting.empty());
    for (auto& done : waiting) done(texture);
    EXPECT_FALSE(avatar->Find("User")->ActiveSelf());
    EXPECT_TRUE(avatar->Find("Photo")->ActiveSelf());
    EXPECT_EQ(avatar->Find("Photo")->Get<Platform::RawImage>()->Texture, texture);
}

// The button depends on two things: a username, and a city that is not set to private. A missing
// "public" counts as public, as the first case shows.
TEST_F(ProfileTest, TheCityPageButtonNeedsAUsernameAndAPublicCity) {
    OpenSigned();
    struct Case {
        const char* Name;
        const char* Profile;
        std::string Page;  // empty: no button
    } cases[] = {
        {"public by default", R"({"username":"Ann_B"})", "/en/tavrel/city/ann_b"},
        {"escaped", R"({"username":"Mina Z/2","public":true})", "/en/tavrel/city/mina%20z%2F2"},
        {"private", R"({"username":"ann","public":false})", ""},
        {"no username", R"({"public":true})", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Replaces the app's copy directly, without a request, so the redraw below has to bring
        // the new state onto the screen.
        Service().Profile = Core::Json::ParseObject(c.Profile);
        shell->Top()->Redraw();
        d.Frames(1);
        EXPECT_EQ(Shows(Top(), "See my city on the web"), !c.Page.empty());
        if (c.Page.empty()) continue;
        Tap("See my city on the web");
        // The name goes into the path in lower case and percent-encoded: "Mina Z/2" becomes
        // mina%20z%2F2. Left as it is, the slash would split the name into two path segments.
        EXPECT_EQ(opened.back(), service.Site() + c.Page);
    }
}

TEST_F(ProfileTest, SwitchesSendTheirNewValue) {
    OpenSigned();
    Toggle("Public city page");
    Answered();
    EXPECT_EQ(Bodies("/api/app/profile").back(), R"({"public":false,"lang":"en"})");
    // The fallback is true, so a missing key would fail here: the app must have stored an explicit
    // false.
    EXPECT_FALSE(Core::J::Bool(Service().Profile, "public", true));
    EXPECT_FALSE(Shows(Top(), "See my city on the web"));
    Toggle("Show me on the leaderboard");
    Answered();
    EXPECT_EQ(Bodies("/api/app/profile").back(), R"({"board":false,"lang":"en"})");
}

TEST_F(ProfileTest, TheCityNameIsALocalSetting) {
    OpenSigned();
    TapField("City name");
    EXPECT_EQ(plugin->LastPrompt().MaxLength, 30);
    Answer("  Nowruz Town ");
    d.Frames(2);
    EXPECT_EQ(App::Settings().CityName(), "Nowruz Town");
    EXPECT_TRUE(Shows(Top(), "Nowruz Town"));
    // The name is trimmed and kept in the settings alone; no profile request may go out for it.
    EXPECT_TRUE(Bodies("/api/app/profile").empty());
}

TEST_F(ProfileTest, AnUploadIsTheCentredSquareAtMost512) {
    OpenSigned();
    // The uploaded picture's address, as if already on its way: nothing leaves this machine.
    Sync::PictureWaiters()["https://tavrel.example/avatars/ann@tavrel.test.jpg"];
    struct Case {
        int W, H;
        int Side;
    } cases[] = {{4000, 3000, 512}, {300, 400, 300}, {512, 512, 512}, {513, 2000, 512}};
    // The side is the shorter edge, capped at 512. 4000 x 3000 is cut to 3000 and scaled down to
    // 512, 300 x 400 stays at 300 because small pictures are not enlarged, and 513 x 2000 is just
    // one pixel over the limit.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.W) + " x " + std::to_string(c.H));
        plugin->ScriptImage(Photo(c.W, c.H));
        // Requests pile up over the cases, so each case compares with the count before its own
        // upload.
        std::size_t before = Bodies("/api/app/avatar").size();
        Tap("Upload a photo");
        d.Seconds(0.6);
        // Has to be looked at before Answered, after which the toast reads "Saved".
        EXPECT_TRUE(ToastShows("Uploading…"));
        Answered();
        EXPECT_TRUE(ToastShows("Saved"));
        ASSERT_EQ(Bodies("/api/app/avatar").size(), before + 1);
        // The loop runs through all requests and overwrites put each time, which leaves the newest
        // upload, the one of this case.
        Service::Request put;
        for (const auto& r : service.Requests())
            if (r.Path == "/Tavrel/api/app/avatar") put = r;
        EXPECT_EQ(put.Method, "PUT");
        EXPECT_EQ(put.Header("content-type"), "image/jpeg");
        auto size = Platform::Decoder::Measure(put.Body);
        ASSERT_TRUE(size);
        EXPECT_EQ(size->W, c.Side);
        EXPECT_EQ(size->H, c.Side);
        // Nothing of the parts left out: the corners are green, not red.
        auto sent = Platform::Decoder::Decode(put.Body, {1u << 24, 4096});
        ASSERT_TRUE(sent);
        // The probes sit one pixel in from each corner. A crop that was off centre by more than
        // the green margin would bring red into at least one of them, and the loose limits below
        // leave room for JPEG loss.
        for (auto [x, y] : {std::pair{1, 1}, {c.Side - 2, 1}, {1, c.Side - 2}, {c.Side - 2, c.Side - 2}}) {
            Platform::Color p = sent->GetPixel(x, y);
            EXPECT_GT(p.G, 0.8f) << x << "," << y;
            EXPECT_LT(p.R, 0.2f) << x << "," << y;
        }
        d.Seconds(3);
    }
    EXPECT_EQ(Profile("avatarUrl"), "https://tavrel.example/avatars/ann@tavrel.test.jpg");
    EXPECT_EQ(Profile("avatar"), "upload");
}

TEST_F(ProfileTest, AFileThatIsNoPictureIsNotSent) {
    OpenSigned();
    // The name ends in .jpg but the bytes are text, so the refusal has to come from reading the
    // content, not from the extension.
    std::string path = root + "/notes.jpg";
    std::ofstream(path) << "not a picture at all";
    plugin->ScriptImage(path);
    Tap("Upload a photo");
    d.Seconds(0.6);
    EXPECT_TRUE(ToastShows("That file is not a picture."));
    plugin->ScriptImage(std::nullopt);  // backed out of the picker
    Tap("Upload a photo");
    d.Seconds(0.6);
    Answered();
    // Checked once at the end, so it covers both the unreadable file and the cancelled picker.
    for (const auto& r : service.Requests()) EXPECT_NE(r.Path, "/Tavrel/api/app/avatar");
}

TEST_F(ProfileTest, APartnerLinkIsCopiedShownAndReplacedUntilTurnedOff) {
    OpenSigned();
    TapField("Accountability partner");
    d.Seconds(0.5);
    ASSERT_TRUE(SheetShows("Make a link"));
    Tap("Make a link", true);
    Answered();
    // The service's own record is the reference: the clipboard and the sheet must both show
    // exactly this address.
    std::string first = social.Partner("ann@tavrel.test");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(Platform::Clipboard::Get(), first);
    EXPECT_TRUE(SheetShows(first));
    EXPECT_TRUE(ToastShows("Link copied — send it to your friend"));
    EXPECT_FALSE(social.PartnerQuits("ann@tavrel.test"));

    Platform::Object* label = TextIn(shell->Overlay, "Include what I’m quitting");
    ASSERT_NE(label, nullptr);
    // The switch has no text to search for, so it is reached from its label: two levels up to the
    // row, then the row's last child. A change in the row's layout breaks this path.
    Platform::Object* row = label->Parent()->Parent();
    ASSERT_TRUE(d.Tap(*row->Child(row->ChildCount() - 1)));
    d.Frames(2);
    Tap("Make a link", true);
    Answered();
    std::string second = social.Partner("ann@tavrel.test");
    // Making a link again replaces the old one, so the sheet must stop showing the first address.
    EXPECT_NE(second, first);
    EXPECT_TRUE(social.PartnerQuits("ann@tavrel.test"));
    EXPECT_EQ(Platform::Clipboard::Get(), second);
    EXPECT_TRUE(SheetShows(second));
    EXPECT_FALSE(SheetShows(first));
    EXPECT_EQ(Bodies("/api/app/partner").back(), R"({"enable":true,"quits":true})");

    // Only the next request fails. The first try at turning the link off therefore keeps the sheet
    // open, and the same button works on the second try.
    service.FailNext("/api/app/partner", Fault::Code(500));
    Tap("Turn off the link", true);
    Answered();
    EXPECT_TRUE(ToastShows("That didn't work. Check the internet."));
    EXPECT_TRUE(SheetShows("Make a link")) << "the sheet stays";
    Tap("Turn off the link", true);
    Answered();
    EXPECT_EQ(Bodies("/api/app/partner").back(), R"({"enable":false})");
    EXPECT_EQ(social.Partner("ann@tavrel.test"), "");
    EXPECT_TRUE(ToastShows("Link turned off"));
    d.Seconds(0.6);
    EXPECT_FALSE(SheetShows("Make a link"));
}

TEST_F(ProfileTest, AMadeLinkWithoutAnAddressCountsAsAFailure) {
    OpenSigned();
    // A marker that shows whether the clipboard was touched: a failed attempt must leave it as it
    // was.
    Platform::Clipboard::Set("before");
    ProfileScreen::Partner();
    d.Seconds(0.5);
    // The reply succeeds by its status and its "ok", yet holds no url. Success is judged by the
    // address, since without one there is nothing to copy.
    service.FailNext("/api/app/partner", Fault::Code(200, R"({"ok":true})"));
    Tap("Make a link", true);
    Answered();
    EXPECT_TRUE(ToastShows("That didn't work. Check the internet."));
    EXPECT_EQ(Platform::Clipboard::Get(), "before");
}

TEST_F(ProfileTest, ALongPartnerLinkIsShownWholeAndOpensNoTags) {
    OpenSigned();
    const std::string url = "https://partners.tavrel.example/tavrel/partner/" + std::string(90, 'k') + "?n=<b>1</b>";
    ProfileScreen::Partner();
    d.Seconds(0.5);
    // The address is put into the JSON unescaped, which works because it holds no quotes or
    // backslashes.
    service.FailNext("/api/app/partner", Fault::Code(200, R"({"ok":true,"url":")" + url + R"("})"));
    Tap("Make a link", true);
    Answered();
    EXPECT_EQ(Platform::Clipboard::Get(), url) << "the friend gets the address as it came";
    // On the sheet the angle brackets are swapped for lookalikes so that the label does not read
    // them as markup; the copied address keeps the real ones.
    EXPECT_TRUE(SheetShows("https://partners.tavrel.example/tavrel/partner/" + std::string(90, 'k') +
                           "?n=\u2039b\u203A1\u2039/b\u203A"));
}

TEST_F(ProfileTest, ThePictureButtonsShowTheirWholeLabels) {
    // Two buttons share a row, so each has half a card for its icon and text.
    OpenSigned();
    for (const char* lang : {"fa", "en", "ja"}) {
        Look(lang);
        Platform::Object* buttons = Top().Find("Area/Scroll/Content/Pictures/Buttons");
        ASSERT_NE(buttons, nullptr) << lang;
        ASSERT_EQ(buttons->ChildCount(), 2) << lang;
        for (int i = 0; i < 2; ++i) {
            Platform::Object* text = buttons->Child(i)->Find("Text");
            ASSERT_NE(text, nullptr) << lang << " " << i;
            // Looks at the finished layout, not the label's string, because the string stays whole
            // even when the end is cut off on screen.
            const Platform::TextLayout& laid = text->Get<Platform::Label>()->Laid();
            for (const auto& ch : laid.Chars) EXPECT_FALSE(ch.Hidden) << lang << " " << i << ": cut by an ellipsis";
        }
    }
}

// Takes pictures for looking at; their content is not compared. The profile is fixed first so that
// both languages show the same state.
TEST_F(ProfileTest, Pictures) {
    OpenSigned();
    Service().Profile = Core::Json::ParseObject(R"({"username":"ann","avatar":"a4","board":true,"public":true})");
    for (const char* lang : {"fa", "en"}) {
        Look(lang);
        Shot(std::string("profile-") + lang);
        ProfileScreen::Partner();
        d.Seconds(0.5);
        Shot(std::string("partner-") + lang);
        // Closes the partner sheet and lets it go, so that it does not cover the profile picture
        // in the next language.
        shell->Back();
        d.Seconds(0.6);
    }
}

}  // namespace
}  // namespace Tavrel::UI
