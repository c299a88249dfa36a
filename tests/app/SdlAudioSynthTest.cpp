/*
 * Checks the clip synthesiser and the WAV encoder on plain sample buffers, with no audio device
 * opened. The clips of the game's content are rendered at a low rate and measured for length,
 * loudness, difference from one another and clean ends. A further test covers repeatability and
 * the inputs that give an empty result. The last one encodes a few samples and has SDL's own
 * loader read them back, so the format is judged by an independent reader.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "app/audio/ClipSynth.h"
#include "app/audio/WavEncoding.h"
#include "data/AudioContent.h"

namespace sdl_audio_synth_test {
namespace {

constexpr int kRate = 22050;  // half the device rate: quick, and proves the rate is honoured

// Returns 0 for an empty buffer, so a clip that rendered nothing fails the audible check. NaN
// samples are passed over by std::max, which is why callers must test for them separately.
float Peak(const std::vector<float>& s) {
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    return peak;
}

// That the clips add up without clipping is the mix's business (AudioMixTest).
TEST(SdlAudioSynth, EveryContentClipRendersAtItsExactLengthAndIsAudible) {
    for (const auto& clip : AudioContent::Clips()) {
        SCOPED_TRACE(clip.name);
        ASSERT_TRUE(ClipSynth::HasRecipe(clip.name));
        std::vector<float> samples = ClipSynth::Render(clip, kRate);
        // Rounded to the nearest sample, not cut: 0.3 s at 22050 Hz is 6615 samples.
        EXPECT_EQ(samples.size(), static_cast<std::size_t>(std::lround(clip.length * kRate)));
        ASSERT_TRUE(std::all_of(samples.begin(), samples.end(), [](float v) { return std::isfinite(v); }));
        EXPECT_GT(Peak(samples), 0.05f) << "audible";
    }
}

TEST(SdlAudioSynth, ClipsAreDistinctFromEachOther) {
    const auto& clips = AudioContent::Clips();
    std::set<std::string> names;
    std::vector<std::vector<float>> rendered;
    for (const auto& clip : clips) {
        names.insert(clip.name);
        rendered.push_back(ClipSynth::Render(clip, kRate));
    }
    // The set drops repeated names, so a smaller size means that two entries have the same one.
    EXPECT_EQ(names.size(), clips.size()) << "two keys share a clip";
    for (std::size_t a = 0; a < rendered.size(); ++a) {
        for (std::size_t b = a + 1; b < rendered.size(); ++b) {
            SCOPED_TRACE(clips[a].name + " vs " + clips[b].name);
            // Only the stretch both clips have is compared, so two clips that differ in length
            // alone would count as the same.
            std::size_t n = std::min(rendered[a].size(), rendered[b].size());
            float largestDifference = 0;
            for (std::size_t i = 0; i < n; ++i)
                largestDifference = std::max(largestDifference, std::fabs(rendered[a][i] - rendered[b][i]));
            EXPECT_GT(largestDifference, 0.1f);
        }
    }
}

TEST(SdlAudioSynth, OneShotsStartAndEndSilentAndTheLoopJoinsSmoothly) {
    for (const auto& clip : AudioContent::Clips()) {
        SCOPED_TRACE(clip.name);
        std::vector<float> s = ClipSynth::Render(clip, kRate);
        ASSERT_GT(s.size(), 2u);
        // The tune is played as a loop, so its end has to meet its start instead of fading to
        // silence.
        if (clip.name == "tune") {
            // The step across the loop point is no bigger than steps inside it.
            float largestStep = 0;
            for (std::size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::fabs(s[i] - s[i - 1]));
            EXPECT_LE(std::fabs(s.front() - s.back()), largestStep);
        } else {
            EXPECT_LT(std::fabs(s.front()), 0.01f);
            EXPECT_LT(std::fabs(s.back()), 0.01f);
            // The tail has died away by the end, not been cut short: the
            // last 10 ms are at least 40 dB under the clip's peak.
            const std::size_t tail = kRate / 100;
            // At this rate 10 ms are 220 samples, as the division drops the half; the clip has to
            // be at least that long for the start index to be valid.
            double energy = 0;
            for (std::size_t i = s.size() - tail; i < s.size(); ++i) energy += double(s[i]) * s[i];
            // Root mean square of the tail against the peak, in decibels: a ratio of 0.01 gives
            // -40. The 1e-12 keeps the logarithm finite for a wholly silent tail, which comes out
            // at -240.
            EXPECT_LT(20 * std::log10(std::sqrt(energy / tail) / Peak(s) + 1e-12), -40.0);
        }
    }
}

TEST(SdlAudioSynth, RenderingIsRepeatableAndRefusesWhatItCannotMake) {
    const engine::AudioClip bump{"bump", 0.3f};
    // Compared sample for sample, so a recipe that uses noise must produce the same noise on every
    // run.
    EXPECT_EQ(ClipSynth::Render(bump, kRate), ClipSynth::Render(bump, kRate));
    EXPECT_TRUE(ClipSynth::Render({"no-such-clip", 1.0f}, kRate).empty());
    EXPECT_TRUE(ClipSynth::Render({"bump", 0.0f}, kRate).empty());
    EXPECT_TRUE(ClipSynth::Render(bump, 0).empty());
}

TEST(SdlAudioSynth, WavImagesLoadAsMonoSixteenBitAndClampOvershoot) {
    const std::vector<float> samples = {0.0f, 0.5f, -0.5f, 1.5f, -1.5f};
    std::vector<std::uint8_t> wav = EncodeWav16(samples, kRate);
    SDL_AudioSpec spec;
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    // The stream reads straight from `wav` without copying it, so the vector must live until
    // loading is done.
    SDL_RWops* stream = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
    // The 1 hands the stream over to SDL, which closes it whether or not the load succeeds.
    ASSERT_NE(SDL_LoadWAV_RW(stream, 1, &spec, &data, &bytes), nullptr) << SDL_GetError();
    EXPECT_EQ(spec.format, AUDIO_S16LSB);
    EXPECT_EQ(spec.channels, 1);
    EXPECT_EQ(spec.freq, kRate);
    // Two bytes per sample. This must hold before the copy, which trusts the byte count to fit
    // `decoded`.
    ASSERT_EQ(bytes, samples.size() * 2);
    std::vector<Sint16> decoded(samples.size());
    SDL_memcpy(decoded.data(), data, bytes);
    SDL_FreeWAV(data);
    // Full scale is 32767: 0.5 gives 16383.5, rounded away from zero to 16384. Overshoot is
    // clamped to 32767 and -32767, so -32768 is not used and the range stays symmetric.
    EXPECT_EQ(decoded, (std::vector<Sint16>{0, 16384, -16384, 32767, -32767}));
}

}  // namespace
}  // namespace sdl_audio_synth_test
