#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/AudioClip.h"
#include "platform/AudioOutput.h"
#include "platform/AudioSource.h"
#include "platform/Component.h"

namespace Tavrel {

// The app's own sounds: effect clips on one source (overlapping) and the mascot's voice lines on
// another (one at a time), with the loudness of the playing line for the mascot's mouth. Every
// operation does nothing before Create. Notification sounds are the plugin's, not ours.
class AppAudio : public Platform::Component {
public:
    // Clips by path below the resource folder ("Sfx/sfx_tap", "Voice/alarm"); null when missing.
    using Clips = std::function<std::shared_ptr<Platform::AudioClip>(std::string_view)>;

    static bool SfxOn;
    static bool VoiceOn;
    static float VoiceVolume;

    // Adds the object "Audio" under the parent with the component and its two sources, mixed by
    // the output, which the component pumps every frame.
    static AppAudio* Create(Platform::Object& parent, std::shared_ptr<Platform::AudioOutput> output, Clips clips);
    static AppAudio* Instance() { return i_; }

    static void Sfx(std::string_view name, float volume);
    // The line's length in seconds; 0 when nothing plays.
    static float Voice(std::string_view lineId);
    static void StopVoice();
    static bool Speaking();
    // Six times the root mean square of the voice's latest 256 output samples, clamped to 0..1.
    static float Level();
    static void PlayPreview(std::string_view sound);

    ~AppAudio() override;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    static inline AppAudio* i_ = nullptr;
    static inline std::array<float, 256> buf_{};
    std::shared_ptr<Platform::AudioOutput> output_;
    Clips clips_;
    std::shared_ptr<Platform::AudioSource> sfx_;
    std::shared_ptr<Platform::AudioSource> voice_;
    std::shared_ptr<Platform::AudioClip> Clip(std::string_view path) const;
};

}  // namespace Tavrel
