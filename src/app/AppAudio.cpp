/*
 * Turns sound names into clips and plays them, with the static calls going through one instance
 * pointer that Create sets and destruction clears. A name becomes a path, the lookup passed to
 * Create finds the clip, and a missing clip means silence, not an error. The output must not be
 * null, since Create and the frame update use it unchecked.
 */
#include "app/AppAudio.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Object.h"
#include "platform/Scene.h"

namespace Tavrel {

bool AppAudio::SfxOn = true;
bool AppAudio::VoiceOn = true;
float AppAudio::VoiceVolume = 0.9f;

AppAudio* AppAudio::Create(Platform::Object& parent, std::shared_ptr<Platform::AudioOutput> output, Clips clips) {
    Platform::Object* o = parent.Scene().Create("Audio", &parent);
    auto* a = o->Add<AppAudio>();
    i_ = a;
    a->output_ = std::move(output);
    a->clips_ = std::move(clips);
    a->sfx_ = a->output_->Mixer().NewSource();
    a->voice_ = a->output_->Mixer().NewSource();
    return a;
}

AppAudio::~AppAudio() {
    if (i_ == this) i_ = nullptr;
}

void AppAudio::OnDestroy() {
    // The test keeps an older component, destroyed after a second Create, from clearing the newer
    // one's pointer.
    if (i_ == this) i_ = nullptr;
    if (sfx_) sfx_->Stop();
    if (voice_) voice_->Stop();
}

void AppAudio::Update() { output_->Pump(Scene().Time().Delta()); }

std::shared_ptr<Platform::AudioClip> AppAudio::Clip(std::string_view path) const {
    return clips_ ? clips_(path) : nullptr;
}

void AppAudio::Sfx(std::string_view name, float volume) {
    if (!i_ || !SfxOn || name.empty()) return;
    if (auto clip = i_->Clip("Sfx/" + std::string(name))) i_->sfx_->PlayOneShot(clip, volume);
}

float AppAudio::Voice(std::string_view lineId) {
    if (!i_ || !VoiceOn || lineId.empty()) return 0;
    auto clip = i_->Clip("Voice/" + std::string(lineId));
    if (!clip) return 0;
    // Cuts off the line still playing; a missing clip returned earlier, so it leaves that line
    // running.
    i_->voice_->Stop();
    i_->voice_->SetClip(clip);
    i_->voice_->SetVolume(VoiceVolume);
    i_->voice_->Play();
    return static_cast<float>(clip->Length());
}

void AppAudio::StopVoice() {
    if (i_) i_->voice_->Stop();
}

bool AppAudio::Speaking() { return i_ && i_->voice_->IsPlaying(); }

float AppAudio::Level() {
    if (!Speaking()) return 0;
    i_->voice_->GetOutputData(buf_, 0);
    float sum = 0;
    for (float s : buf_) sum += s * s;
    // A steady 0.1 gives 0.6; a mean above about 0.167 already reaches 1.
    return std::clamp(std::sqrt(sum / static_cast<float>(buf_.size())) * 6.f, 0.f, 1.f);
}

void AppAudio::PlayPreview(std::string_view sound) {
    if (!i_ || sound.empty()) return;
    const std::string s(sound);
    std::shared_ptr<Platform::AudioClip> clip;
    // Names with this prefix skip the effects, and one not mapped below plays nothing.
    if (s.rfind("tav_voice_", 0) != 0) clip = i_->Clip("Sfx/" + s);
    if (!clip) {
        if (s == "tav_voice_wake") clip = i_->Clip("Voice/alarm");
        else if (s == "tav_voice_nag") clip = i_->Clip("Voice/nag_1");
        else if (s == "tav_voice_cheer") clip = i_->Clip("Voice/morning_2");
    }
    // A preview is asked for on purpose: it plays with effects switched off too.
    if (clip) i_->sfx_->PlayOneShot(clip, 1);
}

}  // namespace Tavrel
