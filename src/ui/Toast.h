#pragma once

#include <string_view>

#include "ui/UIX.h"

namespace Tavrel::UI {

// A small message pill near the bottom of the effects layer that fades out by itself after 2.4 s;
// a new one pushes the older ones up. Never a touch target.
class Toast {
public:
    static constexpr float Bottom = 96;
    static constexpr float Step = 52;
    static constexpr float Life = 2.4f;

    // Nothing without a shell or with an empty text; the colour of the icon is Theme.Gold unless given.
    static void Show(std::string_view text, std::string_view icon = "sparkles", OptColor color = {});
};

}  // namespace Tavrel::UI
