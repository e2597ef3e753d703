/*
 * Tries the SDL device first and falls back to NullAudio, so callers never get null.
 */
#include "platform/AudioOutput.h"

#include "platform/NullAudio.h"
#include "platform/SdlAudio.h"

namespace Tavrel::Platform {

std::unique_ptr<AudioOutput> AudioOutput::Open(std::string* error) {
    if (auto device = SdlAudio::Open(error)) return device;
    return std::make_unique<NullAudio>();
}

}  // namespace Tavrel::Platform
