#pragma once
// The game's audio content: which clip each key plays, at what volume, and
// the mixer groups. The game ships no recorded audio; the desktop back end
// synthesises every clip listed here by name, and the clip lengths here are
// the ones it renders, so the recording back end times plays the same way.
//
// Each sound has a role, and its volume follows from the role: the clips
// are made equally loud, so the role alone decides how loud a sound sits in
// the mix. A frequent sound has several variants, played in turn, so the
// hundredth seat of a level does not sound exactly like the first.

#include <string_view>
#include <vector>

#include "data/SoundKey.h"
#include "engine/audio/AudioClip.h"

class AudioManager;

class AudioContent {
public:
    enum class Role {
        kMusic,     // the loop under everything
        kFrequent,  // heard dozens of times a level: seats, clicks, engines, bumps
        kEvent,     // a car completed, fireworks
        kSting,     // level won, a popup opening
    };
    struct Sound {
        SoundKey key;
        std::vector<engine::AudioClip> variants;  // at least one
        float volume;
        Role role;
    };

    // Every clip the content refers to, each once.
    static const std::vector<engine::AudioClip>& Clips();
    static const std::vector<Sound>& Sounds();
    // The sound whose key is named `name` (as the trace spells it); null when none is.
    static const Sound* FindSound(std::string_view name);
    static const engine::AudioClip& Music();
    static float MusicVolume();
    static std::string_view RoleName(Role role);
    // Fills the manager's sound and music tables and its mixer.
    static void Apply(AudioManager& manager);
};
