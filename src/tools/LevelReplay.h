#pragma once
// Replays levels' solutions through the real game inside the running
// process, for checks that must fail when the solver's model and the game
// disagree. It owns a scene of its own on the fixed clock and keeps the
// game's log lines off the console while it plays.
//
//   LevelReplay replay;
//   Autoplay::Result r = replay.Play(12, templates);
//
// The game reads and writes its preferences as it plays (the level, coins),
// so use it where no player's store is open.

#include <cstdint>
#include <memory>

#include "tools/Autoplay.h"
#include "tools/StrategyPlayer.h"

class LevelReplay {
public:
    static constexpr std::uint32_t kSeed = 1;

    LevelReplay();
    ~LevelReplay();
    LevelReplay(const LevelReplay&) = delete;
    LevelReplay& operator=(const LevelReplay&) = delete;

    Autoplay::Result Play(int level, const LevelModel::Templates& templates);
    // The level played by one of the simple players instead of the solver.
    Autoplay::Result Play(int level, StrategyPlayer::Strategy strategy, std::uint32_t seed);

private:
    std::unique_ptr<engine::Scene> scene_;
};
