/*
 * Holds the table of sounds and music and copies it into an AudioManager. SoundEntries expands one
 * row per sound into its variants and volume on first use, and the lookups, the clip list and
 * Apply all read that one result. Apply prepares the manager's tables but makes no players; those
 * come later from the manager itself.
 */
#include "data/AudioContent.h"

#include <string>

#include "data/AudioManager.h"

namespace {

using Role = AudioContent::Role;

// Every clip is made equally loud, so a volume is the sound's level in the
// mix: by role, relative to the music. Frequent sounds sit just above the
// music (heard dozens of times a level, they must not tire), events a
// little more, stings the most.
constexpr float kMusicVolume = 0.5f;
// The decibels are relative to kMusicVolume: 0.63 / 0.5 is 1.26, or +2 dB. Changing the music's
// volume alone shifts all these distances, so the other values must move with it.
float VolumeOf(Role role) {
    switch (role) {
        case Role::kMusic: return kMusicVolume;
        case Role::kFrequent: return 0.63f;  // +2 dB
        case Role::kEvent: return 0.79f;     // +4 dB
        case Role::kSting: return 0.89f;     // +5 dB
    }
    return kMusicVolume;
}

// A clip and its variants "name_2".."name_N", played in turn.
std::vector<engine::AudioClip> Variants(const char* name, float length, int count) {
    // The first clip has the bare name and numbering starts at 2, so "click" with a count of 3
    // gives click, click_2 and click_3. The list always has at least one clip, which Apply relies
    // on when it takes the front.
    std::vector<engine::AudioClip> clips{{name, length}};
    for (int n = 2; n <= count; ++n) clips.push_back({std::string(name) + "_" + std::to_string(n), length});
    return clips;
}

// Built once and never changed, so references and pointers into it, such as those FindSound
// returns, stay valid.
const std::vector<AudioContent::Sound>& SoundEntries() {
    static const std::vector<AudioContent::Sound> entries = [] {
        struct Row {
            SoundKey key;
            const char* clip;
            float length;
            int variants;
            Role role;
        };
        // A new sound needs just a row here: its clips, volume and manager entry follow from it.
        const Row rows[] = {
            {SoundKey::ButtonClick, "click", 0.1f, 3, Role::kFrequent},
            {SoundKey::CarDriving, "engine_start", 0.9f, 3, Role::kFrequent},
            {SoundKey::CarHit, "bump", 0.3f, 3, Role::kFrequent},
            {SoundKey::CarComplete, "horn", 0.7f, 3, Role::kEvent},
            {SoundKey::Firework, "fireworks", 1.6f, 1, Role::kEvent},
            {SoundKey::PassengerSit, "seat", 0.18f, 4, Role::kFrequent},
            {SoundKey::LevelComplete, "level_complete", 2.4f, 1, Role::kSting},
            {SoundKey::OpenPopupContinue, "popup_continue", 1.1f, 1, Role::kSting},
            {SoundKey::OpenPopupFail, "popup_fail", 1.4f, 1, Role::kSting},
        };
        std::vector<AudioContent::Sound> made;
        for (const Row& row : rows) made.push_back({row.key, Variants(row.clip, row.length, row.variants), VolumeOf(row.role), row.role});
        return made;
    }();
    return entries;
}

// Twenty-four bars at 120 beats a minute: verse, bridge, varied verse.
const engine::AudioClip kDefaultMusic{"tune", 48.0f};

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

// Twenty-four bars of four beats are 96 beats, and at two beats a second they last the clip's 48
// seconds.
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
    // The names must match those of AudioMixGroupName, because CreatePlayer finds a player's group
    // by that text.
    manager.audioMixer = engine::AudioMixer({"Master", "Sound", "Music"});
    for (const auto& entry : SoundEntries()) {
        SoundData sound;
        sound.audioMixGroupType = AudioMixGroupType::Sound;
        sound.clip = entry.variants.front();
        // A single clip leaves variants empty, and PlaySound then keeps the clip the player was
        // made with.
        if (entry.variants.size() > 1) sound.variants = entry.variants;
        sound.volume = entry.volume;
        // This replaces the whole entry, including its list of players, so Apply belongs before
        // the first sound is played.
        manager.dicSounds[entry.key] = sound;
    }
    MusicData music;
    music.audioMixGroupType = AudioMixGroupType::Music;
    music.clip = kDefaultMusic;
    music.volume = kMusicVolume;
    manager.dicMusics[MusicKey::Default] = music;
}
