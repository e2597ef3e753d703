// Layout plus drawing of one frame of a long scrolled list (rows with icons, texts as boxes) and
// the demo's other panels, about 400 elements, at the reference size and at a phone's 1080 x 2340.
#include <benchmark/benchmark.h>

#include <functional>

#include "platform/Driver.h"
#include "platform/Frame.h"
#include "platform/Layout.h"
#include "platform/Object.h"
#include "platform/ScrollView.h"
#include "platform/demo/Demo.h"

using namespace Tavrel::Platform;

namespace {
int CountElements(const Object& o) {
    int n = 1;
    for (int i = 0; i < o.ChildCount(); ++i) n += CountElements(*o.Child(i));
    return n;
}

void FrameOfList(benchmark::State& state) {
    Driver d(int(state.range(0)), int(state.range(1)));
    Demo::Build(d.Scene(), 120);
    d.Frames(2);
    // Scrolled into the middle, so rows are culled above and below the view.
    d.Find("Canvas/Safe/Body/List")->Get<ScrollView>()->SetVerticalPosition(0.5f);
    Tavrel::Platform::Frame target(d.Scene().Screen().Width(), d.Scene().Screen().Height());
    for (auto _ : state) {
        Layout::Canvases(d.Scene());
        d.Loop().Renderer().Draw(d.Scene(), target, Color::Black());
        benchmark::DoNotOptimize(target.Data());
    }
    state.counters["elements"] = CountElements(*d.Find("Canvas"));
    state.counters["drawn"] = d.Loop().Renderer().Drawn();
}
}  // namespace

BENCHMARK(FrameOfList)->Args({420, 900})->Args({1080, 2340})->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
