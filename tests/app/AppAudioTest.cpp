/*
 * Checks the app's sound layer by mixing short synthetic clips and reading back either the voice
 * level or the raw samples. A fixture supplies the clips through a loader that records each path
 * asked for, so a test can tell a sound that was refused from one that was looked up and missing.
 * Tests call Make first, then start sounds, then mix, because levels and captured samples change
 * only as the output renders. One test leaves Make out on purpose, and another lets the frame
 * clock do the mixing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/AppAudio.h"
#include "platform/Driver.h"
#include "platform/NullAudio.h"
#include "platform/Scene.h"

using namespace Tavrel;
using Platform::AudioClip;

namespace {

constexpr int kRate = 48000;

// Clips are mono, so the number of samples is also the number of frames, and kRate of them last
// one second.
std::shared_ptr<AudioClip> Clip(std::vector<std::int16_t> samples) {
    return std::make_shared<AudioClip>("test", kRate, 1, std::move(samples));
}

// Full scale, flipping every 24 samples.
std::shared_ptr<AudioClip> Square(int frames) {
    std::vector<std::int16_t> s(static_cast<std::size_t>(frames));
    // The size of each sample is the same, so the RMS is 32767/32768 over any stretch. The first
    // 24 samples are all positive, which lets tests that read only a few expect one constant
    // value.
    for (int i = 0; i < frames; ++i) s[static_cast<std::size_t>(i)] = (i / 24) % 2 ? -32767 : 32767;
    return Clip(std::move(s));
}

// Peak 0.1 of full scale, a period of 64 samples: 256 samples hold four whole periods.
std::shared_ptr<AudioClip> Sine(int frames) {
    // Whole periods in the window make the RMS independent of where it ends. That matters after
    // 1000 samples, which is 15.625 periods.
    std::vector<std::int16_t> s(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i)
        s[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(std::lround(3276.8 * std::sin(2 * M_PI * i / 64)));
    return Clip(std::move(s));
}

// An output that keeps what it mixed, for reading back.
class Captured : public Platform::AudioOutput {
public:
    Captured() : AudioOutput(kRate, 1) {}
    void Pump(double seconds) override {
        // Rounded, not cut off: samples divided by kRate and multiplied back may land just under
        // the whole number, and a cut would lose one sample.
        std::vector<float> out(static_cast<std::size_t>(std::lround(seconds * kRate)));
        Mixer().Render(out.data(), static_cast<int>(out.size()));
        Heard.insert(Heard.end(), out.begin(), out.end());
    }
    bool Audible() const override { return false; }
    std::vector<float> Heard;
};

class AppAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        clips_["Voice/square"] = Square(kRate);             // 1 s
        clips_["Voice/sine"] = Sine(kRate);                 // 1 s
        clips_["Voice/quiet"] = Clip(std::vector<std::int16_t>(kRate, 0));
        clips_["Voice/short"] = Square(kRate / 10);         // 0.1 s
        clips_["Voice/nag_1"] = Square(480);
        clips_["Sfx/sfx_tap"] = Square(480);
        clips_["Sfx/tav_bell"] = Square(480);
    }
    // These settings are static and outlive the fixture, so a test that changes them would
    // otherwise affect the next one.
    void TearDown() override {
        AppAudio::SfxOn = true;
        AppAudio::VoiceOn = true;
        AppAudio::VoiceVolume = 0.9f;
    }
    // Keeps the output for Mix and creates the sound layer on a scene object. The loader notes the
    // path before searching, so asked_ also holds names that aren't found, for which it returns
    // null.
    void Make(std::shared_ptr<Platform::AudioOutput> out) {
        output_ = out;
        AppAudio::Create(*driver_.Scene().Create("Tavrel"), out, [this](std::string_view p) {
            asked_.emplace_back(p);
            auto it = clips_.find(std::string(p));
            return it == clips_.end() ? nullptr : it->second;
        });
    }
    // Mixes the given number of samples.
    void Mix(int samples) { output_->Pump(static_cast<double>(samples) / kRate); }

    Platform::Driver driver_;
    std::map<std::string, std::shared_ptr<AudioClip>> clips_;
    std::vector<std::string> asked_;
    std::shared_ptr<Platform::AudioOutput> output_;
};

// The last three calls return nothing to compare; the test shows only that they can be made
// without an output.
TEST_F(AppAudioTest, NothingHappensBeforeCreate) {
    EXPECT_EQ(AppAudio::Voice("square"), 0);
    EXPECT_FALSE(AppAudio::Speaking());
    EXPECT_EQ(AppAudio::Level(), 0);
    AppAudio::Sfx("sfx_tap", 1);
    AppAudio::PlayPreview("tav_bell");
    AppAudio::StopVoice();
}

TEST_F(AppAudioTest, LevelReadsTheVoicesOutputSamples) {
    Make(std::make_shared<Platform::NullAudio>(kRate, 2));
    struct Case {
        const char* line;
        float volume;
        float level;
    };
    const Case cases[] = {
        // 6 x 0.9 x 32767/32768, clamped.
        {"square", 0.9f, 1.0f},
        // 6 x volume x RMS, the RMS of a sine of peak 0.1 being 0.1/sqrt 2.
        {"sine", 0.9f, 0.381838f},
        {"sine", 0.5f, 0.212132f},
        {"quiet", 0.9f, 0.0f},
    };
    for (const Case& c : cases) {
        AppAudio::VoiceVolume = c.volume;
        // The return value is the clip's length in seconds: 48000 samples at 48000 a second give
        // 1.
        EXPECT_FLOAT_EQ(AppAudio::Voice(c.line), 1.0f) << c.line;
        // More than the 256-sample window, so nothing from the previous case is left in it, yet
        // far less than the clip, so the line is still speaking.
        Mix(1000);
        EXPECT_TRUE(AppAudio::Speaking()) << c.line;
        EXPECT_NEAR(AppAudio::Level(), c.level, 2e-4) << c.line << " at " << c.volume;
    }
}

TEST_F(AppAudioTest, ALineJustStartedIsSilentUntilMixed) {
    Make(std::make_shared<Platform::NullAudio>(kRate, 2));
    AppAudio::Voice("square");
    EXPECT_TRUE(AppAudio::Speaking());
    // Speaking turns true at the call, while the level waits for mixed samples.
    EXPECT_EQ(AppAudio::Level(), 0);
    Mix(128);  // half the window heard: 6 x 0.9 x sqrt(1/2), still clamped
    EXPECT_FLOAT_EQ(AppAudio::Level(), 1.0f);
}

TEST_F(AppAudioTest, ASecondLineCutsTheFirstAndTheVolumeHoldsPerLine) {
    Make(std::make_shared<Platform::NullAudio>(kRate, 2));
    AppAudio::Voice("square");
    Mix(1000);
    AppAudio::VoiceVolume = 0.5f;
    // Takes the 0.5 set just above: 6 x 0.5 x 0.0707 gives 0.2121. If the square were still
    // sounding, the level would be far higher.
    AppAudio::Voice("sine");
    Mix(1000);
    // Only the sine is heard, at the volume it started with.
    EXPECT_NEAR(AppAudio::Level(), 0.212132f, 2e-4);
    AppAudio::VoiceVolume = 1.0f;
    // Refills the whole window after the change. Were the new volume applied to the running line,
    // the level would be 0.4243.
    Mix(256);
    EXPECT_NEAR(AppAudio::Level(), 0.212132f, 2e-4);
    AppAudio::StopVoice();
    EXPECT_FALSE(AppAudio::Speaking());
    // The level drops at once, with no further mixing.
    EXPECT_EQ(AppAudio::Level(), 0);
}

TEST_F(AppAudioTest, SwitchedOffOrMissingPlaysNothing) {
    Make(std::make_shared<Platform::NullAudio>(kRate, 2));
    AppAudio::VoiceOn = false;
    EXPECT_EQ(AppAudio::Voice("square"), 0);
    AppAudio::VoiceOn = true;
    EXPECT_EQ(AppAudio::Voice("no_such_line"), 0);
    EXPECT_EQ(AppAudio::Voice(""), 0);
    EXPECT_FALSE(AppAudio::Speaking());
    // Only the unknown name reached the loader; the switch and the empty name end the call before
    // any lookup.
    EXPECT_EQ(asked_, (std::vector<std::string>{"Voice/no_such_line"}));
}

// Mix isn't used here. A frame is 1/60 s, or 800 samples, so the 4800 samples of the short clip
// last exactly six frames.
TEST_F(AppAudioTest, TheNullOutputMixesOnTheFrameClock) {
    Make(std::make_shared<Platform::NullAudio>(kRate, 2));
    driver_.Frames(1);  // the first frame takes no time
    AppAudio::Voice("short");
    driver_.Frames(5);  // 5 x 800 samples of 4800
    EXPECT_TRUE(AppAudio::Speaking());
    // Also confirms that the frame before the line added no samples.
    EXPECT_EQ(output_->Mixer().Rendered(), 4000);
    driver_.Frames(1);
    EXPECT_FALSE(AppAudio::Speaking());
}

TEST_F(AppAudioTest, EffectsOverlapAndFollowTheirSwitch) {
    auto out = std::make_shared<Captured>();
    Make(out);
    AppAudio::Sfx("sfx_tap", 0.25f);
    AppAudio::Sfx("sfx_tap", 0.25f);
    Mix(10);
    // Two taps at a quarter each: half of full scale, in every sample.
    ASSERT_EQ(out->Heard.size(), 10u);
    // The taps add up instead of replacing each other, unlike voice lines.
    EXPECT_NEAR(out->Heard[0], 0.5f * 32767 / 32768, 1e-6);
    AppAudio::SfxOn = false;
    // Forgets the paths of the two taps, so an empty list proves that the switch is checked before
    // the loader is asked.
    asked_.clear();
    AppAudio::Sfx("sfx_tap", 1);
    EXPECT_TRUE(asked_.empty());
}

TEST_F(AppAudioTest, APreviewPlaysAtFullVolumeWithEffectsOff) {
    auto out = std::make_shared<Captured>();
    Make(out);
    AppAudio::SfxOn = false;
    AppAudio::PlayPreview("tav_voice_nag");
    // A voice preview is mapped to the first numbered line of its kind, while the bell below is
    // looked up among the effects under its own name.
    EXPECT_EQ(asked_, (std::vector<std::string>{"Voice/nag_1"}));
    Mix(4);
    // The samples arrive unscaled, so neither the effects switch nor the voice volume of 0.9
    // touches a preview.
    EXPECT_EQ(out->Heard, (std::vector<float>(4, 32767.f / 32768)));
    asked_.clear();
    AppAudio::PlayPreview("tav_bell");
    AppAudio::PlayPreview("tav_voice_unknown");
    AppAudio::PlayPreview("");
    // The unknown voice and the empty name cause no lookup at all.
    EXPECT_EQ(asked_, (std::vector<std::string>{"Sfx/tav_bell"}));
    EXPECT_FALSE(AppAudio::Speaking());  // previews are effects, not the voice
}

}  // namespace
