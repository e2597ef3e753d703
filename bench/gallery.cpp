// The photo gallery over 240 stored photos (1600 x 1200 JPEGs, as the photo service keeps them),
// with the real host and shell: opening it with a cold thumbnail cache (the push and its first
// frame, in which the loader decodes its first two), one later frame of the loader (two more
// decodes, the frame drawn), and opening it again with every thumbnail cached.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "Fastest.h"
#include "Picture.h"
#include "app/App.h"
#include "app/Native.h"
#include "app/Sync.h"
#include "core/Days.h"
#include "core/Db.h"
#include "core/Doc.h"
#include "core/Ids.h"
#include "core/PhotoV.h"
#include "platform/Decoder.h"
#include "platform/DesktopPlugin.h"
#include "platform/Driver.h"
#include "platform/Fonts.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "ui/Photos.h"
#include "ui/ScreenLink.h"
#include "ui/Shell.h"
#include "ui/screens/PhotosScreen.h"
#include "ui/screens/Screens.h"

using namespace Tavrel;
namespace fs = std::filesystem;

namespace {

// The other figures follow from this count: at two decodes a frame, OpenCached warms up for 240 /
// 2 + 2 = 122 frames, room for 244 decodes.
constexpr int kPhotos = 240;

std::string Stored() { return Platform::Decoder::EncodeJpeg(*TavrelBench::Scene(1600, 1200), UI::Photos::Quality); }

// The lambdas given to the plugin and to Boot capture this, so a Gallery must stay at one address
// and outlive its host; main therefore holds it by pointer.
struct Gallery {
    fs::path folder;
    Platform::Driver d{420, 900, 60};
    // A fixed clock, 10:00 on the parsed day, so the photos fall on the same days in each run.
    std::int64_t now = static_cast<std::int64_t>(Core::Days::Parse("2026-03-10")) * Core::Days::MsPerDay +
                       10 * Core::Days::MsPerHour;

    Gallery() {
        // With the zone at UTC, local days agree with the plain division by MsPerDay that makes
        // the day keys below.
        setenv("TZ", "UTC", 1);
        // mkdtemp replaces the X's in place, so this has to be a writable array and not a literal.
        char pattern[] = "/tmp/tavrel-bench-gallery-XXXXXX";
        folder = mkdtemp(pattern);
        auto res = std::make_shared<Platform::Resources>(TAVREL_ASSETS_DIR);
        if (!Platform::FontAsset::Default()) Platform::Fonts::Load(*res);
        Platform::DesktopPlugin::Options plugin;
        plugin.DataFolder = (folder / "plugin").string();
        plugin.Now = [this] { return now; };
        fs::create_directories(plugin.DataFolder);
        Platform::DesktopPlugin::Install(std::string(Native::Class), std::move(plugin));
        UI::Screens::Install();
        App::Boot(d.Scene(), {.DataFolder = folder / "data", .NowMs = [this] { return now; }, .Resources = res,
                              .Audio = nullptr});
        if (!App::Screens()) UI::Shell::Create(d.Scene().Find("Tavrel"));
        if (UI::Shell::I) UI::Shell::I->ShowHome();
        std::string jpeg = Stored();
        for (int i = 0; i < kPhotos; ++i) {
            std::string id = Core::Ids::New("ph");
            // The unnamed stream closes at the end of this statement, so the file is complete
            // before its record is put in the database.
            std::ofstream(App::SyncService().PhotoPath(id), std::ios::binary) << jpeg;
            auto doc = std::make_shared<Core::Doc>("photo", id);
            Core::PhotoV p(doc);
            // Six hours apart gives four photos a day: i = 1 is 04:00 today, i = 2 is 22:00
            // yesterday, and i = 239 lands on 2026-01-09.
            std::int64_t at = now - static_cast<std::int64_t>(i) * 6 * Core::Days::MsPerHour;
            p.SetTakenAt(at);
            p.SetDayKey(Core::Days::Key(static_cast<std::int32_t>(at / Core::Days::MsPerDay)));
            p.SetW(1600);
            p.SetH(1200);
            App::Db().Put(doc, now);
        }
        // Startup work in these frames stays out of the first measurement.
        d.Frames(10);
    }
    // The host goes first and gets a frame to finish, then the static link and thumbnail cache are
    // emptied, since they outlive this object. The folder goes last, with an error code so that a
    // failed removal does not throw from the destructor.
    ~Gallery() {
        if (Platform::Object* host = d.Scene().Find("Tavrel")) host->Destroy();
        d.Frames(1);
        UI::ScreenLink::Reset();
        UI::PhotosScreen::Thumbs().clear();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    // Needs the shell that the constructor set up; pair each call with Leave, or screens pile up
    // on the tab.
    void Push() {
        UI::Shell::I->SwitchTab("more");
        UI::Shell::I->Push(std::make_unique<UI::PhotosScreen>(), false);
    }
    void Leave() {
        UI::Shell::I->Pop();
        d.Frames(1);
    }
};

std::unique_ptr<Gallery> shared;

void OpenCold(benchmark::State& state) {
    Gallery& g = *shared;
    for (auto _ : state) {
        state.PauseTiming();
        // The cache is static and survives Leave, so it must be emptied before each push for the
        // opening to be cold.
        UI::PhotosScreen::Thumbs().clear();
        state.ResumeTiming();
        g.Push();
        g.d.Frames(1);
        state.PauseTiming();
        g.Leave();
        state.ResumeTiming();
    }
}

// The untimed first frame leaves 2 thumbnails and 30 timed frames bring them to 62, so at this
// iteration count the refill at 238 is not reached.
void LoaderFrame(benchmark::State& state) {
    Gallery& g = *shared;
    UI::PhotosScreen::Thumbs().clear();
    g.Push();
    g.d.Frames(1);
    for (auto _ : state) {
        // A fresh gallery once the loader has worked through the one before.
        if (UI::PhotosScreen::Thumbs().size() >= kPhotos - 2) {
            state.PauseTiming();
            g.Leave();
            UI::PhotosScreen::Thumbs().clear();
            g.Push();
            g.d.Frames(1);
            state.ResumeTiming();
        }
        g.d.Frames(1);
    }
    g.Leave();
}

void OpenCached(benchmark::State& state) {
    Gallery& g = *shared;
    g.Push();
    // Fills the cache before timing; Leave then drops the screen but keeps the thumbnails.
    g.d.Frames(kPhotos / 2 + 2);
    g.Leave();
    for (auto _ : state) {
        g.Push();
        g.d.Frames(1);
        state.PauseTiming();
        g.Leave();
        state.ResumeTiming();
    }
    // Reads 240 when the warm-up cached every photo; a lower figure means the timed openings still
    // had decoding to do.
    state.counters["cached"] = static_cast<double>(UI::PhotosScreen::Thumbs().size());
}

}  // namespace

// The machine may be busy: the figure to read is the fastest of the repetitions ("min").
BENCHMARK(OpenCold)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5)->ReportAggregatesOnly(true)
    ->ComputeStatistics("min", TavrelBench::Fastest);
BENCHMARK(LoaderFrame)->Unit(benchmark::kMillisecond)->Iterations(30)->Repetitions(5)->ReportAggregatesOnly(true)
    ->ComputeStatistics("min", TavrelBench::Fastest);
BENCHMARK(OpenCached)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5)->ReportAggregatesOnly(true)
    ->ComputeStatistics("min", TavrelBench::Fastest);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Must precede the run, because the benchmarks dereference shared without a check.
    shared = std::make_unique<Gallery>();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Torn down here rather than at exit, while the statics that the destructor uses are still
    // alive.
    shared.reset();
}
