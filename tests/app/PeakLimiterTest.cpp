/*
 * Feeds generated sine waves through the peak limiter in place and compares the output with the
 * input shifted by the limiter's own latency. A quiet stereo signal must come out unchanged, and a
 * loud mono burst must be turned down to the ceiling with its wave shape kept, after which the
 * gain returns to about one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/audio/PeakLimiter.h"

namespace peak_limiter_test {
namespace {

constexpr int kRate = 44100;

// Samples are interleaved, and the integer division gives all channels of a frame the same value:
// with two channels, samples 4 and 5 both belong to frame 2.
std::vector<float> Sine(float amplitude, float hz, float seconds, int channels) {
    std::vector<float> out(static_cast<std::size_t>(seconds * kRate) * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = amplitude * std::sin(6.2831853f * hz * static_cast<float>(i / static_cast<std::size_t>(channels)) / kRate);
    return out;
}

TEST(PeakLimiter, PassesAQuietSignalUnchangedButDelayed) {
    PeakLimiter limiter(kRate, 2);
    const std::vector<float> in = Sine(0.5f, 440, 0.2f, 2);
    std::vector<float> out = in;
    // Process counts frames, not samples, hence the halving for stereo; the latency is in frames
    // too and is doubled below.
    limiter.Process(out.data(), out.size() / 2);
    const auto delay = static_cast<std::size_t>(limiter.latencyFrames()) * 2;
    ASSERT_GT(delay, 0u);
    for (std::size_t i = delay; i < out.size(); ++i) ASSERT_FLOAT_EQ(out[i], in[i - delay]) << "sample " << i;
    EXPECT_FLOAT_EQ(limiter.deepestGain(), 1.0f);
}

TEST(PeakLimiter, HoldsALoudBurstUnderTheCeilingByGainNotByClippingAndRecovers) {
    PeakLimiter limiter(kRate, 1);
    // Quiet, then 12 dB over full scale, then quiet again.
    std::vector<float> signal = Sine(0.3f, 300, 0.2f, 1);
    const std::vector<float> burst = Sine(4.0f, 300, 0.1f, 1);
    const std::size_t burstAt = signal.size();
    signal.insert(signal.end(), burst.begin(), burst.end());
    const std::vector<float> tail = Sine(0.3f, 300, 0.5f, 1);
    signal.insert(signal.end(), tail.begin(), tail.end());
    std::vector<float> out = signal;
    limiter.Process(out.data(), out.size());

    const auto delay = static_cast<std::size_t>(limiter.latencyFrames());
    float peak = 0;
    for (float s : out) peak = std::max(peak, std::fabs(s));
    EXPECT_LE(peak, PeakLimiter::kDefaultCeiling);
    EXPECT_GT(peak, 0.9f * PeakLimiter::kDefaultCeiling) << "the burst is brought down to the ceiling, not below it";
    // The burst peaks at 4, so a gain of ceiling / 4 brings it exactly to the ceiling.
    EXPECT_NEAR(limiter.deepestGain(), PeakLimiter::kDefaultCeiling / 4.0f, 0.01f);
    // Inside the burst the wave keeps its shape: output / input is one gain
    // for neighbouring samples, which a clipper would not give.
    for (std::size_t i = burstAt + delay + 200; i < burstAt + delay + 2000; ++i) {
        const float in = signal[i - delay];
        // Near a zero crossing the division would magnify tiny differences, so only samples of at
        // least full scale are compared.
        if (std::fabs(in) < 1.0f) continue;
        ASSERT_NEAR(out[i] / in, limiter.deepestGain(), 0.01f) << "sample " << i;
    }
    // Half a second later the gain is back near one.
    const std::size_t late = out.size() - 100;
    EXPECT_NEAR(out[late] / signal[late - delay], 1.0f, 0.02f);
}

}  // namespace
}  // namespace peak_limiter_test
