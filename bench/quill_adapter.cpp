// A screen's worth of labels driven by QuillFont: 60 Persian and English texts of the catalogue,
// the longer ones wrapped. "Fresh" makes the labels, lets QuillFont pick fonts, shape, reorder and
// build the wrapped lines, and lays them out; "Unchanged" is a later frame: the per-frame check and
// the layout of labels whose text did not change. Font assets and their atlases are shared by the
// process, so both passes run with glyphs already rasterised, as on a screen after the first.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "loc/TextData.h"
#include "platform/Canvas.h"
#include "platform/Driver.h"
#include "platform/Label.h"
#include "platform/Object.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "quillset/QuillFont.h"
#include "quillset/QuillFontBytes.h"

using namespace Tavrel::Platform;

namespace {

struct Text {
    std::string value;
    bool wrap;
};

// Fifty short texts on one line each and ten long ones wrapped, half of each Persian.
std::vector<Text> ScreenTexts() {
    std::vector<Text> out;
    int faShort = 0, enShort = 0, faLong = 0, enLong = 0;
    for (const auto& e : Tavrel::Core::TextData::Base()) {
        if (!e.Fa.empty() && e.Fa.size() <= 60 && faShort < 25) out.push_back({std::string(e.Fa), false}), ++faShort;
        if (!e.En.empty() && e.En.size() <= 40 && enShort < 25) out.push_back({std::string(e.En), false}), ++enShort;
        if (e.Fa.size() > 120 && faLong < 5) out.push_back({std::string(e.Fa), true}), ++faLong;
        if (e.En.size() > 70 && enLong < 5) out.push_back({std::string(e.En), true}), ++enLong;
    }
    return out;
}

struct Screen {
    Driver d;
    Resources resources{TAVREL_ASSETS_DIR};
    Object* canvas = nullptr;
    std::vector<Text> texts = ScreenTexts();
    std::vector<Label*> labels;

    Screen() {
        Quillset::QuillFontBytes::SetFolder(TAVREL_ASSETS_DIR);
        canvas = d.Scene().Create("Canvas");
        canvas->Add<Canvas>();
        d.Frames(1);
    }
    std::shared_ptr<const FontFile> Font(const char* name) {
        return resources.Font(std::string("Tavrel/Fonts/") + name);
    }
    Object* Build() {
        Object* page = d.Scene().Create("Page", canvas);
        labels.clear();
        float y = 0;
        for (const Text& t : texts) {
            Object* o = d.Scene().Create("Label", page);
            o->Rt().SetAnchors({0, 1}, {0, 1});
            o->Rt().Pivot = {0, 1};
            o->Rt().Position = {16, -y};
            o->Rt().SizeDelta = {388, t.wrap ? 60.f : 24.f};
            y += t.wrap ? 60 : 24;
            auto* label = o->Add<Label>();
            label->FontSize = 15;
            label->Wrap = t.wrap;
            label->Value = t.value;
            auto* q = o->Add<Quillset::QuillFont>();
            q->persianArabic = Font("Vazirmatn-Regular");
            q->japanese = Font("TavrelJP");
            q->emoji = Font("NotoColorEmoji");
            q->SetFont(Font("Vazirmatn-Regular"));
            label->Laid();
            labels.push_back(label);
        }
        return page;
    }
};

Screen& TheScreen() {
    static Screen screen;
    return screen;
}

void Fresh(benchmark::State& state) {
    Screen& s = TheScreen();
    // The first build warms the shared font assets.
    Object* first = s.Build();
    int wrapped = 0;
    for (Label* l : s.labels) wrapped += l->Laid().Lines.size() > 1;
    state.counters["wrapped"] = wrapped;
    first->Destroy();
    s.d.Scene().Flush();
    for (auto _ : state) {
        Object* page = s.Build();
        state.PauseTiming();
        page->Destroy();
        s.d.Scene().Flush();
        state.ResumeTiming();
    }
    state.counters["labels"] = static_cast<double>(s.texts.size());
}

void Unchanged(benchmark::State& state) {
    Screen& s = TheScreen();
    Object* page = s.Build();
    s.d.Scene().RunLateUpdates();
    for (auto _ : state) {
        s.d.Scene().RunLateUpdates();
        for (Label* l : s.labels) benchmark::DoNotOptimize(&l->Laid());
    }
    page->Destroy();
    s.d.Scene().Flush();
}

}  // namespace

BENCHMARK(Fresh)->Unit(benchmark::kMicrosecond);
BENCHMARK(Unchanged)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
