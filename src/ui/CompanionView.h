#pragma once

#include <string>
#include <string_view>

#include "core/Line.h"
#include "platform/Component.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Object.h"

namespace Tavrel::UI {

// The mascot drawn inside a screen: its frames, blinking, mouth movement with the voice, the hop
// when it speaks and its breathing, with an optional speech bubble beside it.
class CompanionView : public Platform::Component {
public:
    // The picture's width to height.
    static constexpr float Aspect = 534.0f / 789.0f;

    static CompanionView* Create(Platform::Object* parent, float height, bool withBubble = true);

    void SetRest(std::string_view pose, std::string_view face);
    void Speak(const Core::Line& line, std::string_view words, double seconds);
    // Shows a frame's picture when it exists, else keeps the one shown.
    void Show(std::string_view frame);
    void SayWords(std::string_view words, double seconds);

    Platform::Image* Img() const { return img_; }
    Platform::Image* Bubble() const { return bubble_; }
    Platform::Label* Words() const { return words_; }
    const std::string& SpeakingFrame() const { return frame_; }
    const std::string& RestFrame() const { return restFrame_; }
    // The frame whose picture is shown.
    const std::string& Shown() const { return shown_; }
    double SpeakUntil() const { return speakUntil_; }
    float Hop() const { return hop_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    Platform::Image* img_ = nullptr;
    Platform::Image* bubble_ = nullptr;
    Platform::Label* words_ = nullptr;
    std::string frame_ = "idle_happy";
    std::string restFrame_ = "idle_happy";
    std::string shown_ = "idle_happy";
    double blinkAt_ = 0;
    double blinkUntil_ = 0;
    double speakUntil_ = 0;
    double wordsUntil_ = 0;  // words shown without a line
    float hop_ = 0;
    float baseScale_ = 1;
};

}  // namespace Tavrel::UI
