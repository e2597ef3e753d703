/*
 * Plays clips as a list of voices: the control calls edit it, and MixInto advances each voice,
 * adds the sum to the output and records it in a ring of recent stereo samples. The public methods
 * lock the shared mutex before touching this state, while MixInto expects it to be held already.
 * While main_ is set, the main clip is the first voice, with one-shots behind it.
 */
#include "platform/AudioSource.h"

#include <algorithm>
#include <cmath>

namespace Tavrel::Platform {

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    std::lock_guard g(*lock_);
    clip_ = std::move(clip);
}

std::shared_ptr<AudioClip> AudioSource::Clip() const {
    std::lock_guard g(*lock_);
    return clip_;
}

void AudioSource::SetVolume(float volume) {
    std::lock_guard g(*lock_);
    volume_ = std::clamp(volume, 0.f, 1.f);
}

float AudioSource::Volume() const {
    std::lock_guard g(*lock_);
    return volume_;
}

void AudioSource::Play() {
    std::lock_guard g(*lock_);
    if (main_) {
        voices_.erase(voices_.begin());
        main_ = false;
    }
    // A missing or empty clip still cuts off the old main voice above, but starts nothing.
    if (!clip_ || clip_->Frames() == 0) return;
    voices_.insert(voices_.begin(), Voice{clip_, 0, 1});
    main_ = true;
}

void AudioSource::Stop() {
    std::lock_guard g(*lock_);
    voices_.clear();
    main_ = false;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float scale) {
    if (!clip || clip->Frames() == 0) return;
    std::lock_guard g(*lock_);
    voices_.push_back(Voice{std::move(clip), 0, scale});
}

bool AudioSource::IsPlaying() const {
    std::lock_guard g(*lock_);
    return !voices_.empty();
}

void AudioSource::GetOutputData(std::span<float> out, int channel) const {
    std::lock_guard g(*lock_);
    const auto& ring = history_[std::clamp(channel, 0, 1)];
    std::size_t n = std::min(out.size(), static_cast<std::size_t>(History));
    // With 100 frames written and 256 asked for, first is -156, so the leading 156 outputs are
    // zero and the rest follow oldest first.
    std::int64_t first = written_ - static_cast<std::int64_t>(n);
    for (std::size_t i = 0; i < out.size(); ++i) {
        std::int64_t at = first + static_cast<std::int64_t>(i);
        out[i] = i < n && at >= 0 ? ring[static_cast<std::size_t>(at % History)] : 0.f;
    }
}

void AudioSource::MixInto(float* out, int frames, int channels, int rate) {
    for (int f = 0; f < frames; ++f) {
        float mixed[2] = {0, 0};
        for (Voice& v : voices_) {
            const AudioClip& c = *v.clip;
            auto at = static_cast<std::int64_t>(v.position);
            // A voice that ended earlier in this block stays silent until the erase below.
            if (at >= c.Frames()) continue;
            // Linear steps between the clip's frames when its rate is not the device's.
            double t = v.position - static_cast<double>(at);
            std::int64_t next = std::min(at + 1, c.Frames() - 1);
            int cc = c.Channels();
            for (int ch = 0; ch < 2; ++ch) {
                // A mono clip feeds both sides from its one channel.
                int src = std::min(ch, cc - 1);
                float a = c.Samples()[static_cast<std::size_t>(at * cc + src)] / 32768.f;
                float b = c.Samples()[static_cast<std::size_t>(next * cc + src)] / 32768.f;
                mixed[ch] += (a + static_cast<float>(t) * (b - a)) * v.scale * volume_;
            }
            // A 22050 Hz clip on a 44100 Hz device advances 0.5 frames per output frame.
            v.position += static_cast<double>(c.SampleRate()) / rate;
        }
        for (int ch = 0; ch < channels; ++ch) out[f * channels + ch] += mixed[std::min(ch, 1)];
        history_[0][static_cast<std::size_t>(written_ % History)] = mixed[0];
        history_[1][static_cast<std::size_t>(written_ % History)] = mixed[1];
        ++written_;
    }
    // Taken before the erase: afterwards the front voice could be a one-shot, or the list empty.
    bool mainEnded = main_ && voices_.front().position >= static_cast<double>(voices_.front().clip->Frames());
    std::erase_if(voices_, [](const Voice& v) { return v.position >= static_cast<double>(v.clip->Frames()); });
    if (mainEnded) main_ = false;
}

}  // namespace Tavrel::Platform
