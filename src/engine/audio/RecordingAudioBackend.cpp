/*
 * Simulates playback by clock arithmetic: Play stores an end time per voice, and IsPlaying and
 * PlayingCount compare it with Time::time(). A finished voice stays in voices_ until a later Play
 * drops it, so an entry there does not mean a sound is still running. Stop removes a voice early
 * but leaves its record in plays_.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Time.h"

namespace engine {
namespace {

// A pitch of 0 would freeze the play forever; below this it counts as this.
constexpr float kSlowestPitch = 0.01f;

// A 3 second clip at pitch -1.5 lasts 3 / 1.5 = 2 seconds, and at pitch 0 it lasts 3 / 0.01 = 300;
// a loop's infinity is never reached.
double PlayDuration(const AudioPlayRequest& request) {
    if (request.loop) return std::numeric_limits<double>::infinity();
    float speed = std::max(std::fabs(request.pitch), kSlowestPitch);
    return static_cast<double>(request.clip.length) / speed;
}

}  // namespace

RecordingAudioBackend::RecordingAudioBackend() { voices_.reserve(kVoicesReserved); }

AudioVoiceId RecordingAudioBackend::Play(const AudioPlayRequest& request) {
    if (request.clip.empty()) return kNoVoice;
    // Pruning before the push keeps voices_ from growing with every play, and within its reserved
    // room while at most 64 sound at once.
    ForgetFinished();
    AudioVoiceId id = nextVoice_++;
    voices_.push_back(Voice{id, Time::time() + PlayDuration(request), request.mute});
    plays_.push_back({id, request, Time::time()});
    return id;
}

void RecordingAudioBackend::Stop(AudioVoiceId voice) {
    std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

bool RecordingAudioBackend::IsPlaying(AudioVoiceId voice) const {
    const Voice* v = Find(voice);
    return v && Time::time() < v->endsAt;
}

void RecordingAudioBackend::SetMute(AudioVoiceId voice, bool mute) {
    if (Voice* v = Find(voice)) v->mute = mute;
}

bool RecordingAudioBackend::IsMuted(AudioVoiceId voice) const {
    const Voice* v = Find(voice);
    return v && v->mute;
}

std::size_t RecordingAudioBackend::PlayingCount() const {
    const double now = Time::time();
    return static_cast<std::size_t>(
        std::count_if(voices_.begin(), voices_.end(), [now](const Voice& v) { return now < v.endsAt; }));
}

RecordingAudioBackend::Voice* RecordingAudioBackend::Find(AudioVoiceId voice) {
    auto it = std::find_if(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
    return it == voices_.end() ? nullptr : &*it;
}

const RecordingAudioBackend::Voice* RecordingAudioBackend::Find(AudioVoiceId voice) const {
    return const_cast<RecordingAudioBackend*>(this)->Find(voice);
}

// nextVoice_ is not reset, so an id kept from before the clear cannot match a later voice.
void RecordingAudioBackend::Clear() {
    plays_.clear();
    voices_.clear();
}

void RecordingAudioBackend::ForgetFinished() {
    double now = Time::time();
    std::erase_if(voices_, [now](const Voice& v) { return v.endsAt <= now; });
}

}  // namespace engine
