#pragma once
// How voices add up into the output, shared by the SDL back end and the
// offline renderer so both make the same mix.
//
// SDL_mixer sums its channels in 16 bits and saturates there, before any
// hook can see the sum; the master level is what keeps that sum under full
// scale, and the limiter after the mix catches what still comes near it.

struct MixRules {
    // Mixer channels for short sounds; when all are busy the oldest sound
    // is cut for the new one.
    static constexpr int kSoundChannels = 30;

    // Every channel's volume is scaled by this.
    float masterLevel = 1.0f;
    // Voices of one clip family (a clip and its variants) sounding at once;
    // a start beyond it fades the family's oldest voice out. 0: no cap.
    int maxVoicesPerFamily = 0;
    // Starts of one family closer than this merge into the voice already
    // sounding. 0: none merge.
    double mergeWindowSeconds = 0;
    // A voice that gives way fades out over this long instead of stopping dead.
    double fadeOutSeconds = 0;
    bool limiter = false;

    // The rules the game plays by: -2.5 dB of headroom, three voices of a
    // family at most, starts within 40 ms (two or three frames) as one.
    static MixRules Game() { return {0.75f, 3, 0.04, 0.012, true}; }
};
