// The toolkit's overlays at the reference size: a frame (steps, layout and drawing) with the
// largest confetti burst of 90 pieces in flight over the today tab, and opening a date picker
// and a sound picker sheet (built, measured and registered) and closing it again.
#include <benchmark/benchmark.h>

#include <memory>

#include "loc/Loc.h"
#include "platform/Driver.h"
#include "platform/Fonts.h"
#include "platform/Frame.h"
#include "platform/Layout.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "ui/Art.h"
#include "ui/Confetti.h"
#include "ui/Modal.h"
#include "ui/Shell.h"
#include "ui/Theme.h"
#include "ui/UIX.h"

using namespace Tavrel;
using namespace Tavrel::UI;

namespace {

struct Stage {
    Platform::Driver d{420, 900};
    Shell* shell = nullptr;

    Stage() {
        static auto res = std::make_shared<Platform::Resources>(TAVREL_ASSETS_DIR);
        Art::Use(res);
        if (!Platform::FontAsset::Default()) Platform::Fonts::Load(*res);
        Core::Loc::Lang = "fa";
        Theme::Apply(false);
        // No plugin here: the sound sheet's stopped preview would warn on every close.
        Platform::Log::SetSink([](Platform::Log::Level, std::string_view) {});
        shell = Shell::Create(d.Scene().Create("Tavrel"));
        shell->ShowHome();
        d.Frames(2);
    }
};

void ConfettiFrame(benchmark::State& state) {
    Stage s;
    Platform::Frame target(420, 900);
    Platform::Scene& scene = s.d.Scene();
    for (auto _ : state) {
        state.PauseTiming();
        Confetti* burst = Confetti::Burst(90);
        s.d.Frames(1);
        state.ResumeTiming();
        for (int i = 0; i < 10; ++i) {
            scene.RunUpdates();
            Platform::Layout::Canvases(scene);
            s.d.Loop().Renderer().Draw(scene, target, Platform::Color::Black());
        }
        benchmark::DoNotOptimize(target.Data());
        state.PauseTiming();
        burst->Owner().Destroy();
        scene.Flush();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 10);
}

void OpenSheet(benchmark::State& state) {
    Stage s;
    for (auto _ : state) {
        ModalPtr m = state.range(0) ? Modal::PickSound("صدا", "tav_bell", false, nullptr)
                                    : Modal::PickDate("موعد", 20000, nullptr, true);
        m->Close();
        state.PauseTiming();
        s.d.Scene().Flush();
        state.ResumeTiming();
    }
}

}  // namespace

// Each iteration is ten frames with the burst in flight; items per second are frames per second.
BENCHMARK(ConfettiFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
// 0: the date picker, 1: the sound picker.
BENCHMARK(OpenSheet)->ArgName("sound")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
