/*
 * Turns the bytes of a RIFF/WAVE file into a clip of interleaved 16-bit samples. FromWav walks the
 * chunks in file order, takes the layout from "fmt " and converts the first "data" chunk through
 * Sample. The format must therefore come before the data. Input that does not fit yields a null
 * pointer.
 */
#include "platform/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Tavrel::Platform {

namespace {

// Little-endian on every host; the top byte is widened to unsigned first because 128 or more
// shifted by 24 does not fit an int.
std::uint32_t U32(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }
std::uint16_t U16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }

constexpr std::uint16_t kPcm = 1, kFloat = 3, kExtensible = 0xFFFE;

// One sample of the given format at p, as 16 bits.
std::int16_t Sample(const std::uint8_t* p, int bits, bool isFloat) {
    if (isFloat) {
        float f;
        std::uint32_t u = U32(p);
        std::memcpy(&f, &u, 4);
        if (!std::isfinite(f)) f = 0;
        // Clamping makes values beyond full scale saturate: 1.5 gives 32767, as 1.0 does.
        return std::int16_t(std::lround(std::clamp(f, -1.f, 1.f) * 32767.f));
    }
    switch (bits) {
    // 8-bit samples are unsigned around 128: 128 gives 0, 0 gives -32768 and 255 gives 32512.
    case 8: return std::int16_t((int(p[0]) - 128) * 256);
    case 16: return std::int16_t(U16(p));
    case 24: return std::int16_t(p[1] | p[2] << 8);
    default: return std::int16_t(p[2] | p[3] << 8);
    }
}

}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples)
    : name_(std::move(name)), sampleRate_(std::max(1, sampleRate)), channels_(std::max(1, channels)),
      samples_(std::move(samples)) {
    // Drops a trailing partial frame: 7 stereo samples become 6.
    samples_.resize(samples_.size() - samples_.size() % channels_);
}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::span<const std::uint8_t> bytes, std::string name) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return nullptr;
    int channels = 0, rate = 0, bits = 0;
    bool isFloat = false, haveFormat = false;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint8_t* chunk = bytes.data() + at;
        std::uint32_t size = U32(chunk + 4);
        size_t body = at + 8;
        // Compared with the bytes left, which the loop condition keeps from going negative, so no
        // sum with size can overflow.
        if (size > bytes.size() - body) return nullptr;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            std::uint16_t tag = U16(chunk + 8);
            // The extensible form keeps its real tag at the start of the sub-format field, 24
            // bytes into the body.
            if (tag == kExtensible && size >= 40) tag = U16(chunk + 32);
            channels = U16(chunk + 10);
            rate = int(U32(chunk + 12));
            bits = U16(chunk + 22);
            isFloat = tag == kFloat;
            haveFormat = (tag == kPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) ||
                         (isFloat && bits == 32);
            if (!haveFormat || channels < 1 || rate < 1) return nullptr;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) return nullptr;
            size_t width = size_t(bits / 8);
            size_t count = size / width;
            count -= count % size_t(channels);
            std::vector<std::int16_t> samples(count);
            for (size_t i = 0; i < count; ++i) samples[i] = Sample(bytes.data() + body + i * width, bits, isFloat);
            return std::make_shared<AudioClip>(std::move(name), rate, channels, std::move(samples));
        }
        // Chunks are padded to even length: a size of 5 advances 6 bytes past the header.
        at = body + size + (size & 1);
    }
    return nullptr;
}

}  // namespace Tavrel::Platform
