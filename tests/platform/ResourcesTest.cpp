/*
 * Tests the loader that turns paths without an extension, taken from a root folder, into textures,
 * sprites, clips, fonts and label templates. The tests write small files below a temporary root,
 * build a Resources over it and compare both the result and the number of warnings. The loader
 * remembers hits and misses alike, so a file has to be in place before its path is first asked
 * for, and a test that reuses a path needs a new loader.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Resources.h"

namespace Tavrel::Platform {
namespace {

namespace fs = std::filesystem;

// A resource folder of its own per test, and the warnings the loader logs.
struct ResourcesTest : ::testing::Test {
    // The test's name keeps the folders of different tests apart. `root` is built from `dir`, so
    // it must stay declared after it, and it lies one level deeper so that a test can also place
    // files outside the root.
    fs::path dir = fs::temp_directory_path() /
                   ("tavrel-res-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::path root = dir / "root";
    std::vector<std::string> warnings;
    Log::Sink old;

    void SetUp() override {
        // Clears what a run that died before TearDown may have left behind.
        fs::remove_all(dir);
        fs::create_directories(root / "Tavrel");
        // Other levels are dropped, so the tests can count warnings exactly.
        old = Log::SetSink([this](Log::Level level, std::string_view m) {
            if (level == Log::Level::Warning) warnings.emplace_back(m);
        });
    }
    void TearDown() override {
        Log::SetSink(old);
        fs::remove_all(dir);
    }
    void Write(const fs::path& file, const std::string& bytes) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
};

// 10 x 20 pixels: the top half red, the bottom half blue.
constexpr char kTwoBands[] =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="20" viewBox="0 0 10 20">)"
    R"(<rect width="10" height="10" fill="#ff0000"/><rect y="10" width="10" height="10" fill="#0000ff"/></svg>)";

TEST_F(ResourcesTest, DrawsSvgAtTheAskedSizeBottomRowFirst) {
    Write(root / "Tavrel/Fx/bands.svg", kTwoBands);
    Resources res(root);
    // With no size asked for, the drawing is scaled by 128 / 20 = 6.4, which turns 10 x 20 into 64
    // x 128.
    auto own = res.Texture("Tavrel/Fx/bands");
    ASSERT_TRUE(own);
    // Its own size is below the minimum, so the longer side becomes 128 with the aspect kept.
    EXPECT_EQ(own->Width(), 64);
    EXPECT_EQ(own->Height(), 128);
    // The size names the longer side: a scale of 40 / 20 = 2 gives 20 x 40, with blue in rows 0 to
    // 19 and red in rows 20 to 39.
    auto small = res.Texture("Tavrel/Fx/bands", 40);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->Width(), 20);
    EXPECT_EQ(small->Height(), 40);
    EXPECT_EQ(small->GetPixel(10, 5), (Color{0, 0, 1, 1}));   // row 0 is the bottom: blue
    EXPECT_EQ(small->GetPixel(10, 34), (Color{1, 0, 0, 1}));  // red at the top
    EXPECT_EQ(res.Texture("Tavrel/Fx/bands", 40), small) << "cached per size";
    EXPECT_TRUE(warnings.empty());
}

TEST_F(ResourcesTest, IconStrokesInCurrentColorComeOutWhite) {
    // A stroke 4 wide on a radius of 8 covers distances 6 to 10 from the centre. Pixel (12, 20) is
    // about 8.5 away and so fully painted, while (12, 12) lies in the unfilled middle.
    Write(root / "Tavrel/Icons/dot.svg",
          R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24" fill="none" )"
          R"(stroke="currentColor" stroke-width="4"><circle cx="12" cy="12" r="8"/></svg>)");
    Resources res(root);
    auto t = res.Texture("Tavrel/Icons/dot", 24);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->GetPixel(12, 20), (Color{1, 1, 1, 1}));  // on the ring
    EXPECT_EQ(t->GetPixel(12, 12).A, 0);                  // the hole
    EXPECT_TRUE(t->White()) << "a white mask tints exactly";
}

TEST_F(ResourcesTest, SpriteCoversTheTextureAndIsNamedAfterThePath) {
    Write(root / "Tavrel/Logo.svg", kTwoBands);
    Resources res(root);
    auto s = res.Sprite("Tavrel/Logo", 40);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Name, "Tavrel/Logo");
    EXPECT_EQ(s->PixelsPerUnit(), 100);
    EXPECT_EQ(s->Region().W, 20);
    EXPECT_EQ(s->Region().H, 40);
    // The same pointer comes back, so sprites are cached as well as textures.
    EXPECT_EQ(res.Sprite("Tavrel/Logo", 40), s);
}

TEST_F(ResourcesTest, AMissingPathIsLookedUpAndReportedOnce) {
    Resources res(root);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(res.Sprite("Tavrel/Icons/nothing"));
        EXPECT_FALSE(res.Clip("Tavrel/Sfx/nothing"));
    }
    // Made after the first miss: a known miss is not looked up again during the run.
    Write(root / "Tavrel/Icons/nothing.svg", kTwoBands);
    EXPECT_FALSE(res.Sprite("Tavrel/Icons/nothing"));
    // Six lookups before the file was made and one after it give two warnings, one per kind and
    // path.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("Tavrel/Icons/nothing"), std::string::npos);
    // A missing sprite is filed under "image:", and the kind in front keeps it apart from a clip
    // of the same path.
    EXPECT_EQ(res.Missing(), (std::set<std::string>{"clip:Tavrel/Sfx/nothing", "image:Tavrel/Icons/nothing"}));
}

TEST_F(ResourcesTest, PathsThatLeaveTheRootAreRefused) {
    struct Case {
        const char* path;
        bool safe;
    };
    // The rule looks at segments, not at where the path would end up: "Tavrel/Icons/../../x" is
    // refused although it would resolve to x inside the root. Empty and single-dot segments are
    // refused too, while "a..b" is an ordinary name.
    const Case cases[] = {
        {"Tavrel/Icons/sun", true},        {"Logo", true},
        {"", false},                       {"/etc/passwd", false},
        {"Tavrel/../../outside", false},   {"..", false},
        {"Tavrel/Icons/../../x", false},   {"Tavrel//Icons", false},
        {"Tavrel/./Icons", false},         {"Tavrel/Icons/", false},
        {"Tavrel\\..\\outside", false},    {"Tavrel/Icons/a..b", true},
    };
    for (const auto& c : cases) EXPECT_EQ(Resources::Safe(c.path), c.safe) << c.path;

    // A real file just outside the root stays out of reach.
    Write(dir / "outside.svg", kTwoBands);
    Write(dir / "outside.wav", "RIFF");
    Resources res(root);
    // Joined to the root, this path would lead exactly to the outside.svg written above, so a null
    // result shows that the path itself was turned down.
    EXPECT_FALSE(res.Texture("Tavrel/../../outside"));
    EXPECT_FALSE(res.Clip("../outside"));
    EXPECT_EQ(warnings.size(), 2u);
}

// A WAV file of one format chunk and one data chunk, with an odd-sized chunk before the data.
std::string Wav(std::uint16_t tag, int channels, int rate, int bits, const std::string& data) {
    // WAV numbers are little-endian, low byte first: 8000 is 0x1F40 and becomes 40 1F.
    auto u16 = [](std::uint32_t v) { return std::string{char(v & 255), char(v >> 8 & 255)}; };
    auto u32 = [&](std::uint32_t v) { return u16(v & 0xFFFF) + u16(v >> 16); };
    // The last four fields are derived or given per case: 16-bit stereo at 8000 Hz has 8000 * 2 *
    // 16 / 8 = 32000 bytes a second and 4 bytes a frame.
    std::string fmt = u16(tag) + u16(channels) + u32(rate) + u32(rate * channels * bits / 8) +
                      u16(channels * bits / 8) + u16(bits);
    // RIFF chunks start at even offsets, so the 3-byte "note" chunk is followed by a zero that its
    // size leaves out. A reader that skipped only 3 bytes would miss the "data" header by one.
    std::string body = "WAVE" + ("fmt " + u32(16) + fmt) + ("note" + u32(3) + "abc" + '\0') +
                       ("data" + u32(std::uint32_t(data.size())) + data);
    return "RIFF" + u32(std::uint32_t(body.size())) + body;
}

TEST_F(ResourcesTest, DecodesWavPcmTo16Bits) {
    struct Case {
        const char* name;
        std::string file;
        int channels;
        std::vector<std::int16_t> samples;
    };
    // The explicit lengths keep the zero bytes, at which a plain literal would end. 8-bit samples
    // are unsigned around 128, so 0xFF gives (255 - 128) * 256 = 32512 and 0 gives -32768. 24-bit
    // samples keep their upper 16 bits: 0x400000 becomes 0x4000, or 16384. Floats are scaled by
    // 32767, so 0.5 gives 16383.5, rounded to 16384, and -1.0 gives -32767.
    const Case cases[] = {
        {"pcm16 stereo", Wav(1, 2, 8000, 16, std::string("\x01\x00\xff\xff\x00\x80\xff\x7f", 8)), 2,
         {1, -1, -32768, 32767}},
        {"pcm8", Wav(1, 1, 8000, 8, std::string("\x80\xff\x00", 3)), 1, {0, 32512, -32768}},
        {"pcm24", Wav(1, 1, 8000, 24, std::string("\x00\x00\x40\xff\xff\xff", 6)), 1, {16384, -1}},
        // 0.5 and -1.0 as 32-bit floats
        {"float32", Wav(3, 1, 8000, 32, std::string("\x00\x00\x00\x3f\x00\x00\x80\xbf", 8)), 1, {16384, -32767}},
    };
    for (const auto& c : cases) {
        Write(root / "Tavrel/Sfx" / (std::string(c.name) + ".wav"), c.file);
        Resources res(root);
        auto clip = res.Clip("Tavrel/Sfx/" + std::string(c.name));
        ASSERT_TRUE(clip) << c.name;
        EXPECT_EQ(clip->Channels(), c.channels) << c.name;
        EXPECT_EQ(clip->SampleRate(), 8000) << c.name;
        EXPECT_EQ(clip->Samples(), c.samples) << c.name;
        // Length counts frames, not samples: the stereo case has 4 samples in 2 channels, so 2 /
        // 8000 = 0.00025 s.
        EXPECT_DOUBLE_EQ(clip->Length(), double(c.samples.size()) / c.channels / 8000) << c.name;
    }
}

TEST_F(ResourcesTest, RefusesWhatIsNotPlayablePcm) {
    std::string good = Wav(1, 1, 8000, 16, std::string(4, '\0'));
    struct Case {
        const char* name;
        std::string file;
    };
    // The truncated file lacks the last byte that its data header promises. Format tag 2 is ADPCM,
    // not plain PCM. The last case keeps the 12-byte RIFF header, the 8-byte chunk header and the
    // 16 format bytes, and so stops right before the "note" chunk.
    const Case cases[] = {
        {"empty", ""},
        {"not riff", "RIFX" + good.substr(4)},
        {"truncated data", good.substr(0, good.size() - 1)},
        {"compressed", Wav(2, 1, 8000, 4, std::string(4, '\0'))},
        {"no data chunk", good.substr(0, 12 + 8 + 16)},
    };
    for (const auto& c : cases) {
        Write(root / "Tavrel/Sfx/bad.wav", c.file);
        // A new loader per case, since all cases share one path and a remembered miss would answer
        // for the later ones without reading them.
        Resources res(root);
        EXPECT_FALSE(res.Clip("Tavrel/Sfx/bad")) << c.name;
    }
}

TEST_F(ResourcesTest, FontsAndLabelTemplatesResolveToTheirFiles) {
    // These bytes are no real font: the loader hands them over as they are and does not parse
    // them.
    Write(root / "Tavrel/Fonts/Face.otf", "OTTO-bytes");
    Write(root / "Tavrel/UI/Label.label", "# regular\nfont Face\nfallback Other\nfallback Third\n");
    Write(root / "Tavrel/UI/Empty.label", "# names no font\nfallback Other\n");
    Resources res(root);
    auto font = res.Font("Tavrel/Fonts/Face");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->File, root / "Tavrel/Fonts/Face.otf");
    EXPECT_EQ(std::string(font->Bytes.begin(), font->Bytes.end()), "OTTO-bytes");
    EXPECT_EQ(res.Font("Tavrel/Fonts/Face"), font);
    auto label = res.Label("Tavrel/UI/Label");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->Font, "Face");
    EXPECT_EQ(label->Fallbacks, (std::vector<std::string>{"Other", "Third"}));
    EXPECT_FALSE(res.Label("Tavrel/UI/Empty"));
    EXPECT_FALSE(res.Font("Tavrel/Fonts/Missing"));
    // One warning for the template without a font and one for the missing font. Face, Other and
    // Third are only names to the template, so the absent files of the last two raise nothing.
    EXPECT_EQ(warnings.size(), 2u);
}

}  // namespace
}  // namespace Tavrel::Platform
