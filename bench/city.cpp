// The focus city as the focus tab rebuilds it on every data change: every cell's tile, tree or
// building made under a fresh panel, laid out and drawn once, for a small city (34 lots, radius 3)
// and a big one (169 lots, radius 6).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/Doc.h"
#include "platform/Canvas.h"
#include "platform/Driver.h"
#include "platform/Fonts.h"
#include "platform/Frame.h"
#include "platform/Layout.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "rules/City.h"
#include "ui/Art.h"
#include "ui/Theme.h"
#include "ui/UIX.h"
#include "ui/screens/CityView.h"

using namespace Tavrel;

namespace {

std::vector<Core::CityLot> Lots(int n) {
    std::vector<Core::CityLot> lots;
    for (int i = 0; i < n; ++i) {
        Core::CityLot lot{Core::FocusV(std::make_shared<Core::Doc>("focus", "f")), 0, 0, i % 9 == 4, ""};
        Core::City::LotPosition(i, lot.X, lot.Y);
        lot.Building = lot.Ruin ? "ruin" : std::string(Core::City::Buildings[i % 11].Id);
        lots.push_back(std::move(lot));
    }
    return lots;
}

void CityRebuild(benchmark::State& state) {
    static auto res = std::make_shared<Platform::Resources>(TAVREL_ASSETS_DIR);
    UI::Art::Use(res);
    UI::Theme::Apply(false);
    Platform::Driver d{420, 900};
    Platform::Object* canvas = d.Scene().Create("Canvas");
    canvas->Add<Platform::Canvas>();
    Platform::Object* parent = &UI::UIX::Column(UI::UIX::Stretch(UI::UIX::New("Root", canvas)))->Owner();
    std::vector<Core::CityLot> lots = Lots(static_cast<int>(state.range(0)));
    Platform::Frame target(420, 900);
    d.Frames(2);
    for (auto _ : state) {
        UI::UIX::Clear(parent);
        UI::CityView::Draw(parent, lots, "day", 300);
        Platform::Layout::Canvases(d.Scene());
        d.Loop().Renderer().Draw(d.Scene(), target, Platform::Color::Black());
        benchmark::DoNotOptimize(target.Data());
        state.PauseTiming();
        d.Scene().Flush();
        state.ResumeTiming();
    }
}
BENCHMARK(CityRebuild)->Arg(34)->Arg(169)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(false);

}  // namespace

BENCHMARK_MAIN();
