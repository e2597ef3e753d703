/*
 * Checks the picture decoder on images made in memory: small ones encoded with TurboJPEG and
 * libpng, and larger ones encoded by the decoder itself. The tests follow a picture through
 * measuring, the limits, scaling and decoding. Decoded textures count rows from the bottom while
 * the files store the top row first, so many checks look at which colour ends up where.
 */
#include "platform/Decoder.h"

#include <gtest/gtest.h>
#include <png.h>
#include <turbojpeg.h>

#include <string>
#include <vector>

namespace {

using Tavrel::Platform::Decoder;

// Up to 1 MiB of data and 4096 pixels a side.
constexpr Decoder::Limits Wide{1u << 20, 4096};

// A 4x2 JPEG, red on the top row and blue below; quality 100 keeps the colours close.
std::string Jpeg() {
    std::vector<unsigned char> rgb(4 * 2 * 3, 0);
    for (int x = 0; x < 4; ++x) {
        rgb[x * 3] = 255;           // top row red
        // Pixel 4 + x lies in the second row, and byte 2 of a pixel is blue.
        rgb[(4 + x) * 3 + 2] = 255;  // bottom row blue
    }
    tjhandle tj = tjInitCompress();
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // With 4:4:4 the colour keeps full resolution; halving it vertically would mix the red row
    // with the blue one. The library allocates the buffer, hence tjFree below.
    tjCompress2(tj, rgb.data(), 4, 0, 2, TJPF_RGB, &out, &size, TJSAMP_444, 100, 0);
    std::string bytes(reinterpret_cast<char*>(out), size);
    tjFree(out);
    tjDestroy(tj);
    return bytes;
}

// A 3x2 RGBA PNG: the top row half-transparent green, the bottom row white.
std::string Png() {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 3;
    image.height = 2;
    image.format = PNG_FORMAT_RGBA;
    const unsigned char px[] = {0,   255, 0,   128, 0,   255, 0,   128, 0,   255, 0,   128,
                                255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    png_alloc_size_t size = 0;
    // Without a buffer this call only reports the size needed; the second one writes the data and
    // sets size to the bytes used.
    png_image_write_to_memory(&image, nullptr, &size, 0, px, 0, nullptr);
    std::string bytes(size, '\0');
    png_image_write_to_memory(&image, bytes.data(), &size, 0, px, 0, nullptr);
    bytes.resize(size);
    return bytes;
}

// The same data with another size in its header.
std::string Claiming(std::string bytes, std::uint32_t w, std::uint32_t h) {
    auto put = [&](std::size_t at, std::uint32_t v, int n) {
        // Highest byte first, as both formats store it: 100000 in four bytes is 00 01 86 A0.
        for (int i = 0; i < n; ++i) bytes[at + i] = static_cast<char>(v >> (8 * (n - 1 - i)));
    };
    if (bytes.starts_with("\x89PNG")) {
        // The width follows the 8-byte signature and the length and type of the first chunk, 4
        // bytes each.
        put(16, w, 4);
        put(20, h, 4);
    } else {
        std::size_t sof = bytes.find("\xFF\xC0");
        // After the marker come two bytes of length and one of precision, then the height, ahead
        // of the width.
        put(sof + 5, h, 2);
        put(sof + 7, w, 2);
    }
    return bytes;
}

TEST(Decoder, DecodesJpegAndPngTopRowUp) {
    auto jpeg = Decoder::Decode(Jpeg(), Wide);
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(jpeg->Width(), 4);
    EXPECT_EQ(jpeg->Height(), 2);
    auto top = jpeg->GetPixel(0, 1), bottom = jpeg->GetPixel(0, 0);  // row 0 is the bottom
    EXPECT_GT(top.R, 0.9f);
    EXPECT_LT(top.B, 0.1f);
    EXPECT_GT(bottom.B, 0.9f);
    EXPECT_LT(bottom.R, 0.1f);

    auto png = Decoder::Decode(Png(), Wide);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->Width(), 3);
    EXPECT_EQ(png->Height(), 2);
    const auto& b = png->Bytes();
    // A row is 3 pixels of 4 bytes, so the top row starts at byte 12. Green stays 255 beside alpha
    // 128: colours are not multiplied by alpha.
    EXPECT_EQ(std::vector<unsigned>(b.begin() + 12, b.begin() + 16), (std::vector<unsigned>{0, 255, 0, 128}));
    EXPECT_EQ(std::vector<unsigned>(b.begin(), b.begin() + 4), (std::vector<unsigned>{255, 255, 255, 255}));
}

TEST(Decoder, RefusesWhatExceedsItsBoundsBeforeDecoding) {
    struct Case {
        const char* name;
        std::string bytes;
        // Chosen so that one bound is broken at a time where a limit is tested: a side of 3 for a
        // picture 4 wide, 16 bytes for a longer PNG. The width 0x80000000 is negative when read as
        // a signed 32-bit number.
        Decoder::Limits limits;
    } cases[] = {
        {"a JPEG claiming 65535 pixels a side", Claiming(Jpeg(), 65535, 65535), Wide},
        {"a PNG claiming 100000 pixels a side", Claiming(Png(), 100000, 100000), Wide},
        {"a PNG claiming a negative width", Claiming(Png(), 0x80000000u, 2), Wide},
        {"a JPEG just over the side limit", Jpeg(), {1u << 20, 3}},
        {"a PNG over the byte limit", Png(), {16, 4096}},
        {"empty", "", Wide},
        {"not a picture", "<html></html>", Wide},
        {"a truncated PNG", Png().substr(0, 40), Wide},
        {"a truncated JPEG", Jpeg().substr(0, Jpeg().size() / 2), Wide},
    };
    for (auto& c : cases) EXPECT_FALSE(Decoder::Decode(c.bytes, c.limits)) << c.name;
    // The limits are inclusive: exactly this many bytes and a side of exactly 4 pass.
    EXPECT_TRUE(Decoder::Decode(Jpeg(), {Jpeg().size(), 4}));
}

TEST(Decoder, MeasuresFromTheHeader) {
    // Only the header says 5000 x 3000, the pixel data is still 4 x 2, so the answer cannot come
    // from decoding.
    auto size = Decoder::Measure(Claiming(Jpeg(), 5000, 3000));
    ASSERT_TRUE(size);
    EXPECT_EQ(size->W, 5000);
    EXPECT_EQ(size->H, 3000);
    EXPECT_FALSE(Decoder::Fits(Claiming(Jpeg(), 5000, 3000), Wide));
    EXPECT_FALSE(Decoder::Measure("GIF89a"));
}

}  // namespace

namespace {

// A w x h picture: red on the top half, blue below.
std::shared_ptr<Tavrel::Platform::Texture> Halves(int w, int h) {
    auto t = std::make_shared<Tavrel::Platform::Texture>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool top = y >= h / 2;  // row 0 is the bottom
            t->SetPixel32(x, y, top ? 255 : 0, 0, top ? 0 : 255, 255);
        }
    return t;
}

TEST(DecoderScale, DecodesJpegAtTheSmallestScaleThatKeepsTheWantedSide) {
    std::string jpeg = Decoder::EncodeJpeg(*Halves(1000, 600), 90);
    struct Case {
        const char* name;
        // The wanted length of the longer side, 0 for no scaling. JPEG scales in eighths: for 200
        // an eighth gives 125, too small, so a quarter gives 250.
        int scaleTo;
        int w, h;
    } cases[] = {
        {"full size when unasked", 0, 1000, 600},
        {"an eighth reaches 125", 125, 125, 75},
        {"a quarter for 200", 200, 250, 150},
        {"three eighths for 251 (1000 x 3/8 = 375)", 251, 375, 225},
        {"full size for the whole side", 1000, 1000, 600},
        {"full size when asked for more", 4000, 1000, 600},
    };
    for (const Case& c : cases) {
        auto t = Decoder::Decode(jpeg, {1u << 22, 4096, c.scaleTo});
        ASSERT_TRUE(t) << c.name;
        EXPECT_EQ(t->Width(), c.w) << c.name;
        EXPECT_EQ(t->Height(), c.h) << c.name;
        // Sampled one row in from the edge, far from the middle where compression blurs red into
        // blue.
        EXPECT_GT(t->GetPixel(c.w / 2, c.h - 2).R, 0.9f) << c.name;  // the top stays on top
        EXPECT_GT(t->GetPixel(c.w / 2, 1).B, 0.9f) << c.name;
    }
}

TEST(DecoderScale, BoundsThePixelsDecodedAfterScaling) {
    std::string jpeg = Decoder::EncodeJpeg(*Halves(1000, 600), 90);
    // The picture has 1000 * 600 = 600000 pixels, so one fewer refuses it and the exact number
    // passes.
    EXPECT_FALSE(Decoder::Decode(jpeg, {1u << 22, 4096, 0, 599999}));
    EXPECT_TRUE(Decoder::Decode(jpeg, {1u << 22, 4096, 0, 600000}));
    EXPECT_TRUE(Decoder::Decode(jpeg, {1u << 22, 4096, 125, 125 * 75}));  // an eighth fits
    // The bound holds for PNG too: 6 pixels against 5.
    EXPECT_FALSE(Decoder::Decode(Png(), {1u << 20, 4096, 0, 5}));         // 3 x 2
}

TEST(DecoderEncode, WritesAJpegOfThePictureTopRowFirst) {
    std::string jpeg = Decoder::EncodeJpeg(*Halves(40, 20), 82);
    ASSERT_TRUE(jpeg.starts_with("\xFF\xD8"));
    auto size = Decoder::Measure(jpeg);
    ASSERT_TRUE(size);
    EXPECT_EQ(size->W, 40);
    EXPECT_EQ(size->H, 20);
    auto back = Decoder::Decode(jpeg, Wide);
    // Rows 10 to 19 are the red half, so 15 and 4 each lie well inside their colour.
    EXPECT_GT(back->GetPixel(20, 15).R, 0.9f);
    EXPECT_GT(back->GetPixel(20, 4).B, 0.9f);
    // JPEG stores no alpha, so the picture comes back opaque.
    EXPECT_EQ(back->GetPixel(20, 15).A, 1.0f);
}

}  // namespace
