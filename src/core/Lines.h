#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/Line.h"

namespace Tavrel::Core {

// The mascot's line table: every line id with its pose and face.
class Lines {
public:
    // By id; Order keeps the table's own order.
    static const std::map<std::string, Line, std::less<>>& All();
    static const std::vector<std::string_view>& Order();
    // Null for an id the table lacks (the empty id included).
    static const Line* Get(std::string_view id);
};

}  // namespace Tavrel::Core
