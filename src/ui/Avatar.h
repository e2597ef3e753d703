#pragma once

#include <array>
#include <string_view>

#include "platform/Object.h"
#include "platform/Rect.h"

namespace Tavrel::UI {

// A profile picture in a circle: one of the preset pictures, or a picture the service keeps at an
// https address, shown as a user icon until it has arrived (and for good when it cannot be had).
class Avatar {
public:
    static constexpr std::array<std::string_view, 8> Presets = {"a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8"};

    // The circle (size x size, named "Avatar") it adds under parent, with the picture clipped to it.
    static Platform::Object* Draw(Platform::Object* parent, std::string_view preset, std::string_view url, float size);
};

}  // namespace Tavrel::UI
