// The game in full play: the real "GamePlay" scene on the fixed clock, its
// taps sent through the real input path.
//
// - BM_GameplayFrame: one frame of level 29 (the busiest of the belt levels:
//   25 vehicles with its two garages and its belt) while the belt moves,
//   the queue walks and vehicles drive. Google Benchmark's time is the mean
//   over frames; "median_us" and "p90_us" are over the single frames, since
//   a frame that starts a drive costs more than one that only moves things.
// - BM_GameplayFrameAllocations: heap allocations per frame once the level
//   has been played once ("allocs/frame"; the target is 0; malloc counts
//   as well as operator new), for every level; a level whose run does not
//   play fails. With CURBSIDE_ALLOCATION_SITES=1 it also prints the call
//   stacks of whatever still allocates.
// - BM_PlayGameLevel29: the real start of level 29, and of it with its
//   vehicles doubled.
// - BM_ResidentMemoryAfterTenLevels: memory after a session of ten levels.
// - BM_AutoplayLevel and BM_ScriptedWinLevel1: whole levels won headless;
//   "game_s_per_wall_s" is how many times faster than real time that is.
//
// No trace sink is attached: with one, every trace line is built and
// written, which is what a traced run costs, not what the game costs.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "AllocationCounter.h"
#include "app/GameHost.h"
#include "app/HeadlessRunner.h"
#include "app/PlayScript.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Prefs.h"
#include "engine/RaycastHit.h"
#include "engine/Time.h"
#include "gameplay/BusMovement.h"
#include "game/EventDispatcher.h"
#include "gameplay/GameConstants.h"
#include "gameplay/GameController.h"
#include "gameplay/GamePlayData.h"
#include "level/LevelManager.h"
#include "tools/Autoplay.h"
#include "tools/LevelModel.h"
#include "ui/screens/PopupContinue.h"
#include "ui/screens/PopupRate.h"
#include "ui/screens/PopupWin.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kBusiestLevel = 29;
constexpr std::uint32_t kSeed = 29;
// A play still going after ten minutes is stuck; it counts as over.
constexpr long kMaxFramesPerPlay = 60L * 60 * 10;

fs::path ScratchDataDir(const char* what) {
    return fs::temp_directory_path() / ("curbside-bench-" + std::string(what) + "-" + std::to_string(::getpid()));
}

// Plays one level again and again in the same game scene, the way a player
// replays it: the pools, popups and routine frames made by the first play
// are there for the next.
//
// It plays greedily from what it sees, through the real input path: when
// no vehicle is on its way to a slot and a slot is free, it taps a vehicle
// whose way out is clear and whose colour the queue needs soonest, or one
// that stands in the way of the colour at the head. The last free slot is
// kept for the head's colour for a while. The choice is made between
// frames, so the frames measured are the game's alone. (It wins level 29
// most times; a lost play simply starts again.)
class LevelDriver {
public:
    LevelDriver(int level, std::uint32_t seed, std::vector<fs::path> overlays = {})
        : level_(level), dataDir_(ScratchDataDir("frame")) {
        engine::Log::SetConsoleEnabled(false);
        fs::remove_all(dataDir_);
        InstallGameSubsystems();
        GameHostOptions options;
        options.dataDir = dataDir_;
        options.assetOverlays = std::move(overlays);
        host_ = std::make_unique<GameHost>(std::move(options));
        host_->Open();
        engine::Prefs::SetInt("Level", level_);
        host_->Start(seed);
        host_->Frame();  // the first frame starts the play and shows the HUD
    }
    ~LevelDriver() {
        host_.reset();
        std::error_code ec;
        fs::remove_all(dataDir_, ec);
        engine::Log::SetConsoleEnabled(true);
    }
    LevelDriver(const LevelDriver&) = delete;
    LevelDriver& operator=(const LevelDriver&) = delete;

    bool ready() const { return GameController::Instance != nullptr; }
    // Over: won, or out of space with the continue offer up (the driver
    // never pays to continue).
    bool ended() const {
        const GamePlayData& d = GameController::Instance->gamePlayData();
        if (d.isEndGame || frame_ > kMaxFramesPerPlay) return true;
        PopupContinue* offer = PopupContinue::Instance();
        return offer && offer->gameObject().activeInHierarchy();
    }
    bool won() const { return GameController::Instance->gamePlayData().pass; }

    // Input for the next frame; call before each Step.
    void Prepare() {
        if (releasePending_) {
            engine::Input::PointerReleased(tapAt_);
            releasePending_ = false;
            settleFrames_ = kSettleFrames;
            return;
        }
        if (settleFrames_ > 0) {
            --settleFrames_;
            return;
        }
        if (BusMovement* v = Choose()) Tap(*v);
    }
    void Step() {
        host_->Frame();
        ++frame_;
    }
    void Frame() {
        Prepare();
        Step();
    }
    // Runs the current play to its end.
    void Finish() {
        while (!ended()) Frame();
    }

    engine::Scene& scene() { return host_->scene(); }
    void SetLevel(int level) { level_ = level; }

    // Puts the result popups away and starts the level afresh, as a replay
    // does; the stored level is set back first, since a win moved it on.
    void Restart() {
        EndPlay();
        StartPlay();
    }
    void EndPlay() {
        if (GameController::Instance->gamePlayData().isPlay)
            GameDevelopmentKit::Scripts::EventDispatcher::Instance()->PostEvent(
                GameDevelopmentKit::Scripts::EventID::EndGame);
        // Closing one popup may open the next (the rate popup hands over to
        // the win popup), so close until none is left.
        for (int round = 0; round < 4 && CloseResultPopups(); ++round)
            for (int i = 0; i < 30; ++i) host_->Frame();  // the popups' fade-out
        engine::Prefs::SetInt("Level", level_);
    }
    // The real start of a play: the event the play button and every replay send.
    void StartPlay() {
        GameDevelopmentKit::Scripts::EventDispatcher::Instance()->PostEvent(
            GameDevelopmentKit::Scripts::EventID::PlayGame);
        frame_ = 0;
        tapsThisPlay_ = 0;
        releasePending_ = false;
        settleFrames_ = 0;
        idleFrames_ = 0;
    }

    // Taps since the current play started: a play that ends without one
    // never really ran (a popup left open, a level that did not load).
    long tapsThisPlay() const { return tapsThisPlay_; }

private:
    static constexpr int kSettleFrames = 12;

    static bool CloseIfOpen(GameDevelopmentKit::Scripts::BaseBox* popup) {
        if (!popup || !popup->gameObject().activeInHierarchy()) return false;
        popup->Close();
        return true;
    }
    bool CloseResultPopups() {
        bool closed = CloseIfOpen(PopupRate::Instance());
        closed |= CloseIfOpen(PopupWin::Instance());
        closed |= CloseIfOpen(PopupContinue::Instance());
        return closed;
    }
    static constexpr int kPatienceFrames = 5 * 60;

    BusMovement* Choose() {
        const GamePlayData& d = GameController::Instance->gamePlayData();
        if (!d.isPlay || !d.busParkingsUnlock || d.countParkingBusy >= static_cast<int>(d.Unlocked().size()))
            return nullptr;
        standing_.clear();
        std::fill(seatsFree_.begin(), seatsFree_.end(), 0);
        bool onTheWay = false;
        host_->scene().ForEachObject([&](engine::GameObject& o) {
            if (!o.activeInHierarchy()) return;
            auto* v = o.GetComponent<BusMovement>();
            if (!v) return;
            if (v->isEnteredParkingLot) {
                if (v->id >= 0 && v->id < kColors) seatsFree_[static_cast<std::size_t>(v->id)] += v->TotalEmptySeat();
                return;
            }
            if (v->isMove) onTheWay = true;
            else standing_.push_back(v);
        });
        if (onTheWay || standing_.empty()) return nullptr;

        const std::size_t head = FirstUnseated(d, -1);
        const int headColor = head < d.Colors().size() ? d.Colors()[head] : -1;
        const int freeSlots = static_cast<int>(d.Unlocked().size()) - d.countParkingBusy;

        BusMovement* best = nullptr;
        std::size_t bestAt = SIZE_MAX;
        for (BusMovement* v : standing_) {
            if (BlockerOf(*v) != v) continue;
            const std::size_t at = FirstUnseated(d, v->id);
            if (!best || at < bestAt) {
                best = v;
                bestAt = at;
            }
        }
        BusMovement* choice = nullptr;
        if (best && bestAt == head) {
            choice = best;
        } else if (BusMovement* opener = OpenerFor(headColor); opener && freeSlots > 1) {
            choice = opener;  // clears the way of a vehicle the head needs
        } else if (best && bestAt != SIZE_MAX && freeSlots > 1) {
            choice = best;
        }
        // The last free slot goes only to the colour at the head; after a
        // long wait (a belt or garage may still bring it) the driver takes
        // what there is.
        if (!choice && ++idleFrames_ >= kPatienceFrames) choice = best;
        if (choice) idleFrames_ = 0;
        return choice;
    }

    // Index in the line of the first passenger of `color` (any colour for
    // -1) whom the seats already parked cannot take.
    std::size_t FirstUnseated(const GamePlayData& d, int color) {
        std::copy(seatsFree_.begin(), seatsFree_.end(), seatsLeft_.begin());
        const std::vector<int>& line = d.Colors();
        for (std::size_t i = 0; i < line.size(); ++i) {
            const int c = line[i];
            if (c >= 0 && c < kColors && seatsLeft_[static_cast<std::size_t>(c)] > 0) {
                --seatsLeft_[static_cast<std::size_t>(c)];
                continue;
            }
            if (color < 0 || c == color) return i;
        }
        return SIZE_MAX;
    }

    // A standing vehicle whose way out is clear and which stands in the way
    // of one of `color`, directly or through a short chain of blockers.
    BusMovement* OpenerFor(int color) {
        for (BusMovement* v : standing_) {
            if (v->id != color) continue;
            BusMovement* at = v;
            for (int depth = 0; depth < 4; ++depth) {
                BusMovement* blocker = BlockerOf(*at);
                if (!blocker) break;  // a wall or a garage: nothing to move
                if (blocker == at) {
                    if (at != v) return at;
                    break;
                }
                at = blocker;
            }
        }
        return nullptr;
    }

    // The vehicle's own sweep, as a tap makes it: the vehicle itself when
    // its way is clear, the vehicle it would bump into, or null for any
    // other obstacle.
    static BusMovement* BlockerOf(BusMovement& v) {
        if (!v.boxCollider) return nullptr;
        const engine::Transform& t = v.transform();
        engine::RaycastHit hit;
        if (!engine::Physics::BoxCast(t.position() + v.boxCollider->center(),
                                      v.boxCollider->size() * t.lossyScale() * 0.5f, t.forward(), hit, t.rotation(),
                                      BusMovement::kSweepDistance, GameLayer::Bus() | GameLayer::Obstacle()))
            return &v;
        return hit.collider ? hit.collider->gameObject().GetComponent<BusMovement>() : nullptr;
    }

    void Tap(BusMovement& v) {
        glm::vec3 s = engine::Camera::main()->WorldToScreenPoint(v.transform().position());
        tapAt_ = {s.x, s.y};
        engine::Input::PointerMoved(tapAt_);
        engine::Input::PointerPressed(tapAt_);
        releasePending_ = true;
        ++tapsThisPlay_;
    }

    int level_;
    fs::path dataDir_;
    std::unique_ptr<GameHost> host_;
    long frame_ = 0;
    long tapsThisPlay_ = 0;
    bool releasePending_ = false;
    int settleFrames_ = 0;
    int idleFrames_ = 0;
    static constexpr int kColors = 64;
    std::vector<BusMovement*> standing_;
    std::vector<int> seatsFree_ = std::vector<int>(kColors, 0), seatsLeft_ = std::vector<int>(kColors, 0);
    glm::vec2 tapAt_{0.0f};
};

double Percentile(std::vector<double> samples, double p) {
    if (samples.empty()) return 0.0;
    auto at = samples.begin() + static_cast<std::ptrdiff_t>(p * static_cast<double>(samples.size() - 1));
    std::nth_element(samples.begin(), at, samples.end());
    return *at;
}

// Plays the level once to its end, so every pool, popup and routine frame
// a play needs exists, and starts the next play.
bool WarmUp(LevelDriver& driver, benchmark::State& state) {
    if (!driver.ready()) {
        state.SkipWithError("the game scene did not start");
        return false;
    }
    driver.Finish();
    driver.Restart();
    return true;
}

void BM_GameplayFrame(benchmark::State& state) {
    LevelDriver driver(kBusiestLevel, kSeed);
    if (!WarmUp(driver, state)) return;

    std::vector<double> frameMicros;
    frameMicros.reserve(1 << 20);
    long plays = 0, wins = 0;
    for (auto _ : state) {
        state.PauseTiming();
        driver.Prepare();
        state.ResumeTiming();
        auto start = Clock::now();
        driver.Step();
        auto end = Clock::now();
        if (frameMicros.size() < frameMicros.capacity())
            frameMicros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        if (driver.ended()) {
            state.PauseTiming();
            ++plays;
            wins += driver.won();
            driver.Restart();
            state.ResumeTiming();
        }
    }
    state.counters["median_us"] = Percentile(frameMicros, 0.5);
    state.counters["p90_us"] = Percentile(frameMicros, 0.9);
    state.counters["max_us"] = frameMicros.empty() ? 0.0 : *std::max_element(frameMicros.begin(), frameMicros.end());
    state.counters["plays"] = static_cast<double>(plays);
    state.counters["wins"] = static_cast<double>(wins);
}
BENCHMARK(BM_GameplayFrame)->Unit(benchmark::kMicrosecond)->Iterations(40000);

void BM_GameplayFrameAllocations(benchmark::State& state) {
    LevelDriver driver(static_cast<int>(state.range(0)), static_cast<std::uint32_t>(state.range(1)));
    if (!WarmUp(driver, state)) return;

    const bool sites = bench::AllocationSitesWanted();
    std::uint64_t inFrames = 0, frames = 0, framesAllocating = 0;
    long plays = 0, wins = 0, idlePlays = 0;
    for (auto _ : state) {
        driver.Prepare();
        const std::uint64_t before = bench::AllocationCount();
        if (sites) bench::RecordAllocationSites(true);
        driver.Step();
        if (sites) bench::RecordAllocationSites(false);
        const std::uint64_t made = bench::AllocationCount() - before;
        inFrames += made;
        framesAllocating += made > 0;
        ++frames;
        if (driver.ended()) {
            if (driver.tapsThisPlay() > 0) {
                ++plays;
                wins += driver.won();
            } else {
                ++idlePlays;
            }
            driver.Restart();
        }
    }
    state.counters["allocs/frame"] = frames ? static_cast<double>(inFrames) / static_cast<double>(frames) : 0.0;
    state.counters["frames_allocating"] = static_cast<double>(framesAllocating);
    // Shown, and checked: frames of a game that plays nothing allocate nothing too.
    state.counters["plays"] = static_cast<double>(plays);
    state.counters["wins"] = static_cast<double>(wins);
    if (plays == 0 || idlePlays > 0) state.SkipWithError("the game did not play: a play ended without a tap, or none ended");
    if (sites) bench::PrintAllocationSites(100000);
}
// Every level, each after one play of its own.
BENCHMARK(BM_GameplayFrameAllocations)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(40000)
    ->ArgNames({"level", "seed"})
    ->ArgsProduct({benchmark::CreateDenseRange(1, 30, 1), {kSeed}});

// The real start of level 29 (PlayGame: the level object, every vehicle,
// garage and belt from the pool, the passenger line, the HUD, the stored
// play count) from a pool warm from one play, timed alone: the end of the
// play before is not. With argument 1 the level's vehicles are doubled
// through an asset overlay, to show the start grows with the level and no
// faster. "vehicles" is what the start placed.
fs::path DoubledLevelOverlay(int level) {
    const std::string file = "Level" + std::to_string(level) + ".json";
    std::ifstream in(fs::path(CURBSIDE_ASSETS_DIR) / "Jsons" / file);
    nlohmann::json document = nlohmann::json::parse(in, nullptr, false);
    if (document.is_discarded() || !document["LevelData"]["CarInfo"].is_array()) return {};
    auto twice = [](nlohmann::json& cars) {
        const nlohmann::json copy = cars;
        for (const auto& car : copy) cars.push_back(car);
    };
    twice(document["LevelData"]["CarInfo"]);  // on the lot, each copy on its original's spot
    for (auto& garage : document["LevelData"]["GarageInfo"])
        if (garage["cars"].is_array()) twice(garage["cars"]);
    const fs::path overlay = ScratchDataDir("doubled-level");
    fs::create_directories(overlay / "Jsons");
    std::ofstream(overlay / "Jsons" / file) << document.dump();
    return overlay;
}

void BM_PlayGameLevel29(benchmark::State& state) {
    std::vector<fs::path> overlays;
    if (state.range(0) != 0) {
        overlays.push_back(DoubledLevelOverlay(kBusiestLevel));
        if (overlays.back().empty()) return state.SkipWithError("cannot read the level file to double it");
    }
    {
        LevelDriver driver(kBusiestLevel, kSeed, overlays);
        if (!WarmUp(driver, state)) return;
        std::vector<double> micros;
        micros.reserve(1024);
        for (auto _ : state) {
            driver.EndPlay();
            const auto start = Clock::now();
            driver.StartPlay();
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            state.SetIterationTime(seconds);
            micros.push_back(seconds * 1e6);
            driver.Step();
        }
        state.counters["median_us"] = Percentile(micros, 0.5);
        state.counters["p90_us"] = Percentile(micros, 0.9);
        state.counters["vehicles"] = LevelManager::Instance ? LevelManager::Instance->GetTotalCar() : 0;
    }
    std::error_code ec;
    for (const fs::path& overlay : overlays) fs::remove_all(overlay, ec);
}
BENCHMARK(BM_PlayGameLevel29)->Arg(0)->Arg(1)->ArgName("doubled")->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(300);

double ResidentMegabytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// A player's session: one game plays levels 1 to 10 in turn, each to its
// end. "rss_growth_mb" is what the session added to the process (the
// benchmark program's own memory is in "rss_mb" only); "plays" shows that
// all ten were played.
void BM_ResidentMemoryAfterTenLevels(benchmark::State& state) {
    const double before = ResidentMegabytes();
    long plays = 0, wins = 0;
    for (auto _ : state) {
        LevelDriver driver(1, kSeed);
        if (!driver.ready()) return state.SkipWithError("the game scene did not start");
        for (int level = 1; level <= 10; ++level) {
            if (level > 1) {
                driver.SetLevel(level);
                driver.Restart();
            }
            driver.Finish();
            plays += driver.tapsThisPlay() > 0;
            wins += driver.won();
        }
        state.counters["rss_mb"] = ResidentMegabytes();
        state.counters["rss_growth_mb"] = ResidentMegabytes() - before;
    }
    state.counters["plays"] = static_cast<double>(plays);
    state.counters["wins"] = static_cast<double>(wins);
    if (plays < 10) state.SkipWithError("not every level was played");
}
BENCHMARK(BM_ResidentMemoryAfterTenLevels)->Unit(benchmark::kMillisecond)->Iterations(1);

// A whole level played by `curbside autoplay`'s player on a booted game:
// each iteration reloads the game scene and plays the level to its win.
void BM_AutoplayLevel(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    engine::Log::SetConsoleEnabled(false);
    const fs::path dataDir = ScratchDataDir("autoplay");
    fs::remove_all(dataDir);
    InstallGameSubsystems();
    {
        GameHostOptions options;
        options.dataDir = dataDir;
        GameHost host(std::move(options));
        host.Start(kSeed);
        const LevelModel::Templates templates = LevelModel::Templates::Load();

        double gameSeconds = 0.0;
        long taps = 0;
        for (auto _ : state) {
            Autoplay::Result r = Autoplay::PlayLevel(host.scene(), level, templates, kSeed);
            if (!r.won) {
                state.SkipWithError(r.Line().c_str());
                break;
            }
            gameSeconds += r.gameSeconds;
            taps += r.taps;
        }
        state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
        state.counters["game_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
        state.counters["taps"] = benchmark::Counter(static_cast<double>(taps), benchmark::Counter::kAvgIterations);
    }
    std::error_code ec;
    fs::remove_all(dataDir, ec);
    engine::Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_AutoplayLevel)->Arg(1)->Arg(kBusiestLevel)->Unit(benchmark::kMillisecond);

// The shipped script that wins level 1, as `curbside play --headless` runs
// it: a fresh store and a fresh boot each time, the win popup's payout and
// the start of level 2 included.
void BM_ScriptedWinLevel1(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    std::string error;
    auto script = PlayScript::Load(fs::path(CURBSIDE_ASSETS_DIR) / "Scripts" / "WinLevel1.json", error);
    if (!script) return state.SkipWithError(error.c_str());
    const fs::path dataDir = ScratchDataDir("script");
    InstallGameSubsystems();

    double gameSeconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(dataDir);
        state.ResumeTiming();
        GameHostOptions options;
        options.dataDir = dataDir;
        GameHost host(std::move(options));
        if (!HeadlessRunner::Play(host, *script, script->seed.value_or(HeadlessRunner::kDefaultSeed), error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        gameSeconds += engine::Time::time();
    }
    state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["game_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
    std::error_code ec;
    fs::remove_all(dataDir, ec);
    engine::Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_ScriptedWinLevel1)->Unit(benchmark::kMillisecond);

}  // namespace

