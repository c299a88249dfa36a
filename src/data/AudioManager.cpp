/*
 * Plays sounds and music by key, on audio sources that live as components of this object. Awake
 * fills empty tables and sets spare sources aside; PlaySound and PlayMusic look up the key, reuse
 * a source or have CreatePlayer turn a spare into one, and start it. The object owns the sources
 * once they are added, and the tables keep plain pointers to them.
 */
#include "data/AudioManager.h"

#include "data/AudioContent.h"
#include "data/SystemData.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Trace.h"
#include "game/HelperScript.h"

void AudioManager::Awake() {
    Instance = this;
    // Tables filled in beforehand, even just one of them, are left alone. Reserving comes second
    // because it counts the entries.
    if (dicSounds.empty() && dicMusics.empty()) AudioContent::Apply(*this);
    ReservePlayers();
}

void AudioManager::ReservePlayers() {
    std::size_t soundsWithoutPlayer = 0;
    // The comparison adds 1 for each sound that has no player yet. With nine sounds unplayed,
    // wanted is 9 + 8 = 17; once four have players it is 5 + 8 = 13, and spares are only ever
    // added up to that number.
    for (const auto& [key, sound] : dicSounds) soundsWithoutPlayer += sound.audioSources.empty();
    const std::size_t wanted = soundsWithoutPlayer + kExtraPlayers;
    while (sparePlayers_.size() < wanted) sparePlayers_.push_back(std::make_unique<engine::AudioSource>());
    // Any one sound may take all the spares.
    for (auto& [key, sound] : dicSounds) sound.audioSources.reserve(sound.audioSources.size() + wanted);
    // Room on the object for every spare and each music's player.
    gameObject().ReserveComponents(gameObject().components().size() + sparePlayers_.size() + dicMusics.size());
}

void AudioManager::OnDestroy() {
    // If another manager has woken since and taken over Instance, this one must not clear it.
    if (Instance == this) Instance = nullptr;
}

void AudioManager::PlayMusic(MusicKey key) {
    if (!SystemData::MusicOn()) return;
    auto it = dicMusics.find(key);
    if (it == dicMusics.end()) return;
    MusicData& music = it->second;
    // Each music key gets its player on first use and keeps it. That player comes out of the same
    // spares as the sounds' players.
    if (!music.audioSource)
        music.audioSource = CreatePlayer(music.clip, music.volume, music.pitch, true, music.audioMixGroupType);
    music.audioSource->Play();
    currentMusicKey = key;
    currentMusic = music.audioSource;
    if (engine::Trace::Enabled()) engine::Trace::Emit("music", {{"action", "play"}, {"key", MusicKeyName(key)}});
}

void AudioManager::StopMusic() {
    if (!currentMusic) return;
    // Traced before the key is reset, or the event would name None instead of the music that
    // stopped.
    if (engine::Trace::Enabled()) engine::Trace::Emit("music", {{"action", "stop"}, {"key", MusicKeyName(currentMusicKey)}});
    currentMusicKey = MusicKey::None;
    currentMusic->Stop();
}

void AudioManager::MuteMusic() {
    if (!currentMusic) return;
    currentMusic->SetMute(true);
    if (engine::Trace::Enabled()) engine::Trace::Emit("music", {{"action", "mute"}, {"key", MusicKeyName(currentMusicKey)}});
}

void AudioManager::UnmuteMusic() {
    if (!currentMusic) return;
    currentMusic->SetMute(false);
    if (engine::Trace::Enabled()) engine::Trace::Emit("music", {{"action", "unmute"}, {"key", MusicKeyName(currentMusicKey)}});
}

void AudioManager::PlaySound(SoundKey soundKey) {
    if (!SystemData::SoundOn()) return;
    auto it = dicSounds.find(soundKey);
    if (it == dicSounds.end()) return;
    SoundData& sound = it->second;
    engine::AudioSource* player = nullptr;
    // Takes the first idle player; a new one is made only if every player of this sound is still
    // busy.
    for (engine::AudioSource* candidate : sound.audioSources) {
        if (!candidate->isPlaying()) {
            player = candidate;
            break;
        }
    }
    if (!player) {
        player = CreatePlayer(sound.clip, sound.volume, sound.pitch, false, sound.audioMixGroupType);
        sound.audioSources.push_back(player);
    }
    if (!sound.variants.empty()) {
        // The clip is set on every play, since a reused player still holds the variant it played
        // last. With three variants, index 2 is followed by (2 + 1) % 3 = 0. The modulo in the
        // lookup keeps the index in range even if the list has become shorter.
        player->clip = sound.variants[sound.nextVariant % sound.variants.size()];
        sound.nextVariant = (sound.nextVariant + 1) % sound.variants.size();
    }
    player->Play();
    // The fields are built before Emit can see that nobody listens, so the
    // guard is what keeps a sound from allocating in an untraced game.
    if (engine::Trace::Enabled()) engine::Trace::Emit("sound", {{"key", SoundKeyName(soundKey)}});
}

void AudioManager::PlaySound(SoundKey soundKey, float delay) { StartCoroutine(PlaySoundAfter(soundKey, delay)); }

// The parameters are taken by value so that they live in the coroutine while it waits; references
// could outlast the caller's variables.
engine::Routine AudioManager::PlaySoundAfter(SoundKey soundKey, float delay) {
    co_await GameDevelopmentKit::Scripts::HelperScript::WaitForSeconds(delay);
    PlaySound(soundKey);
}

engine::AudioSource* AudioManager::CreatePlayer(const engine::AudioClip& clip, float volume, float pitch, bool loop,
                                                AudioMixGroupType group) {
    std::unique_ptr<engine::AudioSource> made;
    // Allocating here is the fallback for when the spares have run out.
    if (sparePlayers_.empty()) {
        made = std::make_unique<engine::AudioSource>();
    } else {
        made = std::move(sparePlayers_.back());
        sparePlayers_.pop_back();
    }
    made->playOnAwake = false;  // before it wakes on the object
    // Ownership passes to the game object, so the returned pointer is good only as long as the
    // component stays on it.
    engine::AudioSource* player = gameObject().AddComponent(std::move(made));
    player->loop = loop;
    player->clip = clip;
    player->volume = volume;
    player->pitch = pitch;
    player->reverbZoneMix = 0.0f;
    std::string_view groupName = AudioMixGroupName(group);
    if (const std::string* found = audioMixer.FindGroup(groupName)) {
        player->outputAudioMixerGroup = *found;
    } else {
        // Content error: the player still sounds, on the default output.
        engine::Log::Errorf("AudioManager: the mixer has no group named \"{}\"", groupName);
    }
    return player;
}
