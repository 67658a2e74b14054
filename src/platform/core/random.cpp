/*
 * Draws uniform random numbers from one 64-bit Mersenne Twister shared by the whole process. Draws
 * and reseeding take the same mutex, so threads take turns on the generator.
 */
#include "platform/core/random.h"

#include <chrono>
#include <mutex>
#include <random>

namespace mj {
namespace {
std::mutex g_mutex;
std::mt19937_64& Gen() {
    static std::mt19937_64 gen(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return gen;
}
}  // namespace

void Random::Seed(std::uint64_t seed) {
    std::lock_guard lock(g_mutex);
    Gen().seed(seed);
}

void Random::SeedFromClock() {
    Seed(static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    std::lock_guard lock(g_mutex);
    // The distribution includes both ends, hence the minus one: Range(0, 3) yields 0, 1 or 2.
    return std::uniform_int_distribution<int>(min, maxExclusive - 1)(Gen());
}

float Random::Range(float min, float max) {
    if (max <= min) return min;
    std::lock_guard lock(g_mutex);
    return std::uniform_real_distribution<float>(min, max)(Gen());
}

float Random::value() { return Range(0.0f, 1.0f); }

}  // namespace mj
