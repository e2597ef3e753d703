#pragma once

#include <cstdint>
#include <random>

#include "rules/Random.h"

namespace Tavrel::Core {

// The engine's generator: the same seed gives the same draws on every platform (the draws are
// made here, not by the standard library's distributions, whose results vary between libraries).
class SeededRandom : public Random {
public:
    // Seeded from the system's entropy source.
    SeededRandom();
    explicit SeededRandom(std::uint64_t seed) : gen_(seed) {}

    double Double() override;
    std::int32_t Int(std::int32_t min, std::int32_t max) override;

private:
    std::mt19937_64 gen_;
};

}  // namespace Tavrel::Core
