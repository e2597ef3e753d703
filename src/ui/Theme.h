#pragma once

#include <array>
#include <string_view>

#include "platform/Color.h"

namespace Tavrel::UI {

using Platform::Color;

// The app's colours in a light and a dark variant, read by every builder when it runs, so a theme
// change shows once the screens are built again. The palette, from which records take their
// colour, is the same in both.
class Theme {
public:
    static bool Dark;  // set only by Apply

    // Defined beside Apply, so that whoever reads a colour links the light table in with it.
    static Color Bg, Bg2, Card, Ink, Muted, Line, Track, TrackStrong, Accent, AccentInk, Gold, Sky, Violet, Ok,
        Warn, Bad, Info, Brown, Shadow, Scrim;

    static constexpr std::array<std::string_view, 12> Palette = {
        "#FF6FA6", "#F6B92B", "#5FD0FF", "#B38CFF", "#4CC983", "#FF8A5B",
        "#3A7BD5", "#E5484D", "#2BB3A3", "#8A7470", "#C26DFF", "#6E4046",
    };

    static void Apply(bool dark);
    // Magenta when the text does not parse.
    static Color Hex(std::string_view hex);
    // The fallback when the text is empty or does not parse (colours read from records).
    static Color Parse(std::string_view hex, Color fallback);
    static Color Soft(Color c, float alpha = 0.16f) { return c.WithAlpha(alpha); }
    // The text colour readable on a fill: dark ink on light fills, white on dark ones.
    static Color On(Color fill);

private:
    static bool TryParse(std::string_view hex, Color& out);
};

}  // namespace Tavrel::UI
