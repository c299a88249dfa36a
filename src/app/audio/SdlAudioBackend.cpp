#include "app/audio/SdlAudioBackend.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <SDL_mixer.h>

#include "app/audio/ClipBaker.h"
#include "engine/Log.h"

namespace {

constexpr int kFrequency = 44100;
constexpr int kChunkSize = 1024;  // frames per mix: about 23 ms of latency
// Two music channels let one track start while another is still being
// halted; the rest is for overlapping sounds. When every sound channel is
// busy the oldest sound gives way.
constexpr int kMusicChannels = 2;
constexpr int kChannelCount = kMusicChannels + MixRules::kSoundChannels;
// The longest mix the hook expects; a longer one is limited in parts.
constexpr int kLimiterBlockFrames = 4 * kChunkSize;

Mix_Chunk* LoadChunk(std::vector<std::uint8_t>& samples, ClipBaker::Layout layout) {
    if (layout == ClipBaker::Layout::kPcm16)
        // Already in the device's format: the chunk points into `samples`, no copy.
        return Mix_QuickLoad_RAW(samples.data(), static_cast<Uint32>(samples.size()));
    // The loader converts into a buffer of its own, so `samples` may go after this.
    SDL_RWops* stream = SDL_RWFromConstMem(samples.data(), static_cast<int>(samples.size()));
    Mix_Chunk* chunk = stream ? Mix_LoadWAV_RW(stream, 1) : nullptr;
    samples = {};
    return chunk;
}

}  // namespace

SdlAudioBackend::~SdlAudioBackend() { Close(); }

bool SdlAudioBackend::Open(const std::vector<engine::AudioClip>& clips) {
    if (open_) return true;
    if (!subsystemUp_ && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::Log::Warningf("Audio: no audio device ({}); the game runs without sound", SDL_GetError());
        return false;
    }
    subsystemUp_ = true;
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, kChunkSize) != 0) {
        // The audio subsystem stays up until Close: shutting it down here
        // takes about a tenth of a second, all of it on the way to the first frame.
        engine::Log::Warningf("Audio: cannot open the audio device ({}); the game runs without sound", Mix_GetError());
        return false;
    }
    open_ = true;
    Mix_AllocateChannels(kChannelCount);
    Mix_GroupChannels(0, kMusicChannels - 1, kMusic);
    Mix_GroupChannels(kMusicChannels, kChannelCount - 1, kSound);
    channels_.assign(kChannelCount, Channel{});
    for (int ch = 0; ch < kChannelCount; ++ch) channels_[ch].group = ch < kMusicChannels ? kMusic : kSound;

    // Made at the device's own rate and layout so the mixer need not convert.
    int frequency = kFrequency;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    format_ = {frequency, format == AUDIO_S16SYS ? ClipBaker::Layout::kPcm16 : ClipBaker::Layout::kWav16, channels};
    std::vector<engine::AudioClip> toMake;
    for (const auto& clip : clips)
        if (baking_.insert(clip.name).second) toMake.push_back(clip);
    baker_ = std::make_unique<ClipBaker>(std::move(toMake), format_);
    if (MixRules::Game().limiter && format == AUDIO_S16SYS) {
        limiter_ = std::make_unique<PeakLimiter>(frequency, channels);
        limiterFrames_.assign(static_cast<std::size_t>(kLimiterBlockFrames * channels), 0.0f);
        Mix_SetPostMix(&SdlAudioBackend::LimitMix, this);
    }
    return true;
}

void SdlAudioBackend::Update() {
    if (!baker_) return;
    for (ClipBaker::Baked& baked : baker_->TakeReady()) {
        baking_.erase(baked.name);
        if (baked.bytes.empty()) {
            engine::Log::Errorf("Audio: no way to make the clip \"{}\"; it stays silent", baked.name);
            continue;
        }
        Chunk made{LoadChunk(baked.bytes, format_.layout), std::move(baked.bytes)};
        if (!made.chunk) {
            engine::Log::Errorf("Audio: cannot load the clip \"{}\": {}", baked.name, Mix_GetError());
            continue;
        }
        Mix_Chunk* chunk = chunks_.emplace(baked.name, std::move(made)).first->second.chunk;
        for (int ch = 0; ch < static_cast<int>(channels_.size()); ++ch) {
            Channel& slot = channels_[ch];
            if (slot.waitingFor != baked.name) continue;
            slot.waitingFor.clear();
            ApplyVolume(ch);
            if (Mix_PlayChannel(ch, chunk, -1) < 0) slot.voice = engine::kNoVoice;
        }
    }
    if (baker_->done() && baking_.empty()) baker_.reset();
}

void SdlAudioBackend::WaitForClips() {
    if (!baker_) return;
    baker_->WaitAll();
    Update();
}

void SdlAudioBackend::Close() {
    // The worker stops first: nothing may arrive while the chunks go.
    baker_.reset();
    baking_.clear();
    if (open_) {
        Mix_SetPostMix(nullptr, nullptr);  // returns once no mix is running in it
        limiter_.reset();
        Mix_HaltChannel(-1);
        for (auto& [name, made] : chunks_) Mix_FreeChunk(made.chunk);
        chunks_.clear();
        channels_.clear();
        Mix_CloseAudio();
        open_ = false;
    }
    if (subsystemUp_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemUp_ = false;
}

void SdlAudioBackend::SetGroupVolume(std::string_view group, float volume) {
    groupVolume_[GroupOf(group)] = std::clamp(volume, 0.0f, 1.0f);
    for (int ch = 0; ch < static_cast<int>(channels_.size()); ++ch) ApplyVolume(ch);
}

engine::AudioVoiceId SdlAudioBackend::Play(const engine::AudioPlayRequest& request) {
    if (!open_) return engine::kNoVoice;
    auto it = chunks_.find(request.clip.name);
    const bool waiting = it == chunks_.end() && baking_.contains(request.clip.name);
    if (it == chunks_.end() && !waiting) {
        ReportMissing(request.clip.name);
        return engine::kNoVoice;
    }
    // A sound not made yet is skipped: by the time it is, its moment has passed.
    if (waiting && !request.loop) return engine::kNoVoice;
    Group group = GroupOf(request.mixerGroup);
    if (group == kSound && !request.loop) {
        if (engine::AudioVoiceId merged = ApplyVoiceRules(request)) return merged;
    }
    int channel = FreeChannel(group);
    if (channel < 0) {
        channel = OldestChannel(group);
        if (channel < 0) {
            voiceRules_.Forget(nextVoice_);
            return engine::kNoVoice;
        }
        voiceRules_.Forget(channels_[channel].voice);
        Mix_HaltChannel(channel);
    }
    Channel& slot = channels_[channel];
    slot.voice = nextVoice_++;
    slot.volume = request.volume;
    slot.mute = request.mute;
    slot.waitingFor.clear();
    if (waiting) {
        slot.waitingFor = request.clip.name;
        return slot.voice;
    }
    ApplyVolume(channel);  // before the first mix, so a muted start never leaks a blip
    if (Mix_PlayChannel(channel, it->second.chunk, request.loop ? -1 : 0) < 0) {
        slot.voice = engine::kNoVoice;
        return engine::kNoVoice;
    }
    return slot.voice;
}

engine::AudioVoiceId SdlAudioBackend::ApplyVoiceRules(const engine::AudioPlayRequest& request) {
    // Real time: starts asked for in one frame share a tick and merge.
    const double now = static_cast<double>(SDL_GetTicks64()) / 1000.0;
    for (;;) {
        const VoiceRules::Verdict verdict = voiceRules_.Admit(request.clip.name, now, request.clip.length, nextVoice_);
        if (verdict.giveWay) {
            const int older = ChannelOf(verdict.giveWay);
            if (older >= 0) {
                // The fading channel stays busy until the fade ends; the
                // voice it played is over for its player now.
                Mix_FadeOutChannel(older, static_cast<int>(std::lround(MixRules::Game().fadeOutSeconds * 1000.0)));
                channels_[older].voice = engine::kNoVoice;
            }
        }
        if (!verdict.mergedInto) return engine::kNoVoice;
        if (ChannelOf(verdict.mergedInto) >= 0) return verdict.mergedInto;
        // The voice it would merge into lost its channel meanwhile: ask again without it.
        voiceRules_.Forget(verdict.mergedInto);
    }
}

void SdlAudioBackend::LimitMix(void* self, std::uint8_t* stream, int bytes) {
    auto& backend = *static_cast<SdlAudioBackend*>(self);
    if (!backend.limiter_) return;
    auto* samples = reinterpret_cast<Sint16*>(stream);
    const std::size_t count = static_cast<std::size_t>(bytes) / sizeof(Sint16);
    const auto channels = static_cast<std::size_t>(std::max(1, backend.format_.channels));
    std::vector<float>& block = backend.limiterFrames_;
    for (std::size_t done = 0; done < count; done += block.size()) {
        const std::size_t n = std::min(block.size(), count - done);
        for (std::size_t i = 0; i < n; ++i) block[i] = static_cast<float>(samples[done + i]) / 32768.0f;
        backend.limiter_->Process(block.data(), n / channels);
        for (std::size_t i = 0; i < n; ++i)
            samples[done + i] = static_cast<Sint16>(std::lround(std::clamp(block[i] * 32768.0f, -32768.0f, 32767.0f)));
    }
}

void SdlAudioBackend::ReportMissing(std::string_view name) {
    // Once per name: a missing clip asked for every frame must not flood the log.
    if (std::find(missingReported_.begin(), missingReported_.end(), name) != missingReported_.end()) return;
    missingReported_.emplace_back(name);
    engine::Log::Errorf("Audio: no clip named \"{}\"", name);
}

void SdlAudioBackend::Stop(engine::AudioVoiceId voice) {
    int channel = ChannelOf(voice);
    if (channel < 0) return;
    voiceRules_.Forget(voice);
    Mix_HaltChannel(channel);
    channels_[channel].voice = engine::kNoVoice;
    channels_[channel].waitingFor.clear();
}

bool SdlAudioBackend::IsPlaying(engine::AudioVoiceId voice) const {
    int channel = ChannelOf(voice);
    return channel >= 0 && (!channels_[channel].waitingFor.empty() || Mix_Playing(channel) != 0);
}

void SdlAudioBackend::SetMute(engine::AudioVoiceId voice, bool mute) {
    int channel = ChannelOf(voice);
    if (channel < 0) return;
    channels_[channel].mute = mute;
    ApplyVolume(channel);
}

SdlAudioBackend::Group SdlAudioBackend::GroupOf(std::string_view name) { return name == kMusicGroup ? kMusic : kSound; }

int SdlAudioBackend::FreeChannel(Group group) const {
    // Not Mix_GroupAvailable: a loop waiting for its clip holds its channel
    // though the mixer sees it idle.
    for (int ch = 0; ch < static_cast<int>(channels_.size()); ++ch) {
        const Channel& c = channels_[ch];
        if (c.group == group && c.waitingFor.empty() && Mix_Playing(ch) == 0) return ch;
    }
    return -1;
}

int SdlAudioBackend::OldestChannel(Group group) const {
    // Not Mix_GroupOldest: it ranks by millisecond ticks, so plays started in
    // one frame tie and the newest of them would be cut over and over.
    // Voice ids only grow, so the smallest one is the oldest play.
    int oldest = -1;
    for (int ch = 0; ch < static_cast<int>(channels_.size()); ++ch) {
        const Channel& c = channels_[ch];
        if (c.group != group || c.voice == engine::kNoVoice) continue;
        if (oldest < 0 || c.voice < channels_[oldest].voice) oldest = ch;
    }
    return oldest;
}

int SdlAudioBackend::ChannelOf(engine::AudioVoiceId voice) const {
    if (voice == engine::kNoVoice) return -1;
    for (int ch = 0; ch < static_cast<int>(channels_.size()); ++ch)
        if (channels_[ch].voice == voice) return ch;
    return -1;
}

void SdlAudioBackend::ApplyVolume(int channel) {
    const Channel& slot = channels_[channel];
    float gain = slot.mute ? 0.0f : std::clamp(slot.volume, 0.0f, 1.0f) * groupVolume_[slot.group] * MixRules::Game().masterLevel;
    Mix_Volume(channel, static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)));
}
