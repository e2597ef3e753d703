// A redraw of a card-heavy screen from scratch, as the shell does after a data change: the old
// content cleared, about 30 cards with heading rows, list rows, bars, chips and labels (English
// and Persian in turn) built, laid out and drawn, at the reference size and at 1080 x 2340.
// Glyphs are cached after the first run, as they are for every redraw but the app's first.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "loc/Loc.h"
#include "platform/Canvas.h"
#include "platform/Driver.h"
#include "platform/Frame.h"
#include "platform/Fonts.h"
#include "platform/Layout.h"
#include "platform/Raycaster.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "ui/Art.h"
#include "ui/Theme.h"
#include "ui/UIX.h"

using namespace Tavrel;
using namespace Tavrel::UI;

namespace {
int CountElements(const Platform::Object& o) {
    int n = 1;
    for (int i = 0; i < o.ChildCount(); ++i) n += CountElements(*o.Child(i));
    return n;
}

void BuildScreen(Object* root) {
    UIX::Clear(root);
    auto* bg = UIX::Img(root, nullptr, Theme::Bg, "Bg");
    UIX::Stretch(&bg->Owner());
    Object* page = &UIX::Scroll(root)->Owner();
    auto nothing = [] {};
    for (int i = 0; i < 30; ++i) {
        bool fa = i % 2 == 1;
        Object* card = &UIX::Card(page)->Owner();
        UIX::CardHead(card, fa ? "کارهای امروز " + std::to_string(i) : "Today's tasks " + std::to_string(i), "list-todo",
                      std::nullopt, fa ? "همه" : "All", nothing);
        UIX::ListRow(card, "book-open", Theme::Sky, fa ? "ده صفحه بخوان" : "Read ten pages",
                     fa ? "هر روز، ۲۰ دقیقه" : "Every day, 20 minutes", nothing, "+12");
        UIX::ListRow(card, "dumbbell", Theme::Ok, fa ? "ورزش صبح" : "Morning workout", {}, nothing);
        UIX::Bar(card, (i % 10) / 10.0, Theme::Accent);
        Object* row = &UIX::Row(card, 6)->Owner();
        UIX::Chip(row, fa ? "زنجیره ۵" : "Streak 5", Theme::Gold, true);
        UIX::Chip(row, fa ? "تمرکز" : "Focus", Theme::Violet);
        UIX::FlexLabel(row, fa ? "سه کار مانده" : "Three tasks left", 13, Theme::Muted);
    }
}

void Redraw(benchmark::State& state) {
    static auto res = std::make_shared<Platform::Resources>(TAVREL_ASSETS_DIR);
    Art::Use(res);
    if (!Platform::FontAsset::Default()) Platform::Fonts::Load(*res);
    Core::Loc::Lang = "fa";
    Theme::Apply(false);
    Platform::Driver d(int(state.range(0)), int(state.range(1)));
    Object* canvas = d.Scene().Create("Canvas");
    canvas->Add<Platform::Canvas>();
    canvas->Add<Platform::Raycaster>();
    Object* root = UIX::Stretch(UIX::New("Root", canvas));
    // One warm-up redraw: the glyphs and the drawn sprites are made once for the process.
    BuildScreen(root);
    d.Frames(2);
    Platform::Frame target(d.Scene().Screen().Width(), d.Scene().Screen().Height());
    Platform::Scene& scene = d.Scene();
    for (auto _ : state) {
        BuildScreen(root);
        if (state.range(2)) {
            // A frame as the loop runs it, without the headless presenter's copy of the picture:
            // the components' steps (the labels' adapters late in the frame), layout and drawing.
            scene.RunStarts();
            scene.RunUpdates();
            scene.RunLateUpdates();
        }
        Platform::Layout::Canvases(scene);
        if (state.range(2)) d.Loop().Renderer().Draw(scene, target, Platform::Color::Black());
        benchmark::DoNotOptimize(target.Data());
        state.PauseTiming();
        scene.Flush();  // frees the cleared elements, as the end of the frame does
        state.ResumeTiming();
    }
    state.counters["elements"] = CountElements(*canvas);
}
}  // namespace

// The third argument: 1 for the whole frame with the draw, 0 for building and laying out alone.
// On a busy machine the fastest repetition says most about the code itself.
BENCHMARK(Redraw)->ArgNames({"w", "h", "draw"})->Args({420, 900, 1})->Args({1080, 2340, 1})->Args({1080, 2340, 0})->Unit(benchmark::kMillisecond)->Repetitions(5)
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
