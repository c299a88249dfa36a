#pragma once
// One sound's content and the players made for it. The players are owned by
// the audio manager's object; this only lists them, in creation order.
// A sound with variants plays them in turn, starting with the first;
// without variants every play is `clip`.

#include <cstddef>
#include <vector>

#include "data/AudioMixGroupType.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

struct SoundData {
    AudioMixGroupType audioMixGroupType = AudioMixGroupType::Sound;
    engine::AudioClip clip;
    std::vector<engine::AudioClip> variants;
    std::size_t nextVariant = 0;
    float volume = 1.0f;  // 0 to 1
    float pitch = 1.0f;
    std::vector<engine::AudioSource*> audioSources;
};
