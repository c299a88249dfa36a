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

#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Trace.h"
#include "engine/ui/EventSystem.h"
#include "gameplay/BusMovement.h"
#include "gameplay/BusParking.h"
#include "gameplay/Clicker.h"
#include "gameplay/GameConstants.h"
#include "gameplay/GameController.h"
#include "scenes/GamePlayScene.h"
#include "gameplay/Passenger.h"
#include "level/ConveyorBelt.h"
#include "level/LevelFile.h"
#include "level/LevelLayout.h"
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
constexpr float kBeltMargin = 1.0f;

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

// Trace lines the driver reacts to: the popups that end a play.
class PopupWatch {
public:
    PopupWatch() {
        sink_ = engine::Trace::Connect([this](const engine::Trace::Json& line) {
            if (line.value("type", "") != "popup" || line.value("action", "") != "show") return;
            const std::string name = line.value("name", "");
            if (name == "PopupOutOfSpace") outOfSpace = true;
        });
    }
    // The sink holds this watch: it may not move.
    PopupWatch(const PopupWatch&) = delete;
    PopupWatch& operator=(const PopupWatch&) = delete;

    bool outOfSpace = false;

private:
    engine::ScopedConnection sink_;
};

// The first error line the game logs during a play: the likeliest cause of a
// loss, so it goes into the reason.
class ErrorWatch {
public:
    ErrorWatch() {
        sink_ = engine::Log::Connect([this](engine::LogLevel level, std::string_view text) {
            if (level == engine::LogLevel::Error && first.empty()) first = std::string(text);
        });
    }
    // The sink holds this watch: it may not move.
    ErrorWatch(const ErrorWatch&) = delete;
    ErrorWatch& operator=(const ErrorWatch&) = delete;

    std::string first;

private:
    engine::ScopedConnection sink_;
};

}  // namespace

class AutoplayDriverAccess {
public:
    static const Autoplay::TapRecorder& Recorder() { return Autoplay::s_recorder; }
};

namespace {

class Driver {
public:
    Driver(engine::Scene& scene, const LevelModel& model) : scene_(scene), model_(model) {}

    // Empty when the tap was made and the vehicle left for a slot.
    std::string Tap(const LevelPlay::VehicleRef& ref) {
        for (int attempt = 0; attempt < Autoplay::kTapAttempts; ++attempt) {
            BusMovement* vehicle = nullptr;
            glm::vec2 point{0.0f};
            std::string why;
            const bool ready = RunUntil(
                [&] {
                    vehicle = Ready(ref, why);
                    return vehicle && ScreenPointOn(*vehicle, point);
                },
                Autoplay::kWaitLimit);
            if (lost()) return LostReason();
            if (!ready) {
                if (vehicle && why.empty()) why = "no screen point of it takes the tap";
                return fmt::format("{}: waited {} s, {}", Describe(ref), Autoplay::kWaitLimit, why);
            }
            if (const Autoplay::TapRecorder& record = AutoplayDriverAccess::Recorder()) record(point);
            engine::Input::PointerMoved(point);
            engine::Input::PointerPressed(point);
            Frame();
            engine::Input::PointerReleased(point);
            Frame();
            if (Driving(*vehicle)) return {};
            // A bump or a tap that went nowhere: let it settle and try again.
        }
        return fmt::format("{}: {} taps did not send it to a slot", Describe(ref), Autoplay::kTapAttempts);
    }

    // Runs until the play is won; empty on a win.
    std::string Finish() {
        RunUntil([this] { return won() || lost(); }, Autoplay::kFinishLimit);
        if (won()) return {};
        if (lost()) return LostReason();
        return fmt::format("every tap made, but no win within {} s", Autoplay::kFinishLimit);
    }

    bool won() const {
        const GameController* gc = GameController::Instance;
        // Not the win popup: level 3 asks for a rating before it.
        return gc && gc->GetGamePlayData().pass && gc->GetGamePlayData().isEndGame;
    }
    bool lost() const { return popups_.outOfSpace; }

    void Frame() { scene_.Step(scene_.fixedStep()); }

    bool RunUntil(const std::function<bool()>& done, double seconds) {
        const long frames = std::lround(seconds / scene_.fixedStep());
        for (long i = 0; i < frames; ++i) {
            if (done()) return true;
            if (lost()) return false;
            Frame();
        }
        return done();
    }

private:
    std::string LostReason() const {
        std::string text = "out of space";
        if (!errors_.first.empty()) text += fmt::format(" (first error: {})", errors_.first);
        return text;
    }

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

    static bool Driving(const BusMovement& v) {
        // A drive to a slot turns the collider off; a bump keeps it on.
        return v.IsEnteredParkingLot() || (v.IsMove() && v.boxCollider && !v.boxCollider->enabled());
    }

    static bool StandingStill(const BusMovement& v) {
        return v.gameObject().activeInHierarchy() && !v.IsMove() && !v.IsEnteredParkingLot() && v.boxCollider &&
               v.boxCollider->enabled();
    }

    // The tapped vehicle's sweep, as the vehicle makes it on a tap.
    static bool WayOutClear(const BusMovement& v) {
        const engine::Transform& t = v.transform();
        const glm::vec3 half = v.boxCollider->size() * t.lossyScale() * 0.5f;
        engine::RaycastHit hit;
        return !engine::Physics::BoxCast(t.position() + v.boxCollider->center(), half, t.forward(), hit, t.rotation(),
                                         BusMovement::kSweepDistance, GameLayer::Bus() | GameLayer::Obstacle());
    }

    // Every vehicle of the scene, active or not. Looking components up on
    // every object each frame would cost more than the frame itself, so the
    // list is made again only when objects were made or destroyed (a pool
    // grows; pools never destroy during a play).
    const std::vector<BusMovement*>& Vehicles() const {
        std::size_t objects = 0;
        scene_.ForEachObject([&objects](engine::GameObject&) { ++objects; });
        if (objects != objectCount_) {
            objectCount_ = objects;
            vehicles_.clear();
            scene_.ForEachObject([this](engine::GameObject& o) {
                if (auto* v = o.GetComponent<BusMovement>()) vehicles_.push_back(v);
            });
        }
        return vehicles_;
    }

    // Whether anything the next tap depends on is still under way: a drive,
    // a bump, a pull-out, a boarding, a head of the queue still walking up.
    bool Settled() const {
        const GameController* gc = GameController::Instance;
        if (!gc) return false;
        const GamePlayData& d = gc->GetGamePlayData();
        if (!d.isPlay || d.countPassengerMoveToBus != 0 || !gc->ListBusOut.empty()) return false;
        if (!d.queuePassenger.empty() && d.queuePassenger.front()->isMove) return false;
        for (const BusMovement* v : Vehicles())
            if (v->gameObject().activeInHierarchy() && v->IsMove()) return false;
        for (const BusParking* slot : const_cast<GamePlayData&>(d).Unlocked()) {
            // A full vehicle that has not begun to pull out yet.
            const BusMovement* v = slot->GetBusMovement();
            if (v && v->IsReady()) return false;
        }
        return true;
    }

    bool FreeSlot() const {
        const GamePlayData& d = GameController::Instance->gamePlayData();
        for (const BusParking* slot : d.Unlocked())
            if (!slot->ParkingSpaceIsTaken()) return true;
        return false;
    }

    BusMovement* FindStanding(glm::vec3 at, int color) const {
        for (BusMovement* v : Vehicles())
            if (v->id == color && StandingStill(*v) && SamePlace(v->transform().position(), at)) return v;
        return nullptr;
    }

    ConveyorBelt* RealBelt(const LevelModel::Belt& belt) const {
        ConveyorBelt* found = nullptr;
        scene_.ForEachObject([&](engine::GameObject& o) {
            if (found || !o.activeInHierarchy()) return;
            auto* b = o.GetComponent<ConveyorBelt>();
            if (b && b->pointSpawn1 && SamePlace(b->pointSpawn1->position(), {belt.entryX, 0, belt.z})) found = b;
        });
        return found;
    }

    BusMovement* FindOnBelt(const LevelPlay::VehicleRef& ref, int color, std::string& why) const {
        const LevelModel::Belt& belt = model_.belts[static_cast<std::size_t>(ref.group)];
        ConveyorBelt* real = RealBelt(belt);
        if (!real) {
            why = "its belt is not in the scene";
            return nullptr;
        }
        const float lo = std::max(belt.entryX, LotExit::kLeft + kBeltMargin);
        const float hi = std::min(belt.exitX, LotExit::kRight) - kBeltMargin;
        for (LevelVehicle* car : real->carsShow) {
            auto* v = dynamic_cast<BusMovement*>(car);
            if (!v || v->indexInConveyorBelt != ref.index || v->id != color || !StandingStill(*v)) continue;
            const float x = v->transform().position().x;
            if (x >= lo && x <= hi && WayOutClear(*v)) return v;
        }
        why = "it did not come round inside the lot with its way out clear";
        return nullptr;
    }

    // The vehicle the solver means, once the tap on it would do what the
    // solver assumed; null (with `why`) while it would not.
    BusMovement* Ready(const LevelPlay::VehicleRef& ref, std::string& why) const {
        why.clear();
        if (!Settled()) {
            why = "the game never settled";
            return nullptr;
        }
        if (!FreeSlot()) {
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
            else if (!WayOutClear(*v)) {
                why = "its way out is blocked in the game";
                v = nullptr;
            }
        }
        return v;
    }

    // A screen point whose ray meets this vehicle first and no UI: the top
    // face's centre usually, but a taller neighbour or a HUD button can
    // cover it, so a few points across the face are tried.
    bool ScreenPointOn(const BusMovement& v, glm::vec2& point) const {
        engine::Camera* camera = engine::Camera::main();
        if (!camera || !v.boxCollider) return false;
        const engine::BoxCollider::Bounds b = v.boxCollider->bounds();
        const int mask = GameLayer::Bus() | GameLayer::ElementGame() | GameLayer::Obstacle();
        engine::EventSystem* events = engine::EventSystem::current();
        // Centre first, then outwards; the far half first, as it sits
        // higher on the screen, away from the booster bar.
        static constexpr float kAcross[] = {0.0f, 0.45f, -0.45f, 0.9f, -0.9f};
        static constexpr float kAlong[] = {0.0f, 0.45f, 0.9f, -0.45f, -0.9f};
        for (float sz : kAlong)
            for (float sx : kAcross) {
            const glm::vec3 world{b.center.x + sx * b.extents.x, b.max().y, b.center.z + sz * b.extents.z};
            const glm::vec3 screen = camera->WorldToScreenPoint(world);
            const glm::vec2 p{screen.x, screen.y};
            if (screen.z <= 0 || p.x < 0 || p.y < 0 || p.x > static_cast<float>(engine::Screen::width()) ||
                p.y > static_cast<float>(engine::Screen::height()))
                continue;
            if (events && events->IsPointerOverUI(p)) continue;
            engine::RaycastHit hit;
            if (!engine::Physics::Raycast(camera->ScreenPointToRay(p), Clicker::kRayLength, mask, hit)) continue;
            if (!hit.collider || &hit.collider->gameObject() != &v.gameObject()) continue;
            point = p;
            return true;
            }
        return false;
    }

    engine::Scene& scene_;
    const LevelModel& model_;
    PopupWatch popups_;
    ErrorWatch errors_;
    mutable std::size_t objectCount_ = 0;
    mutable std::vector<BusMovement*> vehicles_;
};

struct Solved {
    LevelModel model;
    std::optional<LevelSolver::Solution> solution;
    std::string error;
};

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

    const auto wallStart = std::chrono::steady_clock::now();
    GamePlayScene::Register();
    RandomSeeds::SeedAll(seed + static_cast<std::uint32_t>(level));
    engine::Input::Reset();
    engine::Prefs::SetInt("Level", level);
    Driver driver(scene, solved.model);
    scene.LoadScene(GameConstants::SCENE_NAME_GAME_PLAY);
    const double gameStart = engine::Time::time();
    driver.Frame();
    if (!GameController::Instance || GameController::Instance->GetGamePlayData().level != level) {
        result.reason = "the game scene did not start the level";
        return result;
    }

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
    const int played = options.to - options.from + 1;
    out << fmt::format("{} levels played, {} won, {} lost; {:.1f} game seconds in {:.2f} wall seconds (x{:.0f})\n",
                       played, played - lost, lost, game, wall, wall > 0 ? game / wall : 0.0);
    return lost == 0 ? 0 : 1;
}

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
        if (fault != std::errc() || end != name.data() + name.size() || pid <= 0 || pid == ::getpid()) continue;
        // Signal 0 only asks whether the process is there.
        if (::kill(pid, 0) == 0 || errno != ESRCH) continue;
        std::error_code removal;
        fs::remove_all(it->path(), removal);
    }
    return temporary / (std::string(kPrefix) + std::to_string(::getpid()));
}

void Autoplay::AddOptions(CLI::App& command, Options& options) {
    // The shipped levels, as `levels check` and `levels solve` take them.
    const CLI::Range levels(LevelCommands::kFirstLevel, LevelCommands::kLastLevel);
    command.add_option("--from", options.from, "First level to play")->check(levels);
    command.add_option("--to", options.to, "Last level to play")->check(levels);
    command.add_option("--seed", options.seed, "Seed of the game's random sources");
}
