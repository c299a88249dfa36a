#pragma once
// The engine's random source for game code. One generator for the process,
// seeded once (the headless runner seeds it from the script, so a run
// replays exactly); everything that would seed "from the clock" takes a seed
// from here instead.

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    static void Seed(std::uint32_t seed) { Generator().seed(seed); }
    // A whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) return minInclusive;
        return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(Generator());
    }
    // A float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive) {
        return std::uniform_real_distribution<float>(minInclusive, maxInclusive)(Generator());
    }
    // A seed for a generator of its own (what other code would take from the clock).
    static std::uint32_t NextSeed() { return static_cast<std::uint32_t>(Generator()()); }
    static std::mt19937& Generator() {
        static std::mt19937 generator(5489u);
        return generator;
    }
};

}  // namespace engine
