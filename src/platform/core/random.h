// Uniform random numbers, seeded from the clock unless a seed is set.
#pragma once

#include <cstdint>

namespace mj {

class Random {
public:
    static void Seed(std::uint64_t seed);
    static void SeedFromClock();
    // Integer in [min, maxExclusive); min when the range is empty.
    static int Range(int min, int maxExclusive);
    // Float in [min, max].
    static float Range(float min, float max);
    static float value();  // [0, 1]
};

}  // namespace mj
