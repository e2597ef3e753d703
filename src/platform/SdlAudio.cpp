/*
 * Plays the mixer through the default audio device as 48 kHz stereo float samples. Open starts
 * SDL's audio subsystem, opens the device and unpauses it; from then on SDL calls Fill, which
 * renders into SDL's buffer until the destructor closes the device.
 */
#include "platform/SdlAudio.h"

#include <SDL.h>

namespace Tavrel::Platform {

std::unique_ptr<SdlAudio> SdlAudio::Open(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = std::string("no audio: ") + SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudio::Fill;
    std::unique_ptr<SdlAudio> out(new SdlAudio(want.freq, want.channels));
    want.userdata = out.get();
    // The mixer renders exactly the format asked for; SDL converts for the device.
    out->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (out->device_ == 0) {
        if (error) *error = std::string("no audio device: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(out->device_, 0);
    return out;
}

SdlAudio::~SdlAudio() {
    // Zero means Open failed and already released the subsystem; a second release here would
    // unbalance SDL's count.
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Fill(void* self, std::uint8_t* stream, int bytes) {
    auto* out = static_cast<SdlAudio*>(self);
    // With two channels a frame is 8 bytes, so 8192 bytes make 1024 frames.
    int frames = bytes / static_cast<int>(sizeof(float) * static_cast<std::size_t>(out->Mixer().Channels()));
    out->Mixer().Render(reinterpret_cast<float*>(stream), frames);
}

}  // namespace Tavrel::Platform
