/*
 * Plays levels with simple tap choosers, either on the LevelPlay model or in the real game scene.
 * WinShare repeats model plays and returns the share won; Play drives one level through
 * GameDriver, frame by frame, and fills an Autoplay result. Both gather the colours of the
 * vehicles that can go now and let Pick choose an index among them, so a strategy behaves alike in
 * model and game.
 */
#include "tools/StrategyPlayer.h"

#include <chrono>

#include <fmt/format.h>

#include "engine/Input.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "game/RandomSeeds.h"
#include "gameplay/BusMovement.h"
#include "gameplay/GameConstants.h"
#include "gameplay/GameController.h"
#include "scenes/GamePlayScene.h"
#include "tools/GameDriver.h"
#include "tools/LevelPlay.h"

namespace {

// Count must be at least 1, as count - 1 would wrap at 0. Callers rule out an empty list first.
std::size_t Any(std::size_t count, std::mt19937& random) {
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
}

// The player's own generator: apart from the game's, so the game's draws do
// not shift with the player's choices.
std::mt19937 PlayerRandom(std::uint32_t seed, int level, StrategyPlayer::Strategy strategy) {
    std::seed_seq sequence{seed, static_cast<std::uint32_t>(level), static_cast<std::uint32_t>(strategy)};
    return std::mt19937(sequence);
}

}  // namespace

// Returns an index into colours, which must not be empty. With colours 2, 5, 2 and head colour 2,
// Greedy draws between indexes 0 and 2; with head colour 7 nothing matches and it draws among all
// three, like any other strategy.
std::size_t StrategyPlayer::Pick(Strategy strategy, const std::vector<int>& colours, int headColor,
                                 std::mt19937& random) {
    if (strategy == Strategy::Greedy) {
        std::vector<std::size_t> matching;
        for (std::size_t i = 0; i < colours.size(); ++i)
            if (colours[i] == headColor) matching.push_back(i);
        if (!matching.empty()) return matching[Any(matching.size(), random)];
    }
    return Any(colours.size(), random);
}

double StrategyPlayer::WinShare(const LevelModel& model, Strategy strategy, int playouts, std::uint32_t seed) {
    if (playouts <= 0) return 0;
    std::mt19937 random(seed);
    int won = 0;
    std::vector<int> colours;
    for (int i = 0; i < playouts; ++i) {
        LevelPlay play(model);
        // A play stopped by the tap cap is still Playing, so it counts as not won.
        for (int taps = 0; play.outcome() == LevelPlay::Outcome::Playing && taps < kTapCap; ++taps) {
            const std::vector<LevelPlay::VehicleRef> choices = play.Tappable();
            if (choices.empty()) break;
            colours.clear();
            for (const auto& ref : choices) colours.push_back(play.VehicleOf(ref).color);
            play.Tap(choices[Pick(strategy, colours, play.headColor(), random)]);
        }
        if (play.outcome() == LevelPlay::Outcome::Won) ++won;
    }
    return static_cast<double>(won) / playouts;
}

Autoplay::Result StrategyPlayer::Play(engine::Scene& scene, int level, Strategy strategy, std::uint32_t seed) {
    Autoplay::Result result;
    result.level = level;
    const auto wallStart = std::chrono::steady_clock::now();
    GamePlayScene::Register();
    // Seeding and the Level preference come before the scene loads, so that loading already sees
    // them. The check after the first frame confirms that the requested level is the one running.
    RandomSeeds::SeedAll(seed + static_cast<std::uint32_t>(level));
    std::mt19937 random = PlayerRandom(seed, level, strategy);
    engine::Input::Reset();
    engine::Prefs::SetInt("Level", level);
    GameDriver game(scene);
    scene.LoadScene(GameConstants::SCENE_NAME_GAME_PLAY);
    const double gameStart = engine::Time::time();
    game.Frame();
    if (!GameController::Instance || GameController::Instance->GetGamePlayData().level != level) {
        result.reason = "the game scene did not start the level";
        return result;
    }

    std::vector<BusMovement*> choices;
    std::vector<int> colours;
    while (true) {
        // The condition also collects the choices: it stops on a win, or once the game is settled
        // with a free slot and a vehicle able to leave. When ready is true without a win, choices
        // is therefore fresh and not empty.
        const bool ready = game.RunUntil(
            [&] {
                if (game.won()) return true;
                if (!game.Settled() || !game.FreeSlot()) return false;
                choices = game.Leavable();
                return !choices.empty();
            },
            Autoplay::kWaitLimit);
        const double played = engine::Time::time() - gameStart;
        if (game.won()) break;
        // A loss is tested before the timeout, so a lost level reports the game's own reason and
        // not that no vehicle could leave.
        if (game.lost()) {
            result.reason = game.LostReason();
            break;
        }
        if (!ready) {
            result.reason = fmt::format("no vehicle could leave for {} s", Autoplay::kWaitLimit);
            break;
        }
        // Ends a play that goes on without a result, by taps made or by game time since the scene
        // was loaded.
        if (result.taps >= kTapCap || played >= kTimeCap) {
            result.reason = fmt::format("no end after {} taps and {:.0f} s", result.taps, played);
            break;
        }
        colours.clear();
        // A vehicle's id serves as its colour here and is compared with the head colour in Pick.
        for (const BusMovement* v : choices) colours.push_back(v->id);
        BusMovement* chosen = choices[Pick(strategy, colours, game.HeadColor(), random)];
        glm::vec2 point{0.0f};
        game.ScreenPointOn(*chosen, point);  // Leavable() found one
        game.TapAt(*chosen, point);
        ++result.taps;
    }
    // Each way out of the loop leads here, so losses and timeouts carry their times too.
    result.won = game.won();
    result.gameSeconds = engine::Time::time() - gameStart;
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return result;
}
