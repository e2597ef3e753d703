#include "rules/SeededRandom.h"

namespace Tavrel::Core {

SeededRandom::SeededRandom() {
    std::random_device rd;
    gen_.seed((std::uint64_t{rd()} << 32) ^ rd());
}

double SeededRandom::Double() {
    // The top 53 bits, so every value is a multiple of 2^-53 below 1.
    return static_cast<double>(gen_() >> 11) * 0x1.0p-53;
}

std::int32_t SeededRandom::Int(std::int32_t min, std::int32_t max) {
    if (max <= min) return min;
    std::uint64_t span = static_cast<std::uint64_t>(std::int64_t{max} - min);
    // Rejection keeps every value equally likely: draws from the incomplete last block are redrawn.
    std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t v;
    do v = gen_();
    while (v >= limit);
    return static_cast<std::int32_t>(min + static_cast<std::int64_t>(v % span));
}

}  // namespace Tavrel::Core
