#include "app/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>

#include "app/audio/LoudnessMeter.h"
#include "app/audio/VoiceRules.h"

namespace {

constexpr float kTwoPi = 6.28318530718f;
// Every clip is made this loud (LoudnessMeter); its volume in the content
// then sets it by role.
constexpr float kTargetLoudnessDb = -20.0f;
// A clip whose loudness would put its peak above this is held at this peak
// (and is then quieter than the target; `audio clips` shows it).
constexpr float kPeakCeiling = 0.89f;
// Every voice fades out over its last few milliseconds, so none stops dead.
constexpr float kVoiceRelease = 0.006f;
// The end of every one-shot is tapered over this long, after its voices
// have decayed: a tail dies away instead of being cut.
constexpr float kTailTaper = 0.05f;
constexpr float kAttackRamp = 0.002f;

float MidiToHz(int note) { return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f); }

// Deterministic white noise in [-1, 1]: the same clip renders the same
// samples on every start-up and on every machine.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1u) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t state_;
};

// One-pole low-pass: takes the hiss off noise so bumps and bursts sound soft.
class LowPass {
public:
    LowPass(float cutoffHz, int rate) : a_(1.0f - std::exp(-kTwoPi * cutoffHz / static_cast<float>(rate))) {}
    float Next(float x) { return y_ += a_ * (x - y_); }

private:
    float a_;
    float y_ = 0;
};

// Noise in a band: the difference of two low-passes. Where a phone speaker
// plays (a few hundred hertz up), unlike a rumble.
class BandNoise {
public:
    BandNoise(std::uint32_t seed, float lowHz, float highHz, int rate) : noise_(seed), low_(lowHz, rate), high_(highHz, rate) {}
    float Next() {
        const float x = noise_.Next();
        return 2.0f * (high_.Next(x) - low_.Next(x));
    }

private:
    Noise noise_;
    LowPass low_, high_;
};

struct Buffer {
    std::vector<float> samples;
    int rate;
    int variant = 0;     // 0 for the plain clip, 1.. for "name_N"
    float pitch = 1.0f;  // a variant's frequency factor
    float dt() const { return 1.0f / static_cast<float>(rate); }
    std::size_t At(float seconds) const { return static_cast<std::size_t>(std::max(0.0f, seconds) * rate); }
    std::uint32_t Seed(std::uint32_t base) const { return base + 7919u * static_cast<std::uint32_t>(variant); }
};

// Adds `voice(t)` for t from 0 over `duration` seconds starting at `start`;
// with `wrap`, what runs past the end continues at the start (seamless loops).
// The voice's last kVoiceRelease seconds fade out: a voice that is still
// sounding at its end would otherwise stop with a click.
// A template, not a std::function: the voice is called once a sample, and an
// indirect call there made the tune several times slower to render.
template <typename Voice>
void AddVoice(Buffer& b, float start, float duration, Voice&& voice, bool wrap = false) {
    const std::size_t n = b.samples.size();
    if (n == 0) return;
    const std::size_t first = b.At(start);
    const std::size_t count = b.At(duration);
    const float release = std::min(kVoiceRelease, duration / 2);
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t at = first + i;
        if (at >= n) {
            if (!wrap) break;
            at %= n;
        }
        const float t = static_cast<float>(i) * b.dt();
        const float fade = std::min(1.0f, (duration - t) / release);
        b.samples[at] += voice(t) * fade;
    }
}

// A note that starts at once and dies away: `attack` seconds up, then an
// exponential decay with time constant `decay`.
float Pluck(float t, float attack, float decay) {
    float rise = attack > 0 ? std::min(1.0f, t / attack) : 1.0f;
    return rise * std::exp(-t / decay);
}

// How long a pluck with time constant `decay` takes to fall by 48 dB.
float Ring(float decay) { return 5.5f * decay; }

// Sine through a soft clipper: between a flute and a square as `drive` grows.
float Soft(float phase, float drive) { return std::tanh(drive * std::sin(phase)) / std::tanh(drive); }

float Bell(float phase) { return std::sin(phase) + 0.3f * std::sin(2 * phase) + 0.1f * std::sin(3 * phase); }

// Scales the clip to the common loudness, unless its peak would pass the ceiling.
void NormaliseLoudness(std::vector<float>& samples, int rate) {
    const float loudness = LoudnessMeter::LoudnessDb(samples, rate);
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    if (peak <= 0 || loudness <= LoudnessMeter::kSilenceDb) return;
    float gain = std::pow(10.0f, (kTargetLoudnessDb - loudness) / 20.0f);
    gain = std::min(gain, kPeakCeiling / peak);
    for (float& s : samples) s *= gain;
}

// A short rise at the start and a taper over the tail, so no clip starts
// or stops with a click.
void ShapeEnds(std::vector<float>& samples, int rate) {
    const auto ramp = std::min(samples.size() / 2, static_cast<std::size_t>(kAttackRamp * static_cast<float>(rate)));
    for (std::size_t i = 0; i < ramp; ++i) samples[i] *= static_cast<float>(i) / static_cast<float>(ramp);
    const auto taper = std::min(samples.size() / 2, static_cast<std::size_t>(kTailTaper * static_cast<float>(rate)));
    for (std::size_t i = 0; i < taper; ++i) {
        // Raised cosine: no corner where the taper begins.
        const float x = static_cast<float>(i) / static_cast<float>(taper);
        samples[samples.size() - 1 - i] *= 0.5f - 0.5f * std::cos(3.14159265f * x);
    }
}

void Click(Buffer& b) {
    Noise noise(b.Seed(11));
    const float p = b.pitch;
    AddVoice(b, 0, 1, [&](float t) {
        // Long enough to be heard as a tap, not a tick: a short clip is
        // quiet for its peak, and the peak is what the loudness is bought with.
        return 0.8f * std::sin(kTwoPi * 2200 * p * t) * std::exp(-t / 0.02f) +
               0.5f * std::sin(kTwoPi * 900 * p * t) * std::exp(-t / 0.04f) + 0.25f * noise.Next() * std::exp(-t / 0.003f);
    });
}

void EngineStart(Buffer& b) {
    BandNoise grind(b.Seed(23), 300, 1800, b.rate);
    const float length = static_cast<float>(b.samples.size()) * b.dt();
    const float p = b.pitch;
    // The starter: three short cranks, a whirr in the mid range where any
    // speaker plays it.
    for (int crank = 0; crank < 3; ++crank) {
        float phase = 0;
        AddVoice(b, 0.02f + 0.09f * static_cast<float>(crank), 0.08f, [&](float t) {
            phase += kTwoPi * 320 * p * (1 + 0.3f * t / 0.08f) * b.dt();
            return (0.5f * grind.Next() + 0.4f * Soft(phase, 2)) * Pluck(t, 0.01f, 0.035f);
        });
    }
    // Then the engine catches: its firing rate jumps up and settles to idle.
    // The firing is a low rate, but its sound is the buzz of its harmonics,
    // shaped by a resonance around 700 Hz (a small engine's rasp).
    float phase = 0;
    AddVoice(b, 0.3f, length - 0.3f, [&](float t) {
        const float hz = (52 + 34 * std::exp(-t / 0.15f) * std::min(1.0f, t / 0.05f)) * p;
        phase += kTwoPi * hz * b.dt();
        float body = 0;
        for (int h = 1; h <= 24; ++h) {
            const float f = hz * static_cast<float>(h);
            const float weight = std::exp(-((f - 700) / 450) * ((f - 700) / 450)) + 0.25f / static_cast<float>(h);
            body += weight * std::sin(phase * static_cast<float>(h));
        }
        const float firing = 0.7f + 0.3f * std::sin(phase * 0.5f);
        const float fade = std::max(0.0f, std::min(1.0f, (length - 0.3f - t) / 0.25f));
        return (0.4f * body + 0.15f * grind.Next()) * firing * std::min(1.0f, t / 0.02f) * fade;
    });
}

void Bump(Buffer& b) {
    BandNoise knock(b.Seed(37), 350, 2000, b.rate);
    float phase = 0;
    const float p = b.pitch;
    // A dull knock with a driven body: the drive puts its thud into
    // harmonics a small speaker still plays.
    AddVoice(b, 0, 1, [&](float t) {
        phase += kTwoPi * (230 + 200 * std::exp(-t / 0.03f)) * p * b.dt();
        return std::tanh(4.0f * std::sin(phase) * std::exp(-t / 0.06f)) * std::exp(-t / 0.05f) +
               0.8f * knock.Next() * std::exp(-t / 0.02f);
    });
}

void Horn(Buffer& b) {
    // Two honks on a major third, slightly detuned against each other. The
    // vibrato moves the frequency, and the phase is summed from it: scaling
    // the phase by the vibrato instead would deepen it as time runs.
    const float p = b.pitch;
    for (float start : {0.0f, 0.36f}) {
        float low = 0, high = 0;
        AddVoice(b, start, 0.3f, [&](float t) {
            const float gate = std::min({1.0f, t / 0.01f, (0.3f - t) / 0.02f});
            const float vibrato = 1.0f + 0.004f * std::sin(kTwoPi * 6 * t);
            low += kTwoPi * 392 * p * vibrato * b.dt();
            high += kTwoPi * 494.5f * p * vibrato * b.dt();
            return gate * 0.5f * (Soft(low, 3) + Soft(high, 3));
        });
    }
}

void Fireworks(Buffer& b) {
    Noise noise(b.Seed(53));
    // A rising whistle...
    float phase = 0;
    AddVoice(b, 0, 0.5f, [&](float t) {
        phase += kTwoPi * (900 + 1800 * t) * b.dt();
        return 0.35f * std::sin(phase) * std::min(1.0f, t / 0.1f) * std::min(1.0f, (0.5f - t) / 0.03f);
    });
    // ...then three bursts, each a puff of filtered noise and a spray of crackles.
    for (float start : {0.5f, 0.78f, 1.05f}) {
        // Two poles, so the boom is a thud and not a hiss.
        LowPass puff(900, b.rate), puffAgain(900, b.rate);
        AddVoice(b, start, 0.55f, [&](float t) {
            float boom = 3.0f * puffAgain.Next(puff.Next(noise.Next())) * std::exp(-t / 0.1f);
            float crackle = noise.Next() > 0.996f ? noise.Next() * std::exp(-t / 0.2f) : 0.0f;
            return 1.2f * boom + 0.8f * crackle;
        });
    }
}

void Seat(Buffer& b) {
    // A soft cushioned "pop": a falling note in the mid range with a puff
    // of air, short enough to sit under a busy level.
    BandNoise cushion(b.Seed(71), 300, 1500, b.rate);
    float phase = 0;
    const float p = b.pitch;
    AddVoice(b, 0, 1, [&](float t) {
        phase += kTwoPi * (420 + 260 * std::exp(-t / 0.025f)) * p * b.dt();
        return (Soft(phase, 1.5f) + 0.4f * cushion.Next()) * Pluck(t, 0.006f, 0.04f);
    });
}

void LevelComplete(Buffer& b) {
    // An arpeggio up to the octave, the last note held as a bell.
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        float hz = MidiToHz(notes[i]);
        float decay = i == 3 ? 0.4f : 0.22f;
        AddVoice(b, 0.12f * static_cast<float>(i), Ring(decay), [=](float t) { return 0.5f * Bell(kTwoPi * hz * t) * Pluck(t, 0.005f, decay); });
    }
    for (int note : {72, 76, 79}) {
        float hz = MidiToHz(note - 12);
        AddVoice(b, 0.36f, Ring(0.35f), [=](float t) { return 0.2f * std::sin(kTwoPi * hz * t) * Pluck(t, 0.02f, 0.35f); });
    }
}

void PopupContinue(Buffer& b) {
    // Two rising notes: a second chance.
    const int notes[] = {67, 74};
    for (int i = 0; i < 2; ++i) {
        float hz = MidiToHz(notes[i]);
        AddVoice(b, 0.15f * static_cast<float>(i), Ring(0.16f), [=](float t) {
            float tri = 2.0f / 3.14159265f * std::asin(std::sin(kTwoPi * hz * t));
            return 0.6f * tri * Pluck(t, 0.008f, 0.16f);
        });
    }
}

void PopupFail(Buffer& b) {
    // Falling minor notes, the last sagging in pitch.
    const int notes[] = {64, 60, 57};
    for (int i = 0; i < 3; ++i) {
        float hz = MidiToHz(notes[i]);
        bool last = i == 2;
        float decay = last ? 0.18f : 0.12f;
        float phase = 0;
        AddVoice(b, 0.2f * static_cast<float>(i), Ring(decay), [=](float t) mutable {
            float bend = last ? 1.0f - 0.06f * std::min(1.0f, t / 0.4f) : 1.0f;
            phase += kTwoPi * hz * bend / static_cast<float>(b.rate);
            return 0.5f * Soft(phase, 3) * Pluck(t, 0.01f, decay);
        });
    }
}

// Twenty-four bars at 120 beats a minute in three sections, A B A': the
// verse (C G Am F C G F G), a bridge on the minor side (Am F C G Dm Em F G)
// with its own melody, and the verse again with its melody varied. A
// bouncy toy-piano melody over plucked off-beat chords, a walking root and
// a soft shaker. Every voice that rings past the end wraps to the start,
// so the loop point is inaudible.
void Tune(Buffer& b) {
    constexpr float kEighth = 0.25f;
    constexpr int kBars = 24;
    const int chords[kBars][3] = {
        {60, 64, 67}, {59, 62, 67}, {57, 60, 64}, {57, 60, 65}, {60, 64, 67}, {59, 62, 67}, {57, 60, 65}, {59, 62, 67},
        {57, 60, 64}, {57, 60, 65}, {60, 64, 67}, {59, 62, 67}, {57, 62, 65}, {59, 64, 67}, {57, 60, 65}, {59, 62, 67},
        {60, 64, 67}, {59, 62, 67}, {57, 60, 64}, {57, 60, 65}, {60, 64, 67}, {59, 62, 67}, {57, 60, 65}, {59, 62, 67},
    };
    const int roots[kBars] = {36, 43, 45, 41, 36, 43, 41, 43,  //
                              45, 41, 36, 43, 38, 40, 41, 43,  //
                              36, 43, 45, 41, 36, 43, 41, 43};
    const int melody[kBars * 8] = {
        // A
        76, 79, 81, 79, 76, -1, 74, 72,  //
        74, -1, 71, 74, 79, -1, 77, 74,  //
        72, 76, 79, 76, 81, -1, 79, 76,  //
        77, -1, 76, 74, 72, -1, -1, -1,  //
        76, 79, 81, 79, 84, -1, 81, 79,  //
        79, -1, 77, 74, 71, -1, 74, -1,  //
        72, 74, 77, -1, 81, 79, 77, 74,  //
        74, -1, 71, -1, 67, -1, -1, -1,  //
        // B: longer notes, lower, answering phrases
        72, -1, -1, 71, 72, -1, 76, -1,  //
        77, -1, -1, 76, 74, -1, 72, -1,  //
        67, -1, 72, -1, 76, -1, 79, -1,  //
        79, -1, 77, -1, 74, -1, -1, -1,  //
        74, -1, 77, -1, 81, -1, 77, -1,  //
        76, -1, 79, -1, 83, -1, 79, -1,  //
        81, -1, 79, 77, 76, -1, 74, 72,  //
        71, -1, 74, -1, 79, -1, -1, -1,  //
        // A': the verse with its turns varied and a higher close
        76, 77, 79, 81, 79, -1, 76, 74,  //
        74, 76, 74, 71, 67, -1, 71, 74,  //
        72, -1, 76, 79, 81, 84, 81, 79,  //
        77, 76, 77, 79, 76, -1, 72, -1,  //
        76, 79, 81, 79, 84, -1, 86, 84,  //
        83, -1, 79, 77, 74, -1, 71, -1,  //
        72, 74, 77, 81, 84, -1, 81, 77,  //
        79, -1, 74, -1, 72, -1, -1, -1,  //
    };
    Noise noise(97);
    for (int step = 0; step < kBars * 8; ++step) {
        const int bar = step / 8;
        const float at = static_cast<float>(step) * kEighth;
        if (melody[step] >= 0) {
            float hz = MidiToHz(melody[step]);
            AddVoice(b, at, Ring(0.16f), [=](float t) { return 0.32f * Soft(kTwoPi * hz * t, 1.5f) * Pluck(t, 0.004f, 0.16f); }, true);
        }
        if (step % 2 == 1) {  // off-beat chord stab
            for (int note : chords[bar]) {
                float hz = MidiToHz(note);
                AddVoice(b, at, Ring(0.05f), [=](float t) { return 0.09f * Bell(kTwoPi * hz * t) * Pluck(t, 0.003f, 0.05f); }, true);
            }
        }
        if (step % 4 == 0) {  // root on beats one and three, fifth-free and round
            float hz = MidiToHz(roots[bar] + (step % 8 == 4 ? 12 : 0));
            AddVoice(b, at, Ring(0.18f), [=](float t) { return 0.35f * std::sin(kTwoPi * hz * t) * Pluck(t, 0.006f, 0.18f); }, true);
        }
        AddVoice(b, at, 0.04f, [&](float t) { return 0.04f * noise.Next() * Pluck(t, 0.001f, 0.01f); }, true);
    }
}

struct Recipe {
    void (*render)(Buffer&);
    // A loop must not be tapered at its ends (it would dip at every pass);
    // its voices wrap around instead.
    bool loops;
};

const std::map<std::string, Recipe, std::less<>>& Recipes() {
    static const std::map<std::string, Recipe, std::less<>> recipes = {
        {"click", {Click, false}},
        {"engine_start", {EngineStart, false}},
        {"bump", {Bump, false}},
        {"horn", {Horn, false}},
        {"fireworks", {Fireworks, false}},
        {"seat", {Seat, false}},
        {"level_complete", {LevelComplete, false}},
        {"popup_continue", {PopupContinue, false}},
        {"popup_fail", {PopupFail, false}},
        {"tune", {Tune, true}},
    };
    return recipes;
}

// The variant number of "seat_3" (3), 0 for a plain name.
int VariantOf(std::string_view name, std::string_view family) {
    if (name.size() == family.size()) return 0;
    int n = 0;
    for (char c : name.substr(family.size() + 1)) n = n * 10 + (c - '0');
    return n;
}

// Variants differ in pitch by a little under a semitone either way, and in
// their noise: a family of the same sound, not the same sound again.
float PitchOf(int variant) {
    static constexpr float kPitches[] = {1.0f, 1.0f, 1.045f, 0.96f, 1.025f, 0.975f};
    return variant < static_cast<int>(std::size(kPitches)) ? kPitches[variant] : 1.0f;
}

}  // namespace

bool ClipSynth::HasRecipe(std::string_view clipName) { return Recipes().contains(VoiceRules::FamilyOf(clipName)); }

std::vector<float> ClipSynth::Render(const engine::AudioClip& clip, int sampleRate) {
    const std::string_view family = VoiceRules::FamilyOf(clip.name);
    auto it = Recipes().find(family);
    if (it == Recipes().end() || sampleRate <= 0 || !(clip.length > 0)) return {};
    Buffer buffer{std::vector<float>(static_cast<std::size_t>(std::lround(clip.length * static_cast<float>(sampleRate)))),
                  sampleRate};
    buffer.variant = VariantOf(clip.name, family);
    buffer.pitch = PitchOf(buffer.variant);
    it->second.render(buffer);
    if (!it->second.loops) ShapeEnds(buffer.samples, sampleRate);
    NormaliseLoudness(buffer.samples, sampleRate);
    return std::move(buffer.samples);
}
