/*
 * Checks how 16-bit clips are mixed into float output, down to single samples. A Mixer hands out
 * sources, the sources are given clips, and rendering advances them and adds them up. The first
 * tests call Render directly, NullAudio renders by elapsed time, and the last test lets an SDL
 * device pull the samples into a file.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/AudioOutput.h"
#include "platform/Mixer.h"
#include "platform/NullAudio.h"

using namespace Tavrel::Platform;

namespace {

// Samples are interleaved by channel. A sample of 16384 comes out as 0.5 and 8192 as 0.25, which
// floats hold exactly, so the tests can compare with ==.
std::shared_ptr<AudioClip> Clip(int rate, int channels, std::vector<std::int16_t> samples) {
    return std::make_shared<AudioClip>("test", rate, channels, std::move(samples));
}

std::vector<float> Render(Mixer& m, int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames * m.Channels()));
    m.Render(out.data(), frames);
    return out;
}

TEST(MixerTest, OneShotsAddUpAndTheSumIsClipped) {
    Mixer m(48000, 1);
    auto s = m.NewSource();
    auto full = Clip(48000, 1, {32767, -32767, 16384});
    s->PlayOneShot(full, 1);
    s->PlayOneShot(full, 1);
    // The third frame is 0.5 + 0.5 = 1 without clipping; the first two would be almost 2 and -2.
    EXPECT_EQ(Render(m, 4), (std::vector<float>{1, -1, 1, 0}));
    EXPECT_FALSE(s->IsPlaying());
}

TEST(MixerTest, AClipOfAnotherRateIsSteppedLinearly) {
    Mixer m(48000, 1);
    auto s = m.NewSource();
    s->SetClip(Clip(24000, 1, {0, 16384}));
    s->Play();
    // Half a clip frame per output frame; the last frame holds until the clip ends.
    EXPECT_EQ(Render(m, 5), (std::vector<float>{0, 0.25f, 0.5f, 0.5f, 0}));
    EXPECT_FALSE(s->IsPlaying());
}

TEST(MixerTest, StereoClipsKeepTheirSidesAndMonoFillsBoth) {
    Mixer m(48000, 2);
    auto a = m.NewSource();
    auto b = m.NewSource();
    a->PlayOneShot(Clip(48000, 2, {8192, -8192}));
    b->SetVolume(0.5f);
    b->PlayOneShot(Clip(48000, 1, {16384}));
    // Left is 0.25 from a plus 0.5 * 0.5 from b; right is -0.25 + 0.25.
    EXPECT_EQ(Render(m, 1), (std::vector<float>{0.5f, 0.0f}));
    float left[2], right[2];
    // Gives the source's own samples, 0.25, and not the mixed 0.5.
    a->GetOutputData(left, 0);
    a->GetOutputData(right, 1);
    // Oldest first: nothing before the one frame mixed.
    EXPECT_EQ(std::vector<float>(left, left + 2), (std::vector<float>{0, 0.25f}));
    EXPECT_EQ(std::vector<float>(right, right + 2), (std::vector<float>{0, -0.25f}));
}

TEST(MixerTest, PlayRestartsTheMainClipAndLeavesOneShots) {
    Mixer m(48000, 1);
    auto s = m.NewSource();
    s->SetClip(Clip(48000, 1, {8192, 8192, 8192}));
    s->Play();
    // Leaves one frame of the main clip unplayed. Had the second Play not restarted it, only the
    // first frame below would reach 0.5.
    Render(m, 2);
    s->PlayOneShot(Clip(48000, 1, {8192, 8192, 8192}));
    s->Play();
    EXPECT_EQ(Render(m, 4), (std::vector<float>{0.5f, 0.5f, 0.5f, 0}));
    s->Play();
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
}

TEST(NullAudioTest, MixesWhatTheTimeWouldHavePlayed) {
    NullAudio out(48000, 2);
    for (int i = 0; i < 3; ++i) out.Pump(1.0 / 60);
    out.Pump(0);
    out.Pump(-1);
    // A sixtieth of a second is 800 frames at 48000, three times over; zero and negative times add
    // nothing.
    EXPECT_EQ(out.Mixer().Rendered(), 2400);
}

// SDL's disk driver stands in for a sound card: the file holds exactly what the device was given.
TEST(SdlAudioTest, TheDeviceGetsWhatTheMixerRenders) {
    // mkdtemp replaces the X's in place, so this has to be a writable array.
    char pattern[] = "/tmp/tavrel-audio-XXXXXX";
    std::string root = mkdtemp(pattern);
    std::string raw = root + "/out.raw";
    // SDL reads these when the device is opened, so they are set before Open and removed right
    // after it, to leave other tests in the process unaffected.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    std::string error;
    auto out = AudioOutput::Open(&error);
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    if (!out->Audible()) GTEST_SKIP() << error;
    auto s = out->Mixer().NewSource();
    s->PlayOneShot(Clip(48000, 1, std::vector<std::int16_t>(4800, 16384)));
    // The clip lasts a tenth of a second; the limit turns a stalled device into a failure instead
    // of an endless wait.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (s->IsPlaying() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(s->IsPlaying());
    // The output must be closed before the file is read back.
    out.reset();
    std::ifstream in(raw, std::ios::binary);
    std::vector<float> heard;
    float f;
    while (in.read(reinterpret_cast<char*>(&f), sizeof f)) heard.push_back(f);
    // Silence until the clip was queued, then the clip, then silence again.
    std::size_t clip = 0, stray = 0;
    for (float v : heard) {
        if (v == 0.5f) ++clip;
        else if (v != 0) ++stray;
    }
    EXPECT_EQ(clip, 9600u);  // 4800 frames, both channels
    EXPECT_EQ(stray, 0u);
    std::filesystem::remove_all(root);
}

}  // namespace
