// What the synth's clips sound like up close: the horn holds its pitch and
// no voice clicks where it stops. Both are measured on the samples, the way
// an ear would hear them, not read off the recipes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "app/audio/ClipSynth.h"
#include "app/audio/VoiceRules.h"
#include "data/AudioContent.h"

namespace clip_synth_signal_test {
namespace {

constexpr double kPi = 3.14159265358979;

// Magnitude of the Hann-windowed spectrum of `window` at `hz`.
double SpectrumAt(const std::vector<float>& window, double hz, int rate) {
    std::complex<double> sum = 0;
    const double n = static_cast<double>(window.size());
    for (std::size_t i = 0; i < window.size(); ++i) {
        const double hann = 0.5 - 0.5 * std::cos(2 * kPi * static_cast<double>(i) / n);
        sum += hann * window[i] * std::polar(1.0, -2 * kPi * hz * static_cast<double>(i) / rate);
    }
    return std::abs(sum);
}

// The strongest frequency in [lowHz, highHz]: a 2 Hz scan, then a 0.1 Hz
// one around its best.
double PeakFrequency(const std::vector<float>& window, double lowHz, double highHz, int rate) {
    auto bestIn = [&](double from, double to, double step) {
        double best = from, bestMagnitude = -1;
        for (double hz = from; hz <= to; hz += step) {
            const double magnitude = SpectrumAt(window, hz, rate);
            if (magnitude > bestMagnitude) bestMagnitude = magnitude, best = hz;
        }
        return best;
    };
    const double coarse = bestIn(lowHz, highHz, 2.0);
    return bestIn(coarse - 2, coarse + 2, 0.1);
}

double Rms(const std::vector<float>& s, std::size_t from, std::size_t count) {
    double energy = 0;
    for (std::size_t i = from; i < from + count; ++i) energy += double(s[i]) * s[i];
    return std::sqrt(energy / static_cast<double>(count));
}

// The horn's vibrato is a 0.4% wobble: in every 46 ms window of a honk's
// steady part its lower note stays within 0.8% of the note's median (it
// measures under 0.5%). A vibrato that scaled the phase instead of moving
// the frequency would swing wider the longer the honk lasts (3% by its end).
TEST(ClipSynthSignal, TheHornHoldsItsPitchFromStartToEndOfEachHonk) {
    constexpr int kRate = 22050;
    constexpr std::size_t kWindow = 1024;
    constexpr std::size_t kHop = kRate / 50;
    int horns = 0;
    for (const auto& clip : AudioContent::Clips()) {
        if (VoiceRules::FamilyOf(clip.name) != "horn") continue;
        ++horns;
        SCOPED_TRACE(clip.name);
        const std::vector<float> s = ClipSynth::Render(clip, kRate);
        ASSERT_GT(s.size(), kWindow);
        double loudest = 0;
        for (std::size_t at = 0; at + kWindow <= s.size(); at += kHop) loudest = std::max(loudest, Rms(s, at, kWindow));
        // Only the honks' steady parts: a window over an onset or a gap is
        // quieter, and its pitch is the window's, not the horn's.
        std::vector<double> times, pitches;
        for (std::size_t at = 0; at + kWindow <= s.size(); at += kHop) {
            if (Rms(s, at, kWindow) < 0.8 * loudest) continue;
            std::vector<float> window(s.begin() + static_cast<long>(at), s.begin() + static_cast<long>(at + kWindow));
            times.push_back(static_cast<double>(at + kWindow / 2) / kRate);
            pitches.push_back(PeakFrequency(window, 340, 440, kRate));
        }
        ASSERT_GE(pitches.size(), 10u) << "both honks measured across most of their length";
        EXPECT_LT(times.front(), 0.1) << "from the first honk's start";
        EXPECT_GT(times.back(), 0.55) << "to the second honk's end";
        std::vector<double> sorted = pitches;
        std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2), sorted.end());
        const double median = sorted[sorted.size() / 2];
        double worst = 0, worstAt = 0;
        for (std::size_t i = 0; i < pitches.size(); ++i)
            if (std::fabs(pitches[i] - median) > worst) worst = std::fabs(pitches[i] - median), worstAt = times[i];
        EXPECT_LT(worst / median, 0.008) << worst << " Hz off " << median << " Hz at " << worstAt << " s";
    }
    EXPECT_GE(horns, 1);
}

// A voice that stops while it still sounds leaves a step in the samples: a
// click. A step stands out in the third difference (a tone's shrinks with
// the cube of its frequency over the rate; a step's does not), so every
// sample's third difference is compared with that of the 10 ms around it.
// Natural content (plucks, triangle corners, noise) stays under about 9
// times its surroundings; a note cut at -48 dB is 15 to 60 times.
double WorstClickRatio(const std::vector<float>& s, int rate, double* at) {
    const std::size_t n = s.size();
    std::vector<double> d3(n, 0), energyBefore(n + 1, 0);
    for (std::size_t i = 3; i < n; ++i) d3[i] = s[i] - 3.0 * s[i - 1] + 3.0 * s[i - 2] - s[i - 3];
    for (std::size_t i = 0; i < n; ++i) energyBefore[i + 1] = energyBefore[i] + d3[i] * d3[i];
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    const long around = rate / 200, own = 3;
    double worst = 0;
    for (long i = 3; i < static_cast<long>(n); ++i) {
        const long from = std::max(0L, i - around), to = std::min(static_cast<long>(n), i + around + 1);
        const long ownFrom = std::max(0L, i - own), ownTo = std::min(static_cast<long>(n), i + own + 1);
        const double energy = (energyBefore[to] - energyBefore[from]) - (energyBefore[ownTo] - energyBefore[ownFrom]);
        const double count = static_cast<double>((to - from) - (ownTo - ownFrom));
        // The floor keeps digital silence from making any rounding a click.
        const double local = std::sqrt(energy / count) + 1e-4 * peak;
        const double ratio = std::fabs(d3[i]) / local;
        if (ratio > worst) worst = ratio, *at = static_cast<double>(i) / rate;
    }
    return worst;
}

TEST(ClipSynthSignal, NoClipClicksWhereAVoiceStops) {
    constexpr int kRate = 44100;  // the device's rate, where a click is sharpest
    int measured = 0;
    for (const auto& clip : AudioContent::Clips()) {
        // Fireworks crackle: their single-sample sparks are clicks on purpose.
        if (VoiceRules::FamilyOf(clip.name) == "fireworks") continue;
        SCOPED_TRACE(clip.name);
        const std::vector<float> s = ClipSynth::Render(clip, kRate);
        ASSERT_GT(s.size(), 100u);
        ++measured;
        double at = 0;
        EXPECT_LT(WorstClickRatio(s, kRate, &at), 12.0) << "a click at " << at << " s";
    }
    EXPECT_GE(measured, 20) << "every clip but the fireworks, the tune among them";
}

}  // namespace
}  // namespace clip_synth_signal_test
