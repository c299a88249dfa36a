#include "app/GameHost.h"

#include <cstdlib>
#include <random>
#include <utility>

#include "engine/JsonDocument.h"
#include "engine/Device.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "game/RandomSeeds.h"
#include "engine/Resources.h"
#include "kit/common/KitClock.h"
#include "platform/standin/Sandbox.h"
#include "platform/standin/StandInBackend.h"

namespace {

template <typename Hook>
struct Named {
    std::string name;
    Hook hook;
};

template <typename Hook>
void AddNamed(std::vector<Named<Hook>>& list, std::string name, Hook hook) {
    for (const auto& entry : list)
        if (entry.name == name) return;
    list.push_back({std::move(name), std::move(hook)});
}

struct Hooks {
    std::vector<Named<GameHost::Seeder>> seeders;
    std::vector<Named<GameHost::StartupHook>> startup;
    std::vector<Named<GameHost::SnapshotProvider>> snapshot;
};

Hooks& Registry() {
    static Hooks hooks;
    return hooks;
}

engine::Trace::Json PrefValue(std::string_view jsonText) {
    std::string why;
    std::optional<engine::Trace::Json> value = engine::JsonDocument::ParseOrdered(jsonText, why);
    // The store hands over well-formed JSON; should that ever change, the raw
    // text still tells the reader what was written.
    return value ? std::move(*value) : engine::Trace::Json(std::string(jsonText));
}

}  // namespace

void GameHost::AddSeeder(std::string name, Seeder seeder) {
    AddNamed(Registry().seeders, std::move(name), std::move(seeder));
}

void GameHost::AddStartupHook(std::string name, StartupHook hook) {
    AddNamed(Registry().startup, std::move(name), std::move(hook));
}

void GameHost::AddSnapshotProvider(std::string name, SnapshotProvider provider) {
    AddNamed(Registry().snapshot, std::move(name), std::move(provider));
}

void GameHost::FillSnapshot(engine::Trace::Json& fields) {
    for (const auto& entry : Registry().snapshot) entry.hook(fields);
}

void GameHost::RemoveHooks(const std::string& name) {
    auto named = [&name](const auto& entry) { return entry.name == name; };
    std::erase_if(Registry().seeders, named);
    std::erase_if(Registry().startup, named);
    std::erase_if(Registry().snapshot, named);
}

std::uint32_t GameHost::FreshSeed() { return std::random_device{}(); }

std::filesystem::path GameHost::DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "curbside";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "curbside";
    return "curbside-data";
}

GameHost::GameHost(GameHostOptions options)
    : dataDir_(options.dataDir.empty() ? DefaultDataDir() : std::move(options.dataDir)),
      overlays_(std::move(options.assetOverlays)),
      sceneName_(std::move(options.sceneName)),
      clock_(options.clock ? std::move(options.clock) : std::make_unique<engine::FixedClock>()),
      screenWidth_(options.screenWidth),
      screenHeight_(options.screenHeight),
      screenDpi_(options.screenDpi),
      kitEpochUnixMs_(options.kitEpochUnixMs),
      sandboxFile_(std::move(options.sandboxFile)) {
    scene_ = std::make_unique<engine::Scene>();
    if (auto* fixed = dynamic_cast<engine::FixedClock*>(clock_.get())) {
        scene_->SetFixedStep(fixed->Step());
        fixedClock_ = true;
    }
    // Set at once (the scene above has just reset the engine's time), so
    // nothing made before Start reads another clock.
    using QuorvaneFoundation::Common::KitClock;
    if (fixedClock_ && !options.kitWallClock)
        KitClock::UseFixedEpoch(kitEpochUnixMs_.value_or(KitClock::kDefaultEpochUnixMs));
    else
        KitClock::UseWallClock();
}

GameHost::~GameHost() {
    // The scene goes first: its components may still write preferences or
    // log while they are torn down, and those lines belong to this run.
    scene_.reset();
    logSink_.Reset();
    engine::Prefs::SetWriteObserver(nullptr);
    engine::Prefs::Close();
    engine::Resources::SetOverlays({});
    engine::Input::Reset();
    if (opened_) {
        engine::Device::Mutable().internetReachability = reachabilityBefore_;
        // Whatever writes after this host has gone (a stand-in's events file)
        // must not go on writing into the run's folder, which its owner may
        // already have removed.
        engine::Device::Mutable().persistentDataPath = dataPathBefore_;
        platform::standin::StandInBackend::Get().UseSandbox(platform::standin::Sandbox{});
    }
    QuorvaneFoundation::Common::KitClock::UseWallClock();
}

void GameHost::Open() {
    if (opened_) return;
    opened_ = true;
    engine::Input::Reset();
    engine::Screen::Set(screenWidth_, screenHeight_, screenDpi_);
    engine::Resources::SetOverlays(overlays_);

    engine::DeviceFacts& device = engine::Device::Mutable();
    dataPathBefore_ = device.persistentDataPath;
    device.persistentDataPath = dataDir_;
    reachabilityBefore_ = device.internetReachability;

    // Both bridges cost a branch when nothing listens to the trace; the
    // guard comes first because the line's fields are built before Emit
    // could tell.
    logSink_ = engine::Log::Connect([](engine::LogLevel level, std::string_view text) {
        if (!engine::Trace::Enabled()) return;
        engine::Trace::Emit("log", {{"level", engine::Log::LevelName(level)}, {"text", text}});
    });
    engine::Prefs::SetWriteObserver([](std::string_view key, std::string_view jsonValue) {
        if (!engine::Trace::Enabled()) return;
        engine::Trace::Emit("pref", {{"key", key}, {"value", PrefValue(jsonValue)}});
    });

    // A store that cannot be opened says so in its own one line.
    engine::Prefs::Open(dataDir_);

    // After the log bridge, so a broken sandbox file's error lines reach the trace.
    const std::filesystem::path sandbox =
        sandboxFile_.empty() ? dataDir_ / platform::standin::Sandbox::kFileName : sandboxFile_;
    if (!sandboxFile_.empty() && !std::filesystem::exists(sandbox))
        engine::Log::Errorf("{}: no such sandbox file; every stand-in keeps its defaults", sandbox.string());
    // A run starts as a launch does: answers still pending from an earlier
    // host in this process are dropped before the stand-ins get their sandbox.
    platform::standin::StandInBackend::Get().Reset();
    UseSandbox(platform::standin::Sandbox::FromFile(sandbox));
}

void GameHost::UseSandbox(const platform::standin::Sandbox& sandbox) {
    platform::standin::StandInBackend::Get().UseSandbox(sandbox);
}

void GameHost::SetKitEpoch(std::int64_t unixMs) {
    kitEpochUnixMs_ = unixMs;
    if (QuorvaneFoundation::Common::KitClock::IsFixed()) QuorvaneFoundation::Common::KitClock::UseFixedEpoch(unixMs);
}

void GameHost::PauseApplication(double seconds) {
    scene_->SendApplicationPause(true);
    QuorvaneFoundation::Common::KitClock::PassTimeAway(seconds);
    scene_->SendApplicationPause(false);
}

void GameHost::Start(std::uint32_t seed) {
    if (started_) return;
    Open();
    started_ = true;
    RandomSeeds::SeedAll(seed);
    for (const auto& entry : Registry().seeders) entry.hook(seed);
    for (const auto& entry : Registry().startup) entry.hook(*this);

    if (sceneName_.empty()) return;
    if (engine::Scene::HasBuilder(sceneName_)) {
        scene_->LoadScene(sceneName_);
    } else {
        engine::Log::Infof("no scene \"{}\" is registered; running an empty scene", sceneName_);
    }
}

void GameHost::Frame() { scene_->Step(clock_->NextStep()); }

void GameHost::RunFor(double seconds) {
    double end = engine::Time::unscaledTime() + seconds;
    // The small margin keeps a sum of float steps from running one frame long.
    while (engine::Time::unscaledTime() < end - 1e-9) Frame();
}
