/*
 * Turns compressed picture bytes into an RGBA texture, and a texture back into a JPEG. Decode
 * checks the byte count and the header's size, then chooses a codec by the PNG signature. Each
 * codec path settles its output size and checks the pixel limit before it allocates, and both end
 * in Place, which flips the rows. Codec failures come back as null, nothing or an empty string.
 */
#include "platform/Decoder.h"

#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace Tavrel::Platform {

namespace {

constexpr unsigned char PngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The caller must make sure that four bytes exist at the offset. The cast through unsigned char
// stops bytes of 0x80 and up from sign-extending; 00 00 01 2C reads as 300.
std::uint32_t BigEndian(std::string_view b, std::size_t at) {
    auto u = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + i])); };
    return u(0) << 24 | u(1) << 16 | u(2) << 8 | u(3);
}

// Copies rows top first into the texture, whose row 0 is the bottom one.
void Place(Texture& t, const std::vector<unsigned char>& rgba) {
    auto& out = t.MutableBytes();
    std::size_t row = static_cast<std::size_t>(t.Width()) * 4;
    for (int y = 0; y < t.Height(); ++y)
        std::memcpy(out.data() + static_cast<std::size_t>(t.Height() - 1 - y) * row,
                    rgba.data() + static_cast<std::size_t>(y) * row, row);
    t.Apply();
}

}  // namespace

bool Decoder::IsPng(std::string_view bytes) {
    return bytes.size() >= 8 && std::memcmp(bytes.data(), PngSignature, 8) == 0;
}

std::optional<Decoder::Size> Decoder::Measure(std::string_view bytes) {
    if (IsPng(bytes)) {
        // The first chunk of a PNG is IHDR: width and height lead it.
        if (bytes.size() < 24 || bytes.substr(12, 4) != "IHDR") return std::nullopt;
        // The width starts at byte 16: 8 bytes of signature, 4 of chunk length and 4 of chunk type
        // come before it.
        std::uint32_t w = BigEndian(bytes, 16), h = BigEndian(bytes, 20);
        // Both values must be non-zero and fit an int, since Size holds ints.
        if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) return std::nullopt;
        return Size{static_cast<int>(w), static_cast<int>(h)};
    }
    // Whatever lacks the PNG signature is tried as a JPEG, so data of neither format is turned
    // away by the header read failing.
    tjhandle tj = tjInitDecompress();
    if (!tj) return std::nullopt;
    int w = 0, h = 0, subsampling = 0, colours = 0;
    int rc = tjDecompressHeader3(tj, reinterpret_cast<const unsigned char*>(bytes.data()),
                                 static_cast<unsigned long>(bytes.size()), &w, &h, &subsampling, &colours);
    tjDestroy(tj);
    if (rc != 0 || w <= 0 || h <= 0) return std::nullopt;
    return Size{w, h};
}

bool Decoder::Fits(std::string_view bytes, const Limits& limits) {
    // A MaxBytes of 0 means that nothing fits, not that there is no limit; MaxSide works the same
    // way. Only MaxPixels treats 0 as unbounded.
    if (bytes.empty() || bytes.size() > limits.MaxBytes) return false;
    auto size = Measure(bytes);
    return size && size->W <= limits.MaxSide && size->H <= limits.MaxSide;
}

std::shared_ptr<Texture> Decoder::Decode(std::string_view bytes, const Limits& limits) {
    // Measured once: the header read is the costly part of the check for a JPEG.
    if (bytes.empty() || bytes.size() > limits.MaxBytes) return nullptr;
    auto measured = Measure(bytes);
    if (!measured || measured->W > limits.MaxSide || measured->H > limits.MaxSide) return nullptr;
    Size size = *measured;
    return IsPng(bytes) ? Png(bytes, size, limits) : Jpeg(bytes, size, limits);
}

namespace {

// Widened before multiplying, so the product is not computed in int.
std::size_t Area(int w, int h) { return static_cast<std::size_t>(w) * static_cast<std::size_t>(h); }

bool Within(int w, int h, const Decoder::Limits& limits) {
    return limits.MaxPixels == 0 || Area(w, h) <= limits.MaxPixels;
}

// The codec decodes straight to a fraction of the size far cheaper than it decodes in full and
// shrinks afterwards; the smallest fraction that keeps the wanted side is taken.
Decoder::Size Scaled(Decoder::Size size, int scaleTo) {
    if (scaleTo <= 0) return size;
    int count = 0;
    tjscalingfactor* factors = tjGetScalingFactors(&count);
    Decoder::Size best = size;
    for (int i = 0; factors && i < count; ++i) {
        const tjscalingfactor& f = factors[i];
        // Factors above 1 would enlarge the picture.
        if (f.num > f.denom) continue;
        Decoder::Size s{TJSCALED(size.W, f), TJSCALED(size.H, f)};
        // For 4000x3000 and a wanted side of 1000, 1/4 gives 1000x750 and wins, while 1/8 gives
        // 500x375 and falls short. A picture already smaller than the wanted side keeps its full
        // size.
        if (std::max(s.W, s.H) >= scaleTo && Area(s.W, s.H) < Area(best.W, best.H)) best = s;
    }
    return best;
}

}  // namespace

std::shared_ptr<Texture> Decoder::Jpeg(std::string_view bytes, Size full, const Limits& limits) {
    Size size = Scaled(full, limits.ScaleTo);
    // The limit applies to the scaled size, so a JPEG too large at full size can still pass once
    // it is reduced.
    if (!Within(size.W, size.H, limits)) return nullptr;
    tjhandle tj = tjInitDecompress();
    if (!tj) return nullptr;
    std::vector<unsigned char> rgba(Area(size.W, size.H) * 4);
    // The pitch of 0 means tightly packed rows, which is the layout Place expects. The width and
    // height passed here make the codec pick the matching scale.
    int rc = tjDecompress2(tj, reinterpret_cast<const unsigned char*>(bytes.data()),
                           static_cast<unsigned long>(bytes.size()), rgba.data(), size.W, 0, size.H, TJPF_RGBA,
                           TJFLAG_NOREALLOC);
    tjDestroy(tj);
    if (rc != 0) return nullptr;
    auto t = std::make_shared<Texture>(size.W, size.H);
    Place(*t, rgba);
    return t;
}

std::shared_ptr<Texture> Decoder::Png(std::string_view bytes, Size size, const Limits& limits) {
    if (!Within(size.W, size.H, limits)) return nullptr;
    // libpng's simplified reader: every colour type comes out as RGBA, and its errors are
    // answers, not jumps through this code.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return nullptr;
    // The limits were checked against the size Measure read, so libpng must agree with it before
    // its own size is used for the buffer.
    if (static_cast<int>(image.width) != size.W || static_cast<int>(image.height) != size.H) {
        png_image_free(&image);
        return nullptr;
    }
    image.format = PNG_FORMAT_RGBA;
    // The format has to be set first, because PNG_IMAGE_SIZE depends on it.
    std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return nullptr;
    }
    auto t = std::make_shared<Texture>(size.W, size.H);
    Place(*t, rgba);
    return t;
}

std::string Decoder::EncodeJpeg(const Texture& picture, int quality) {
    if (picture.Width() <= 0 || picture.Height() <= 0) return {};
    tjhandle tj = tjInitCompress();
    if (!tj) return {};
    // Starting from null lets the codec allocate the output itself, so the buffer has to go back
    // through tjFree after the bytes are copied.
    unsigned char* out = nullptr;
    unsigned long length = 0;
    // The texture's rows run bottom first; the codec reads them so.
    int rc = tjCompress2(tj, picture.Bytes().data(), picture.Width(), 0, picture.Height(), TJPF_RGBA, &out, &length,
                         TJSAMP_420, std::clamp(quality, 1, 100), TJFLAG_BOTTOMUP);
    std::string bytes;
    if (rc == 0 && out) bytes.assign(reinterpret_cast<const char*>(out), length);
    tjFree(out);
    tjDestroy(tj);
    return bytes;
}

}  // namespace Tavrel::Platform
