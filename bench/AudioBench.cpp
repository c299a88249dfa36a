// Costs of the sound: synthesising clips (on the baker's worker thread at
// start-up), limiting the mix (on the audio thread, every device block) and
// rendering a level's mix offline (`curbside audio render`).

#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/audio/ClipSynth.h"
#include "app/audio/MixRenderer.h"
#include "app/audio/PeakLimiter.h"
#include "data/AudioContent.h"

namespace {

constexpr int kRate = 44100;

void BM_RenderClip(benchmark::State& state, std::string name) {
    engine::AudioClip clip;
    for (const auto& c : AudioContent::Clips())
        if (c.name == name) clip = c;
    for (auto _ : state) benchmark::DoNotOptimize(ClipSynth::Render(clip, kRate));
    state.counters["audio_s"] = clip.length;
}
BENCHMARK_CAPTURE(BM_RenderClip, seat, std::string("seat"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RenderClip, engine_start, std::string("engine_start"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderClip, tune, std::string("tune"))->Unit(benchmark::kMillisecond);

void BM_RenderEveryClip(benchmark::State& state) {
    for (auto _ : state)
        for (const auto& clip : AudioContent::Clips()) benchmark::DoNotOptimize(ClipSynth::Render(clip, kRate));
}
BENCHMARK(BM_RenderEveryClip)->Unit(benchmark::kMillisecond);

// One SDL_mixer block: 1024 stereo frames.
void BM_LimitOneDeviceBlock(benchmark::State& state) {
    PeakLimiter limiter(kRate, 2);
    std::vector<float> block(2048);
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = (i % 97) / 48.0f - 1.0f;
    for (auto _ : state) {
        std::vector<float> frames = block;
        limiter.Process(frames.data(), 1024);
        benchmark::DoNotOptimize(frames.data());
    }
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_LimitOneDeviceBlock)->Unit(benchmark::kMicrosecond);

// The won level 29 of the tests: 67 s, 201 starts, with the music.
void BM_RenderLevel29Mix(benchmark::State& state) {
    std::ifstream file("tests/app/Level29WonSounds.trace");
    const MixRenderer::Script script = MixRenderer::ReadTrace(file);
    if (script.cues.empty()) {
        state.SkipWithError("run from the source folder");
        return;
    }
    MixRenderer renderer(kRate, MixRules::Game());
    renderer.Render(script, true);  // clips made once, outside the timing
    for (auto _ : state) benchmark::DoNotOptimize(renderer.Render(script, true).sum.peakDb);
}
BENCHMARK(BM_RenderLevel29Mix)->Unit(benchmark::kMillisecond);

}  // namespace
