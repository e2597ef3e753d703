#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/AudioClip.h"
#include "platform/FontFile.h"
#include "platform/LabelTemplate.h"
#include "platform/Sprite.h"
#include "platform/Texture.h"

namespace Tavrel::Platform {

// The app's resources by path below a root folder ("Tavrel/Icons/sun"), each found by its path and
// the file extension of its kind: images ".svg", sound clips ".wav", fonts ".ttf" or ".otf",
// label templates ".label". Everything loaded is kept for the life of the loader; a path that
// fails is remembered, reported once in the platform log and answered with null from then on.
// Paths that are absolute or step outside the root ("..", empty or dot parts, backslashes) fail
// without touching the disk, since icon names come from stored records.
class Resources {
public:
    // An image drawn without a size gets at least this many pixels on its longer side, so the
    // 24-pixel icon set stays sharp at the sizes the screens use.
    static constexpr int kMinPixels = 128;

    explicit Resources(std::filesystem::path root);

    const std::filesystem::path& Root() const { return root_; }

    // The image drawn with its longer side `pixels` long (0: its own size, at least kMinPixels),
    // aspect kept; cached per path and size.
    std::shared_ptr<Platform::Texture> Texture(std::string_view path, int pixels = 0);
    // A sprite over the whole texture at 100 pixels per unit, named after the path.
    std::shared_ptr<Platform::Sprite> Sprite(std::string_view path, int pixels = 0);
    std::shared_ptr<AudioClip> Clip(std::string_view path);
    std::shared_ptr<const FontFile> Font(std::string_view path);
    std::shared_ptr<const LabelTemplate> Label(std::string_view path);

    // Paths that failed so far, each with the kind it was asked for ("image:Tavrel/Icons/x").
    const std::set<std::string>& Missing() const { return missing_; }
    // Whether a path stays inside the root.
    static bool Safe(std::string_view path);

private:
    std::filesystem::path root_;
    std::map<std::string, std::shared_ptr<Platform::Texture>, std::less<>> textures_;
    std::map<std::string, std::shared_ptr<Platform::Sprite>, std::less<>> sprites_;
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips_;
    std::map<std::string, std::shared_ptr<const FontFile>, std::less<>> fonts_;
    std::map<std::string, std::shared_ptr<const LabelTemplate>, std::less<>> labels_;
    std::set<std::string> missing_;

    // The existing file for path with one of the extensions, or empty.
    std::filesystem::path Find(std::string_view path, std::initializer_list<const char*> extensions) const;
    bool Read(const std::string& miss, std::string_view path, std::initializer_list<const char*> extensions,
              std::filesystem::path& file, std::vector<std::uint8_t>& bytes);
    // Records a failure once (key is kind + ":" + path) and logs it the first time.
    void Miss(const std::string& key, std::string_view why);
    bool Known(const std::string& key) const { return missing_.count(key) > 0; }
};

}  // namespace Tavrel::Platform
