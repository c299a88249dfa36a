#pragma once
// Two simple players that measure how much a level asks of planning: the
// greedy one taps a vehicle of the head passenger's colour that can leave,
// else any vehicle that can leave; the random one taps any that can leave.
// Both pick evenly among equals from a seeded generator, so a seed replays.
//
// They play either the level's model (fast: what the designer searches
// with) or the real game through its input path, closed loop: each choice is
// made from the scene as it stands once the play has settled.
//
//   double share = StrategyPlayer::WinShare(model, StrategyPlayer::Strategy::Greedy, 400, 13);
//   Autoplay::Result r = StrategyPlayer::Play(scene, 13, StrategyPlayer::Strategy::Greedy, seed);
//
// A play that has not ended after kTapCap taps or kTimeCap game seconds, or
// in which no vehicle could leave for Autoplay::kWaitLimit, counts as lost.

#include <cstddef>
#include <cstdint>
#include <random>
#include <string_view>
#include <vector>

#include "tools/Autoplay.h"
#include "tools/LevelModel.h"

class StrategyPlayer {
public:
    enum class Strategy { Greedy, Random };

    static constexpr int kTapCap = 200;
    static constexpr double kTimeCap = 900.0;

    static std::string_view Name(Strategy strategy) { return strategy == Strategy::Greedy ? "greedy" : "random"; }

    // Index into `colours` (one per vehicle that can leave; not empty) of
    // the one to tap while the head passenger is of `headColor`.
    static std::size_t Pick(Strategy strategy, const std::vector<int>& colours, int headColor, std::mt19937& random);

    // The share of `playouts` games over the model this player wins.
    static double WinShare(const LevelModel& model, Strategy strategy, int playouts, std::uint32_t seed);

    // Stores `level` as the player's level, loads the game scene into
    // `scene` and plays it to a win or a loss. `seed` reseeds the game's
    // random sources and the player's own.
    static Autoplay::Result Play(engine::Scene& scene, int level, Strategy strategy, std::uint32_t seed);
};
