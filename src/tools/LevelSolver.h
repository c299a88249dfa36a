#pragma once
// Proves a level winnable without boosters: a depth-first search over tap
// orders under LevelPlay's rules, remembering states already shown to lose.
// Taps that let the head of the queue board are tried first, which finds a
// win at once on most levels.
//
// Difficulty: the share of random tap orders (each tap picked evenly among the
// vehicles that would reach a slot) that run out of space or get stuck.

#include <cstdint>
#include <optional>
#include <vector>

#include "tools/LevelPlay.h"

class LevelSolver {
public:
    struct Solution {
        std::vector<LevelPlay::VehicleRef> taps;
        std::size_t statesSeen = 0;
    };

    // Nothing when no tap order wins or the search gives up after `stateLimit` states.
    static std::optional<Solution> Solve(const LevelModel& model, std::size_t stateLimit = 2'000'000);
    static double RandomFailShare(const LevelModel& model, int playouts, std::uint32_t seed);
};
