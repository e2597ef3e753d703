#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/AudioOutput.h"

namespace Tavrel::Platform {

// The machine's audio device through SDL2: its callback pulls the mixer on SDL's audio thread.
class SdlAudio : public AudioOutput {
public:
    // None, with the reason in error, when no device opens.
    static std::unique_ptr<SdlAudio> Open(std::string* error = nullptr);
    ~SdlAudio() override;
    void Pump(double) override {}
    bool Audible() const override { return true; }

private:
    SdlAudio(int rate, int channels) : AudioOutput(rate, channels) {}
    static void Fill(void* self, std::uint8_t* stream, int bytes);
    std::uint32_t device_ = 0;
};

}  // namespace Tavrel::Platform
