/*
 * Builds the mascot's picture with an optional speech bubble and brings both to life frame by
 * frame. Create lays out the element, and the speaking and resting calls then store a frame name
 * and an end time on the scene clock. Update compares the clock with those times to choose the
 * picture, moves the mouth, blinks, hides the bubble and turns the hop and the breathing into
 * scale. Pictures change through Show, so a missing one leaves the last in place.
 */
#include "ui/CompanionView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/AppAudio.h"
#include "platform/LayoutElement.h"
#include "platform/LinearLayout.h"
#include "platform/Scene.h"
#include "ui/Art.h"
#include "ui/BubbleFit.h"
#include "ui/Companion.h"
#include "ui/Theme.h"
#include "ui/UIX.h"

namespace Tavrel::UI {

using Platform::Vec2;

namespace {

// The blinks' own chance, apart from the mascot's lines, so a scripted line draw stays exact.
double Uniform(double from, double to) {
    // A xorshift generator: the state must never be 0, or it would stay 0. The top 53 bits divided
    // by 2 to the 53rd give a fraction from 0 up to but not including 1. The fixed start repeats
    // the same sequence on each run, and all views share it.
    static std::uint64_t state = 0x9E3779B97F4A7C15ull;
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return from + (to - from) * static_cast<double>(state >> 11) / 9007199254740992.0;
}

}  // namespace

CompanionView* CompanionView::Create(Platform::Object* parent, float height, bool withBubble) {
    Platform::Object* o = UIX::New("Companion", parent);
    UIX::Size(o, -1, height, 1, 0, -1, height);
    bool rtl = UIX::Rtl();
    float w = height * Aspect;

    Platform::Image* img = UIX::Img(o, Art::Char("idle_happy"), Platform::Color::White(), "Mini Pell");
    img->PreserveAspect = true;
    auto& rt = img->Owner().Rt();
    float side = rtl ? 1.f : 0.f;
    rt.SetAnchors({side, 0}, {side, 0});
    // The pivot is at the bottom middle, so the scaling in Update stretches the mascot up from its
    // feet.
    rt.Pivot = {0.5f, 0};
    rt.SizeDelta = {w, height};
    rt.Position = {rtl ? -(w / 2 + 4) : w / 2 + 4, 0};

    auto* view = o->Add<CompanionView>();
    view->img_ = img;
    UIX::Tap(&img->Owner(), [] { Companion::Say(Companion::TapLine(), true); }, false, true);

    if (withBubble) {
        Platform::Image* bubble = UIX::Rounded(o, Theme::Card, 18, "Bubble");
        UIX::Shadow(&bubble->Owner(), 8, 3);
        auto& b = bubble->Owner().Rt();
        // Hung 6 units below the top; as tall as its words, down to 35 % of the element at most.
        b.SetAnchors({0, 1}, {1, 1});
        b.Pivot = {0.5f, 1};
        // The picture covers 4 to w + 4 units from its side, so the bubble starts 10 units past
        // it. At height 100, w is about 67.7 and near about 81.7; right to left swaps the two
        // insets.
        float near = w + 14, far = 4;
        b.SetOffsetMin({rtl ? far : near, -height * 0.65f});
        b.SetOffsetMax({rtl ? -near : -far, -6});
        bubble->Owner().Add<BubbleFit>();
        auto* column = bubble->Owner().Add<Platform::VerticalLayout>();
        column->Padding = {14, 14, 10, 10};
        column->ChildAlignment = Platform::Align::MiddleCenter;
        column->ControlWidth = true;
        column->ControlHeight = true;
        column->ExpandWidth = true;
        column->ExpandHeight = false;
        Platform::Label* words = UIX::Label(&bubble->Owner(), "", 14.5f, Theme::Ink);
        words->Wrap = true;
        words->AutoSize = true;
        words->FontSizeMin = 11;
        words->FontSizeMax = 15;
        view->words_ = words;
        view->bubble_ = bubble;
        // Hidden until there are words to show; Update hides it again when their time is over.
        bubble->Owner().SetActive(false);
    }
    Companion::Register(view);
    return view;
}

void CompanionView::OnEnable() {
    Companion::Register(this);
    // The first blink comes 2 to 5 seconds after enabling, so a fresh view does not blink at once.
    blinkAt_ = Scene().Time().Now() + Uniform(2, 5);
}

void CompanionView::OnDisable() { Companion::Unregister(this); }

void CompanionView::OnDestroy() { Companion::Unregister(this); }

void CompanionView::SetRest(std::string_view pose, std::string_view face) {
    restFrame_ = Companion::Frame(pose, face);
    // While a line is being spoken the new frame is only stored; Update shows it once speakUntil_
    // has passed.
    if (Scene().Time().Now() > speakUntil_) Show(restFrame_);
}

// A new line replaces the one before, even when it ends sooner. Setting hop_ to 1 starts a full
// hop.
void CompanionView::Speak(const Core::Line& line, std::string_view words, double seconds) {
    frame_ = Companion::Frame(line.Pose, line.Face);
    Show(frame_);
    hop_ = 1;
    speakUntil_ = Scene().Time().Now() + seconds;
    // Create sets words_ together with bubble_, so this one test covers both.
    if (bubble_) {
        words_->SetText(std::string(words));
        bubble_->Owner().SetActive(true);
    }
}

// Changes only the bubble and leaves pose and hop alone. It has its own end time, and the bubble
// stays until both this and speakUntil_ have passed.
void CompanionView::SayWords(std::string_view words, double seconds) {
    if (!bubble_) return;
    wordsUntil_ = Scene().Time().Now() + seconds;
    words_->SetText(std::string(words));
    bubble_->Owner().SetActive(true);
}

void CompanionView::Show(std::string_view frame) {
    if (!img_) return;
    auto sprite = Art::Char(frame);
    if (!sprite) return;
    img_->Sprite = std::move(sprite);
    shown_ = std::string(frame);
}

void CompanionView::Update() {
    if (!img_) return;
    double t = Scene().Time().Now();
    float dt = Scene().Time().Delta();
    const std::string& base = t < speakUntil_ ? frame_ : restFrame_;
    if (t < speakUntil_ && AppAudio::Speaking()) {
        // Above the level of 0.18 the mouth opens and shuts in steps of 1/9 second: at t = 1.12,
        // floor(10.08) is 10, even and open; at t = 1.0 it is 9 and shut.
        bool open = AppAudio::Level() > 0.18f && static_cast<std::int64_t>(std::floor(9 * t)) % 2 == 0;
        if (open && Art::HasChar(base + "_talk")) {
            Show(base + "_talk");
        } else {
            Show(base);
            // Without a talking picture the mascot bobs in time with the voice instead.
            if (open) hop_ = std::max(hop_, 0.35f);
        }
    } else {
        // A blink holds its picture for 0.13 seconds, then the base frame returns. A frame without
        // a blink picture just gets its next time. Blinks that fall due during the voice wait, so
        // one can follow right after it.
        if (t >= blinkAt_) {
            if (Art::HasChar(base + "_blink")) {
                Show(base + "_blink");
                blinkUntil_ = t + 0.13;
            }
            blinkAt_ = t + Uniform(2.5, 6);
        } else if (t >= blinkUntil_) {
            Show(base);
        }
        if (bubble_ && t >= speakUntil_ && t >= wordsUntil_) bubble_->Owner().SetActive(false);
    }
    // A full hop runs from 1 to 0 in 0.4 seconds. The sine is 0 at both ends and peaks at 0.5,
    // where the mascot is 6 % taller and 2.4 % wider.
    hop_ = std::max(0.f, hop_ - 2.5f * dt);
    float h = std::sin(hop_ * std::numbers::pi_v<float>) * 0.06f;
    auto& rt = img_->Owner().Rt();
    // The slow sine is the breathing: 1.2 % of the height, about every 3 seconds, also at rest.
    rt.Scale = {(1 + 0.4f * h) * baseScale_,
                (1 + 0.012f * std::sin(2.1f * static_cast<float>(t))) * baseScale_ * (1 + h)};
}

}  // namespace Tavrel::UI
