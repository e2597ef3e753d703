#pragma once

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/AudioClip.h"
#include "platform/FontFile.h"
#include "platform/Resources.h"
#include "platform/Sprite.h"

namespace Tavrel::UI {

// The store of named sprites and clips below "Tavrel/", kept for the life of the process with the
// misses remembered, and the six sprites drawn in code on which every rounded panel, badge, ring
// and shadow is built.
class Art {
public:
    static constexpr std::string_view Root = "Tavrel/";
    static constexpr float CornerPixels = 48;

    // The loader the store reads from; set by the host at start-up (and by tests). Without one
    // every resource is missing, while the drawn sprites still work.
    static void Use(std::shared_ptr<Platform::Resources> resources);
    static Platform::Resources* Source() { return resources_.get(); }

    static std::map<std::string, std::shared_ptr<Platform::Sprite>, std::less<>> Sprites;
    // A path that failed to load is kept with no clip, so it is never looked up again.
    static std::map<std::string, std::shared_ptr<Platform::AudioClip>, std::less<>> Clips;
    static std::set<std::string, std::less<>> Missing;

    static const std::array<std::string_view, 50> TaskIcons;

    // A path below "Tavrel/"; none when it does not load.
    static std::shared_ptr<Platform::Sprite> Load(std::string_view path);
    // Never none while "Icons/circle" exists: a missing or empty name shows the circle.
    static std::shared_ptr<Platform::Sprite> Icon(std::string_view name);
    static std::shared_ptr<Platform::Sprite> Char(std::string_view name);
    static std::shared_ptr<Platform::Sprite> Fx(std::string_view name);
    static bool HasChar(std::string_view name) { return Char(name) != nullptr; }
    static std::shared_ptr<Platform::Sprite> Logo();
    static std::shared_ptr<const Platform::FontFile> LoadFont(std::string_view name);
    static std::shared_ptr<Platform::AudioClip> Clip(std::string_view path);

    static const std::shared_ptr<Platform::Sprite>& Round();
    static const std::shared_ptr<Platform::Sprite>& ShadowSprite();
    static const std::shared_ptr<Platform::Sprite>& Circle();
    static const std::shared_ptr<Platform::Sprite>& Glow();
    static const std::shared_ptr<Platform::Sprite>& Ring();
    static const std::shared_ptr<Platform::Sprite>& White();

    // Alpha of the rounded box rule at a pixel centre (x, y from the texture's centre).
    static double RoundedBox(double x, double y, int n, double radius, double blur);

private:
    static inline std::shared_ptr<Platform::Resources> resources_;
    static inline std::shared_ptr<Platform::Sprite> round_, shadow_, circle_, glow_, ring_, white_;
};

}  // namespace Tavrel::UI
