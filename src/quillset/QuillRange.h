#pragma once

#include <cstdint>
#include <initializer_list>

namespace Quillset {

// An inclusive range of code points, as the character tables list them.
struct QuillRange {
    std::int32_t First, Last;
};

template <class Ranges>
constexpr bool InRanges(std::int32_t c, const Ranges& ranges) {
    for (const QuillRange& r : ranges)
        if (c >= r.First && c <= r.Last) return true;
    return false;
}

constexpr bool InRanges(std::int32_t c, std::initializer_list<QuillRange> ranges) {
    return InRanges<std::initializer_list<QuillRange>>(c, ranges);
}

}  // namespace Quillset
