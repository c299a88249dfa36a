#include "app/audio/SdlAudioBackend.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <SDL_mixer.h>

#include "app/audio/ClipSynth.h"
#include "app/audio/WavEncoding.h"
#include "engine/Log.h"

namespace {

constexpr int kFrequency = 44100;
constexpr int kChunkSize = 1024;  // frames per mix: about 23 ms of latency
// Two music channels let one track start while another is still being
// halted; the rest is for overlapping sounds. When every sound channel is
// busy the oldest sound gives way.
constexpr int kMusicChannels = 2;
constexpr int kChannelCount = 32;

Mix_Chunk* SynthesiseChunk(const engine::AudioClip& clip, int frequency) {
    std::vector<float> samples = ClipSynth::Render(clip, frequency);
    if (samples.empty()) {
        engine::Log::Errorf("Audio: no way to make the clip \"{}\"; it stays silent", clip.name);
        return nullptr;
    }
    std::vector<std::uint8_t> wav = EncodeWav16(samples, frequency);
    // The loader decodes into a buffer of its own, so `wav` may go after this.
    SDL_RWops* stream = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
    Mix_Chunk* chunk = stream ? Mix_LoadWAV_RW(stream, 1) : nullptr;
    if (!chunk) engine::Log::Errorf("Audio: cannot load the clip \"{}\": {}", clip.name, Mix_GetError());
    return chunk;
}

}  // namespace

bool SdlAudioBackend::Open(const std::vector<engine::AudioClip>& clips) {
    if (open_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::Log::Warningf("Audio: no audio device ({}); the game runs without sound", SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, kChunkSize) != 0) {
        engine::Log::Warningf("Audio: cannot open the audio device ({}); the game runs without sound", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    open_ = true;
    Mix_AllocateChannels(kChannelCount);
    Mix_GroupChannels(0, kMusicChannels - 1, kMusic);
    Mix_GroupChannels(kMusicChannels, kChannelCount - 1, kSound);
    channels_.assign(kChannelCount, Channel{});
    for (int ch = 0; ch < kChannelCount; ++ch) channels_[ch].group = ch < kMusicChannels ? kMusic : kSound;

    // Rendered at the device's own rate so the mixer need not resample.
    int frequency = kFrequency;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    for (const auto& clip : clips) {
        if (chunks_.contains(clip.name)) continue;
        if (Mix_Chunk* chunk = SynthesiseChunk(clip, frequency)) chunks_.emplace(clip.name, chunk);
    }
    return true;
}

void SdlAudioBackend::Close() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& [name, chunk] : chunks_) Mix_FreeChunk(chunk);
    chunks_.clear();
    channels_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

void SdlAudioBackend::SetGroupVolume(std::string_view group, float volume) {
    groupVolume_[GroupOf(group)] = std::clamp(volume, 0.0f, 1.0f);
    for (int ch = 0; ch < static_cast<int>(channels_.size()); ++ch) ApplyVolume(ch);
}

engine::AudioVoiceId SdlAudioBackend::Play(const engine::AudioPlayRequest& request) {
    if (!open_) return engine::kNoVoice;
    auto it = chunks_.find(request.clip.name);
    if (it == chunks_.end()) {
        // Once per name: a missing clip asked for every frame must not flood the log.
        if (std::find(missingReported_.begin(), missingReported_.end(), request.clip.name) == missingReported_.end()) {
            missingReported_.push_back(request.clip.name);
            engine::Log::Errorf("Audio: no clip named \"{}\"", request.clip.name);
        }
        return engine::kNoVoice;
    }
    Group group = GroupOf(request.mixerGroup);
    int channel = Mix_GroupAvailable(group);
    if (channel < 0) {
        channel = OldestChannel(group);
        if (channel < 0) return engine::kNoVoice;
        Mix_HaltChannel(channel);
    }
    Channel& slot = channels_[channel];
    slot.voice = nextVoice_++;
    slot.volume = request.volume;
    slot.mute = request.mute;
    ApplyVolume(channel);  // before the first mix, so a muted start never leaks a blip
    if (Mix_PlayChannel(channel, it->second, request.loop ? -1 : 0) < 0) {
        slot.voice = engine::kNoVoice;
        return engine::kNoVoice;
    }
    return slot.voice;
}

void SdlAudioBackend::Stop(engine::AudioVoiceId voice) {
    int channel = ChannelOf(voice);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    channels_[channel].voice = engine::kNoVoice;
}

bool SdlAudioBackend::IsPlaying(engine::AudioVoiceId voice) const {
    int channel = ChannelOf(voice);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void SdlAudioBackend::SetMute(engine::AudioVoiceId voice, bool mute) {
    int channel = ChannelOf(voice);
    if (channel < 0) return;
    channels_[channel].mute = mute;
    ApplyVolume(channel);
}

SdlAudioBackend::Group SdlAudioBackend::GroupOf(std::string_view name) { return name == kMusicGroup ? kMusic : kSound; }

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
    float gain = slot.mute ? 0.0f : std::clamp(slot.volume, 0.0f, 1.0f) * groupVolume_[slot.group];
    Mix_Volume(channel, static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)));
}
