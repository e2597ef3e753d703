#pragma once

#include <cstdint>

#include "platform/TextEntry.h"

namespace Tavrel::Platform {

// The window's text prompt drawn over a frame: a dimmed screen, a panel with the title, the text
// (or the hint, in grey) with a caret, and the keys that answer it. Lines stand at the right for
// right-to-left. Drawn with cairo's own text, which neither joins nor reorders Arabic script.
class PromptOverlay {
public:
    // pixels: w x h premultiplied ARGB, rows top first.
    static void Draw(std::uint32_t* pixels, int w, int h, const TextEntry& entry);
};

}  // namespace Tavrel::Platform
