#pragma once

#include <string_view>
#include <vector>

#include "platform/Color.h"
#include "platform/Object.h"
#include "rules/City.h"

namespace Tavrel::UI {

// Draws the focus city: a diamond of ground tiles, seen from above at an angle, with a building
// or ruin on every placed session's lot and trees on some of the empty ones. Stateless.
class CityView {
public:
    // The panel "City" under the parent, height units high and as wide as the parent lets it.
    static Platform::Object* Draw(Platform::Object* parent, const std::vector<Core::CityLot>& lots,
                                  std::string_view theme, float height);
    static Platform::Color ThemeSky(std::string_view theme);
    // Multiplied into every tile and building.
    static Platform::Color ThemeTint(std::string_view theme);

    // The half-width of the drawn grid: the farthest lot, and never less than 2.
    static int Radius(const std::vector<Core::CityLot>& lots);
    // The tile width for that radius: the grid fits 380 units, and no tile is wider than 96.
    static float TileWidth(int radius);
    // Whether an empty cell grows a tree; a fixed scatter, the same on every draw.
    static bool Tree(int x, int y);
};

}  // namespace Tavrel::UI
