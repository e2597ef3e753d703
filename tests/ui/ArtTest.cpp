/*
 * Checks the sprites that are drawn in code, pixel by pixel, and the lookup of pictures, sounds
 * and fonts by name. Wanted alphas come from each shape's formula. The lookup tests also read
 * Art's tables Sprites, Missing and Clips, to show that hits are shared, misses are remembered and
 * unknown icons become the circle. The last test runs with no loader at all.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/Texture.h"
#include "ui/Art.h"
#include "UiFixture.h"

namespace Tavrel::UI {
namespace {

using Platform::Sprite;
using ArtStore = UiTest;

int AlphaAt(const std::shared_ptr<Sprite>& s, int column, int row) {
    return static_cast<int>(std::lround(s->Texture()->GetPixel(column, row).A * 255));
}

// Pixel (column j, row i) is measured at its centre from the texture's centre: x = j + 0.5 - N/2.
TEST_F(ArtStore, DrawnSpritesAtChosenPixels) {
    struct Case {
        const char* name;
        // Holds the getter and not its result, so a sprite is asked for only when the loop reaches
        // its row.
        const std::shared_ptr<Sprite>& (*sprite)();
        int column, row, alpha;
    };
    // The rounded shape's alpha is 0.5 - d, held between 0 and 1: d = 19.2 gives 0, -0.5 gives 1
    // and 0.088 gives 0.412, which is 105. The ring's inner edge has the same ramp: 86.5 - 86.04 +
    // 0.5 is 0.96, and one pixel further in -0.04 is cut to 0. No pixel of an even-sized texture
    // lies on its centre, so the glow peaks at 249 and not at 255.
    const Case cases[] = {
        {"round centre", &Art::Round, 64, 64, 255},
        {"round corner, d = 19.2", &Art::Round, 0, 0, 0},
        // x = -50.5, y = -49.5: q = (34.5, 33.5), d = 48.088 - 48, alpha 0.412.
        {"round corner edge", &Art::Round, 13, 14, 105},
        {"round side middle, d = -0.5", &Art::Round, 0, 64, 255},
        {"shadow centre", &Art::ShadowSprite, 64, 64, 255},
        // x = -31.5: q = (37.5, 6.5), d = -9.941, g = 0.7259, g^2 (3 - 2g) = 0.8158.
        {"shadow inside its blur", &Art::ShadowSprite, 32, 64, 208},
        {"shadow outer edge", &Art::ShadowSprite, 0, 64, 0},
        {"circle centre", &Art::Circle, 64, 64, 255},
        // c = 62.502: 63.5 - c = 0.998, 254.49 rounds to 254.
        {"circle rim", &Art::Circle, 1, 64, 254},
        {"circle outside", &Art::Circle, 0, 64, 0},
        // c = 0.707: (1 - c/64)^2 = 0.978.
        {"glow centre", &Art::Glow, 64, 64, 249},
        // c = 32.504: (1 - c/64)^2 = 0.2422.
        {"glow halfway", &Art::Glow, 96, 64, 62},
        {"ring centre", &Art::Ring, 128, 128, 0},
        // 20 pixels inside the outer edge (c = 107.5).
        {"ring band", &Art::Ring, 235, 128, 255},
        // The band's inner edge at 128 - 1 - 40.96 = 86.04: c = 86.5, 0.9614 of 255.
        {"ring inner edge", &Art::Ring, 214, 128, 245},
        {"ring inside the band", &Art::Ring, 213, 128, 0},
        {"white", &Art::White, 2, 1, 255},
    };
    for (const Case& c : cases) EXPECT_EQ(AlphaAt(c.sprite(), c.column, c.row), c.alpha) << c.name;
}

TEST_F(ArtStore, DrawnSpritesSizesBordersAndSharing) {
    struct Case {
        const char* name;
        // Refers to the pointer that the getter itself returns by reference, so no second owner is
        // made.
        const std::shared_ptr<Sprite>& sprite;
        int pixels;
        float border;
    };
    const Case cases[] = {
        {"round", Art::Round(), 128, 48},  {"shadow", Art::ShadowSprite(), 128, 70},
        {"circle", Art::Circle(), 128, 0}, {"glow", Art::Glow(), 128, 0},
        {"ring", Art::Ring(), 256, 0},     {"white", Art::White(), 4, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.sprite->Texture()->Width(), c.pixels) << c.name;
        EXPECT_EQ(c.sprite->Texture()->Height(), c.pixels) << c.name;
        EXPECT_EQ(c.sprite->Texture()->Name, "TavrelShape") << c.name;
        EXPECT_EQ(c.sprite->Border().Left, c.border) << c.name;
        EXPECT_EQ(c.sprite->Border().Top, c.border) << c.name;
        EXPECT_EQ(c.sprite->PixelsPerUnit(), 100) << c.name;
        EXPECT_TRUE(c.sprite->Texture()->White()) << c.name;
    }
    // The same object both times, so the shape is not drawn anew for each caller.
    EXPECT_EQ(Art::Round().get(), Art::Round().get());
    EXPECT_EQ(Art::CornerPixels, 48);
}

TEST_F(ArtStore, IconsFallBackToTheCircle) {
    // Kept for comparing addresses: an icon equal to this one is the fallback.
    auto circle = Art::Load("Icons/circle");
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(Art::Icon("").get(), circle.get());
    EXPECT_EQ(Art::Icon("no-such-icon").get(), circle.get());
    // This name leads out of the icons to a sound that does exist, and it must still end at the
    // circle.
    EXPECT_EQ(Art::Icon("../Sfx/sfx_tap").get(), circle.get());
    auto sun = Art::Icon("sun");
    ASSERT_NE(sun, nullptr);
    EXPECT_NE(sun.get(), circle.get());
    EXPECT_EQ(Art::Icon("sun").get(), sun.get());
    EXPECT_EQ(Art::TaskIcons.size(), 50u);
    // A listed icon without a picture of its own would come back as the circle and fail here.
    for (auto name : Art::TaskIcons) EXPECT_NE(Art::Icon(name).get(), circle.get()) << name;
}

TEST_F(ArtStore, MissesAreRememberedAndAnsweredWithNone) {
    EXPECT_EQ(Art::Fx("no-such-effect"), nullptr);
    EXPECT_TRUE(Art::Missing.count("Fx/no-such-effect"));
    // Counted after the first miss, so the hundred calls below have to be answered from
    // Art::Missing without asking the loader again.
    auto loaderMisses = Staged()->Missing().size();
    for (int i = 0; i < 100; ++i) EXPECT_EQ(Art::Fx("no-such-effect"), nullptr);
    EXPECT_EQ(Staged()->Missing().size(), loaderMisses);
    // A missed picture leaves no entry in Sprites, unlike a missed sound, which gets an empty one
    // in Clips.
    EXPECT_FALSE(Art::Sprites.count("Fx/no-such-effect"));
    EXPECT_FALSE(Art::HasChar("no-such-frame"));
    EXPECT_NE(Art::Fx("sunburst"), nullptr);
    EXPECT_NE(Art::Logo(), nullptr);
    EXPECT_EQ(Art::Logo().get(), Art::Load("Logo").get());
}

TEST_F(ArtStore, ClipsAreCachedAndMissingOnesStoredEmpty) {
    auto tap = Art::Clip("Sfx/sfx_tap");
    ASSERT_NE(tap, nullptr);
    EXPECT_EQ(Art::Clip("Sfx/sfx_tap").get(), tap.get());
    EXPECT_EQ(Art::Clip("Voice/hello"), nullptr);
    // The entry must exist and hold null, which tells a sound that was looked for from one that
    // never was.
    ASSERT_TRUE(Art::Clips.count("Voice/hello"));
    EXPECT_EQ(Art::Clips.at("Voice/hello"), nullptr);
    EXPECT_NE(Art::LoadFont("Vazirmatn-Regular"), nullptr);
    EXPECT_EQ(Art::LoadFont("NoSuchFont"), nullptr);
}

TEST(ArtWithoutResources, DrawnSpritesStillWork) {
    // The loader is shared by the tests, so it is kept here and put back at the end.
    auto saved = UiTest::Staged();
    Art::Use(nullptr);
    // Without a loader even the fallback circle can't be loaded, so the answer is null. Round
    // needs no file and still works.
    EXPECT_EQ(Art::Icon("sun"), nullptr);
    EXPECT_EQ(Art::Clip("Sfx/sfx_tap"), nullptr);
    EXPECT_NE(Art::Round(), nullptr);
    Art::Use(saved);
}

}  // namespace
}  // namespace Tavrel::UI
