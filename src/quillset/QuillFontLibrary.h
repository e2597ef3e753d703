#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/FontAsset.h"
#include "platform/FontFile.h"
#include "quillset/QuillFontSource.h"

namespace Quillset {

// Builds font assets from the app's fonts, from font files and from font-file bytes, and keeps
// them (and the fonts that failed) for the life of the process, so that every label using a font
// shares one asset and one atlas.
class QuillFontLibrary {
public:
    static constexpr float SamplingPointSize = 90;
    static constexpr int AtlasPadding = 9;
    static constexpr int AtlasSize = 1024;

    static std::shared_ptr<Tavrel::Platform::FontAsset> Load(const std::shared_ptr<const Tavrel::Platform::FontFile>& font);
    // A path as given, else below the streaming and then the persistent data folder.
    static std::shared_ptr<Tavrel::Platform::FontAsset> LoadFromFile(const std::string& path);
    // Not cached.
    static std::shared_ptr<Tavrel::Platform::FontAsset> LoadFromBytes(QuillBytes bytes, const std::string& name);
    static void RememberFile(const Tavrel::Platform::FontAsset* asset, const std::filesystem::path& path);
    // Returns how many assets were cached; forgets them, the failures, the byte providers and the joiners.
    static std::int32_t ClearCache();
    static std::int32_t CachedCount();
    // The folders relative font paths are looked for in, after the path itself.
    static void SetFolders(std::filesystem::path streaming, std::filesystem::path persistent);

    static Tavrel::Platform::FontAsset::Settings AssetSettings();
};

}  // namespace Quillset
