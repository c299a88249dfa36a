#pragma once
// The game's audio content: which clip each key plays, at what volume, and
// the mixer groups. The game ships no recorded audio; the desktop back end
// synthesises every clip listed here by name, and the clip lengths here are
// the ones it renders, so the recording back end times plays the same way.

#include <vector>

#include "engine/audio/AudioClip.h"

class AudioManager;

class AudioContent {
public:
    // Every clip the content refers to, each once.
    static const std::vector<engine::AudioClip>& Clips();
    // Fills the manager's sound and music tables and its mixer.
    static void Apply(AudioManager& manager);
};
