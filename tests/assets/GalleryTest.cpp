// Draws every icon, mascot frame, effect image, avatar and logo into one PNG for looking at.
#include <gtest/gtest.h>

#include "../platform/PlacedImage.h"
#include "Tables.h"
#include "platform/Canvas.h"
#include "platform/Driver.h"
#include "platform/Image.h"
#include "platform/Object.h"
#include "platform/Resources.h"

namespace Tavrel::Platform {
namespace {

constexpr int kWidth = 1600, kHeight = 1640;

struct Gallery {
    Driver d{kWidth, kHeight};
    Object* canvas = d.Scene().Create("Canvas");
    Resources res{TAVREL_ASSETS_DIR};
    int missing = 0;

    Gallery() { canvas->Add<Canvas>()->Reference = {float(kWidth), float(kHeight)}; }

    Image* Box(Rect r, Color c) { return PlacedImage(d.Scene(), canvas, r, c); }
    void Picture(const std::string& path, Rect r, Color tint = Color::White(), int pixels = 0) {
        auto sprite = res.Sprite(path, pixels);
        if (!sprite) {
            ++missing;
            Box(r, {1, 0, 1, 1});
            return;
        }
        Image* img = Box(r, tint);
        img->Sprite = sprite;
        img->PreserveAspect = true;
    }
    // A row of pictures in cells of w x h from (x, y), wrapping at the right edge; the bottom.
    float Grid(const std::vector<std::string>& paths, float y, float w, float h, float gap, Color tint,
               int pixels = 0) {
        float x = 20;
        for (const auto& p : paths) {
            if (x + w > kWidth - 20) {
                x = 20;
                y += h + gap;
            }
            Picture(p, {x, y, w, h}, tint, pixels);
            x += w + gap;
        }
        return y + h;
    }
};

TEST(Gallery, ShowsEveryPicture) {
    Gallery g;
    g.Box({0, 0, float(kWidth), float(kHeight)}, {1, 0.973f, 0.925f, 1});  // the light theme's background

    std::vector<std::string> icons;
    for (const auto& name : Assets::Keys("icons.tsv")) icons.push_back("Tavrel/Icons/" + name);
    g.Box({10, 10, kWidth - 20.f, 330}, {1, 1, 1, 1});
    float y = g.Grid(icons, 24, 44, 44, 12, {0.231f, 0.165f, 0.176f, 1}, 88);

    // Mascot frames: one column per pose and face, the rows plain, talking and blinking.
    std::vector<std::string> plain, talk, blink, fx, people;
    for (const auto& path : Assets::Keys("resources.tsv")) {
        std::string full = "Tavrel/" + path;
        if (path.starts_with("Char/")) {
            (path.ends_with("_talk") ? talk : path.ends_with("_blink") ? blink : plain).push_back(full);
        } else if (path.starts_with("Fx/")) {
            fx.push_back(full);
        } else if (path.starts_with("Avatars/") || path.starts_with("Logo")) {
            people.push_back(full);
        }
    }
    y = std::max(y, 340.f) + 20;
    for (auto* row : {&plain, &talk, &blink}) y = g.Grid(*row, y, 104, 154, 6, Color::White()) + 8;
    y += 12;
    g.Box({10, y - 6, kWidth - 20.f, 440}, {0.80f, 0.93f, 1, 1});  // the city's day sky
    y = g.Grid(fx, y, 140, 210, 12, Color::White()) + 24;
    g.Grid(people, y, 140, 140, 14, Color::White());

    g.d.Frames(1);
    ASSERT_TRUE(g.d.Screenshot(TAVREL_GALLERY));
    EXPECT_EQ(g.missing, 0);
}

}  // namespace
}  // namespace Tavrel::Platform
