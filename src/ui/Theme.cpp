/*
 * Holds the current colours as static values and turns HTML colour text into colours. Apply
 * refills the table for one variant, and code elsewhere reads the fields directly. Hex and Parse
 * share one parser and differ in what they give back for text it rejects.
 */
#include "ui/Theme.h"

namespace Tavrel::UI {

namespace {
// Returns -1 for anything but a hex digit; TryParse checks every character for that before it
// computes a channel.
int Digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The light theme's ink ("#3B2A2D"), which is also the dark text on light fills in both themes.
constexpr Color LightInk{0x3B / 255.f, 0x2A / 255.f, 0x2D / 255.f, 1};
}  // namespace

// Statics in one source file are initialised from top to bottom, so these stay above applied_,
// whose initialiser fills them by calling Apply.
bool Theme::Dark = false;
Color Theme::Bg, Theme::Bg2, Theme::Card, Theme::Ink, Theme::Muted, Theme::Line, Theme::Track, Theme::TrackStrong,
    Theme::Accent, Theme::AccentInk, Theme::Gold, Theme::Sky, Theme::Violet, Theme::Ok, Theme::Warn, Theme::Bad,
    Theme::Info, Theme::Brown, Theme::Shadow, Theme::Scrim;

namespace {
// The light colours are in place before anyone can read them.
[[maybe_unused]] const bool applied_ = (Theme::Apply(false), true);
}  // namespace

void Theme::Apply(bool dark) {
    Dark = dark;
    auto pick = [dark](std::string_view light, std::string_view darkHex) { return Hex(dark ? darkHex : light); };
    Bg = pick("#FFF8EC", "#161226");
    Bg2 = pick("#FFEFD2", "#1E1834");
    Card = pick("#FFFFFF", "#231C3B");
    Ink = dark ? Hex("#F4EDF8") : LightInk;
    Muted = pick("#8A7470", "#A99BBE");
    Line = pick("#F0DFC4", "#3A3058");
    Track = pick("#F6E6CB", "#322A50");
    TrackStrong = pick("#EBD3AB", "#43396A");
    Accent = pick("#FF6FA6", "#FF7FB0");
    AccentInk = Color::White();
    Gold = pick("#F6B92B", "#FFC94D");
    Sky = pick("#5FD0FF", "#6ED6FF");
    Violet = pick("#B38CFF", "#C3A3FF");
    Ok = pick("#2E9E61", "#4CC983");
    Warn = pick("#C98400", "#F0B13A");
    Bad = pick("#D64545", "#FF6B6B");
    Info = pick("#3A7BD5", "#6EA8FF");
    Brown = Hex("#6E4046");
    Shadow = dark ? Color{0, 0, 0, 0.38f} : Color{0.43f, 0.25f, 0.27f, 0.16f};
    Scrim = dark ? Color{0.08f, 0.04f, 0.08f, 0.62f} : Color{0.08f, 0.04f, 0.08f, 0.42f};
}

// HTML colour text: "#" and 3, 4, 6 or 8 hex digits (short forms repeat each digit).
bool Theme::TryParse(std::string_view hex, Color& out) {
    // Each failure returns before out is written.
    if (hex.size() < 2 || hex[0] != '#') return false;
    hex.remove_prefix(1);
    int n = static_cast<int>(hex.size());
    if (n != 3 && n != 4 && n != 6 && n != 8) return false;
    for (char c : hex)
        if (Digit(c) < 0) return false;
    // Alpha keeps its 1 when the text has only three channels.
    float ch[4] = {1, 1, 1, 1};
    bool shortForm = n <= 4;
    int count = shortForm ? n : n / 2;
    for (int i = 0; i < count; ++i) {
        // Times 17 repeats a short digit: 8 gives 136, the same as 88 in the long form (8 * 16 +
        // 8).
        int v = shortForm ? Digit(hex[i]) * 17 : Digit(hex[2 * i]) * 16 + Digit(hex[2 * i + 1]);
        ch[i] = v / 255.f;
    }
    out = {ch[0], ch[1], ch[2], ch[3]};
    return true;
}

Color Theme::Hex(std::string_view hex) {
    Color c;
    return TryParse(hex, c) ? c : Color{1, 0, 1, 1};
}

Color Theme::Parse(std::string_view hex, Color fallback) {
    Color c;
    return !hex.empty() && TryParse(hex, c) ? c : fallback;
}

// Weighs the channels by how bright they look and ignores alpha. The light Gold comes to about
// 0.74 and gets ink; the light Accent comes to about 0.57 and gets white.
Color Theme::On(Color fill) {
    return 0.2126f * fill.R + 0.7152f * fill.G + 0.0722f * fill.B > 0.62f ? LightInk : Color::White();
}

}  // namespace Tavrel::UI
