#include "data/AudioContent.h"

#include "data/AudioManager.h"

namespace {

using Role = AudioContent::Role;

// Volumes balance the clips against each other: the frequent ones (clicks,
// seats) sit lower so a busy level does not turn into a wall of noise.
const std::vector<AudioContent::Sound>& SoundEntries() {
    static const std::vector<AudioContent::Sound> entries = {
        {SoundKey::ButtonClick, {{"click", 0.06f}}, 0.7f, Role::kFrequent},
        {SoundKey::CarDriving, {{"engine_start", 0.9f}}, 0.6f, Role::kFrequent},
        {SoundKey::CarHit, {{"bump", 0.3f}}, 0.8f, Role::kFrequent},
        {SoundKey::CarComplete, {{"horn", 0.7f}}, 0.7f, Role::kEvent},
        {SoundKey::Firework, {{"fireworks", 1.6f}}, 0.8f, Role::kEvent},
        {SoundKey::PassengerSit, {{"seat", 0.18f}}, 0.5f, Role::kFrequent},
        {SoundKey::LevelComplete, {{"level_complete", 1.4f}}, 0.9f, Role::kSting},
        {SoundKey::OpenPopupContinue, {{"popup_continue", 0.6f}}, 0.8f, Role::kSting},
        {SoundKey::OpenPopupFail, {{"popup_fail", 0.8f}}, 0.8f, Role::kSting},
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
        for (const auto& entry : SoundEntries())
            for (const auto& clip : entry.variants) all.push_back(clip);
        all.push_back(kDefaultMusic);
        return all;
    }();
    return clips;
}

const std::vector<AudioContent::Sound>& AudioContent::Sounds() { return SoundEntries(); }

const AudioContent::Sound* AudioContent::FindSound(std::string_view name) {
    for (const auto& entry : SoundEntries())
        if (SoundKeyName(entry.key) == name) return &entry;
    return nullptr;
}

const engine::AudioClip& AudioContent::Music() { return kDefaultMusic; }

float AudioContent::MusicVolume() { return kMusicVolume; }

std::string_view AudioContent::RoleName(Role role) {
    switch (role) {
        case Role::kMusic: return "music";
        case Role::kFrequent: return "frequent";
        case Role::kEvent: return "event";
        case Role::kSting: return "sting";
    }
    return "unknown";
}

void AudioContent::Apply(AudioManager& manager) {
    manager.audioMixer = engine::AudioMixer({"Master", "Sound", "Music"});
    for (const auto& entry : SoundEntries()) {
        SoundData sound;
        sound.audioMixGroupType = AudioMixGroupType::Sound;
        sound.clip = entry.variants.front();
        if (entry.variants.size() > 1) sound.variants = entry.variants;
        sound.volume = entry.volume;
        manager.dicSounds[entry.key] = sound;
    }
    MusicData music;
    music.audioMixGroupType = AudioMixGroupType::Music;
    music.clip = kDefaultMusic;
    music.volume = kMusicVolume;
    manager.dicMusics[MusicKey::Default] = music;
}
