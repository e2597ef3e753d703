// Layout plus drawing of one frame of a long scrolled list (rows with icons and real labels,
// English and Persian in turn) and the demo's other panels, about 400 elements, at the reference
// size and at a phone's 1080 x 2340: once glyphs are cached, and the first frame, whose glyphs are
// rasterised into fresh atlases.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

#include "platform/Driver.h"
#include "platform/FontAsset.h"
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

// The app's fonts as new assets, with empty atlases.
void FreshFonts() {
    const std::string fonts = std::string(TAVREL_SOURCE_DIR) + "/assets/node_modules/";
    auto regular = FontAsset::FromFile(fonts + "vazirmatn/fonts/ttf/Vazirmatn-Regular.ttf");
    regular->Bold = FontAsset::FromFile(fonts + "vazirmatn/fonts/ttf/Vazirmatn-Bold.ttf");
    auto jp = FontAsset::FromFile(fonts + "@expo-google-fonts/noto-sans-jp/400Regular/NotoSansJP_400Regular.ttf");
    auto emoji = FontAsset::FromFile("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf");
    regular->Fallbacks = {jp, emoji};
    regular->Bold->Fallbacks = {jp, emoji};
    FontAsset::SetDefault(regular);
}

void Scrolled(Driver& d) {
    // Scrolled into the middle, so rows are culled above and below the view.
    d.Find("Canvas/Safe/Body/List")->Get<ScrollView>()->SetVerticalPosition(0.5f);
}

void FrameOfList(benchmark::State& state) {
    FreshFonts();
    Driver d(int(state.range(0)), int(state.range(1)));
    Demo::Build(d.Scene(), 120);
    d.Frames(2);
    Scrolled(d);
    Tavrel::Platform::Frame target(d.Scene().Screen().Width(), d.Scene().Screen().Height());
    Layout::Canvases(d.Scene());
    d.Loop().Renderer().Draw(d.Scene(), target, Color::Black());
    auto rasterised = FontAsset::RasterisedTotal();
    for (auto _ : state) {
        Layout::Canvases(d.Scene());
        d.Loop().Renderer().Draw(d.Scene(), target, Color::Black());
        benchmark::DoNotOptimize(target.Data());
    }
    if (FontAsset::RasterisedTotal() != rasterised) state.SkipWithError("a quiet frame rasterised glyphs");
    state.counters["elements"] = CountElements(*d.Find("Canvas"));
    state.counters["drawn"] = d.Loop().Renderer().Drawn();
}

// The first frame with fresh font assets: every label laid out, every glyph on screen rasterised
// and the atlases copied for drawing. Opening the faces and building the scene are not timed.
void FirstFrameOfList(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        FreshFonts();
        auto before = FontAsset::RasterisedTotal();
        {
            Driver d(int(state.range(0)), int(state.range(1)));
            Demo::Build(d.Scene(), 120);
            Scrolled(d);
            Tavrel::Platform::Frame target(d.Scene().Screen().Width(), d.Scene().Screen().Height());
            state.ResumeTiming();
            Layout::Canvases(d.Scene());
            d.Loop().Renderer().Draw(d.Scene(), target, Color::Black());
            benchmark::DoNotOptimize(target.Data());
            state.PauseTiming();
            state.counters["glyphs"] = double(FontAsset::RasterisedTotal() - before);
        }
        FontAsset::SetDefault(nullptr);
        state.ResumeTiming();
    }
}
}  // namespace

BENCHMARK(FrameOfList)->Args({420, 900})->Args({1080, 2340})->Unit(benchmark::kMillisecond);
BENCHMARK(FirstFrameOfList)->Args({420, 900})->Args({1080, 2340})->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_MAIN();
