#include "platform/Decoder.h"

#include <png.h>
#include <turbojpeg.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace Tavrel::Platform {

namespace {

constexpr unsigned char PngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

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

struct PngSource {
    std::string_view bytes;
    std::size_t at = 0;
};

void PngRead(png_structp png, png_bytep out, png_size_t n) {
    auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
    if (src->bytes.size() - src->at < n) png_error(png, "truncated");
    std::memcpy(out, src->bytes.data() + src->at, n);
    src->at += n;
}

// Bad data is an answer here, not something to print.
void PngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngWarning(png_structp, png_const_charp) {}

}  // namespace

bool Decoder::IsPng(std::string_view bytes) {
    return bytes.size() >= 8 && std::memcmp(bytes.data(), PngSignature, 8) == 0;
}

std::optional<Decoder::Size> Decoder::Measure(std::string_view bytes) {
    if (IsPng(bytes)) {
        // The first chunk of a PNG is IHDR: width and height lead it.
        if (bytes.size() < 24 || bytes.substr(12, 4) != "IHDR") return std::nullopt;
        std::uint32_t w = BigEndian(bytes, 16), h = BigEndian(bytes, 20);
        if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) return std::nullopt;
        return Size{static_cast<int>(w), static_cast<int>(h)};
    }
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
    if (bytes.empty() || bytes.size() > limits.MaxBytes) return false;
    auto size = Measure(bytes);
    return size && size->W <= limits.MaxSide && size->H <= limits.MaxSide;
}

std::shared_ptr<Texture> Decoder::Decode(std::string_view bytes, const Limits& limits) {
    if (!Fits(bytes, limits)) return nullptr;
    Size size = *Measure(bytes);
    return IsPng(bytes) ? Png(bytes, size) : Jpeg(bytes, size);
}

std::shared_ptr<Texture> Decoder::Jpeg(std::string_view bytes, Size size) {
    tjhandle tj = tjInitDecompress();
    if (!tj) return nullptr;
    std::vector<unsigned char> rgba(static_cast<std::size_t>(size.W) * size.H * 4);
    int rc = tjDecompress2(tj, reinterpret_cast<const unsigned char*>(bytes.data()),
                           static_cast<unsigned long>(bytes.size()), rgba.data(), size.W, 0, size.H, TJPF_RGBA,
                           TJFLAG_NOREALLOC);
    tjDestroy(tj);
    if (rc != 0) return nullptr;
    auto t = std::make_shared<Texture>(size.W, size.H);
    Place(*t, rgba);
    return t;
}

std::shared_ptr<Texture> Decoder::Png(std::string_view bytes, Size size) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, &PngError, &PngWarning);
    if (!png) return nullptr;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return nullptr;
    }
    PngSource source{bytes, 0};
    // Declared before the jump point, so that a longjmp out of libpng leaves nothing to unwind.
    std::vector<unsigned char> rgba;
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return nullptr;
    }
    png_set_read_fn(png, &source, &PngRead);
    png_set_user_limits(png, static_cast<png_uint_32>(size.W), static_cast<png_uint_32>(size.H));
    png_read_info(png, info);
    png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    if (static_cast<int>(w) != size.W || static_cast<int>(h) != size.H) png_error(png, "size changed");
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<std::size_t>(w) * 4) png_error(png, "unexpected layout");
    rgba.resize(static_cast<std::size_t>(w) * h * 4);
    rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = rgba.data() + static_cast<std::size_t>(y) * w * 4;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    auto t = std::make_shared<Texture>(size.W, size.H);
    Place(*t, rgba);
    return t;
}

}  // namespace Tavrel::Platform
