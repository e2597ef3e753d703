/*
 * Loads sprites, clips and fonts by path through one shared loader and draws the basic interface
 * shapes itself. Sprite lookups all pass through Load, which keeps hits in one map and misses in a
 * set, so the loader is asked once per path until Use resets both. The drawn shapes take another
 * way: the first request paints a white texture from an alpha rule, and later requests return that
 * same sprite. They need no loader and survive a call to Use.
 */
#include "ui/Art.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/Texture.h"

namespace Tavrel::UI {

using Platform::Sprite;

std::map<std::string, std::shared_ptr<Sprite>, std::less<>> Art::Sprites;
std::map<std::string, std::shared_ptr<Platform::AudioClip>, std::less<>> Art::Clips;
std::set<std::string, std::less<>> Art::Missing;

const std::array<std::string_view, 50> Art::TaskIcons = {
    "square-check-big", "book-open", "graduation-cap", "languages", "brain", "dumbbell", "bike", "footprints",
    "droplet", "apple", "coffee", "bed", "moon", "sun", "sunrise", "heart", "hand-heart", "smile", "leaf", "wind",
    "music", "headphones", "pen-line", "notebook-pen", "briefcase", "house", "smartphone", "globe", "flame", "star",
    "target", "trophy", "rocket", "zap", "timer", "clock", "calendar-check", "list-todo", "palette", "camera",
    "message-circle", "heart-handshake", "sparkles", "gift", "ticket", "gem", "crown", "shield-check", "mic", "store",
};

namespace {
double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// A white texture of n x n pixels whose alpha the rule gives at each pixel centre (from the
// centre of the texture), as one shared sliced sprite.
std::shared_ptr<Sprite> Drawn(int n, float border, const std::function<double(double x, double y)>& alpha) {
    auto t = std::make_shared<Platform::Texture>(n, n, "TavrelShape");
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            // Samples at pixel centres keep the shape symmetric: with n = 4, x runs -1.5, -0.5,
            // 0.5, 1.5.
            double x = j + 0.5 - n / 2.0, y = i + 0.5 - n / 2.0;
            // The clamp lets a rule return values outside 0 to 1, as Circle's does. An alpha of
            // 0.5 gives 127.5, which rounds to 128.
            double a = std::nearbyint(Clamp01(alpha(x, y)) * 255);  // ties to even in the default mode
            t->SetPixel32(j, i, 255, 255, 255, static_cast<std::uint8_t>(a));
        }
    t->Apply();
    return Sprite::Whole(t, 100, {border, border, border, border});
}
}  // namespace

// Anything asked for before a loader was set is remembered as missing, so the misses must be
// cleared along with the hits or those paths would stay empty.
void Art::Use(std::shared_ptr<Platform::Resources> resources) {
    resources_ = std::move(resources);
    Sprites.clear();
    Clips.clear();
    Missing.clear();
}

std::shared_ptr<Sprite> Art::Load(std::string_view path) {
    if (auto it = Sprites.find(path); it != Sprites.end()) return it->second;
    if (Missing.count(path)) return nullptr;
    std::shared_ptr<Sprite> sprite;
    if (resources_) sprite = resources_->Sprite(std::string(Root) + std::string(path));
    if (!sprite) {
        Missing.emplace(path);
        return nullptr;
    }
    Sprites.emplace(std::string(path), sprite);
    return sprite;
}

std::shared_ptr<Sprite> Art::Icon(std::string_view name) {
    if (name.empty()) name = "circle";
    // A name that fails lands in Missing, so later requests for it go to the circle without asking
    // the loader.
    if (auto s = Load("Icons/" + std::string(name))) return s;
    return Load("Icons/circle");
}

std::shared_ptr<Sprite> Art::Char(std::string_view name) { return Load("Char/" + std::string(name)); }
std::shared_ptr<Sprite> Art::Fx(std::string_view name) { return Load("Fx/" + std::string(name)); }

std::shared_ptr<Sprite> Art::Logo() {
    if (auto s = Load("Logo")) return s;
    return Load("LogoFallback");
}

std::shared_ptr<const Platform::FontFile> Art::LoadFont(std::string_view name) {
    if (!resources_) return nullptr;
    return resources_->Font(std::string(Root) + "Fonts/" + std::string(name));
}

std::shared_ptr<Platform::AudioClip> Art::Clip(std::string_view path) {
    if (auto it = Clips.find(path); it != Clips.end()) return it->second;
    std::shared_ptr<Platform::AudioClip> clip;
    if (resources_) clip = resources_->Clip(std::string(Root) + std::string(path));
    Clips.emplace(std::string(path), clip);
    return clip;
}

double Art::RoundedBox(double x, double y, int n, double r, double b) {
    // Half the side of the inner square left after taking off the corner radius and the blur. For
    // Round it is 64 - 48 - 0 = 16, for the shadow 64 - 48 - 22 = -6.
    double half = n / 2.0 - r - b;
    double qx = std::fabs(x) - half, qy = std::fabs(y) - half;
    // Signed distance to the rounded outline, negative inside: the first term covers points within
    // the inner square, the second those beyond it.
    double d = std::min(std::max(qx, qy), 0.0) + std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) - r;
    // Without blur the edge is one pixel wide. At (63.5, 0) in Round, d is 47.5 - 48 = -0.5 and
    // the alpha is 1.
    if (b <= 0) return Clamp01(0.5 - d);
    // The fade runs from 1 at d = -b to 0 at d = b and is then smoothed at both ends; d = 0 gives
    // 0.5. This also keeps the division away from b = 0, handled above.
    double g = Clamp01(1 - (d + b) / (2 * b));
    return g * g * (3 - 2 * g);
}

const std::shared_ptr<Sprite>& Art::Round() {
    if (!round_) round_ = Drawn(128, 48, [](double x, double y) { return RoundedBox(x, y, 128, 48, 0); });
    return round_;
}

const std::shared_ptr<Sprite>& Art::ShadowSprite() {
    if (!shadow_) shadow_ = Drawn(128, 70, [](double x, double y) { return RoundedBox(x, y, 128, 48, 22); });
    return shadow_;
}

const std::shared_ptr<Sprite>& Art::Circle() {
    if (!circle_) circle_ = Drawn(128, 0, [](double x, double y) { return 128 / 2.0 - 0.5 - std::hypot(x, y); });
    return circle_;
}

const std::shared_ptr<Sprite>& Art::Glow() {
    if (!glow_)
        glow_ = Drawn(128, 0, [](double x, double y) {
            // Squaring makes the light fall off faster than linearly: halfway out, a is 0.5 and
            // the alpha 0.25.
            double a = Clamp01(1 - std::hypot(x, y) / (128 / 2.0));
            return a * a;
        });
    return glow_;
}

const std::shared_ptr<Sprite>& Art::Ring() {
    if (!ring_)
        ring_ = Drawn(256, 0, [](double x, double y) {
            constexpr double n = 256;
            double c = std::hypot(x, y);
            // The product of an outer disc and an inverted inner one. Alpha rises from 0 to 1
            // between radii 85.54 and 86.54 and falls back between 126.5 and 127.5, so the band is
            // about 41 pixels wide.
            return Clamp01(n / 2 - 0.5 - c) * Clamp01(c - (n / 2 - 1 - n * 0.16) + 0.5);
        });
    return ring_;
}

const std::shared_ptr<Sprite>& Art::White() {
    if (!white_) white_ = Drawn(4, 1, [](double, double) { return 1.0; });
    return white_;
}

}  // namespace Tavrel::UI
