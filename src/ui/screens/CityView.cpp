/*
 * Draws a city as a diamond grid inside a clipped panel. Radius finds how far the lots reach,
 * TileWidth sizes the tiles to fit, and Draw walks the cells from back to front, placing a tile
 * and then a building or tree on it. Later images cover earlier ones, so the order of the walk
 * gives the depth.
 */
#include "ui/screens/CityView.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "platform/Image.h"
#include "platform/RectMask.h"
#include "ui/Art.h"
#include "ui/Theme.h"
#include "ui/UIX.h"

namespace Tavrel::UI {

using namespace Platform;

namespace {

// One number per cell, unique while y stays between -49999 and 49999.
std::int64_t Key(std::int32_t x, std::int32_t y) { return std::int64_t{x} * 100000 + y; }

// An image placed by hand inside the world, which has no layout.
Image* Place(Object* world, const std::shared_ptr<Sprite>& sprite, Color tint, std::string_view name, Vec2 size,
             Vec2 at, Vec2 pivot) {
    Image* img = UIX::Img(world, sprite, tint, name);
    img->RaycastTarget = false;
    RectTransform& rt = img->Owner().Rt();
    rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt.Pivot = pivot;
    rt.SizeDelta = size;
    rt.Position = at;
    return img;
}

}  // namespace

// The larger of 2 and the farthest coordinate, so an empty city still gets a 5 by 5 grid.
int CityView::Radius(const std::vector<Core::CityLot>& lots) {
    int r = 2;
    for (const auto& lot : lots) r = std::max({r, std::abs(lot.X), std::abs(lot.Y)});
    return r;
}

// Radius 2 gives 5 tiles across and 380 / 5 = 76; the cap of 96 takes effect below radius 2.
float CityView::TileWidth(int radius) { return std::min(96.0f, 380.0f / static_cast<float>(2 * radius + 1)); }

// Depends on the coordinates alone, so a cell keeps its tree from one drawing to the next.
bool CityView::Tree(int x, int y) {
    // Wrapping 32-bit products; the remainder keeps the sign, so only an exact 0 counts.
    auto h = static_cast<std::int32_t>((static_cast<std::uint32_t>(x) * 73856093u) ^
                                       (static_cast<std::uint32_t>(y) * 19349663u));
    return h % 5 == 0;
}

Object* CityView::Draw(Object* parent, const std::vector<Core::CityLot>& lots, std::string_view theme, float height) {
    Image* panel = UIX::Rounded(parent, ThemeSky(theme), 18, "City");
    panel->RaycastTarget = false;
    Object* city = &panel->Owner();
    UIX::Size(city, -1, height, 1, 0, -1, height);
    city->Add<RectMask>();
    Object* world = UIX::New("World", city);
    world->Rt().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    world->Rt().SizeDelta = {0, 0};

    const int r = Radius(lots);
    const float a = TileWidth(r), b = a / 2;
    const Color tint = ThemeTint(theme);
    std::map<std::int64_t, const Core::CityLot*> at;
    // The map points into lots and is used only during this call; of two lots on one cell the
    // later wins.
    for (const auto& lot : lots) at[Key(lot.X, lot.Y)] = &lot;
    std::shared_ptr<Sprite> tile = Art::Fx("city_tile"), tree = Art::Fx("city_tree");

    // Back to front: the diagonals x + y = s from the far corner to the near one.
    for (int s = -2 * r; s <= 2 * r; ++s)
        for (int x = -r; x <= r; ++x) {
            int y = s - x;
            if (y < -r || y > r) continue;
            // With a = 76 and b = 38, cell (1, 0) lies at x = 38 and y = -19 - 45.6 = -64.6; the
            // last term lowers the whole grid alike.
            Vec2 centre{static_cast<float>(x - y) * a / 2, -static_cast<float>(s) * b / 2 - 1.2f * b};
            if (tile) Place(world, tile, tint, "Lot", {a, b}, centre, {0.5f, 0.5f});
            std::shared_ptr<Sprite> thing;
            // A lot whose picture is missing stays bare; trees go only on cells without a lot.
            if (auto it = at.find(Key(x, y)); it != at.end())
                thing = Art::Fx("city_" + it->second->Building);
            else if (tree && Tree(x, y))
                thing = tree;
            if (!thing) continue;
            // Standing on the diamond's lower corner.
            Image* img = Place(world, thing, tint, "Building", {a, 1.5f * a}, {centre.X, centre.Y - b / 2}, {0.5f, 0});
            img->PreserveAspect = true;
        }
    return city;
}

// An unknown theme name gets the default sky, and in ThemeTint plain white.
Color CityView::ThemeSky(std::string_view theme) {
    if (theme == "sunset") return Theme::Hex("#FFC6A0");
    if (theme == "night") return Theme::Hex("#1E2547");
    if (theme == "sakura") return Theme::Hex("#FFE0EC");
    if (theme == "snow") return Theme::Hex("#E6F0FA");
    if (theme == "aurora") return Theme::Hex("#0F2D33");
    return Theme::Hex("#CDEEFF");
}

// Multiplied into tiles, buildings and trees alike; sakura and snow change the sky alone.
Color CityView::ThemeTint(std::string_view theme) {
    if (theme == "night") return {0.72f, 0.76f, 0.95f, 1};
    if (theme == "aurora") return {0.75f, 0.95f, 0.9f, 1};
    if (theme == "sunset") return {1, 0.92f, 0.85f, 1};
    return Color::White();
}

}  // namespace Tavrel::UI
