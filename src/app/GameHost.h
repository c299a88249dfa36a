#pragma once
// The one place that boots the game: for the headless runner, the desktop
// program and the tests alike, so all three run the same start-up.
//
//   GameHost host({.dataDir = dir});
//   host.Open();              // store, assets, device facts: nothing runs yet
//   engine::Prefs::SetInt("Level", 3);   // seen by the game from its first frame
//   host.Start(seed);         // seeds, start-up hooks, the "GamePlay" scene
//   while (...) host.Frame();
//
// Other subsystems plug in through three hook lists instead of edits here:
// seeders (a subsystem's own random source reseeds from the run's seed, after
// RandomSeeds::SeedAll has seeded the game's),
// start-up hooks (services that start once the store is open) and snapshot
// providers (what a `snapshot` trace line reports). Hooks are registered from
// InstallGameSubsystems() (GameHostSubsystems.cpp), which every entry point
// calls, because a static library drops self-registering globals that
// nothing references.
//
// One host at a time: the engine's services (preferences, resources, time,
// input) are process-wide.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Device.h"
#include "engine/Scene.h"
#include "engine/ScopedConnection.h"
#include "engine/Time.h"
#include "engine/Trace.h"

struct GameHostOptions {
    std::filesystem::path dataDir;
    std::vector<std::filesystem::path> assetOverlays;
    // Null means the fixed 1/60 s step that replays exactly; the desktop
    // program passes a real clock. The kit clock follows: the wall clock with
    // a real clock, else `kitEpochUnixMs` (2026-01-01T00:00:00Z when empty)
    // plus unscaled game time.
    std::unique_ptr<engine::Clock> clock;
    std::optional<std::int64_t> kitEpochUnixMs;
    // The kit reads the wall clock even on a fixed frame clock: the desktop
    // game, whose loop turns real time into whole fixed steps.
    bool kitWallClock = false;
    // The vendor stand-ins' behaviour; empty for sandbox.json in the data
    // folder (healthy defaults when that is missing too).
    std::filesystem::path sandboxFile;
    // The scene Start loads when a builder is registered for it; empty for
    // none (tests that build their own scene).
    std::string sceneName = "GamePlay";  // GameHost::kGameSceneName
    int screenWidth = 1080;
    int screenHeight = 1920;
    // A common phone's density for a screen 1080 pixels across (about 411
    // device-independent units), so adverts sized in those units (a 320 x 50
    // banner, a 300 x 250 MREC) take a phone's share of the screen, in the
    // desktop's picture and in headless runs alike (whose screen taps then
    // land where the desktop's do).
    float screenDpi = 420.0f;
};

namespace platform::standin {
class Sandbox;
}

class GameHost {
public:
    static constexpr const char* kGameSceneName = "GamePlay";

    using Seeder = std::function<void(std::uint32_t seed)>;
    using StartupHook = std::function<void(GameHost& host)>;
    using SnapshotProvider = std::function<void(engine::Trace::Json& fields)>;

    // Registries, run in the order added. A second registration under a name
    // already in the list is ignored, so a subsystem installed twice does not
    // start twice.
    static void AddSeeder(std::string name, Seeder seeder);
    static void AddStartupHook(std::string name, StartupHook hook);
    static void AddSnapshotProvider(std::string name, SnapshotProvider provider);
    // Adds what every provider reports to `fields` (a JSON object).
    static void FillSnapshot(engine::Trace::Json& fields);
    // Takes the hooks registered under `name` out of every list.
    static void RemoveHooks(const std::string& name);

    explicit GameHost(GameHostOptions options);
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    // Opens the store in the data folder (made if missing), sets the asset
    // overlays and the device facts, routes log lines and preference writes
    // into the trace, and hands the stand-ins their sandbox. A store that
    // cannot be opened is logged and the game runs on memory only.
    void Open();
    // Replaces the sandbox Open read (a script's own); before Start.
    void UseSandbox(const platform::standin::Sandbox& sandbox);
    // On the fixed clock, restarts the kit clock at this epoch; before Start.
    void SetKitEpoch(std::int64_t unixMs);
    // The application goes to the background for `seconds` and comes back,
    // as a phone does when the player switches away: the pause notice, the
    // time away on the kit clock (no frames run meanwhile), the resume notice.
    void PauseApplication(double seconds);
    // Seeds every random source, runs the start-up hooks and loads the game
    // scene if one is registered (the scene stays empty otherwise).
    void Start(std::uint32_t seed);
    // A seed for runs that ask for none: different on every launch.
    static std::uint32_t FreshSeed();
    // $XDG_DATA_HOME/curbside, else ~/.local/share/curbside, else
    // ./curbside-data when neither variable is set.
    static std::filesystem::path DefaultDataDir();

    // One frame on the host's clock.
    void Frame();
    // Frames until `seconds` have passed on the clock.
    void RunFor(double seconds);

    // Before Start: the scene it loads instead of the one given in the options.
    void SetStartScene(std::string name) { sceneName_ = std::move(name); }
    const std::string& startScene() const { return sceneName_; }

    engine::Scene& scene() { return *scene_; }
    // The sandbox file named in the options; empty when none was.
    const std::filesystem::path& sandboxFile() const { return sandboxFile_; }
    engine::Clock& clock() { return *clock_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    bool started() const { return started_; }

private:
    std::filesystem::path dataDir_;
    std::vector<std::filesystem::path> overlays_;
    std::string sceneName_;
    std::unique_ptr<engine::Clock> clock_;
    std::unique_ptr<engine::Scene> scene_;
    int screenWidth_, screenHeight_;
    float screenDpi_;
    engine::ScopedConnection logSink_;
    bool opened_ = false;
    bool fixedClock_ = false;
    std::optional<std::int64_t> kitEpochUnixMs_;
    std::filesystem::path sandboxFile_;
    engine::NetworkReachability reachabilityBefore_{};
    std::filesystem::path dataPathBefore_;  // the process's data folder before Open, given back on close
    bool started_ = false;
};

// Registers the hooks of every subsystem (idempotent). Defined in
// GameHostSubsystems.cpp: one line per subsystem goes there.
void InstallGameSubsystems();
