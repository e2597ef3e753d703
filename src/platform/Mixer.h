#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/AudioSource.h"

namespace Tavrel::Platform {

// Our own mixing of every source into one interleaved float stream for the output, clipped to
// -1..1. Sources may be played and stopped from the main thread while the device renders.
class Mixer {
public:
    Mixer(int rate, int channels);
    std::shared_ptr<AudioSource> NewSource();
    // Overwrites out with the next frames (frames x channels floats).
    void Render(float* out, int frames);
    int Rate() const { return rate_; }
    int Channels() const { return channels_; }
    std::int64_t Rendered() const;

private:
    int rate_;
    int channels_;
    std::shared_ptr<std::mutex> lock_ = std::make_shared<std::mutex>();
    std::vector<std::weak_ptr<AudioSource>> sources_;
    std::int64_t rendered_ = 0;
};

}  // namespace Tavrel::Platform
