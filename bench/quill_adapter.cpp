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

std::vector<Text> ScreenTexts() {
    std::vector<Text> out;
    int fa = 0, en = 0;
    for (const auto& e : Tavrel::Core::TextData::Base()) {
        if (fa < 30 && !e.Fa.empty()) out.push_back({std::string(e.Fa), e.Fa.size() > 60}), ++fa;
        if (en < 30 && !e.En.empty()) out.push_back({std::string(e.En), e.En.size() > 40}), ++en;
        if (fa >= 30 && en >= 30) break;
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
    s.Build()->Destroy();  // warms the shared font assets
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
