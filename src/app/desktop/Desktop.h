#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/App.h"

namespace Tavrel::Core {
class FileSystem;
}

namespace Tavrel::Platform {
class AudioOutput;
class DesktopPlugin;
class PromptHost;
class Scene;
}  // namespace Tavrel::Platform

namespace Tavrel {

// The app on a desktop machine: the plugin's stand-in over the data folder, the staged resources
// and fonts, the platform log, the screens' timers wired into the host, and the host booted on
// the scene. The process, the benchmarks and the tests all start the app this one way.
class Desktop {
public:
    struct Options {
        std::filesystem::path DataFolder;
        std::filesystem::path Assets;              // the staged resources, holding "Tavrel/"
        std::function<std::int64_t()> NowMs;       // Unix ms; the system clock when empty
        Platform::PromptHost* Prompts = nullptr;   // the window's text entry; none: headless
        std::shared_ptr<Platform::AudioOutput> Audio;
        Core::FileSystem* Files = nullptr;          // the disk when none
    };

    // The data folder of a user who names none: $XDG_DATA_HOME/tavrel, else ~/.local/share/tavrel.
    static std::filesystem::path DefaultDataFolder();
    static App* Start(Platform::Scene& scene, const Options& options);
    // The plugin the last Start installed.
    static Platform::DesktopPlugin* Plugin();
};

}  // namespace Tavrel
