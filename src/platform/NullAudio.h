#pragma once

#include <vector>

#include "platform/AudioOutput.h"

namespace Tavrel::Platform {

// An output without a device: each frame mixes as many samples as a device would have played in
// that time, and drops them.
class NullAudio : public AudioOutput {
public:
    explicit NullAudio(int rate = 48000, int channels = 2) : AudioOutput(rate, channels) {}
    void Pump(double seconds) override;
    bool Audible() const override { return false; }

private:
    double owed_ = 0;
    std::vector<float> scratch_;
};

}  // namespace Tavrel::Platform
