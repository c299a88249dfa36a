/*
 * Holds at most one back-end voice through voice_, which keeps its id after a sound ends by
 * itself, so isPlaying also asks the back end.
 */
#include "engine/audio/AudioSource.h"

namespace engine {

void AudioSource::Play() {
    AudioBackend& backend = AudioBackend::Current();
    // The id is about to be overwritten, and a loop left running could then no longer be stopped.
    if (voice_ != kNoVoice) backend.Stop(voice_);
    voice_ = backend.Play({clip, volume, pitch, loop, mute_, outputAudioMixerGroup});
}

void AudioSource::Stop() {
    if (voice_ == kNoVoice) return;
    AudioBackend::Current().Stop(voice_);
    voice_ = kNoVoice;
}

bool AudioSource::isPlaying() const { return voice_ != kNoVoice && AudioBackend::Current().IsPlaying(voice_); }

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    if (voice_ != kNoVoice) AudioBackend::Current().SetMute(voice_, mute);
}

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
