#pragma once
// Renders the game's clips from code: the game ships no recorded audio.
// Each clip name has its own small recipe (a click, an engine starting, a
// bump, a horn, fireworks, a seat, a jingle, two stings, a looping tune);
// output is mono, peak-normalised to just under full scale, and exactly the
// clip's length long. The recipes are deterministic, so a clip renders the
// same samples every start-up.

#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

class ClipSynth {
public:
    // Empty for a clip name that has no recipe.
    static std::vector<float> Render(const engine::AudioClip& clip, int sampleRate);
    static bool HasRecipe(std::string_view clipName);
};
