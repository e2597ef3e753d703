/*
 * Checks the light and dark colour tables, the choice of readable ink, the parsing of hex colours
 * and the fixed palette. Theme keeps its current colours in shared state and these tests have no
 * fixture to reset it, so a test that applies the dark theme goes back to the light one before it
 * ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/Theme.h"
#include "UiFixture.h"

namespace Tavrel::UI {
namespace {

// Returns copies, so a saved table survives a later Apply. The order matters: the first test reads
// AccentInk at index 9 and Brown at index 17.
std::vector<Color> Table() {
    return {Theme::Bg,     Theme::Bg2,    Theme::Card,      Theme::Ink,  Theme::Muted, Theme::Line, Theme::Track,
            Theme::TrackStrong, Theme::Accent, Theme::AccentInk, Theme::Gold, Theme::Sky,   Theme::Violet, Theme::Ok,
            Theme::Warn,   Theme::Bad,    Theme::Info,      Theme::Brown, Theme::Shadow, Theme::Scrim};
}

TEST(Theme, DarkThenLightRestoresTheLightTable) {
    Theme::Apply(false);
    auto light = Table();
    ExpectColor(Theme::Bg, {1, 248 / 255.f, 236 / 255.f, 1}, "Bg #FFF8EC");
    ExpectColor(Theme::Shadow, {0.43f, 0.25f, 0.27f, 0.16f}, "light shadow");
    Theme::Apply(true);
    EXPECT_TRUE(Theme::Dark);
    ExpectColor(Theme::Bg, {22 / 255.f, 18 / 255.f, 38 / 255.f, 1}, "Bg #161226");
    ExpectColor(Theme::Scrim, {0.08f, 0.04f, 0.08f, 0.62f}, "dark scrim");
    ExpectColor(Theme::AccentInk, light[9], "AccentInk alike");
    ExpectColor(Theme::Brown, light[17], "Brown alike");
    Theme::Apply(false);
    EXPECT_FALSE(Theme::Dark);
    auto again = Table();
    // The comparison is exact, without ExpectColor's tolerance, because Apply(false) must bring
    // back the very same values.
    for (std::size_t i = 0; i < light.size(); ++i) EXPECT_EQ(again[i], light[i]) << "colour " << i;
}

TEST(Theme, ReadableInk) {
    Color dark = Theme::Hex("#3B2A2D");
    // 0.2126 x 246/255 + 0.7152 x 185/255 + 0.0722 x 43/255 = 0.736: light, so dark ink.
    EXPECT_EQ(Theme::On(Theme::Hex("#F6B92B")), dark);
    // 0.2126 x 58/255 + 0.7152 x 123/255 + 0.0722 x 213/255 = 0.454: dark, so white.
    EXPECT_EQ(Theme::On(Theme::Hex("#3A7BD5")), Color::White());
    EXPECT_EQ(Theme::On(Color::White()), dark);
    EXPECT_EQ(Theme::On(Color::Black()), Color::White());
    // The dark ink on light fills is the light theme's in either theme.
    Theme::Apply(true);
    EXPECT_EQ(Theme::On(Theme::Hex("#F6B92B")), dark);
    Theme::Apply(false);
}

TEST(Theme, HexAndParse) {
    struct Case {
        const char* name;
        const char* text;
        bool parses;
        Color want;
    };
    // Hex answers text it can't parse with magenta, while Parse hands back the caller's fallback.
    const Color magenta{1, 0, 1, 1};
    // Short forms double each digit: in #F0A the A becomes AA, 170, and in #FFF8 the last 8
    // becomes 88, 136.
    const Case cases[] = {
        {"six digits", "#FF6FA6", true, {1, 111 / 255.f, 166 / 255.f, 1}},
        {"lower case", "#ff6fa6", true, {1, 111 / 255.f, 166 / 255.f, 1}},
        {"short form", "#F0A", true, {1, 0, 170 / 255.f, 1}},
        {"with alpha", "#00000080", true, {0, 0, 0, 128 / 255.f}},
        {"short with alpha", "#FFF8", true, {1, 1, 1, 136 / 255.f}},
        {"no hash", "FF6FA6", false, magenta},
        {"five digits", "#FF6FA", false, magenta},
        {"not hex", "#GG0000", false, magenta},
        {"hash only", "#", false, magenta},
        {"empty", "", false, magenta},
        {"space inside", "#FF 6FA", false, magenta},
    };
    // The fallback differs from magenta, so a Parse that merely passed on Hex's answer would fail.
    const Color fallback{0.1f, 0.2f, 0.3f, 1};
    for (const Case& c : cases) {
        ExpectColor(Theme::Hex(c.text), c.want, c.name);
        ExpectColor(Theme::Parse(c.text, fallback), c.parses ? c.want : fallback, c.name);
    }
}

TEST(Theme, SoftReplacesAlphaAndPaletteStaysPut) {
    // Without a second argument Soft sets alpha 0.16; red, green and blue stay as they were.
    ExpectColor(Theme::Soft(Theme::Hex("#3A7BD5")), {58 / 255.f, 123 / 255.f, 213 / 255.f, 0.16f});
    ExpectColor(Theme::Soft(Theme::Hex("#3A7BD5"), 0.5f), {58 / 255.f, 123 / 255.f, 213 / 255.f, 0.5f});
    EXPECT_EQ(Theme::Palette[0], "#FF6FA6");
    EXPECT_EQ(Theme::Palette[11], "#6E4046");
    Theme::Apply(true);
    EXPECT_EQ(Theme::Palette[4], "#4CC983");
    Theme::Apply(false);
}

}  // namespace
}  // namespace Tavrel::UI
