#pragma once
// The desktop's audio output over SDL_mixer. Every clip is synthesised at
// Open and kept as a mixer chunk; players are routed to the "Sound" or
// "Music" channel group by their mixer group name, each group with a volume
// of its own. SDL_mixer cannot change pitch, so pitch is ignored here.
//
// A device that cannot be opened leaves the back end silent after one
// warning line: Play then starts nothing and the game runs on.
//
//   SdlAudioBackend audio;
//   audio.Open(AudioContent::Clips());
//   engine::AudioBackend::Install(&audio);   ...   engine::AudioBackend::Install(nullptr);

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

class SdlAudioBackend final : public engine::AudioBackend {
public:
    static constexpr std::string_view kSoundGroup = "Sound";
    static constexpr std::string_view kMusicGroup = "Music";

    SdlAudioBackend() = default;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;
    ~SdlAudioBackend() override { Close(); }

    bool Open(const std::vector<engine::AudioClip>& clips);
    void Close();
    bool isOpen() const { return open_; }
    bool HasClip(std::string_view name) const { return chunks_.contains(name); }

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
    };

    static Group GroupOf(std::string_view name);
    int ChannelOf(engine::AudioVoiceId voice) const;
    int OldestChannel(Group group) const;
    void ApplyVolume(int channel);

    bool open_ = false;
    std::map<std::string, Mix_Chunk*, std::less<>> chunks_;
    std::vector<Channel> channels_;
    float groupVolume_[kGroupCount] = {1.0f, 1.0f};
    engine::AudioVoiceId nextVoice_ = 1;
    std::vector<std::string> missingReported_;
};
