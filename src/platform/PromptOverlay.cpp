/*
 * Paints a text prompt straight into a frame's pixels with cairo: a dark wash over the whole
 * picture, then a white panel, then the title, the entry box and the key hints from top to bottom.
 * All measures derive from the font size, which follows the frame's width. One running baseline
 * places the rows, so a change to a row's height must be matched in the panel height worked out
 * beforehand.
 */
#include "platform/PromptOverlay.h"

#include <algorithm>
#include <string>
#include <vector>

#include <cairo.h>

namespace Tavrel::Platform {

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out(1);
    for (char c : text) {
        if (c == '\n') out.emplace_back();
        else out.back() += c;
    }
    return out;
}

}  // namespace

void PromptOverlay::Draw(std::uint32_t* pixels, int w, int h, const TextEntry& entry) {
    cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels),
                                                                   CAIRO_FORMAT_ARGB32, w, h, w * 4);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.55);
    cairo_paint(cr);

    const PromptRequest& r = entry.Request();
    const double size = std::max(14, w / 26), line = size * 1.4, pad = size, margin = size * 1.5;
    std::vector<std::string> text = Lines(entry.Shown() + "|");
    const bool hint = entry.Value().empty() && !r.Hint.empty();
    if (hint) text = {"|" + r.Hint};
    // Drops lines from the front, because the caret stands at the end of the text and must stay in
    // view.
    if (text.size() > 6) text.erase(text.begin(), text.end() - 6);
    const std::string keys = std::string(r.Multiline ? "Ctrl+Enter" : "Enter") + ": " + (r.Ok.empty() ? "OK" : r.Ok) +
                             "    Esc: " + (r.Cancel.empty() ? "Cancel" : r.Cancel);
    const double panelW = w - 2 * margin;
    // The two extra lines are the title and the keys. With the sizes above, one line of text gives
    // 40 + 84 + 20 = 144.
    const double panelH = pad * 2 + line * static_cast<double>(text.size() + 2) + pad;
    const double top = std::max(margin, (h - panelH) / 3);

    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, margin, top, panelW, panelH);
    cairo_fill(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    auto show = [&](const std::string& s, double y, double grey) {
        cairo_text_extents_t ext;
        cairo_text_extents(cr, s.c_str(), &ext);
        // Right-to-left rows end at the inner right edge, so the text's advance is taken off to
        // find where it starts.
        double x = r.RightToLeft ? margin + panelW - pad - ext.x_advance : margin + pad;
        cairo_set_source_rgb(cr, grey, grey, grey);
        cairo_move_to(cr, x, y);
        cairo_show_text(cr, s.c_str());
    };
    double y = top + pad + size;
    show(r.Title, y, 0.1);
    y += line + pad / 2;
    cairo_set_source_rgb(cr, 0.93, 0.93, 0.95);
    cairo_rectangle(cr, margin + pad / 2, y - size - pad / 4, panelW - pad, line * static_cast<double>(text.size()) + pad / 2);
    cairo_fill(cr);
    for (const std::string& t : text) {
        show(t, y, hint ? 0.55 : 0.05);
        y += line;
    }
    show(keys, y + pad / 2, 0.45);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
}


}  // namespace Tavrel::Platform
