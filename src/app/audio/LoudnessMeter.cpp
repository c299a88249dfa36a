/*
 * Reduces a signal to one level in dB. The loudness path takes the root of the loudest window's
 * mean square and hands it to ToDb, the peak path hands over the largest magnitude, and the phone
 * path filters a copy before joining the loudness path. Nothing is kept between calls, and empty
 * input ends at the silence floor on each path.
 */
#include "app/audio/LoudnessMeter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kWindowSeconds = 0.4;
constexpr double kHopSeconds = 0.01;
constexpr double kPhoneCutoffHz = 400.0;

// Mean square of the loudest window; a signal shorter than the window is
// measured as if padded with silence, so short sounds are not flattered.
double LoudestMeanSquare(std::span<const float> samples, int sampleRate) {
    const auto window = std::max<std::size_t>(1, static_cast<std::size_t>(kWindowSeconds * sampleRate));
    const auto hop = std::max<std::size_t>(1, static_cast<std::size_t>(kHopSeconds * sampleRate));
    // prefix[i] is the sum of the first i squares, so a window's energy is one subtraction,
    // however long the window.
    std::vector<double> prefix(samples.size() + 1, 0.0);
    for (std::size_t i = 0; i < samples.size(); ++i) prefix[i + 1] = prefix[i] + double(samples[i]) * samples[i];
    double loudest = 0;
    for (std::size_t start = 0;; start += hop) {
        const std::size_t end = std::min(samples.size(), start + window);
        // Dividing by the whole window even past the signal's end does the padding: 60 ms of
        // constant 1.0 at 44100 Hz fills 2646 of 17640 samples, giving 0.15, about -8.2 dB.
        loudest = std::max(loudest, (prefix[end] - prefix[std::min(start, end)]) / static_cast<double>(window));
        if (end == samples.size()) break;
    }
    return loudest;
}

// Second-order Butterworth high-pass (the audio cookbook's biquad).
std::vector<float> HighPass(std::span<const float> samples, int sampleRate, double cutoffHz) {
    const double w = 2.0 * 3.14159265358979 * cutoffHz / sampleRate;
    const double alpha = std::sin(w) / (2.0 * std::sqrt(0.5));
    const double cosw = std::cos(w);
    const double a0 = 1 + alpha;
    const double b0 = (1 + cosw) / 2 / a0, b1 = -(1 + cosw) / a0, b2 = b0;
    const double a1 = -2 * cosw / a0, a2 = (1 - alpha) / a0;
    std::vector<float> out(samples.size());
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double x = samples[i];
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        // Oldest first: x1 and y1 must be handed down before they are overwritten.
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        out[i] = static_cast<float>(y);
    }
    return out;
}

}  // namespace

float LoudnessMeter::ToDb(double amplitude) {
    // Zero must not reach log10, which would give minus infinity; 0.5 gives about -6 dB.
    return amplitude > 0 ? std::max(kSilenceDb, static_cast<float>(20.0 * std::log10(amplitude))) : kSilenceDb;
}

float LoudnessMeter::PeakDb(std::span<const float> samples) {
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    return ToDb(peak);
}

float LoudnessMeter::LoudnessDb(std::span<const float> samples, int sampleRate) {
    if (samples.empty() || sampleRate <= 0) return kSilenceDb;
    return ToDb(std::sqrt(LoudestMeanSquare(samples, sampleRate)));
}

float LoudnessMeter::PhoneLoudnessDb(std::span<const float> samples, int sampleRate) {
    if (samples.empty() || sampleRate <= 0) return kSilenceDb;
    return LoudnessDb(HighPass(samples, sampleRate, kPhoneCutoffHz), sampleRate);
}
