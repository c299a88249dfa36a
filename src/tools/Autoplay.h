#pragma once
// Plays levels through the real game the way a player would, guided by the
// solver's tap order: each tap is a pointer press and release on the screen
// point of the vehicle it means, and it waits for the game to settle before
// each one instead of trusting fixed delays, so a slow drive or a belt that
// has to come round never turns into a wrong tap.
//
//   engine::Scene& scene = ...;   // any scene the "GamePlay" builder may fill
//   Autoplay::Result r = Autoplay::PlayLevel(scene, 12, templates, seed);
//   if (!r.won) std::cerr << r.Line() << '\n';   // says why
//
// Before each tap it waits (game time) until the vehicle is present and
// standing where the solver expects it, a free open slot exists, nothing is
// driving, bumping or boarding, and the game's own sweep finds its way out
// clear. After the tap it checks the vehicle really left for a slot, and
// retries a few times before it gives the level up.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include <glm/glm.hpp>

#include "tools/LevelModel.h"

namespace CLI {
class App;
}
namespace engine {
class Scene;
}

class Autoplay {
public:
    struct Options {
        int from = 1;
        int to = 30;
        std::uint32_t seed = 1;
    };

    struct Result {
        int level = 0;
        bool won = false;
        int taps = 0;
        double gameSeconds = 0;
        double wallSeconds = 0;
        std::string reason;  // why a level was lost
        // How many times faster than real time the level ran.
        double speedUp() const { return wallSeconds > 0 ? gameSeconds / wallSeconds : 0; }
        std::string Line() const;
    };

    // Longest game time spent waiting for one tap's conditions; a belt needs
    // at most one loop for any entry to come round, far less than this.
    static constexpr double kWaitLimit = 180.0;
    // Longest game time from the last tap to the win.
    static constexpr double kFinishLimit = 120.0;
    static constexpr int kTapAttempts = 4;

    // Stores `level` as the player's level, (re)loads the game scene into
    // `scene` and plays the solver's solution. `seed` reseeds the game's
    // random sources first, so a run replays.
    static Result PlayLevel(engine::Scene& scene, int level, const LevelModel::Templates& templates,
                            std::uint32_t seed);

    // Every level from options.from to options.to: one line each on `out`,
    // then the totals. 0 when every level was won, 1 otherwise.
    static int Run(engine::Scene& scene, const Options& options, std::ostream& out, std::ostream& err);

    static void AddOptions(CLI::App& command, Options& options);

    // A data folder of this process's own under the temporary folder
    // ("curbside-autoplay-PID"), for a run that must not touch the player's.
    // Folders left by runs that were killed (their process is gone) are
    // removed first.
    static std::filesystem::path FreshDataDir();

    // Told of every tap as it is pressed (screen point, origin bottom-left),
    // so a run can be written down as a script that replays it exactly.
    using TapRecorder = std::function<void(glm::vec2 screen)>;
    static void SetTapRecorder(TapRecorder recorder) { s_recorder = std::move(recorder); }

private:
    friend class AutoplayDriverAccess;
    static inline TapRecorder s_recorder{};
};
