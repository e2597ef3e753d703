/*
 * Draws avatars under a bare host object on the home screen and checks which child of the circle
 * ends up showing: Face for a preset, Photo for a fetched picture, or User when there is neither.
 * The tests steer fetching through two shared tables in Sync: Pictures holds textures that are
 * already here, and PictureWaiters holds the callbacks queued for an address. A test fills the
 * table it needs before it calls Draw, and TearDown empties both so that no entry reaches the next
 * test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ScreenFixture.h"
#include "app/Sync.h"
#include "platform/Image.h"
#include "platform/RawImage.h"
#include "platform/ShapeMask.h"
#include "platform/Texture.h"
#include "ui/Avatar.h"

namespace Tavrel::UI {
namespace {

struct AvatarTest : ScreenTest {
    Platform::Object* host = nullptr;
    void SetUp() override {
        ScreenTest::SetUp();
        shell->ShowHome();
        d.Frames(1);
        host = UIX::New("Host", shell->Top()->Root);
    }
    // The waiters are dropped before the base fixture ends the scene, because their callbacks were
    // made for circles that live in it.
    void TearDown() override {
        Sync::PictureWaiters().clear();
        Sync::Pictures().clear();
        ScreenTest::TearDown();
    }
    // A missing child and a hidden one both give false, so a false result does not tell which of
    // the two it was.
    static bool Active(Platform::Object* circle, std::string_view child) {
        Platform::Object* o = circle->Find(child);
        return o && o->ActiveSelf();
    }
};

TEST_F(AvatarTest, APresetShowsItsPictureAndFetchesNothing) {
    Platform::Object* c = Avatar::Draw(host, "a3", "https://tavrel.example/never.jpg", 40);
    EXPECT_EQ(c->Name(), "Avatar");
    EXPECT_NE(c->Get<Platform::ShapeMask>(), nullptr);
    EXPECT_EQ(c->Get<Platform::Image>()->Color, Theme::Soft(Theme::Accent, 0.18f));
    auto* face = c->Find("Face")->Get<Platform::Image>();
    EXPECT_EQ(face->Sprite, Art::Load("Avatars/a3"));
    EXPECT_EQ(face->Color, Platform::Color::White());
    // With a preset the icon must not exist at all; being hidden would not be enough.
    EXPECT_EQ(c->Find("User"), nullptr);
    EXPECT_TRUE(Sync::PictureWaiters().empty()) << "no request for the URL";
    EXPECT_EQ(App::SyncService().Transfers(), 0);
}

TEST_F(AvatarTest, EveryPresetHasItsPicture) {
    for (std::string_view id : Avatar::Presets) EXPECT_NE(Art::Load("Avatars/" + std::string(id)), nullptr) << id;
}

TEST_F(AvatarTest, WithoutAPictureTheUserIconStays) {
    struct Case {
        const char* Name;
        const char* Preset;
        const char* Url;
    } cases[] = {
        {"no preset, no address", "", ""},
        {"an unknown preset, plain http", "a9", "http://tavrel.example/a.jpg"},
        {"the sign-in picture, no address", "google", ""},
    };
    for (const Case& c : cases) {
        Platform::Object* a = Avatar::Draw(host, c.Preset, c.Url, 64);
        EXPECT_TRUE(Active(a, "User")) << c.Name;
        EXPECT_FALSE(Active(a, "Photo")) << c.Name;
        // The icon is half the circle: drawn at 64, it measures 32.
        EXPECT_EQ(a->Find("User")->Rt().SizeDelta.X, 32) << c.Name;
    }
    EXPECT_EQ(App::SyncService().Transfers(), 0);
}

TEST_F(AvatarTest, AFetchedPictureIsCroppedToACentredSquare) {
    struct Case {
        int W, H;
        // Uv is the part of the texture to show, as fractions of its size. For 200 x 100 the
        // square is 100 wide, half the width, so W is 0.5 and the other half is split evenly,
        // giving X = 0.25.
        Platform::Rect Uv;
    } cases[] = {
        {200, 100, {0.25f, 0, 0.5f, 1}},
        {100, 200, {0, 0.25f, 1, 0.5f}},
        {80, 80, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.W) + " x " + std::to_string(c.H));
        std::string url = "https://tavrel.example/p" + std::to_string(c.W) + "x" + std::to_string(c.H) + ".jpg";
        auto texture = std::make_shared<Platform::Texture>(c.W, c.H);
        // The texture is in the table before Draw runs, so the photo shows at once and the checks
        // below need no frame in between. The size in the address gives each case its own entry.
        Sync::Pictures()[url] = texture;
        Platform::Object* a = Avatar::Draw(host, "none", url, 40);
        EXPECT_FALSE(Active(a, "User"));
        ASSERT_TRUE(Active(a, "Photo"));
        auto* raw = a->Find("Photo")->Get<Platform::RawImage>();
        EXPECT_EQ(raw->Texture, texture);
        EXPECT_FLOAT_EQ(raw->UvRect.X, c.Uv.X);
        EXPECT_FLOAT_EQ(raw->UvRect.Y, c.Uv.Y);
        EXPECT_FLOAT_EQ(raw->UvRect.W, c.Uv.W);
        EXPECT_FLOAT_EQ(raw->UvRect.H, c.Uv.H);
    }
}

TEST_F(AvatarTest, APictureArrivingAfterTheRowIsGoneIsDropped) {
    const std::string url = "https://tavrel.example/late.jpg";
    Sync::PictureWaiters()[url];  // already on its way
    Platform::Object* a = Avatar::Draw(host, "", url, 40);
    a->Destroy();
    auto waiting = std::move(Sync::PictureWaiters()[url]);
    // Draw found a list for this address and added its one callback to it.
    ASSERT_EQ(waiting.size(), 1u);
    waiting[0](std::make_shared<Platform::Texture>(10, 10));  // must not touch the destroyed circle
    d.Frames(1);
}

}  // namespace
}  // namespace Tavrel::UI
