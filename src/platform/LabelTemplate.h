#pragma once

#include <string>
#include <vector>

namespace Tavrel::Platform {

// A label template as the loader reads it: which font resources (below "Fonts/") a text
// component made from it starts with. The text component builds the label from this.
struct LabelTemplate {
    std::string Name;  // the resource path it was loaded by
    std::string Font;
    std::vector<std::string> Fallbacks;
};

}  // namespace Tavrel::Platform
