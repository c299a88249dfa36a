/*
 * Builds a mono mix in two passes. The first walks the cues in time order and only records voices
 * with their start, stop, gain and fade, so that a later cue can still shorten a voice already
 * begun; the second adds their samples into one sum and a bus per role. ReadTrace sorts the cues,
 * and Render counts on that order. Voice rules and variant turns start afresh with each Render,
 * while the clip cache lasts as long as the renderer.
 */
#include "app/audio/MixRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include <nlohmann/json.hpp>

#include "app/audio/ClipSynth.h"
#include "app/audio/LoudnessMeter.h"
#include "app/audio/PeakLimiter.h"
#include "app/audio/VoiceRules.h"
#include "engine/Log.h"

namespace {

constexpr double kEpisodeGapSeconds = 0.05;
// Role values index the buses in Render, so each must stay below this.
constexpr int kRoleCount = 4;

// SDL_mixer's channel volume is a whole number of 128ths.
float ChannelGain(float volume, float master) {
    // 0.3 at a master level of 0.75 is 0.225, or 28.8 steps, which becomes 29/128, about 0.227.
    return static_cast<float>(std::lround(std::clamp(volume * master, 0.0f, 1.0f) * 128.0f)) / 128.0f;
}

// One stretch of one clip, placed in output frames. A sound ends with its clip unless stop cuts it
// earlier; a loop has no end of its own, so End() is only meaningful once its stop is set.
struct Voice {
    const std::vector<float>* samples = nullptr;
    std::size_t start = 0;
    std::size_t stop = std::numeric_limits<std::size_t>::max();  // cut here (fade included)
    std::size_t fade = 0;                                        // frames of fade before stop
    float gain = 1;
    AudioContent::Role role = AudioContent::Role::kFrequent;
    bool loop = false;
    std::size_t origin = 0;  // where a loop's first pass began (a muted loop runs on unheard)
    std::size_t End() const { return loop ? stop : std::min(stop, start + samples->size()); }
};

}  // namespace

MixRenderer::Script MixRenderer::ReadTrace(std::istream& in) {
    Script script;
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        const nlohmann::json json = nlohmann::json::parse(line, nullptr, false);
        if (!json.is_object()) {
            engine::Log::Warningf("audio render: trace line {} is not a JSON object; skipped", lineNumber);
            continue;
        }
        const double at = json.value("t", 0.0);
        script.length = std::max(script.length, at);
        const std::string type = json.value("type", "");
        Cue cue{at, Cue::Kind::kSound, json.value("key", "")};
        if (type == "music") {
            const std::string action = json.value("action", "");
            if (action == "play") cue.kind = Cue::Kind::kMusicPlay;
            else if (action == "stop") cue.kind = Cue::Kind::kMusicStop;
            else if (action == "mute") cue.kind = Cue::Kind::kMusicMute;
            else if (action == "unmute") cue.kind = Cue::Kind::kMusicUnmute;
            else continue;
        } else if (type != "sound") {
            continue;
        }
        script.cues.push_back(std::move(cue));
    }
    // Stable, so cues with equal times keep the trace's order: a stop followed by a play must not
    // become a play followed by a stop.
    std::stable_sort(script.cues.begin(), script.cues.end(), [](const Cue& a, const Cue& b) { return a.at < b.at; });
    return script;
}

// The cache goes by name alone, so clips sharing a name share the first one's samples. An empty
// render is stored too and not tried again. Voices may point at the result because std::map does
// not move entries when it grows, and nothing here erases them.
const std::vector<float>& MixRenderer::Samples(const engine::AudioClip& clip) {
    auto it = clips_.find(clip.name);
    if (it != clips_.end()) return it->second;
    std::vector<float> samples = ClipSynth::Render(clip, rate_);
    // As the baker stores them: clamped and rounded to 16 bits.
    for (float& s : samples) s = static_cast<float>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f)) / 32767.0f;
    return clips_.emplace(clip.name, std::move(samples)).first->second;
}

MixRenderer::Level MixRenderer::Measure(const std::vector<float>& samples, int sampleRate) {
    Level level;
    level.peakDb = LoudnessMeter::PeakDb(samples);
    const auto gap = static_cast<std::size_t>(kEpisodeGapSeconds * sampleRate);
    std::size_t lastOver = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (std::fabs(samples[i]) <= 1.0f) continue;
        // The gap is measured from the last over, not from the episode's start. At 44100 Hz it is
        // 2205 samples, so overs at 100, 101 and 3000 make two episodes. The zero test counts the
        // first over wherever it falls, since lastOver means nothing yet.
        if (level.overFullScale == 0 || i - lastOver >= gap) ++level.clippingEpisodes;
        ++level.overFullScale;
        lastOver = i;
    }
    return level;
}

MixRenderer::Result MixRenderer::Render(const Script& script, bool music) {
    Result result;
    VoiceRules rules(rules_);
    std::vector<Voice> voices;
    std::vector<VoiceRules::Id> ids;  // parallel to voices
    std::set<std::string, std::less<>> unknown;
    auto frameAt = [this](double seconds) { return static_cast<std::size_t>(std::lround(std::max(0.0, seconds) * rate_)); };
    const auto fade = static_cast<std::size_t>(rules_.fadeOutSeconds * rate_);
    std::map<std::string, std::size_t, std::less<>> nextVariant;

    // The music: one looping voice per play, muted stretches as gaps.
    const std::vector<float>& tune = Samples(AudioContent::Music());
    const float musicGain = ChannelGain(AudioContent::MusicVolume(), rules_.masterLevel);
    // Index of the sounding music voice, -1 for none, -2 for muted. stopMusic also turns -2 into
    // -1, so after a stop while muted an unmute does nothing.
    int musicVoice = -1;
    std::size_t musicOrigin = 0;
    auto startMusic = [&](std::size_t at, std::size_t origin) {
        if (tune.empty()) return;
        voices.push_back({&tune, at, std::numeric_limits<std::size_t>::max(), 0, musicGain, AudioContent::Role::kMusic, true, origin});
        ids.push_back(0);
        musicVoice = static_cast<int>(voices.size()) - 1;
        musicOrigin = origin;
    };
    auto stopMusic = [&](std::size_t at) {
        if (musicVoice >= 0) voices[static_cast<std::size_t>(musicVoice)].stop = at;
        musicVoice = -1;
    };
    const bool traceHasMusic = std::any_of(script.cues.begin(), script.cues.end(), [](const Cue& c) { return c.kind != Cue::Kind::kSound; });
    if (music && !traceHasMusic) startMusic(0, 0);

    // Kept in start order, so the front is the oldest. Indices survive when voices reallocates;
    // pointers would not.
    std::vector<std::size_t> soundChannels;  // indices into voices of sounds that hold a channel
    VoiceRules::Id nextId = 1;
    for (const Cue& cue : script.cues) {
        const std::size_t at = frameAt(cue.at);
        if (cue.kind != Cue::Kind::kSound) {
            if (!music) continue;
            if (cue.kind == Cue::Kind::kMusicPlay) {
                stopMusic(at);
                startMusic(at, at);
            } else if (cue.kind == Cue::Kind::kMusicStop) {
                stopMusic(at);
            } else if (cue.kind == Cue::Kind::kMusicMute && musicVoice >= 0) {
                const std::size_t origin = musicOrigin;
                stopMusic(at);
                musicOrigin = origin;
                musicVoice = -2;  // muted: resumes on unmute where it would be by then
            } else if (cue.kind == Cue::Kind::kMusicUnmute && musicVoice == -2) {
                // For a 1000-frame tune begun at 0, muted at 300 and unmuted at 1250, the new
                // voice picks up at 1250 % 1000 = 250, not at 300.
                startMusic(at, musicOrigin);
            }
            continue;
        }
        const AudioContent::Sound* sound = AudioContent::FindSound(cue.key);
        if (!sound) {
            if (unknown.insert(cue.key).second)
                engine::Log::Warningf("audio render: no sound named \"{}\"; its plays are skipped", cue.key);
            ++result.unknownKeys;
            continue;
        }
        std::size_t& turn = nextVariant[cue.key];
        const engine::AudioClip& clip = sound->variants[turn % sound->variants.size()];
        // The turn moves on before the rules decide, so a merged play still uses up its variant.
        turn = (turn + 1) % sound->variants.size();
        ++result.starts;
        // Ended voices have to go first: those left have End() > at, so the unsigned fade length
        // worked out below cannot wrap.
        std::erase_if(soundChannels, [&](std::size_t v) { return voices[v].End() <= at; });
        const VoiceRules::Id id = nextId++;
        const VoiceRules::Verdict verdict = rules.Admit(clip.name, cue.at, clip.length, id);
        if (verdict.mergedInto) {
            ++result.merged;
            continue;
        }
        if (verdict.giveWay) {
            auto held = std::find_if(soundChannels.begin(), soundChannels.end(), [&](std::size_t v) { return ids[v] == verdict.giveWay; });
            if (held != soundChannels.end()) {
                Voice& old = voices[*held];
                // A 12 ms fade at 44100 Hz is 529 frames; a voice with only 200 left keeps its
                // natural end and fades over those 200.
                old.stop = std::min(old.End(), at + fade);
                old.fade = old.stop - at;
                ++result.gaveWay;
            }
        }
        // A fading voice keeps its channel until its fade is over.
        std::erase_if(soundChannels, [&](std::size_t v) { return voices[v].End() <= at; });
        if (static_cast<int>(soundChannels.size()) >= MixRules::kSoundChannels) {
            // Every channel busy: the oldest sound is halted for the new one.
            Voice& oldest = voices[soundChannels.front()];
            oldest.stop = at;
            // This cut is decided here and not by the rules, so they have to be told, as
            // SdlAudioBackend::Play does when it halts a channel.
            rules.Forget(ids[soundChannels.front()]);
            soundChannels.erase(soundChannels.begin());
            ++result.cut;
        }
        const std::vector<float>& samples = Samples(clip);
        if (samples.empty()) continue;
        voices.push_back({&samples, at, std::numeric_limits<std::size_t>::max(), 0, ChannelGain(sound->volume, rules_.masterLevel),
                          sound->role, false, at});
        ids.push_back(id);
        soundChannels.push_back(voices.size() - 1);
    }
    // Sounds may ring past the script's end: a 0.5 s sound started at 9.8 s in a 10 s script makes
    // the mix 10.3 s long. Music is closed at the script's end and never lengthens it.
    std::size_t length = frameAt(script.length);
    stopMusic(length);
    for (Voice& v : voices) {
        if (v.loop) v.stop = std::min(v.stop, length);
        length = std::max(length, v.End());
    }

    std::vector<float> sum(length, 0.0f);
    std::vector<std::vector<float>> roleBus(kRoleCount);
    std::vector<int> roleStarts(kRoleCount, 0);
    for (const Voice& v : voices) {
        const auto role = static_cast<std::size_t>(v.role);
        if (roleBus[role].empty()) roleBus[role].assign(length, 0.0f);
        ++roleStarts[role];
        const std::size_t end = std::min(length, v.End());
        // Capping the fade at stop keeps the subtraction from wrapping. With stop 1529 and fade
        // 529 the ramp starts at frame 1000 with factor 1 and ends at 1528 with 1/529.
        const std::size_t fadeFrom = v.stop - std::min(v.stop, v.fade);
        const std::size_t n = v.samples->size();
        for (std::size_t i = v.start; i < end; ++i) {
            // A sound's origin equals its start, so the offset runs from 0 and End() keeps it
            // inside the clip; a loop counts from its first pass and wraps.
            const std::size_t offset = i - v.origin;
            float s = (*v.samples)[v.loop ? offset % n : offset] * v.gain;
            if (v.fade > 0 && i >= fadeFrom) s *= static_cast<float>(v.stop - i) / static_cast<float>(v.fade);
            sum[i] += s;
            roleBus[role][i] += s;
        }
    }
    for (int r = 0; r < kRoleCount; ++r) {
        if (roleBus[static_cast<std::size_t>(r)].empty()) continue;
        const auto& bus = roleBus[static_cast<std::size_t>(r)];
        // Role value 0 reports no starts. The others count voices actually mixed, so merged plays
        // are left out here though Result::starts includes them.
        result.roles.push_back({static_cast<AudioContent::Role>(r), r == 0 ? 0 : roleStarts[static_cast<std::size_t>(r)],
                                LoudnessMeter::LoudnessDb(bus, rate_), LoudnessMeter::PeakDb(bus)});
    }
    // Measured before the move below takes the samples, and before the limiter, while values
    // beyond +-1 are still there to count.
    result.sum = Measure(sum, rate_);
    result.output = std::move(sum);
    if (rules_.limiter) {
        PeakLimiter limiter(rate_, 1);
        // Fed the look-ahead's worth of silence after the end, so the
        // delayed output lines up with the input.
        const std::size_t frames = result.output.size();
        // At 44100 Hz the default look-ahead is 66 frames: 66 zeros go on the end and the first 66
        // frames out, the delay line's initial silence, come off, so the length stays the same.
        result.output.resize(frames + static_cast<std::size_t>(limiter.latencyFrames()), 0.0f);
        limiter.Process(result.output.data(), result.output.size());
        result.output.erase(result.output.begin(), result.output.begin() + limiter.latencyFrames());
    }
    result.out = Measure(result.output, rate_);
    return result;
}
