#pragma once
// Renders the game's clips from code: the game ships no recorded audio.
// Each clip name has its own small recipe (a click, an engine starting, a
// bump, a horn, fireworks, a seat, a jingle, two stings, a looping tune);
// output is mono, exactly the clip's length long, and made as loud as every
// other clip (LoudnessMeter), so the content's volumes alone set the mix.
// "name_N" is variant N of the recipe "name": a little higher or lower, with
// noise of its own. The recipes are deterministic, so a clip renders the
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
