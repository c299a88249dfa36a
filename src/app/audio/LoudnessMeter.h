#pragma once
// Level measures of mono float samples, in dB relative to full scale.
//
// Loudness here is momentary loudness without a frequency weighting: the
// loudest 400 ms of the signal as mean square (EBU R 128's momentary
// window), so a 60 ms click counts for less than a held note of the same
// peak, as it does to the ear. The phone measure runs the same after a
// 12 dB/octave high-pass at 400 Hz, roughly what a phone's small speaker
// reproduces: a sound that loses much there is a sound a phone cannot carry.

#include <span>

class LoudnessMeter {
public:
    // -inf dB stands for silence; these floors keep reports finite.
    static constexpr float kSilenceDb = -120.0f;

    static float PeakDb(std::span<const float> samples);
    static float LoudnessDb(std::span<const float> samples, int sampleRate);
    static float PhoneLoudnessDb(std::span<const float> samples, int sampleRate);
    static float ToDb(double amplitude);
};
