/*
 * Brings the app up on a desktop and hands back the booted App. Start works in a set order: log,
 * data folder, plugin, resources and fonts, screens, and last the host on the scene, which relies
 * on what came before. The plugin sits in one process-wide slot, so Plugin gives the latest one,
 * or null before the first Start.
 */
#include "app/desktop/Desktop.h"

#include <cstdlib>

#include "app/Native.h"
#include "platform/DesktopPlugin.h"
#include "platform/Fonts.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "quillset/QuillFontBytes.h"
#include "ui/screens/Screens.h"

namespace Tavrel {

namespace {
std::shared_ptr<Platform::DesktopPlugin>& Installed() {
    static std::shared_ptr<Platform::DesktopPlugin> plugin;
    return plugin;
}
}  // namespace

// A variable set to empty text counts as unset. With neither usable, the folder depends on where
// the app was launched.
std::filesystem::path Desktop::DefaultDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "tavrel";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "tavrel";
    return std::filesystem::current_path() / "tavrel-data";
}

App* Desktop::Start(Platform::Scene& scene, const Options& options) {
    Platform::Log::Connect();
    std::error_code ignored;
    std::filesystem::create_directories(options.DataFolder, ignored);

    Platform::DesktopPlugin::Options plugin;
    plugin.DataFolder = options.DataFolder.string();
    plugin.Now = options.NowMs;
    plugin.Prompts = options.Prompts;
    Installed() = Platform::DesktopPlugin::Install(std::string(Native::Class), std::move(plugin));

    auto resources = std::make_shared<Platform::Resources>(options.Assets);
    Quillset::QuillFontBytes::SetFolder(options.Assets);
    // A default font left by an earlier Start in this process is reused, not loaded again.
    if (!Platform::FontAsset::Default()) Platform::Fonts::Load(*resources);

    UI::Screens::Install();
    App::Options host;
    host.DataFolder = options.DataFolder;
    host.NowMs = options.NowMs;
    host.Resources = resources;
    host.Audio = options.Audio;
    host.Files = options.Files;
    return App::Boot(scene, std::move(host));
}

Platform::DesktopPlugin* Desktop::Plugin() { return Installed().get(); }

}  // namespace Tavrel
