// The today screen after a tick, on the five-year store: the engine's completion and the presenter
// (Tick), then the frame in which the host reports the change and the shell builds the screen
// again, lays it out and draws it; and the same frame after a plain redraw (Redraw). Thirty tasks
// are due, none done yet; each tick is undone outside the timing.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Fastest.h"
#include "HeavyStore.h"
#include "app/App.h"
#include "app/Native.h"
#include "core/Days.h"
#include "platform/DesktopPlugin.h"
#include "platform/Driver.h"
#include "platform/Fonts.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "rules/Engine.h"
#include "ui/Fx.h"
#include "ui/ScreenLink.h"
#include "ui/Modal.h"
#include "ui/Shell.h"
#include "ui/Toast.h"
#include "ui/UIX.h"
#include "ui/screens/Screens.h"

using namespace Tavrel;
using Tavrel::UI::UIX;

namespace {

constexpr int kDue = 30;

struct Today {
    HeavyStore::Folder folder;
    Platform::Driver d{420, 900, 60};
    // The morning after the store's last day.
    std::int64_t now = static_cast<std::int64_t>(Core::Days::Parse("2019-07-01") + HeavyStore::kDays) *
                           Core::Days::MsPerDay + 9 * Core::Days::MsPerHour;
    std::vector<Core::TaskV> due;

    Today() {
        setenv("TZ", "UTC", 1);
        auto res = std::make_shared<Platform::Resources>(TAVREL_ASSETS_DIR);
        if (!Platform::FontAsset::Default()) Platform::Fonts::Load(*res);
        Platform::DesktopPlugin::Options plugin;
        plugin.DataFolder = (folder.base / "plugin").string();
        plugin.Now = [this] { return now; };
        std::filesystem::create_directories(plugin.DataFolder);
        Platform::DesktopPlugin::Install(std::string(Native::Class), std::move(plugin));
        UI::Screens::Install();
        App::Boot(d.Scene(), {.DataFolder = folder.base, .NowMs = [this] { return now; }, .Resources = res, .Audio = nullptr});
        // The host makes its shell when it starts; until it does, the benchmark makes it.
        if (!App::Screens()) UI::Shell::Create(d.Scene().Find("Tavrel"));
        // Thirty of the fifty tasks stay; the others are archived.
        std::vector<Core::TaskV> tasks = App::Db().Tasks(false);
        for (std::size_t i = kDue; i < tasks.size(); ++i) {
            Core::DocPtr copy = tasks[i].D->Copy();
            Core::TaskV(copy).SetArchived(true);
            App::Engine().Save(copy);
        }
        due = App::Db().Tasks(false);
        if (UI::Shell::I) UI::Shell::I->ShowHome();
        d.Frames(10);
    }
    // The host goes first and ends its frame, as at the end of a run.
    ~Today() {
        if (Platform::Object* host = d.Scene().Find("Tavrel")) host->Destroy();
        d.Frames(1);
        UI::ScreenLink::Reset();
    }
    // Whatever sheets, toasts and effects a tick left, gone before the next one, as they would
    // be a few seconds later.
    void Settle() {
        if (UI::Shell* shell = UI::Shell::I) {
            for (auto modal : std::vector<UI::ModalPtr>(shell->Modals())) modal->Close();
            if (shell->FxLayer) UIX::Clear(shell->FxLayer);
        }
        d.Frames(2);
    }
};

// Made in main and gone before the process's statics are.
std::unique_ptr<Today> shared;
Today& Shared() { return *shared; }

void Tick(benchmark::State& state) {
    Today& t = Shared();
    std::int32_t day = App::Today();
    std::size_t i = 0;
    for (auto _ : state) {
        const Core::TaskV& task = t.due[i++ % t.due.size()];
        UI::Fx::Show(App::Engine().Complete(task, day, "app"));
        t.d.Frames(1);
        state.PauseTiming();
        App::Engine().Undo(task, day);
        t.d.Frames(1);
        t.Settle();
        state.ResumeTiming();
    }
    state.counters["due"] = static_cast<double>(t.due.size());
}

void Redraw(benchmark::State& state) {
    Today& t = Shared();
    for (auto _ : state) {
        if (UI::Shell* shell = UI::Shell::I; shell && shell->Top()) shell->Top()->Redraw();
        t.d.Frames(1);
    }
}

}  // namespace

// The machine may be busy: the figure to read is the fastest of the repetitions ("min").
BENCHMARK(Tick)->Unit(benchmark::kMillisecond)->Iterations(15)->Repetitions(5)->ReportAggregatesOnly(true)
    ->ComputeStatistics("min", TavrelBench::Fastest);
BENCHMARK(Redraw)->Unit(benchmark::kMillisecond)->Iterations(15)->Repetitions(5)->ReportAggregatesOnly(true)
    ->ComputeStatistics("min", TavrelBench::Fastest);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    shared = std::make_unique<Today>();
    Shared().folder.PrintSize();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    shared.reset();
}
