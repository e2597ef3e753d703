/*
 * Loads SVG files through librsvg, finds their size and rasterises them with cairo into a Texture.
 * Size and Render each load the file anew through the local Handle, which releases it on return.
 * Render draws onto a cairo surface, then converts the pixels one by one into the texture before
 * applying it.
 */
#include "platform/Svg.h"

#include <algorithm>
#include <cmath>

#include <cairo.h>
#include <librsvg/rsvg.h>

namespace Tavrel::Platform {

namespace {

// Owns a handle and frees it with its error, whatever path leaves the function.
struct Handle {
    RsvgHandle* h = nullptr;
    explicit Handle(const std::string& file) {
        GError* err = nullptr;
        h = rsvg_handle_new_from_file(file.c_str(), &err);
        if (err) g_error_free(err);
    }
    ~Handle() {
        if (h) g_object_unref(h);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
};

// Falls back to the view box when no size in pixels can be worked out, as with percentage widths:
// a 24 by 24 view box then gives 24 by 24.
bool OwnSize(RsvgHandle* h, double& width, double& height) {
    if (rsvg_handle_get_intrinsic_size_in_pixels(h, &width, &height) && width > 0 && height > 0) return true;
    gboolean hasW, hasH, hasBox;
    RsvgLength w, hh;
    RsvgRectangle box;
    rsvg_handle_get_intrinsic_dimensions(h, &hasW, &w, &hasH, &hh, &hasBox, &box);
    if (!hasBox || box.width <= 0 || box.height <= 0) return false;
    width = box.width;
    height = box.height;
    return true;
}

}  // namespace

bool Svg::Size(const std::string& file, double& width, double& height) {
    Handle svg(file);
    return svg.h && OwnSize(svg.h, width, height);
}

std::shared_ptr<Texture> Svg::Render(const std::string& file, int width, int height, std::string name) {
    Handle svg(file);
    if (!svg.h || width < 1 || height < 1) return nullptr;
    static constexpr char css[] = "svg { color: #ffffff; }";
    // Has to come before rendering, as it sets what currentColor resolves to. The length leaves
    // out the terminating zero.
    rsvg_handle_set_stylesheet(svg.h, reinterpret_cast<const guint8*>(css), sizeof css - 1, nullptr);

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    RsvgRectangle viewport{0, 0, double(width), double(height)};
    GError* err = nullptr;
    bool ok = rsvg_handle_render_document(svg.h, cr, &viewport, &err);
    if (err) g_error_free(err);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    // Cairo reports a failed creation through the surface's status, not a null pointer, so this
    // check covers creation as well as drawing.
    if (!ok || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }

    // Cairo keeps premultiplied 0xAARRGGBB rows top first; textures keep straight RGBA rows
    // bottom first. Empty pixels become clear white, so a white icon stays White() for tinting.
    auto texture = std::make_shared<Texture>(width, height, std::move(name));
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // Cairo decides the row length in bytes, so rows are stepped by stride instead of width * 4.
    int stride = cairo_image_surface_get_stride(surface);
    for (int row = 0; row < height; ++row) {
        const auto* px = reinterpret_cast<const std::uint32_t*>(data + size_t(row) * stride);
        for (int x = 0; x < width; ++x) {
            std::uint32_t p = px[x];
            std::uint32_t a = p >> 24;
            // Undoes the premultiplication, rounding to nearest: alpha 128 with channel 64 gives
            // (64 * 255 + 64) / 128 = 128. The clamp keeps a channel larger than its alpha from
            // wrapping past 255.
            auto un = [a](std::uint32_t c) {
                return static_cast<std::uint8_t>(a == 0 ? 255 : std::min(255u, (c * 255 + a / 2) / a));
            };
            texture->SetPixel32(x, height - 1 - row, un((p >> 16) & 255), un((p >> 8) & 255), un(p & 255),
                                static_cast<std::uint8_t>(a));
        }
    }
    cairo_surface_destroy(surface);
    texture->Apply();
    return texture;
}

}  // namespace Tavrel::Platform
