#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace Tavrel::UI {

// Small list helpers the screens share.
class SeqExt {
public:
    // f of each item, in order.
    static std::vector<std::string> Select(std::span<const std::string> items,
                                           const std::function<std::string(const std::string&)>& f);
};

}  // namespace Tavrel::UI
