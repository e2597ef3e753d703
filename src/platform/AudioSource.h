#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "platform/AudioClip.h"

namespace Tavrel::Platform {

class Mixer;

// A playing place for clips, mixed by its Mixer: one main clip (Play, Stop) and any number of
// overlapping one-shots. It keeps the samples it last put into the output, after its volume,
// so that loudness can be read from what is really heard. Safe to use while the device plays.
class AudioSource {
public:
    static constexpr int History = 1024;

    void SetClip(std::shared_ptr<AudioClip> clip);
    std::shared_ptr<AudioClip> Clip() const;
    void SetVolume(float volume);
    float Volume() const;
    // The clip from its start, cutting off what the main clip was playing.
    void Play();
    // Stops the main clip and every one-shot.
    void Stop();
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float scale = 1);
    bool IsPlaying() const;
    // The latest out.size() samples of one output channel (at most History), oldest first.
    void GetOutputData(std::span<float> out, int channel) const;

private:
    friend class Mixer;
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        double position = 0;  // in frames of the clip
        float scale = 1;
    };
    explicit AudioSource(std::shared_ptr<std::mutex> lock) : lock_(std::move(lock)) {}
    // Adds this source's frames into out (interleaved, channels wide); the mixer holds the lock.
    void MixInto(float* out, int frames, int channels, int rate);

    std::shared_ptr<std::mutex> lock_;
    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1;
    std::vector<Voice> voices_;  // the main clip, when playing, is flagged by main_
    bool main_ = false;
    std::array<std::array<float, History>, 2> history_{};
    std::int64_t written_ = 0;
};

}  // namespace Tavrel::Platform
