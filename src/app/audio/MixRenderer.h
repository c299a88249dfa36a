#pragma once
// Renders what the game's sounds add up to, offline: the `sound` and
// `music` lines of a trace played through the synthesised clips by the
// same rules the SDL back end follows (channels, MixRules, the limiter),
// and measures the result. The tool for whoever tunes the sound, and the
// ground for the tests that hold the mix under full scale.
//
//   MixRenderer::Script script = MixRenderer::ReadTrace(file);
//   MixRenderer::Result mix = MixRenderer(44100, MixRules::Game()).Render(script, true);
//   mix.sum.overFullScale   // samples SDL_mixer would saturate

#include <cstddef>
#include <istream>
#include <map>
#include <string>
#include <vector>

#include "app/audio/MixRules.h"
#include "data/AudioContent.h"

class MixRenderer {
public:
    struct Cue {
        enum class Kind { kSound, kMusicPlay, kMusicStop, kMusicMute, kMusicUnmute };
        double at = 0;  // seconds of game time
        Kind kind = Kind::kSound;
        std::string key;  // the sound's key name
    };
    struct Script {
        std::vector<Cue> cues;  // in time order
        double length = 0;      // the last line's time
    };
    struct Level {
        float peakDb = 0;
        std::size_t overFullScale = 0;  // samples beyond +-1
        int clippingEpisodes = 0;       // runs of those, apart by at least 50 ms
    };
    struct RoleReport {
        AudioContent::Role role;
        int starts = 0;
        float loudnessDb = 0;  // of the role's voices alone, as LoudnessMeter measures
        float peakDb = 0;
    };
    struct Result {
        std::vector<float> output;  // mono, after the limiter (when the rules have one)
        Level sum;                  // the channels' sum, which SDL_mixer saturates at full scale
        Level out;
        std::vector<RoleReport> roles;  // the roles that sounded
        int starts = 0, merged = 0, gaveWay = 0, cut = 0;
        int unknownKeys = 0;
    };

    // The trace's `sound` and `music` lines; other lines only count for its
    // length. A line that is not JSON is skipped with a warning.
    static Script ReadTrace(std::istream& in);

    MixRenderer(int sampleRate, MixRules rules) : rate_(sampleRate), rules_(rules) {}
    // An unknown sound key is skipped with one warning per key. With
    // `music`, the music lines play; a trace without any plays the default
    // music from its start to its end.
    Result Render(const Script& script, bool music);
    // The clip as the device holds it (16-bit), rendered once and kept.
    const std::vector<float>& Samples(const engine::AudioClip& clip);
    static Level Measure(const std::vector<float>& samples, int sampleRate);

private:
    int rate_;
    MixRules rules_;
    std::map<std::string, std::vector<float>, std::less<>> clips_;
};
