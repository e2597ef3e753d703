#pragma once

#include <memory>
#include <string>

#include "platform/Texture.h"

namespace Tavrel::Platform {

// Draws SVG files into textures with librsvg.
class Svg {
public:
    // The file's own size in pixels (from its width and height, else its view box); false when
    // the file cannot be read.
    static bool Size(const std::string& file, double& width, double& height);
    // The file drawn to fit width x height pixels, centred, aspect kept. currentColor (the colour
    // the icon set draws its strokes in) becomes white, so a tint colours an icon exactly.
    // Null when the file cannot be read or drawn.
    static std::shared_ptr<Texture> Render(const std::string& file, int width, int height, std::string name);
};

}  // namespace Tavrel::Platform
