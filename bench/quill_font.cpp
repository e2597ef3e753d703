// The font joiner reads each font once; this shows what that first read costs for the app's fonts.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "quillset/QuillFontCoverage.h"
#include "quillset/QuillFontGsub.h"

using namespace Quillset;

namespace {

// A file that can't be opened gives an empty vector, since the iterator over a failed stream is at
// its end from the start; both benchmarks take empty to mean a missing font.
std::vector<uint8_t> Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::string Vazirmatn = std::string(TAVREL_SOURCE_DIR) + "/assets/node_modules/vazirmatn/fonts/ttf/Vazirmatn-Regular.ttf";
// An absolute system path, unlike the other two fonts, so where it isn't installed only the Naskh
// run reports an error.
const std::string Naskh = "/usr/share/fonts/truetype/noto/NotoNaskhArabic-Regular.ttf";
const std::string Japanese =
    std::string(TAVREL_SOURCE_DIR) + "/assets/node_modules/@expo-google-fonts/noto-sans-jp/400Regular/NotoSansJP_400Regular.ttf";

void ReadJoined(benchmark::State& state, const std::string& path) {
  const std::vector<uint8_t> bytes = Load(path);
  std::u16string letters;
  // Both ends are included: 0x08BF - 0x0620 + 1 = 672 letters, each a single UTF-16 unit.
  for (char16_t c = u'\u0620'; c <= u'\u08BF'; ++c) letters += c;
  // This doesn't return; the error makes the loop below run zero times, so Read never gets the
  // empty bytes.
  if (bytes.empty()) state.SkipWithError("missing font");
  for (auto _ : state) benchmark::DoNotOptimize(QuillFontGsub::Read(bytes, letters));
}

void ReadCoverage(benchmark::State& state, const std::string& path) {
  const std::vector<uint8_t> bytes = Load(path);
  // The file is loaded before the loop, so disk time stays out of the figure.
  if (bytes.empty()) state.SkipWithError("missing font");
  for (auto _ : state) benchmark::DoNotOptimize(QuillFontCoverage::Ranges(bytes));
}

}  // namespace

// The first Vazirmatn is the label in the benchmark's name, the second the path constant.
BENCHMARK_CAPTURE(ReadJoined, Vazirmatn, Vazirmatn)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ReadJoined, NotoNaskhArabic, Naskh)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ReadCoverage, Vazirmatn, Vazirmatn)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ReadCoverage, NotoSansJP, Japanese)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
