/*
 * Keeps one shared FontAsset per resource path and links the assets into fallback chains. Load and
 * Apply both get their assets through Named, so a link made by either is seen by everything that
 * uses that font.
 */
#include "platform/Fonts.h"

#include <algorithm>
#include <map>
#include <string>

#include "platform/Label.h"
#include "platform/LabelTemplate.h"
#include "platform/Resources.h"

namespace Tavrel::Platform {

namespace {
std::map<std::string, std::shared_ptr<FontAsset>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<FontAsset>, std::less<>> cache;
    return cache;
}

void AddFallback(FontAsset& asset, const std::shared_ptr<FontAsset>& fallback) {
    // Skipping duplicates lets Load and Apply run repeatedly on the same cached assets without
    // growing their lists.
    if (!fallback || fallback.get() == &asset) return;
    if (std::find(asset.Fallbacks.begin(), asset.Fallbacks.end(), fallback) == asset.Fallbacks.end())
        asset.Fallbacks.push_back(fallback);
}
}  // namespace

std::shared_ptr<FontAsset> Fonts::Named(Resources& resources, std::string_view name) {
    std::string path = std::string(Folder) + std::string(name);
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    std::shared_ptr<FontAsset> asset;
    if (auto file = resources.Font(path)) {
        asset = FontAsset::FromFont(*file);
    } else {
        // The loader has said why; the asset stands empty so that texts fall back.
        asset = std::make_shared<FontAsset>(path, std::filesystem::path(), nullptr, FontAsset::Settings{});
    }
    asset->Name = std::string(name);
    // Empty assets are cached as well, so a font that failed to load is not tried again.
    cache.emplace(path, asset);
    return asset;
}

std::shared_ptr<FontAsset> Fonts::Load(Resources& resources) {
    auto regular = Named(resources, Regular), bold = Named(resources, Bold);
    auto jp = Named(resources, Japanese), jpBold = Named(resources, JapaneseBold), emoji = Named(resources, Emoji);
    AddFallback(*regular, jp);
    // Bold text in Japanese stays bold behind the Persian bold face.
    AddFallback(*bold, jpBold->Usable() ? jpBold : jp);
    // Emoji goes in after the Japanese face, so a character found in both is drawn from the text
    // face.
    for (auto* a : {regular.get(), bold.get(), jp.get(), jpBold.get()}) AddFallback(*a, emoji);
    // An unusable bold face is left unlinked, so bold text is thickened instead of losing its
    // glyphs.
    if (bold->Usable()) regular->Bold = bold;
    FontAsset::SetDefault(regular);
    return regular;
}

void Fonts::Apply(Label& label, const LabelTemplate& t, Resources& resources) {
    auto asset = Named(resources, t.Font);
    // These go on the shared asset, so they also serve other labels with this font.
    for (const auto& f : t.Fallbacks) AddFallback(*asset, Named(resources, f));
    label.Font = asset;
    label.HavePropertiesChanged = true;
}

}  // namespace Tavrel::Platform
