#pragma once
// The desktop's audio output over SDL_mixer. Open starts the device and
// hands the clips to a worker thread that synthesises them (ClipBaker); each
// becomes a mixer chunk as Update takes it over, so the game starts at once
// and is silent until its sounds are made. A sound asked for before its clip
// is ready is skipped; a loop (the music) keeps its voice and starts as soon
// as the clip arrives. Players are routed to the "Sound" or "Music" channel
// group by their mixer group name, each group with a volume of its own.
// SDL_mixer cannot change pitch, so pitch is ignored here.
//
// The mix follows MixRules::Game(): a one-shot start is merged or makes an
// older voice of its clip family give way (VoiceRules), every channel is
// scaled by the master level, and a PeakLimiter runs on the finished mix
// (SDL_mixer's post-mix hook) when the device takes 16-bit samples.
//
// A device that cannot be opened leaves the back end silent after one
// warning line: Play then starts nothing and the game runs on.
//
//   SdlAudioBackend audio;
//   audio.Open(AudioContent::Clips());
//   engine::AudioBackend::Install(&audio);
//   ... every frame: audio.Update();
//   engine::AudioBackend::Install(nullptr);

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/audio/ClipBaker.h"
#include "app/audio/PeakLimiter.h"
#include "app/audio/VoiceRules.h"
#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

class SdlAudioBackend final : public engine::AudioBackend {
public:
    static constexpr std::string_view kSoundGroup = "Sound";
    static constexpr std::string_view kMusicGroup = "Music";

    SdlAudioBackend() = default;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;
    ~SdlAudioBackend() override;

    bool Open(const std::vector<engine::AudioClip>& clips);
    void Close();
    bool isOpen() const { return open_; }
    // True once the clip's samples reached the mixer (see Update).
    bool HasClip(std::string_view name) const { return chunks_.contains(name); }

    // Takes over the clips the worker finished and starts the loops that
    // waited for them; the only place clips arrive. Call once a frame: it
    // costs next to nothing when nothing is new.
    void Update();
    // Blocks until every clip is made, then takes them over.
    void WaitForClips();

    // 0 to 1; applies to voices already playing in the group too.
    void SetGroupVolume(std::string_view group, float volume);

    engine::AudioVoiceId Play(const engine::AudioPlayRequest& request) override;
    void Stop(engine::AudioVoiceId voice) override;
    bool IsPlaying(engine::AudioVoiceId voice) const override;
    void SetMute(engine::AudioVoiceId voice, bool mute) override;

private:
    enum Group { kSound = 0, kMusic = 1, kGroupCount };
    struct Channel {
        engine::AudioVoiceId voice = engine::kNoVoice;
        float volume = 1.0f;
        bool mute = false;
        Group group = kSound;
        std::string waitingFor;  // a loop's clip still being made
    };
    struct Chunk {
        Mix_Chunk* chunk = nullptr;
        std::vector<std::uint8_t> samples;  // what the chunk points into
    };

    static Group GroupOf(std::string_view name);
    int ChannelOf(engine::AudioVoiceId voice) const;
    int FreeChannel(Group group) const;
    int OldestChannel(Group group) const;
    void ApplyVolume(int channel);
    void ReportMissing(std::string_view name);
    // A one-shot start after VoiceRules: the voice it merged into, or
    // kNoVoice to start it (an older voice may have been faded out).
    engine::AudioVoiceId ApplyVoiceRules(const engine::AudioPlayRequest& request);
    static void LimitMix(void* self, std::uint8_t* stream, int bytes);

    bool open_ = false;
    bool subsystemUp_ = false;
    std::unique_ptr<ClipBaker> baker_;
    ClipBaker::Format format_;
    std::set<std::string, std::less<>> baking_;  // asked for at Open, not yet taken over
    std::map<std::string, Chunk, std::less<>> chunks_;
    std::vector<Channel> channels_;
    float groupVolume_[kGroupCount] = {1.0f, 1.0f};
    engine::AudioVoiceId nextVoice_ = 1;
    std::vector<std::string> missingReported_;
    VoiceRules voiceRules_{MixRules::Game()};
    // Touched only on the audio thread once the hook is set.
    std::unique_ptr<PeakLimiter> limiter_;
    std::vector<float> limiterFrames_;
};
