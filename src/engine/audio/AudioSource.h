#pragma once
// A sound player on a scene object. It plays one voice at a time through the
// current AudioBackend: Play restarts from the beginning, Stop ends it, and
// the object going inactive or being destroyed stops it too, so a player
// never outlives its owner's sound.
//
// clip, volume, pitch, loop and the mixer group take effect at the next
// Play; mute also reaches a voice that is already playing, which is what
// silencing music under a full-screen advert needs.

#include <string>

#include "engine/Component.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"

namespace engine {

class AudioSource : public Component {
public:
    AudioClip clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool playOnAwake = false;
    // Kept for parity with the content it is set from; no back end here
    // models reverb zones.
    float reverbZoneMix = 1.0f;
    // The mixer group name the output goes to; empty for the default.
    std::string outputAudioMixerGroup;

    void Play();
    void Stop();
    bool isPlaying() const;

    bool mute() const { return mute_; }
    void SetMute(bool mute);

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    AudioVoiceId voice_ = kNoVoice;
    bool mute_ = false;
};

}  // namespace engine
