#include "engine/audio/RecordingAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Time.h"

namespace engine {
namespace {

// A pitch of 0 would freeze the play forever; below this it counts as this.
constexpr float kSlowestPitch = 0.01f;

double PlayDuration(const AudioPlayRequest& request) {
    if (request.loop) return std::numeric_limits<double>::infinity();
    float speed = std::max(std::fabs(request.pitch), kSlowestPitch);
    return static_cast<double>(request.clip.length) / speed;
}

}  // namespace

AudioVoiceId RecordingAudioBackend::Play(const AudioPlayRequest& request) {
    if (request.clip.empty()) return kNoVoice;
    ForgetFinished();
    AudioVoiceId id = nextVoice_++;
    voices_[id] = Voice{Time::time() + PlayDuration(request), request.mute};
    plays_.push_back({id, request, Time::time()});
    if (plays_.size() > kHistoryLimit) plays_.pop_front();
    return id;
}

void RecordingAudioBackend::Stop(AudioVoiceId voice) { voices_.erase(voice); }

bool RecordingAudioBackend::IsPlaying(AudioVoiceId voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && Time::time() < it->second.endsAt;
}

void RecordingAudioBackend::SetMute(AudioVoiceId voice, bool mute) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.mute = mute;
}

bool RecordingAudioBackend::IsMuted(AudioVoiceId voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && it->second.mute;
}

std::size_t RecordingAudioBackend::PlayingCount() const {
    std::size_t count = 0;
    for (const auto& [id, voice] : voices_)
        if (Time::time() < voice.endsAt) ++count;
    return count;
}

void RecordingAudioBackend::Clear() {
    plays_.clear();
    voices_.clear();
}

void RecordingAudioBackend::ForgetFinished() {
    double now = Time::time();
    std::erase_if(voices_, [now](const auto& entry) { return entry.second.endsAt <= now; });
}

}  // namespace engine
