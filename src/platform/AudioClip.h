#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Tavrel::Platform {

// A decoded sound: interleaved 16-bit PCM frames in memory, ready for an audio device.
class AudioClip {
public:
    AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples);

    // A RIFF/WAVE file of integer PCM (8, 16, 24 or 32 bits) or 32-bit float, any channel count;
    // null for anything else or a truncated file.
    static std::shared_ptr<AudioClip> FromWav(std::span<const std::uint8_t> bytes, std::string name);

    const std::string& Name() const { return name_; }
    int SampleRate() const { return sampleRate_; }
    int Channels() const { return channels_; }
    // Samples per channel.
    std::int64_t Frames() const { return std::int64_t(samples_.size()) / channels_; }
    // Seconds.
    double Length() const { return double(Frames()) / sampleRate_; }
    const std::vector<std::int16_t>& Samples() const { return samples_; }

private:
    std::string name_;
    int sampleRate_;
    int channels_;
    std::vector<std::int16_t> samples_;
};

}  // namespace Tavrel::Platform
