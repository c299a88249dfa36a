#pragma once
// Turns a solution into a headless play script: a tap on each vehicle where
// it stands (belt vehicles where their belt will have carried them), with
// waits long enough for the drive, the boarding and the pull-outs that
// follow, so every tap finds a free slot as the solver assumed.

#include <nlohmann/json.hpp>

#include "tools/LevelModel.h"
#include "tools/LevelSolver.h"

class LevelScript {
public:
    static nlohmann::ordered_json Build(int level, const LevelModel& model, const LevelSolver::Solution& solution);
};
