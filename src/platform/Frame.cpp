/*
 * Holds an image as premultiplied 32-bit ARGB, the layout cairo uses, so PNG saving and loading
 * wrap the pixel memory directly. Pixel converts back to straight alpha.
 */
#include "platform/Frame.h"

#include <algorithm>

#include <cairo.h>

namespace Tavrel::Platform {

void Frame::Resize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    // An unchanged size keeps the old pixels; only a real change clears them.
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    pixels_.assign(size_t(width) * height, 0);
}

Frame::Rgba Frame::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    std::uint32_t p = pixels_[size_t(y) * width_ + x];
    std::uint8_t a = p >> 24;
    if (a == 0) return {};
    // Rounded division by alpha: 0x40100000 has alpha 64 and red 16, which reads back as 64.
    auto un = [a](std::uint32_t c) { return static_cast<std::uint8_t>(std::min(255u, (c * 255 + a / 2) / a)); };
    return {un((p >> 16) & 255), un((p >> 8) & 255), un(p & 255), a};
}

bool Frame::SavePng(const std::string& path) const {
    // The surface borrows pixels_ without copying. If it cannot be made, cairo returns an error
    // surface, and the write reports that.
    cairo_surface_t* s = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(pixels_.data())), CAIRO_FORMAT_ARGB32, width_,
        height_, Stride());
    bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

bool Frame::LoadPng(const std::string& path, Frame& out) {
    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(png);
        return false;
    }
    int w = cairo_image_surface_get_width(png), h = cairo_image_surface_get_height(png);
    // Resize may keep old contents, hence the separate fill before painting.
    out.Resize(w, h);
    // Draw it over transparent pixels to get our layout whatever format the file had.
    std::fill(out.pixels_.begin(), out.pixels_.end(), 0u);
    cairo_surface_t* s = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(out.pixels_.data()),
                                                             CAIRO_FORMAT_ARGB32, w, h, out.Stride());
    cairo_t* cr = cairo_create(s);
    cairo_set_source_surface(cr, png, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    // Finishes pending drawing before the pixels are read directly.
    cairo_surface_flush(s);
    cairo_surface_destroy(s);
    cairo_surface_destroy(png);
    return true;
}

}  // namespace Tavrel::Platform
