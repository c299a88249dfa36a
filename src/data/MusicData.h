#pragma once
// One music track's content and its single player, made on first use and
// owned by the audio manager's object.

#include "data/AudioMixGroupType.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

struct MusicData {
    AudioMixGroupType audioMixGroupType = AudioMixGroupType::Music;
    engine::AudioClip clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    engine::AudioSource* audioSource = nullptr;
};
