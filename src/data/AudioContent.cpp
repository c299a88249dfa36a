#include "data/AudioContent.h"

#include "data/AudioManager.h"

namespace {

struct SoundEntry {
    SoundKey key;
    engine::AudioClip clip;
    float volume;
};

// Volumes balance the clips against each other: the frequent ones (clicks,
// seats) sit lower so a busy level does not turn into a wall of noise.
const std::vector<SoundEntry>& SoundEntries() {
    static const std::vector<SoundEntry> entries = {
        {SoundKey::ButtonClick, {"click", 0.06f}, 0.7f},
        {SoundKey::CarDriving, {"engine_start", 0.9f}, 0.6f},
        {SoundKey::CarHit, {"bump", 0.3f}, 0.8f},
        {SoundKey::CarComplete, {"horn", 0.7f}, 0.7f},
        {SoundKey::Firework, {"fireworks", 1.6f}, 0.8f},
        {SoundKey::PassengerSit, {"seat", 0.18f}, 0.5f},
        {SoundKey::LevelComplete, {"level_complete", 1.4f}, 0.9f},
        {SoundKey::OpenPopupContinue, {"popup_continue", 0.6f}, 0.8f},
        {SoundKey::OpenPopupFail, {"popup_fail", 0.8f}, 0.8f},
    };
    return entries;
}

// Eight bars at 120 beats a minute.
const engine::AudioClip kDefaultMusic{"tune", 16.0f};
constexpr float kMusicVolume = 0.5f;

}  // namespace

const std::vector<engine::AudioClip>& AudioContent::Clips() {
    static const std::vector<engine::AudioClip> clips = [] {
        std::vector<engine::AudioClip> all;
        for (const auto& entry : SoundEntries()) all.push_back(entry.clip);
        all.push_back(kDefaultMusic);
        return all;
    }();
    return clips;
}

void AudioContent::Apply(AudioManager& manager) {
    manager.audioMixer = engine::AudioMixer({"Master", "Sound", "Music"});
    for (const auto& entry : SoundEntries()) {
        SoundData sound;
        sound.audioMixGroupType = AudioMixGroupType::Sound;
        sound.clip = entry.clip;
        sound.volume = entry.volume;
        manager.dicSounds[entry.key] = sound;
    }
    MusicData music;
    music.audioMixGroupType = AudioMixGroupType::Music;
    music.clip = kDefaultMusic;
    music.volume = kMusicVolume;
    manager.dicMusics[MusicKey::Default] = music;
}
