// One cold start of the app for bench/startup: the host booted headless over the data folder
// argv[1] (the five-year store in its "tavrel" folder) and its first frame drawn, then one byte to
// the descriptor argv[2]; after that the first notification plan (due a second after start) is
// built, and the split is written to the same descriptor as "fonts start-up frame plan" in ms.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "app/App.h"
#include "app/desktop/Desktop.h"
#include "core/Days.h"
#include "core/Db.h"
#include "core/J.h"
#include "platform/DesktopPlugin.h"
#include "platform/Driver.h"
#include "platform/Fonts.h"
#include "platform/Resources.h"
#include "platform/Log.h"

using namespace Tavrel;

namespace {
double Ms(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    auto t0 = std::chrono::steady_clock::now();
    Platform::Log::SetSink([](Platform::Log::Level, std::string_view) {});
    // The evening of the store's last day, 2024-06-30.
    const std::int64_t now = std::int64_t{Core::Days::Parse("2024-06-30")} * Core::Days::MsPerDay + 15 * Core::Days::MsPerHour;
    Platform::Driver d;
    // The fonts first, so that they are timed apart from the host's start-up step.
    Platform::Resources resources(TAVREL_ASSETS_DIR);
    if (!Platform::Fonts::Load(resources)) return 7;
    auto tf = std::chrono::steady_clock::now();
    Desktop::Options o;
    o.DataFolder = argv[1];
    o.Assets = TAVREL_ASSETS_DIR;
    o.NowMs = [now] { return now; };
    if (!Desktop::Start(d.Scene(), o)) return 3;
    auto t1 = std::chrono::steady_clock::now();
    d.Frames(1);
    auto t2 = std::chrono::steady_clock::now();
    int fd = std::atoi(argv[2]);
    if (::write(fd, "r", 1) != 1) return 5;
    if (App::Db().Count("task") == 0) return 4;  // a start that did not load the store
    App::I()->Replan();
    auto t3 = std::chrono::steady_clock::now();
    Core::MapPtr plan = Desktop::Plugin()->Plan();
    if (!plan || !Core::J::List(plan, "entries") || Core::J::List(plan, "entries")->empty()) return 6;
    ::dprintf(fd, "%.3f %.3f %.3f %.3f\n", Ms(t0, tf), Ms(tf, t1), Ms(t1, t2), Ms(t2, t3));
    return 0;
}
