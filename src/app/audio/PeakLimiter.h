#pragma once
// A look-ahead peak limiter for interleaved float frames: no sample leaves
// it above `ceiling`. The gain for a frame is decided `lookahead` seconds
// before the frame goes out, and reached over that same span, so a peak is
// met by a short fade rather than a flattened wave; afterwards the gain
// recovers over `release` seconds. Below the ceiling the signal passes
// unchanged, only delayed by the look-ahead.
//
//   PeakLimiter limiter(44100, 2);
//   limiter.Process(frames, frameCount);  // in place
//
// Why it holds the ceiling: the gain applied to a frame is the average of
// gains each no larger than the one that frame needs.

#include <cstddef>
#include <vector>

class PeakLimiter {
public:
    static constexpr float kDefaultCeiling = 0.944f;  // -0.5 dBFS

    PeakLimiter(int sampleRate, int channels, float ceiling = kDefaultCeiling, float lookahead = 0.0015f,
                float release = 0.08f);

    void Process(float* interleaved, std::size_t frames);
    int latencyFrames() const { return window_ - 1; }
    // The smallest gain applied since construction, 1 when it never acted.
    float deepestGain() const { return deepest_; }

private:
    int channels_;
    float ceiling_;
    int window_;  // look-ahead frames + 1
    float releaseCoefficient_;
    std::vector<float> delay_;  // window_ frames, interleaved
    std::vector<float> need_;   // the gain each frame in the window needs
    std::vector<float> held_;   // released gains, for the running average
    double heldSum_;
    float released_ = 1.0f;
    int at_ = 0;
    float deepest_ = 1.0f;
};
