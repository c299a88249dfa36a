#pragma once
// Plays the game's music and short sounds by key. The player's switches are
// read at the moment a sound actually starts (a delayed sound checks when
// its delay ends), and nothing is created while they are off.
//
// Players are made on demand on this object and reused: a sound gets a new
// player only when all of its players are busy, so the count per sound grows
// to the most plays that ever overlapped and stays there. The components for
// each sound's first player and a few more are made at Awake and kept aside,
// and topped up when a level loads, so a sound that starts, or overlaps
// itself more than ever before, mid-play allocates nothing.
//
// With empty tables at Awake the manager loads the game's own content
// (AudioContent), so a scene only has to add the component.

#include <map>
#include <memory>
#include <vector>

#include "data/MusicData.h"
#include "data/MusicKey.h"
#include "data/SoundData.h"
#include "data/SoundKey.h"
#include "engine/Component.h"
#include "engine/audio/AudioMixer.h"

class AudioManager : public engine::Component {
public:
    static inline AudioManager* Instance = nullptr;

    std::map<SoundKey, SoundData> dicSounds;
    std::map<MusicKey, MusicData> dicMusics;
    engine::AudioMixer audioMixer;
    MusicKey currentMusicKey = MusicKey::None;
    engine::AudioSource* currentMusic = nullptr;

    // Starts `key` from the beginning, looping; nothing when music is off or
    // the key has no entry.
    void PlayMusic(MusicKey key);
    void StopMusic();
    // Silence the music without stopping it (around full-screen adverts).
    void MuteMusic();
    void UnmuteMusic();

    void PlaySound(SoundKey soundKey);
    // Waits `delay` seconds of game time, then plays as PlaySound(soundKey).
    void PlaySound(SoundKey soundKey, float delay);

    // Makes players ahead of need, up to one per sound not yet played and a
    // few more; a level's load calls it, a moment that may allocate.
    void ReservePlayers();

    void Awake() override;
    void OnDestroy() override;

private:
    // Players made ahead beyond one per sound.
    static constexpr std::size_t kExtraPlayers = 8;

    engine::AudioSource* CreatePlayer(const engine::AudioClip& clip, float volume, float pitch, bool loop,
                                      AudioMixGroupType group);
    engine::Routine PlaySoundAfter(SoundKey soundKey, float delay);

    std::vector<std::unique_ptr<engine::AudioSource>> sparePlayers_;
};
