// A camera picture through the photo service's decoding: a 12-megapixel JPEG (4000 x 3000, EXIF
// orientation 6) decoded upright and bounded to the stored 1600 pixels, the same picture decoded
// at full size for comparison, the stored result encoded, and a gallery thumbnail (280 on the
// longer side) loaded from a stored 1600 x 1200 photo. ScaledDecodeOnly is the codec's share of
// RecordDecode (the picture decoded at half size); the rest is turning and shrinking.
#include <cstdint>
#include <memory>
#include <string>

#include "Fastest.h"
#include "Picture.h"
#include "platform/Decoder.h"
#include "platform/Texture.h"
#include "ui/Photos.h"

using Tavrel::Platform::Decoder;
using Tavrel::Platform::Texture;
using Tavrel::UI::Photos;
using TavrelBench::Scene;

namespace {

// EXIF orientation 6, little-endian, as phone cameras write it for a portrait shot.
std::string WithExif6(const std::string& jpeg) {
    std::string tiff = std::string("II\x2A\0\x08\0\0\0", 8) + std::string("\x01\0", 2) +
                       std::string("\x12\x01\x03\0\x01\0\0\0\x06\0\0\0", 12) + std::string(4, '\0');
    std::string body = std::string("Exif\0\0", 6) + tiff;
    std::size_t n = body.size() + 2;
    std::string app1 = std::string{'\xFF', '\xE1', static_cast<char>(n >> 8), static_cast<char>(n & 0xFF)} + body;
    return jpeg.substr(0, 2) + app1 + jpeg.substr(2);
}

const std::string& Camera() {
    static const std::string bytes = WithExif6(Decoder::EncodeJpeg(*Scene(4000, 3000), 92));
    return bytes;
}

const std::string& Stored() {
    static const std::string bytes = Decoder::EncodeJpeg(*Scene(1600, 1200), Photos::Quality);
    return bytes;
}

void RecordDecode(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Photos::Decode(Camera(), Photos::MaxSide, true));
}

void FullSizeDecode(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Decoder::Decode(Camera(), {Photos::MaxBytes, 16384}));
}

void ScaledDecodeOnly(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Decoder::Decode(Camera(), {Photos::MaxBytes, 16384, Photos::MaxSide}));
}

void StoreEncode(benchmark::State& state) {
    auto picture = Photos::Decode(Camera(), Photos::MaxSide, true);
    for (auto _ : state) benchmark::DoNotOptimize(Decoder::EncodeJpeg(*picture, Photos::Quality));
}

void Thumbnail(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Photos::Decode(Stored(), 280, false));
}

}  // namespace

TAVREL_BENCH(RecordDecode);
TAVREL_BENCH(FullSizeDecode);
TAVREL_BENCH(ScaledDecodeOnly);
TAVREL_BENCH(StoreEncode);
TAVREL_BENCH(Thumbnail);
BENCHMARK_MAIN();
