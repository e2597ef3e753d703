/*
 * Mixes the live sources into one buffer under a mutex that the sources share. Only weak
 * references are kept, so a source its owners drop leaves the mix at a later Render.
 */
#include "platform/Mixer.h"

#include <algorithm>

namespace Tavrel::Platform {

Mixer::Mixer(int rate, int channels) : rate_(rate), channels_(std::clamp(channels, 1, 2)) {}

std::shared_ptr<AudioSource> Mixer::NewSource() {
    std::shared_ptr<AudioSource> s(new AudioSource(lock_));
    std::lock_guard g(*lock_);
    sources_.push_back(s);
    return s;
}

void Mixer::Render(float* out, int frames) {
    std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * channels_, 0.f);
    std::lock_guard g(*lock_);
    std::erase_if(sources_, [](const std::weak_ptr<AudioSource>& s) { return s.expired(); });
    for (const auto& weak : sources_)
        if (auto s = weak.lock()) s->MixInto(out, frames, channels_, rate_);
    // Clipped after the whole mix: a sum of 1.3 becomes 1.
    for (std::ptrdiff_t i = 0; i < static_cast<std::ptrdiff_t>(frames) * channels_; ++i) out[i] = std::clamp(out[i], -1.f, 1.f);
    rendered_ += frames;
}

std::int64_t Mixer::Rendered() const {
    std::lock_guard g(*lock_);
    return rendered_;
}

}  // namespace Tavrel::Platform
