// Opens the demo scene in a desktop window, or, where there is no display (or with --headless),
// renders it without one and writes a PNG.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/Color.h"
#include "platform/Driver.h"
#include "platform/Log.h"
#include "platform/Loop.h"
#include "platform/SteadyTime.h"
#include "platform/Window.h"
#include "platform/demo/Demo.h"
#include "platform/demo/QuillDemo.h"

using namespace Tavrel::Platform;

namespace {
int Usage() {
    std::fprintf(stderr, "usage: tavrel-demo [--headless] [--quill [--report]] [--out FILE.png] [--size WIDTHxHEIGHT]\n");
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    Log::Connect();
    bool headless = false;
    bool quill = false;  // the text library's page instead of the platform's scene
    bool report = false;  // with the text library's diagnostics over it
    std::string out = "demo.png";
    int width = 420, height = 900;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "--headless") headless = true;
        else if (a == "--quill") quill = true;
        else if (a == "--report") report = true;
        else if (a == "--out" && i + 1 < argc) out = argv[++i];
        else if (a == "--size" && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width < 1 || height < 1) return Usage();
        } else return Usage();
    }
    if (!headless) {
        std::string why;
        if (auto window = Window::Open("Tavrel demo", width, height, &why)) {
            SteadyTime time;
            Loop loop(*window, time);
            if (quill) QuillDemo::Build(loop.Scene(), report);
            else Demo::Build(loop.Scene());
            loop.Run();
            return 0;
        }
        std::fprintf(stderr, "demo: %s; rendering headless instead\n", why.c_str());
    }
    Driver driver(width, height);
    if (quill) {
        QuillDemo::Build(driver.Scene(), report);
        driver.Frames(3);
        if (report) driver.Seconds(0.6);
        if (!driver.Screenshot(out)) {
            std::fprintf(stderr, "demo: cannot write %s\n", out.c_str());
            return 1;
        }
        std::printf("demo: wrote %s (%dx%d)\n", out.c_str(), width, height);
        return 0;
    }
    Demo& demo = Demo::Build(driver.Scene());
    driver.Frames(2);
    // A short script, so the picture shows a scrolled list and a changed ring.
    driver.Scroll("Canvas/Safe/Body/List", -2);
    driver.Tap("Canvas/Safe/Body/GridA/A4");
    driver.Seconds(0.5);
    if (!driver.Screenshot(out)) {
        std::fprintf(stderr, "demo: cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("demo: wrote %s (%dx%d) after %zu events\n", out.c_str(), width, height, demo.Events.size());
    return 0;
}
