#include "app/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>

namespace {

constexpr float kTwoPi = 6.28318530718f;
// Just under full scale, so the mixer's sum of a few clips rarely clips.
constexpr float kPeak = 0.89f;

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

struct Buffer {
    std::vector<float> samples;
    int rate;
    float dt() const { return 1.0f / static_cast<float>(rate); }
    std::size_t At(float seconds) const { return static_cast<std::size_t>(std::max(0.0f, seconds) * rate); }
};

// Adds `voice(t)` for t from 0 over `duration` seconds starting at `start`;
// with `wrap`, what runs past the end continues at the start (seamless loops).
// A template, not a std::function: the voice is called once a sample, and an
// indirect call there made the 16 s tune several times slower to render.
template <typename Voice>
void AddVoice(Buffer& b, float start, float duration, Voice&& voice, bool wrap = false) {
    const std::size_t n = b.samples.size();
    if (n == 0) return;
    const std::size_t first = b.At(start);
    const std::size_t count = b.At(duration);
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t at = first + i;
        if (at >= n) {
            if (!wrap) break;
            at %= n;
        }
        b.samples[at] += voice(static_cast<float>(i) * b.dt());
    }
}

// A note that starts at once and dies away: `attack` seconds up, then an
// exponential decay with time constant `decay`.
float Pluck(float t, float attack, float decay) {
    float rise = attack > 0 ? std::min(1.0f, t / attack) : 1.0f;
    return rise * std::exp(-t / decay);
}

// Sine through a soft clipper: between a flute and a square as `drive` grows.
float Soft(float phase, float drive) { return std::tanh(drive * std::sin(phase)) / std::tanh(drive); }

float Bell(float phase) { return std::sin(phase) + 0.3f * std::sin(2 * phase) + 0.1f * std::sin(3 * phase); }

void Normalise(std::vector<float>& samples) {
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    if (peak <= 0) return;
    for (float& s : samples) s *= kPeak / peak;
}

// Short linear ramps at both ends so no clip starts or stops with a click.
void Declick(std::vector<float>& samples, int rate, float seconds) {
    const std::size_t ramp = std::min(samples.size() / 2, static_cast<std::size_t>(seconds * static_cast<float>(rate)));
    for (std::size_t i = 0; i < ramp; ++i) {
        float g = static_cast<float>(i) / static_cast<float>(ramp);
        samples[i] *= g;
        samples[samples.size() - 1 - i] *= g;
    }
}

void Click(Buffer& b) {
    Noise noise(11);
    AddVoice(b, 0, 1, [&](float t) {
        return 0.8f * std::sin(kTwoPi * 2200 * t) * std::exp(-t / 0.008f) +
               0.3f * std::sin(kTwoPi * 600 * t) * std::exp(-t / 0.015f) + 0.25f * noise.Next() * std::exp(-t / 0.003f);
    });
}

void EngineStart(Buffer& b) {
    Noise noise(23);
    LowPass rumble(400, b.rate);
    const float length = static_cast<float>(b.samples.size()) * b.dt();
    // The starter: three short cranks of filtered noise and a low grind.
    for (int crank = 0; crank < 3; ++crank) {
        AddVoice(b, 0.02f + 0.09f * static_cast<float>(crank), 0.08f, [&](float t) {
            return (0.6f * rumble.Next(noise.Next()) + 0.25f * std::sin(kTwoPi * 70 * t)) * Pluck(t, 0.01f, 0.04f);
        });
    }
    // Then the engine catches: its firing rate jumps up and settles to idle.
    float phase = 0;
    AddVoice(b, 0.3f, length - 0.3f, [&](float t) {
        float hz = 48 + 30 * std::exp(-t / 0.15f) * std::min(1.0f, t / 0.05f);
        phase += kTwoPi * hz * b.dt();
        float body = 0;
        for (int h = 1; h <= 6; ++h) body += std::sin(phase * static_cast<float>(h)) / static_cast<float>(h);
        float firing = 0.7f + 0.3f * std::sin(phase * 0.5f);
        float fade = std::min(1.0f, (length - 0.3f - t) / 0.25f);
        return 0.5f * body * firing * std::min(1.0f, t / 0.02f) * std::max(0.0f, fade);
    });
}

void Bump(Buffer& b) {
    Noise noise(37);
    LowPass soft(900, b.rate);
    float phase = 0;
    AddVoice(b, 0, 1, [&](float t) {
        phase += kTwoPi * (55 + 85 * std::exp(-t / 0.04f)) * b.dt();
        return std::tanh(1.5f * std::sin(phase) * std::exp(-t / 0.07f)) + 0.5f * soft.Next(noise.Next()) * std::exp(-t / 0.02f);
    });
}

void Horn(Buffer& b) {
    // Two honks on a major third, slightly detuned against each other.
    for (float start : {0.0f, 0.36f}) {
        AddVoice(b, start, 0.3f, [](float t) {
            float gate = std::min({1.0f, t / 0.01f, (0.3f - t) / 0.02f});
            float vibrato = 1.0f + 0.004f * std::sin(kTwoPi * 6 * t);
            return gate * 0.5f * (Soft(kTwoPi * 392 * vibrato * t, 3) + Soft(kTwoPi * 494.5f * vibrato * t, 3));
        });
    }
}

void Fireworks(Buffer& b) {
    Noise noise(53);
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
    Noise noise(71);
    LowPass cushion(500, b.rate);
    float phase = 0;
    AddVoice(b, 0, 1, [&](float t) {
        phase += kTwoPi * (160 + 60 * std::exp(-t / 0.03f)) * b.dt();
        return (std::sin(phase) + 0.3f * cushion.Next(noise.Next())) * Pluck(t, 0.012f, 0.05f);
    });
}

void LevelComplete(Buffer& b) {
    // An arpeggio up to the octave, the last note held as a bell.
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        float hz = MidiToHz(notes[i]);
        float decay = i == 3 ? 0.45f : 0.25f;
        AddVoice(b, 0.12f * static_cast<float>(i), 1.4f, [=](float t) { return 0.5f * Bell(kTwoPi * hz * t) * Pluck(t, 0.005f, decay); });
    }
    for (int note : {72, 76, 79}) {
        float hz = MidiToHz(note - 12);
        AddVoice(b, 0.36f, 1.1f, [=](float t) { return 0.2f * std::sin(kTwoPi * hz * t) * Pluck(t, 0.02f, 0.4f); });
    }
}

void PopupContinue(Buffer& b) {
    // Two rising notes: a second chance.
    const int notes[] = {67, 74};
    for (int i = 0; i < 2; ++i) {
        float hz = MidiToHz(notes[i]);
        AddVoice(b, 0.15f * static_cast<float>(i), 0.6f, [=](float t) {
            float tri = 2.0f / 3.14159265f * std::asin(std::sin(kTwoPi * hz * t));
            return 0.6f * tri * Pluck(t, 0.008f, 0.18f);
        });
    }
}

void PopupFail(Buffer& b) {
    // Falling minor notes, the last sagging in pitch.
    const int notes[] = {64, 60, 57};
    for (int i = 0; i < 3; ++i) {
        float hz = MidiToHz(notes[i]);
        bool last = i == 2;
        float phase = 0;
        AddVoice(b, 0.2f * static_cast<float>(i), last ? 0.4f : 0.3f, [=](float t) mutable {
            float bend = last ? 1.0f - 0.06f * std::min(1.0f, t / 0.4f) : 1.0f;
            phase += kTwoPi * hz * bend / static_cast<float>(b.rate);
            return 0.5f * Soft(phase, 2) * Pluck(t, 0.01f, last ? 0.2f : 0.12f);
        });
    }
}

// Eight bars at 120 beats a minute: C G Am F C G F G, a bouncy toy-piano
// melody over plucked off-beat chords, a walking root and a soft shaker.
// Every voice that rings past the end wraps to the start, so the loop point
// is inaudible.
void Tune(Buffer& b) {
    constexpr float kEighth = 0.25f;
    const int chords[8][3] = {{60, 64, 67}, {59, 62, 67}, {57, 60, 64}, {57, 60, 65},
                              {60, 64, 67}, {59, 62, 67}, {57, 60, 65}, {59, 62, 67}};
    const int roots[8] = {36, 43, 45, 41, 36, 43, 41, 43};
    const int melody[64] = {
        76, 79, 81, 79, 76, -1, 74, 72,  //
        74, -1, 71, 74, 79, -1, 77, 74,  //
        72, 76, 79, 76, 81, -1, 79, 76,  //
        77, -1, 76, 74, 72, -1, -1, -1,  //
        76, 79, 81, 79, 84, -1, 81, 79,  //
        79, -1, 77, 74, 71, -1, 74, -1,  //
        72, 74, 77, -1, 81, 79, 77, 74,  //
        74, -1, 71, -1, 67, -1, -1, -1,  //
    };
    Noise noise(97);
    for (int step = 0; step < 64; ++step) {
        const int bar = step / 8;
        const float at = static_cast<float>(step) * kEighth;
        if (melody[step] >= 0) {
            float hz = MidiToHz(melody[step]);
            AddVoice(b, at, 0.5f, [=](float t) { return 0.32f * Soft(kTwoPi * hz * t, 1.5f) * Pluck(t, 0.004f, 0.16f); }, true);
        }
        if (step % 2 == 1) {  // off-beat chord stab
            for (int note : chords[bar]) {
                float hz = MidiToHz(note);
                AddVoice(b, at, 0.2f, [=](float t) { return 0.09f * Bell(kTwoPi * hz * t) * Pluck(t, 0.003f, 0.05f); }, true);
            }
        }
        if (step % 4 == 0) {  // root on beats one and three, fifth-free and round
            float hz = MidiToHz(roots[bar] + (step % 8 == 4 ? 12 : 0));
            AddVoice(b, at, 0.45f, [=](float t) { return 0.35f * std::sin(kTwoPi * hz * t) * Pluck(t, 0.006f, 0.18f); }, true);
        }
        AddVoice(b, at, 0.04f, [&](float t) { return 0.04f * noise.Next() * Pluck(t, 0.001f, 0.01f); }, true);
    }
}

struct Recipe {
    void (*render)(Buffer&);
    // A loop must not be ramped at its ends (it would dip at every pass);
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

}  // namespace

bool ClipSynth::HasRecipe(std::string_view clipName) { return Recipes().contains(clipName); }

std::vector<float> ClipSynth::Render(const engine::AudioClip& clip, int sampleRate) {
    auto it = Recipes().find(clip.name);
    if (it == Recipes().end() || sampleRate <= 0 || !(clip.length > 0)) return {};
    Buffer buffer{std::vector<float>(static_cast<std::size_t>(std::lround(clip.length * static_cast<float>(sampleRate)))),
                  sampleRate};
    it->second.render(buffer);
    Normalise(buffer.samples);
    if (!it->second.loops) Declick(buffer.samples, sampleRate, 0.003f);
    return std::move(buffer.samples);
}
