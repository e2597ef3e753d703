/*
 * Maps a list of strings through a function into a new list of the same length; an empty input
 * gives an empty list.
 */
#include "ui/screens/SeqExt.h"

namespace Tavrel::UI {

std::vector<std::string> SeqExt::Select(std::span<const std::string> items,
                                        const std::function<std::string(const std::string&)>& f) {
    std::vector<std::string> out;
    out.reserve(items.size());
    for (const std::string& item : items) out.push_back(f(item));
    return out;
}

}  // namespace Tavrel::UI
