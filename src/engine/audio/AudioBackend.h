#pragma once
// What an audio output must do for AudioSource. The desktop program installs
// the SDL_mixer one; until something is installed, a process-wide recording
// back end stands in, so tests and headless runs need no set-up and still see
// plays begin and end on game time.
//
// Voices are numbered from 1 and never reused, so a stale id held by a
// player whose sound ended refers to nothing rather than to a newer sound.

#include <cstdint>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

using AudioVoiceId = std::uint32_t;
constexpr AudioVoiceId kNoVoice = 0;

struct AudioPlayRequest {
    AudioClip clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    std::string mixerGroup;  // empty: the back end's default output
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // kNoVoice when nothing could be started (no device, unknown clip).
    virtual AudioVoiceId Play(const AudioPlayRequest& request) = 0;
    virtual void Stop(AudioVoiceId voice) = 0;
    virtual bool IsPlaying(AudioVoiceId voice) const = 0;
    virtual void SetMute(AudioVoiceId voice, bool mute) = 0;

    // Never null: the installed back end, or the built-in recording one.
    static AudioBackend& Current();
    // Null puts the recording back end back. The caller keeps ownership and
    // must uninstall before destroying it.
    static void Install(AudioBackend* backend);
};

}  // namespace engine
