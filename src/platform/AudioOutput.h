#pragma once

#include <memory>
#include <string>

#include "platform/Mixer.h"

namespace Tavrel::Platform {

// Where the mixed sound goes: the machine's audio device, or nothing (no device, as on CI), in
// which case the mixer still runs on the frame clock so that playing, ending and loudness behave
// the same.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    Platform::Mixer& Mixer() { return mixer_; }
    // Once per frame with the frame's unscaled seconds.
    virtual void Pump(double seconds) = 0;
    // True when a device plays the sound.
    virtual bool Audible() const = 0;
    // The device when one opens (the reason for none in error), else the null output.
    static std::unique_ptr<AudioOutput> Open(std::string* error = nullptr);

protected:
    AudioOutput(int rate, int channels) : mixer_(rate, channels) {}

private:
    Platform::Mixer mixer_;
};

}  // namespace Tavrel::Platform
