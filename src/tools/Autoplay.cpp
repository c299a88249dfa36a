/*
 * Plays levels on the running game by turning the solver's tap order into pointer taps. SolveLevel
 * reads a level's two text files, builds the model and solves it; PlayLevel then seeds, loads the
 * scene and hands each tap to Driver. Driver matches a model vehicle to a scene vehicle by
 * position or belt entry, while GameDriver steps frames and presses. Along this path an empty
 * string means success, and any other text becomes the reason that Result::Line prints. Run
 * repeats this over a range and turns the losses into an exit code.
 */
#include "tools/Autoplay.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <optional>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "gameplay/BusMovement.h"
#include "gameplay/GameConstants.h"
#include "gameplay/GameController.h"
#include "scenes/GamePlayScene.h"
#include "level/ConveyorBelt.h"
#include "level/LevelFile.h"
#include "level/LevelLayout.h"
#include "tools/GameDriver.h"
#include "tools/LevelCommands.h"
#include "tools/LevelSolver.h"
#include "tools/LotExit.h"
#include "game/RandomSeeds.h"

namespace {

// Real positions come from the same level units as the model's, so a
// vehicle that never moved matches to float rounding.
constexpr float kSamePlace = 0.02f;
// A belt vehicle is tapped only this far inside the lot's side edges, so
// that its whole box stands on ground the exit rule treats as the lot.
constexpr float kBeltTapMargin = 1.0f;

// Does no bounds check, so `ref` must come from a solution of this same model. For a lot vehicle
// `group` is ignored. The returned reference lives only as long as the model.
const LevelModel::Vehicle& VehicleOf(const LevelModel& m, const LevelPlay::VehicleRef& ref) {
    const auto group = static_cast<std::size_t>(ref.group), index = static_cast<std::size_t>(ref.index);
    switch (ref.source) {
        case LevelPlay::Source::Lot: return m.lot[index];
        case LevelPlay::Source::Garage: return m.garages[group].cars[index];
        case LevelPlay::Source::Belt:
        default: return m.belts[group].cars[index];
    }
}

bool SamePlace(glm::vec3 a, glm::vec3 b) {
    return std::fabs(a.x - b.x) < kSamePlace && std::fabs(a.z - b.z) < kSamePlace;
}

// The solver's taps on the game: each names a vehicle of the model, found in
// the scene by where it stands (or which belt entry it is).
class Driver {
public:
    // Scene and model are kept as references, so both must outlive the driver.
    Driver(engine::Scene& scene, const LevelModel& model) : game_(scene), scene_(scene), model_(model) {}

    // Empty when the tap was made and the vehicle left for a slot.
    std::string Tap(const LevelPlay::VehicleRef& ref) {
        // Each attempt waits afresh for up to kWaitLimit, so a vehicle that keeps refusing can use
        // 4 x 180 = 720 game seconds of waiting. A wait that runs out ends the tap at once,
        // without using the attempts left.
        for (int attempt = 0; attempt < Autoplay::kTapAttempts; ++attempt) {
            BusMovement* vehicle = nullptr;
            glm::vec2 point{0.0f};
            std::string why;
            const bool ready = game_.RunUntil(
                [&] {
                    // Asked again on each frame, because the vehicle and its screen point can
                    // change while the game runs. `vehicle` and `why` therefore hold the state of
                    // the last check when the wait ends.
                    vehicle = Ready(ref, why);
                    return vehicle && game_.ScreenPointOn(*vehicle, point);
                },
                Autoplay::kWaitLimit);
            // Comes before the `ready` test, so a lost play is reported as such and not as a wait
            // that ran out.
            if (game_.lost()) return game_.LostReason();
            if (!ready) {
                // Ready leaves `why` empty only when it returns a vehicle, so this case means that
                // ScreenPointOn was what failed.
                if (vehicle && why.empty()) why = "no screen point of it takes the tap";
                return fmt::format("{}: waited {} s, {}", Describe(ref), Autoplay::kWaitLimit, why);
            }
            if (game_.TapAt(*vehicle, point)) return {};
            // A bump or a tap that went nowhere: let it settle and try again.
        }
        return fmt::format("{}: {} taps did not send it to a slot", Describe(ref), Autoplay::kTapAttempts);
    }

    // Runs until the play is won; empty on a win.
    std::string Finish() {
        // The wait also stops on a loss, to avoid running out the whole limit. A win is tested
        // first afterwards, so a play that reports both counts as won.
        game_.RunUntil([this] { return game_.won() || game_.lost(); }, Autoplay::kFinishLimit);
        if (game_.won()) return {};
        if (game_.lost()) return game_.LostReason();
        return fmt::format("every tap made, but no win within {} s", Autoplay::kFinishLimit);
    }

    void Frame() { game_.Frame(); }

private:
    // Uses the model's data, not the scene's, so it can name a vehicle that was never found in the
    // game.
    std::string Describe(const LevelPlay::VehicleRef& ref) const {
        const LevelModel::Vehicle& v = VehicleOf(model_, ref);
        switch (ref.source) {
            case LevelPlay::Source::Lot:
                return fmt::format("lot vehicle {} (colour {}) at ({:.2f}, {:.2f})", ref.index, v.color, v.position.x,
                                   v.position.z);
            case LevelPlay::Source::Garage:
                return fmt::format("garage {} vehicle {} (colour {})", ref.group, ref.index, v.color);
            case LevelPlay::Source::Belt:
            default: return fmt::format("belt {} entry {} (colour {})", ref.group, ref.index, v.color);
        }
    }

    // Colour must match as well as place, and a vehicle that is driving or bumping is passed over
    // even if it is at the right spot.
    BusMovement* FindStanding(glm::vec3 at, int color) const {
        for (BusMovement* v : game_.Vehicles())
            if (v->id == color && GameDriver::StandingStill(*v) && SamePlace(v->transform().position(), at)) return v;
        return nullptr;
    }

    // Belts are told apart by where their spawn point lies, compared with the model's entry point.
    // ForEachObject cannot be stopped from inside, so once one is found the remaining objects are
    // skipped by the `found` test.
    ConveyorBelt* RealBelt(const LevelModel::Belt& belt) const {
        ConveyorBelt* found = nullptr;
        scene_.ForEachObject([&](engine::GameObject& o) {
            if (found || !o.activeInHierarchy()) return;
            auto* b = o.GetComponent<ConveyorBelt>();
            if (b && b->pointSpawn1 && SamePlace(b->pointSpawn1->position(), {belt.entryX, 0, belt.z})) found = b;
        });
        return found;
    }

    // Returns null until the wanted entry is in the tappable stretch with a clear way out. Tap's
    // wait calls it each frame, so a null here usually just means "not yet".
    BusMovement* FindOnBelt(const LevelPlay::VehicleRef& ref, int color, std::string& why) const {
        const LevelModel::Belt& belt = model_.belts[static_cast<std::size_t>(ref.group)];
        ConveyorBelt* real = RealBelt(belt);
        if (!real) {
            why = "its belt is not in the scene";
            return nullptr;
        }
        // The later of two starts wins: a belt entering left of the lot is usable from kLeft + 1,
        // one entering further right than that from its own entryX.
        const float lo = std::max(belt.entryX, LotExit::kLeft + kBeltTapMargin);
        const float hi = std::min(belt.exitX, LotExit::kRight) - kBeltTapMargin;
        for (LevelVehicle* car : real->carsShow) {
            auto* v = dynamic_cast<BusMovement*>(car);
            // Entries can share a colour, so the belt index decides which one is meant; the colour
            // then confirms that model and game agree on it.
            if (!v || v->indexInConveyorBelt != ref.index || v->id != color || !GameDriver::StandingStill(*v)) continue;
            const float x = v->transform().position().x;
            if (x >= lo && x <= hi && GameDriver::WayOutClear(*v)) return v;
        }
        why = "it did not come round inside the lot with its way out clear";
        return nullptr;
    }

    // The vehicle the solver means, once the tap on it would do what the
    // solver assumed; null (with `why`) while it would not.
    BusMovement* Ready(const LevelPlay::VehicleRef& ref, std::string& why) const {
        // Cleared on every call, so a reason from an earlier frame cannot survive into a success
        // or hide the present obstacle. Only the first unmet condition is named.
        why.clear();
        if (!game_.Settled()) {
            why = "the game never settled";
            return nullptr;
        }
        if (!game_.FreeSlot()) {
            why = "no open slot came free";
            return nullptr;
        }
        const LevelModel::Vehicle& m = VehicleOf(model_, ref);
        BusMovement* v = nullptr;
        if (ref.source == LevelPlay::Source::Belt) {
            v = FindOnBelt(ref, m.color, why);
        } else {
            v = FindStanding(m.position, m.color);
            if (!v) why = "it is not standing where the solver expects it";
            else if (!GameDriver::WayOutClear(*v)) {
                why = "its way out is blocked in the game";
                // Without this the caller would take the blocked vehicle as ready and tap it.
                v = nullptr;
            }
        }
        return v;
    }

    GameDriver game_;
    engine::Scene& scene_;
    const LevelModel& model_;
};

// `error` is set exactly when `solution` is empty. The model travels with the solution because the
// taps are only indices into it.
struct Solved {
    LevelModel model;
    std::optional<LevelSolver::Solution> solution;
    std::string error;
};

// Every failure comes back in `error`, with no solution. If both files are missing or both fail to
// parse, the level file is the one named.
Solved SolveLevel(int level, const LevelModel::Templates& templates) {
    Solved s;
    const std::string filePath = "Jsons/Level" + std::to_string(level);
    const std::string layoutPath = LevelLayout::kPath + std::to_string(level);
    std::optional<std::string> text = engine::Resources::LoadText(filePath);
    std::optional<std::string> layoutText = engine::Resources::LoadText(layoutPath);
    if (!text || !layoutText) {
        s.error = fmt::format("{} is missing", !text ? filePath : layoutPath);
        return s;
    }
    std::optional<LevelDataWrapper> file = LevelFile::Parse(*text, true);
    std::optional<LevelLayout> layout = LevelLayout::Parse(*layoutText);
    if (!file || !layout) {
        s.error = fmt::format("{} does not map", !file ? filePath : layoutPath);
        return s;
    }
    s.model = LevelModel::Build(*file, *layout, templates);
    s.solution = LevelSolver::Solve(s.model);
    if (!s.solution) s.error = "the solver finds no winning tap order";
    return s;
}

}  // namespace

// A win shows the speed, a loss the reason. For example, 90 game seconds in 0.5 wall seconds
// prints as x180.
std::string Autoplay::Result::Line() const {
    if (won)
        return fmt::format("Level {}: won  taps {}  game {:.1f} s  wall {:.3f} s  x{:.0f} real time", level, taps,
                           gameSeconds, wallSeconds, speedUp());
    return fmt::format("Level {}: lost  taps {}  game {:.1f} s  {}", level, taps, gameSeconds, reason);
}

Autoplay::Result Autoplay::PlayLevel(engine::Scene& scene, int level, const LevelModel::Templates& templates,
                                     std::uint32_t seed) {
    Result result;
    result.level = level;
    const Solved solved = SolveLevel(level, templates);
    if (!solved.solution) {
        result.reason = solved.error;
        return result;
    }

    // Started after solving, so wallSeconds covers loading and playing but not the solver's time.
    const auto wallStart = std::chrono::steady_clock::now();
    GamePlayScene::Register();
    // The level is added so that its seed does not depend on which levels ran before: with seed 1,
    // level 12 gets 13 whether it is played alone or in a range.
    RandomSeeds::SeedAll(seed + static_cast<std::uint32_t>(level));
    engine::Input::Reset();
    engine::Prefs::SetInt("Level", level);
    // Built before the scene loads, so the log listener that GameDriver connects in its
    // constructor is already there for errors raised during loading.
    Driver driver(scene, solved.model);
    scene.LoadScene(GameConstants::SCENE_NAME_GAME_PLAY);
    const double gameStart = engine::Time::time();
    driver.Frame();
    // A frame is stepped first, then this confirms that the stored level is the one in play;
    // otherwise the taps would be aimed at another layout.
    if (!GameController::Instance || GameController::Instance->GetGamePlayData().level != level) {
        result.reason = "the game scene did not start the level";
        return result;
    }

    // Later taps assume the earlier ones happened, so the first failure ends the level. `taps`
    // counts only those that sent a vehicle off.
    for (const LevelPlay::VehicleRef& ref : solved.solution->taps) {
        result.reason = driver.Tap(ref);
        if (!result.reason.empty()) break;
        ++result.taps;
    }
    if (result.reason.empty()) result.reason = driver.Finish();
    result.won = result.reason.empty();
    result.gameSeconds = engine::Time::time() - gameStart;
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return result;
}

int Autoplay::Run(engine::Scene& scene, const Options& options, std::ostream& out, std::ostream& err) {
    // AddOptions checks each bound alone, so a reversed pair such as 9 to 5 is caught only here.
    // Exit code 2 keeps bad arguments apart from 1, a lost level.
    if (options.from < 1 || options.to < options.from) {
        err << fmt::format("autoplay: --from {} --to {} is not a range of levels\n", options.from, options.to);
        return 2;
    }
    const LevelModel::Templates templates = LevelModel::Templates::Load();
    // The game's own info lines would bury the one line per level.
    engine::Log::SetConsoleEnabled(false);
    int lost = 0;
    double game = 0, wall = 0;
    for (int level = options.from; level <= options.to; ++level) {
        const Result r = PlayLevel(scene, level, templates, options.seed);
        (r.won ? out : err) << r.Line() << '\n';
        if (!r.won) ++lost;
        game += r.gameSeconds;
        wall += r.wallSeconds;
    }
    engine::Log::SetConsoleEnabled(true);
    // Both ends count: 3 to 7 is 5 levels. The total wall time stays 0 if every level fails before
    // its clock starts, hence the guard on the division.
    const int played = options.to - options.from + 1;
    out << fmt::format("{} levels played, {} won, {} lost; {:.1f} game seconds in {:.2f} wall seconds (x{:.0f})\n",
                       played, played - lost, lost, game, wall, wall > 0 ? game / wall : 0.0);
    return lost == 0 ? 0 : 1;
}

// Returns the path without creating the folder.
std::filesystem::path Autoplay::FreshDataDir() {
    namespace fs = std::filesystem;
    static constexpr std::string_view kPrefix = "curbside-autoplay-";
    std::error_code ec;
    const fs::path temporary = fs::temp_directory_path(ec);
    for (fs::directory_iterator it(temporary, ec), last; !ec && it != last; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= kPrefix.size() || name.compare(0, kPrefix.size(), kPrefix) != 0) continue;
        int pid = 0;
        const char* digits = name.data() + kPrefix.size();
        const auto [end, fault] = std::from_chars(digits, name.data() + name.size(), pid);
        // The whole rest of the name must be a positive number, so "curbside-autoplay-12x" is left
        // alone. Zero and negatives must be refused because kill would address process groups with
        // them.
        if (fault != std::errc() || end != name.data() + name.size() || pid <= 0 || pid == ::getpid()) continue;
        // Signal 0 only asks whether the process is there.
        if (::kill(pid, 0) == 0 || errno != ESRCH) continue;
        // Reached only on ESRCH. Another errno, such as EPERM for another user's live process,
        // keeps the folder. A failed removal is ignored and the sweep goes on.
        std::error_code removal;
        fs::remove_all(it->path(), removal);
    }
    return temporary / (std::string(kPrefix) + std::to_string(::getpid()));
}

void Autoplay::AddOptions(CLI::App& command, Options& options) {
    // The shipped levels, as `levels check` and `levels solve` take them.
    const CLI::Range levels(LevelCommands::kFirstLevel, LevelCommands::kLastLevel);
    // CLI11 writes through these references when it parses, so `options` must outlive the parse.
    // An option not given keeps its default.
    command.add_option("--from", options.from, "First level to play")->check(levels);
    command.add_option("--to", options.to, "Last level to play")->check(levels);
    command.add_option("--seed", options.seed, "Seed of the game's random sources");
}
