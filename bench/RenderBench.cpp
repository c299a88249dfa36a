// Drawing the game as the desktop program does, on SDL's software renderer
// (no display needed): the frame time of level 30, the largest level, at
// the default 540 x 960 window, whole and as the idle window repaints it. (The resident memory of a session is in
// GameplayBench, where levels are played.)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <vector>

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include "app/GameHost.h"
#include "app/desktop/FrameRenderer.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "ui/screens/FirstTimeHelp.h"

namespace {

struct SoftwareOutput {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    ~SoftwareOutput() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
};

std::filesystem::path ScratchData(const char* name) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / name;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return dir;
}

// Installs the game with the console quiet; false (the benchmark skipped)
// when this build has no game scene.
bool QuietGameBench(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    InstallGameSubsystems();
    if (engine::Scene::HasBuilder(GameHost::kGameSceneName)) return true;
    state.SkipWithError("this build has no GamePlay scene");
    return false;
}

GameHostOptions Level30Options(const char* scratch) {
    GameHostOptions options;
    options.dataDir = ScratchData(scratch);
    return options;
}

// Opens level 30 with the given first-time help already seen and plays it
// for `seconds` of game time.
void StartLevel30(GameHost& host, double seconds, std::initializer_list<const char*> helpSeen) {
    host.Open();
    engine::Prefs::SetInt("Level", 30);
    for (const char* key : helpSeen) engine::Prefs::SetInt(key, 1);
    host.Start(1);
    host.RunFor(seconds);
}

void BM_DrawLevel30(benchmark::State& state) {
    if (!QuietGameBench(state)) return;
    SoftwareOutput output;
    GameHost host(Level30Options("curbside-render-bench"));
    // The level in play, not its first-time help cards over it.
    StartLevel30(host, 4.0, {FirstTimeHelp::kGarageShownKey, FirstTimeHelp::kBeltShownKey,
                             FirstTimeHelp::kLockedSlotShownKey});  // the queue has filled
    FrameRenderer frame;
    frame.Open(output.renderer);
    frame.Draw(host.scene(), 540, 960);  // warms the text cache

    std::vector<double> ms;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        frame.Draw(host.scene(), 540, 960);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["faces"] = static_cast<double>(frame.scene().solidFaceCount());
    frame.Close();
    engine::Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_DrawLevel30)->Unit(benchmark::kMillisecond)->Iterations(300);

// The window's cost of an idle frame of level 30 (the belt scrolls, the
// garages' help card is up, nobody taps): one game step and DrawChanges,
// which repaints only what changed. Its median over a 60 Hz frame is the
// share of a core the idle game takes for itself (scripts/idle-cpu
// measures the whole windowed program).
void BM_IdleFrameLevel30(benchmark::State& state) {
    if (!QuietGameBench(state)) return;
    SoftwareOutput output;
    GameHost host(Level30Options("curbside-idle-bench"));
    StartLevel30(host, 6.0, {});  // past the entrance; the help card is up
    FrameRenderer frame;
    frame.Open(output.renderer);
    frame.DrawChanges(host.scene(), 540, 960);

    std::vector<double> ms;
    int drawn = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        host.Frame();
        drawn += frame.DrawChanges(host.scene(), 540, 960) ? 1 : 0;
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["core_percent"] = 100.0 * ms[ms.size() / 2] / (1000.0 / 60.0);
    state.counters["drawn_frames"] = static_cast<double>(drawn) / static_cast<double>(ms.size());
    frame.Close();
    engine::Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_IdleFrameLevel30)->Unit(benchmark::kMillisecond)->Iterations(600);


}  // namespace
