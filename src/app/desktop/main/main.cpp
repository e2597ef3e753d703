// Starts the app: in a desktop window where there is a display, else (or with --headless) a short
// headless run on fixed frame time that taps through the screens and writes screenshots.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/desktop/Desktop.h"
#include "platform/Driver.h"
#include "platform/Loop.h"
#include "platform/SdlAudio.h"
#include "platform/SteadyTime.h"
#include "platform/Window.h"

using namespace Tavrel;
using namespace Tavrel::Platform;

namespace {

int Usage() {
    std::fprintf(stderr, "usage: tavrel [--data DIR] [--headless] [--out DIR] [--size WIDTHxHEIGHT]\n");
    return 2;
}

bool Shot(Driver& d, const std::filesystem::path& out, std::string_view name) {
    std::filesystem::path file = out / name;
    if (!d.Screenshot(file.string())) {
        std::fprintf(stderr, "tavrel: cannot write %s\n", file.c_str());
        return false;
    }
    std::printf("tavrel: wrote %s\n", file.c_str());
    return true;
}

// A few seconds as a first-time user spends them: the first screen, a tap on the second tab of
// the bar, the back key.
int RunHeadless(Desktop::Options options, const std::filesystem::path& out, int width, int height) {
    std::error_code ignored;
    std::filesystem::create_directories(out, ignored);
    Driver d(width, height);
    Desktop::Start(d.Scene(), options);
    d.Seconds(2);
    bool ok = Shot(d, out, "tavrel-1-start.png");
    d.TapAt({width * 0.3f, height - 30.0f});
    d.Seconds(1);
    ok = Shot(d, out, "tavrel-2-tab.png") && ok;
    d.Back();
    d.Seconds(1);
    ok = Shot(d, out, "tavrel-3-back.png") && ok;
    d.Screen().RequestQuit();
    d.Frames(1);  // the quit handler saves and replans
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Desktop::Options options;
    options.DataFolder = Desktop::DefaultDataFolder();
    options.Assets = TAVREL_ASSETS_DIR;
    bool headless = false;
    std::filesystem::path out = "tavrel-shots";
    int width = 420, height = 900;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "--headless") headless = true;
        else if (a == "--data" && i + 1 < argc) options.DataFolder = argv[++i];
        else if (a == "--out" && i + 1 < argc) out = argv[++i];
        else if (a == "--size" && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width < 1 || height < 1) return Usage();
        } else return Usage();
    }
    std::printf("tavrel: data in %s\n", options.DataFolder.c_str());
    if (!headless) {
        std::string why;
        if (auto window = Window::Open("Tavrel", width, height, &why)) {
            std::string audioWhy;
            if (auto audio = SdlAudio::Open(&audioWhy)) options.Audio = std::move(audio);
            else std::fprintf(stderr, "tavrel: no sound (%s)\n", audioWhy.c_str());
            options.Prompts = window.get();
            SteadyTime time;
            Loop loop(*window, time);
            Desktop::Start(loop.Scene(), options);
            loop.Run();
            return 0;
        }
        std::fprintf(stderr, "tavrel: %s; running headless instead\n", why.c_str());
    }
    return RunHeadless(options, out, width, height);
}
