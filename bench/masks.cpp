// Drawing a frame of fifty round pictures, as a full leaderboard shows them: each a circle
// sprite with a picture under it, clipped to the circle (ShapeMask), to its box (RectMask) or not
// at all, at the reference size and at a phone's 1080 x 2340. Only the drawing is timed.
#include <benchmark/benchmark.h>

#include <memory>

#include "Fastest.h"

#include "platform/Canvas.h"
#include "platform/Driver.h"
#include "platform/Frame.h"
#include "platform/Image.h"
#include "platform/Layout.h"
#include "platform/Object.h"
#include "platform/RectMask.h"
#include "platform/ShapeMask.h"
#include "platform/Sprite.h"
#include "platform/Texture.h"
#include "platform/demo/Demo.h"

using namespace Tavrel::Platform;

namespace {

enum Clip { None = 0, Box = 1, Shape = 2 };

// A 96 x 96 picture with a little of everything, so no part of it draws as a plain fill.
std::shared_ptr<Sprite> Picture() {
    auto t = std::make_shared<Texture>(96, 96);
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x) t->SetPixel32(x, y, std::uint8_t(x * 2), std::uint8_t(y * 2), 160, 255);
    t->Apply();
    return Sprite::Whole(t, 100, {});
}

void FrameOfAvatars(benchmark::State& state) {
    Driver d(int(state.range(0)), int(state.range(1)));
    Object* canvas = d.Scene().Create("Canvas");
    canvas->Add<Canvas>()->Reference = {420, 900};
    auto picture = Picture();
    for (int i = 0; i < 50; ++i) {
        Object* circle = d.Scene().Create("Avatar", canvas);
        circle->Rt().SetAnchors({0, 1}, {0, 1});
        circle->Rt().Pivot = {0, 1};
        circle->Rt().Position = {float(20 + (i % 5) * 80), -float(20 + (i / 5) * 85)};
        circle->Rt().SizeDelta = {40, 40};
        Image* back = circle->Add<Image>();
        back->Sprite = Demo::Circle();
        back->Color = Color{1, 0.4f, 0.6f, 0.18f};
        if (state.range(2) == Box) circle->Add<RectMask>();
        if (state.range(2) == Shape) circle->Add<ShapeMask>();
        Object* face = d.Scene().Create("Face", circle);
        face->Rt().SetAnchors({0, 0}, {1, 1});
        face->Rt().SizeDelta = {0, 0};
        face->Add<Image>()->Sprite = picture;
    }
    Frame target(d.Scene().Screen().Width(), d.Scene().Screen().Height());
    Layout::Canvases(d.Scene());
    d.Loop().Renderer().Draw(d.Scene(), target, Color::Black());
    for (auto _ : state) {
        d.Loop().Renderer().Draw(d.Scene(), target, Color::Black());
        benchmark::DoNotOptimize(target.Data());
    }
}

}  // namespace

BENCHMARK(FrameOfAvatars)
    ->ArgNames({"w", "h", "clip"})
    ->ArgsProduct({{420}, {900}, {None, Box, Shape}})
    ->ArgsProduct({{1080}, {2340}, {None, Box, Shape}})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", TavrelBench::Fastest)
    ->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
